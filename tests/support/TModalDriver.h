#pragma once
// Drives windows that show modally (their own event loop, or a check that shows them later):
// the action runs on the window once it is visible, as a person would act on what appears.

#include <QApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>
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

// Runs `handler` on the next modal window that opens (a message window, a dialog), whatever
// its name.
inline void OnNextModal(std::function<void(QWidget *modal)> handler)
{
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, handler] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            handler(modal);
        }
    });
    timer->start();
}

// Runs `handler` on the next modal window of class T, also while another modal window (a
// wizard the main window shows) stays open beneath it.
template <typename T> void OnNextModalOf(std::function<void(T *modal)> handler)
{
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, handler] {
        if (auto *modal = qobject_cast<T *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            handler(modal);
        }
    });
    timer->start();
}

// Runs the check on the modal window that the next action shows, then closes that window.
template <typename Check> void WhenModal(Check check)
{
    QTimer::singleShot(0, [check] {
        QWidget *modal = QApplication::activeModalWidget();
        QVERIFY(modal != nullptr);
        // A failed check still ends the modal loop, so the test reports instead of hanging.
        const auto closer = qScopeGuard([modal] {
            if (modal->isVisible())
                modal->close();
        });
        check(modal);
    });
}

// Ends every wait still running, so that none reaches into the next test.
inline void StopAll()
{
    for (QTimer *timer :
         qApp->findChildren<QTimer *>(QStringLiteral("TModalDriver"), Qt::FindDirectChildrenOnly))
        delete timer;
}
} // namespace TModalDriver
