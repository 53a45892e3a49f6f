#pragma once
// Pictures of what window tests show, for a person to look at: with QUILLMERE_SCREENSHOT_DIR
// set, <test function or program>-<window>.png of the window goes there; otherwise nothing.

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QPixmap>
#include <QTest>
#include <QWidget>

namespace UScreenshot {
inline void Save(QWidget *window, const QString &windowName)
{
    const QString folder = qEnvironmentVariable("QUILLMERE_SCREENSHOT_DIR");
    if (folder.isEmpty() || window == nullptr)
        return;
    QDir().mkpath(folder);
    QString test = QString::fromLatin1(QTest::currentTestFunction());
    if (test.isEmpty())
        test = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    // Each row of a data table keeps its own picture; a shared name would keep only the last.
    const QString row = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char('/'), QLatin1Char('_'));
    if (!row.isEmpty())
        test += QLatin1Char('(') + row + QLatin1Char(')');
    // A window that was never shown has no layout yet; the picture should show it as laid out.
    if (!window->isVisible())
        window->adjustSize();
    const QPixmap picture = window->grab();
    QImageWriter writer(QDir(folder).filePath(test + QLatin1Char('-') + windowName + QStringLiteral(".png")));
    if (!writer.write(picture.toImage()))
        qWarning("Screenshot of %s not saved: %s", qPrintable(windowName), qPrintable(writer.errorString()));
}
} // namespace UScreenshot
