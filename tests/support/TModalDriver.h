#pragma once
// Drives windows that show modally (their own event loop, or a check that shows them later):
// the action runs on the window once it is visible, as a person would act on what appears.

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace TModalDriver {
// The visible top-level window of that objectName, or nullptr.
inline QWidget *Shown(const QString &objectName)
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->objectName() == objectName && window->isVisible())
            return window;
    return nullptr;
}

// Runs `action` once, as soon as the window shows (gives up after `timeoutMs`).
inline void WhenShown(const QString &objectName, std::function<void(QWidget *window)> action,
                      int timeoutMs = 5000)
{
    auto *timer = new QTimer(qApp);
    timer->setObjectName(QStringLiteral("TModalDriver"));
    auto waited = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, objectName, action, waited, timeoutMs] {
        *waited += timer->interval();
        if (QWidget *window = Shown(objectName)) {
            timer->deleteLater();
            timer->stop();
            action(window);
        } else if (*waited > timeoutMs) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(20);
}

// Ends every wait still running, so that none reaches into the next test.
inline void StopAll()
{
    for (QTimer *timer :
         qApp->findChildren<QTimer *>(QStringLiteral("TModalDriver"), Qt::FindDirectChildrenOnly))
        delete timer;
}
} // namespace TModalDriver
