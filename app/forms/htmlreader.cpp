#include "app/forms/htmlreader.h"

#include <QTextBrowser>

QString htmlreader::PreparedHtml(const QString &html)
{
    const QString trimmed = html.trimmed();
    const QString tag = QStringLiteral("<html>");
    return trimmed.startsWith(tag) ? trimmed : tag + trimmed;
}

void htmlreader::LoadHtml(QTextBrowser *browser, const QString &html)
{
    if (browser != nullptr)
        browser->setHtml(PreparedHtml(html));
}

void htmlreader::NavigateBlank(QTextBrowser *browser)
{
    if (browser != nullptr)
        browser->clear();
}
