#pragma once
// Opening a URL or a file in the program the desktop chooses (the browser, the picture
// viewer). Tests install their own opener, so that no browser starts while they run.

#include <QUrl>
#include <functional>

namespace UUrlOpener {
// Answers false when nothing could open the URL.
using TOpener = std::function<bool(const QUrl &url)>;
// An empty opener restores the desktop's.
void Install(TOpener opener);
bool Open(const QUrl &url);
// Opens the URL; when nothing could, tells the person what (`what`, as "The help page") could
// not be opened and where it is: a desktop without a handler otherwise shows nothing at all.
bool OpenOrTell(const QUrl &url, const QString &what);
} // namespace UUrlOpener
