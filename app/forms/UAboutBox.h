#pragma once
// The about box: product name with the build's architecture, version, notice, comments and
// an optional link row ("Homepage:" opens the page, "Support:" writes a mail).
// TAboutBoxDialog carries the texts and shows a TAboutBox made for one showing.

#include <QDialog>
#include <QObject>
#include <QString>
#include <memory>

namespace Ui {
class TAboutBox;
}

class TAboutBox final : public QDialog
{
    Q_OBJECT

public:
    explicit TAboutBox(QWidget *parent = nullptr);
    ~TAboutBox() override;

    Ui::TAboutBox &Form() { return *m_ui; }

public slots:
    void HyperLink1Click();

private:
    std::unique_ptr<Ui::TAboutBox> m_ui;
};

class TAboutBoxDialog final : public QObject
{
    Q_OBJECT

public:
    // " (x64)" or " (x86)": the pointer size of this build.
    static QString ArchitectureSuffix();

    explicit TAboutBoxDialog(QObject *parent = nullptr) : QObject(parent) {}

    QString ProductName;
    QString Copyright;
    QString Comments;
    QString HyperType;
    QString URL;

    // Shows the box modally; the box is freed whatever happens. Always true.
    bool Execute(QWidget *parent = nullptr);
};
