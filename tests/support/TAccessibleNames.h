#pragma once
// What a screen reader says of a window's controls: those a person can reach (shown, and
// taking the focus by Tab or a click) that it would announce without a name.

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace TAccessibleNames {
// "objectName (class)" of each reachable control of `window` without an accessible name.
inline QStringList Unnamed(QWidget *window)
{
    QStringList unnamed;
    for (QWidget *control : window->findChildren<QWidget *>()) {
        if (!control->isVisibleTo(window) || control->focusPolicy() == Qt::NoFocus)
            continue;
        // A control that hands its focus on (a page control to its tab bar) is reached as
        // that one; the edit inside a list or a spin box as that control, under its name.
        if (control->focusProxy() != nullptr)
            continue;
        QWidget *parent = control->parentWidget();
        if (qobject_cast<QComboBox *>(parent) != nullptr ||
            qobject_cast<QAbstractSpinBox *>(parent) != nullptr)
            continue;
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(control);
        if (face == nullptr || face->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << control->objectName() + QStringLiteral(" (") +
                           QString::fromLatin1(control->metaObject()->className()) + QLatin1Char(')');
    }
    return unnamed;
}
} // namespace TAccessibleNames

// Fails the test, naming each reachable control of `window` that has no accessible name.
#define QM_VERIFY_ALL_NAMED(window)                                                                          \
    do {                                                                                                     \
        const QStringList unnamed_ = TAccessibleNames::Unnamed(window);                                      \
        QVERIFY2(unnamed_.isEmpty(), qPrintable(QStringLiteral("unnamed: ") + unnamed_.join(", ")));         \
    } while (false)
