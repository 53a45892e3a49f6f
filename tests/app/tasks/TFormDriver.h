#pragma once
// Drives forms as a person would: finds controls by name, clicks, types, and answers the
// modal dialog that an action opens.

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

template <class T> T *Control(QWidget *form, const char *name)
{
    T *control = form->findChild<T *>(QLatin1String(name));
    if (control == nullptr)
        qFatal("No %s named %s", T::staticMetaObject.className(), name);
    return control;
}

inline void Click(QWidget *form, const char *name)
{
    QAbstractButton *button = Control<QAbstractButton>(form, name);
    if (!button->isEnabled())
        qWarning("%s is disabled", name);
    // Near the left edge: a check box or radio button stretched by its layout takes clicks
    // only on its indicator and text.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(qMin(8, button->width() / 2), button->height() / 2));
}

inline void Click(QAbstractButton *button)
{
    Click(button->window(), qPrintable(button->objectName()));
}

// Runs `handle` on the next modal dialog of class T that opens; the test's own QTRY checks
// whether it ran.
template <class T> void WhenModal(std::function<void(T *)> handle, int attempts = 300)
{
    QTimer::singleShot(10, [handle, attempts] {
        if (auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget())) {
            handle(dialog);
            return;
        }
        if (attempts > 0)
            WhenModal<T>(handle, attempts - 1);
    });
}
