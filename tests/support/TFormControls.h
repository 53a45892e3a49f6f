#pragma once
// Finds a window's controls by objectName, as every window test does: a control that is
// missing ends the test at once with its name, instead of a crash on a null further on.

#include <QString>
#include <QWidget>

template <typename T> T *Find(QWidget *form, const char *name)
{
    T *control = form->findChild<T *>(QString::fromLatin1(name));
    if (control == nullptr)
        qFatal("no control %s", name);
    return control;
}
