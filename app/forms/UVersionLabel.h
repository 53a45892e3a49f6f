#pragma once
// A label that shows the program's version through a mask of four "%s" parts (major,
// minor, release, build). Whatever file is named, the label shows the running program's
// own version: it is the about box's version line, not a file inspector.

#include <QLabel>
#include <QString>

class TVersionLabel final : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)
    Q_PROPERTY(QString Mask READ Mask WRITE SetMask)

public:
    static QString DefaultMask() { return QStringLiteral("Version %s.%s (Release %s Build %s)"); }

    explicit TVersionLabel(QWidget *parent = nullptr);

    QString FileName() const { return m_fileName; }
    // Any name is replaced by the program's own file name.
    void SetFileName(const QString &fileName);
    QString Mask() const { return m_mask; }
    void SetMask(const QString &mask);

    // The mask's "%s" filled in order with the four parts; a mask with fewer leaves the rest
    // out, further "%s" stay as they are.
    static QString FormatVersion(const QString &mask, const QStringList &parts);

private:
    void RefreshCaption();

    QString m_fileName;
    QString m_mask;
};
