/*
 * A null window gives false without touching the file; otherwise the result is the image writer's
 * own.
 */
#include "app/forms/UCaptureScreen.h"

#include <QImageWriter>
#include <QPixmap>
#include <QWidget>

bool UCaptureScreen::CaptureWindowToJpeg(QWidget *window, const QString &fileName)
{
    if (window == nullptr)
        return false;
    QImageWriter writer(fileName, "jpg");
    writer.setQuality(70);
    return writer.write(window->grab().toImage());
}
