#include "app/forms/UWebBrowserForm.h"

#include "app/UWebUtil.h"
#include "app/forms/UUrlOpener.h"
#include "app/forms/htmlreader.h"
#include "ui_UWebBrowserForm.h"

TWebBrowserForm::TWebBrowserForm(QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TWebBrowserForm>())
{
    m_ui->setupUi(this);
    // A page from outside never navigates inside the program: its links go to the browser.
    m_ui->WebBrowser->setOpenLinks(false);
    m_ui->WebBrowser->setOpenExternalLinks(false);
    connect(m_ui->WebBrowser, &QTextBrowser::anchorClicked, this, &TWebBrowserForm::OpenLink);
}

TWebBrowserForm::~TWebBrowserForm() = default;

QTextBrowser *TWebBrowserForm::WebBrowser() const
{
    return m_ui->WebBrowser;
}

void TWebBrowserForm::OpenLink(const QUrl &url)
{
    // The server's pages link to their neighbours by relative paths.
    const QString base = UWebUtil::ServerBaseUrl();
    UUrlOpener::Open(url.isRelative() && !base.isEmpty() ? QUrl(base).resolved(url) : url);
}

void TWebBrowserForm::ShowHtml(const QString &html, bool maximised)
{
    TWebBrowserForm form;
    htmlreader::NavigateBlank(form.WebBrowser());
    htmlreader::LoadHtml(form.WebBrowser(), html);
    if (maximised)
        form.setWindowState(form.windowState() | Qt::WindowMaximized);
    form.exec();
}
