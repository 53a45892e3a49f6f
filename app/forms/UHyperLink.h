#pragma once
// A label that shows a link and opens its URL in the desktop's browser when clicked, blue
// and underlined, purple once visited. The update notice and the about box use it.

#include <QLabel>
#include <QString>

class THyperLink final : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QString URL READ URL WRITE SetURL)

public:
    explicit THyperLink(QWidget *parent = nullptr);

    QString URL() const { return m_url; }
    void SetURL(const QString &url) { m_url = url; }

    // Opens the URL and answers a result code above 32 when it could be opened; otherwise the
    // failure has been shown in a message box.
    int OpenLink(const QString &url);
    // The text for a failed open of the desktop's result code (0 to 32).
    static QString OpenErrorText(int resultCode);

signals:
    void Clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void SetLinkColor(const QColor &color);

    QString m_url;
};
