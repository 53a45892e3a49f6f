#pragma once
// Loading an HTML text into the program's HTML view. The view runs no scripts and fetches
// nothing from the network; its links are opened outside, in the desktop's browser.

#include <QString>

class QTextBrowser;

namespace htmlreader {
// The text trimmed, with "<html>" in front unless it begins with that tag (written so).
QString PreparedHtml(const QString &html);
void LoadHtml(QTextBrowser *browser, const QString &html);
// An empty document.
void NavigateBlank(QTextBrowser *browser);
} // namespace htmlreader
