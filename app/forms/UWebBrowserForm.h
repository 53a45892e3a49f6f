#pragma once
// A window that shows an HTML text, such as the server's answer to an exception report.

#include <QDialog>
#include <memory>

namespace Ui {
class TWebBrowserForm;
}
class QTextBrowser;
class QUrl;

class TWebBrowserForm final : public QDialog
{
    Q_OBJECT

public:
    explicit TWebBrowserForm(QWidget *parent = nullptr);
    ~TWebBrowserForm() override;

    QTextBrowser *WebBrowser() const;

    // Shows the text in a window of its own, maximised when asked, until the user closes it.
    static void ShowHtml(const QString &html, bool maximised);

private:
    void OpenLink(const QUrl &url);

    std::unique_ptr<Ui::TWebBrowserForm> m_ui;
};
