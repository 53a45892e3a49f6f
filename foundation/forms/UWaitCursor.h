#pragma once
// The hourglass for work the person waits on; restored however the scope is left, so a
// failure never leaves the cursor busy.

#include <QApplication>
#include <QCursor>

class TWaitCursor
{
public:
    TWaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor &) = delete;
    TWaitCursor &operator=(const TWaitCursor &) = delete;
};
