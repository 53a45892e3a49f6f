#pragma once
// The picture of a window for the exception report, as a JPEG file.

#include <QString>

class QWidget;

namespace UCaptureScreen {
// The window as it is drawn (its own pixels only, nothing that lies over it on the screen),
// saved with quality 70. False when the file cannot be written.
bool CaptureWindowToJpeg(QWidget *window, const QString &fileName);
} // namespace UCaptureScreen
