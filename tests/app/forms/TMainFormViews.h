#pragma once
// What the main-window tests read off the window, whatever database kind it is logged on to.

#include "tests/app/tasks/TFormDriver.h"
#include "tests/support/TModalDriver.h"

#include <QString>
#include <QStringList>
#include <QTreeWidget>

namespace TMainFormViews {

// The names under the root's "Tables" or "Views" node; empty for a tree without a root.
inline QStringList Names(const QTreeWidget *tree, const QString &folder)
{
    QStringList names;
    const QTreeWidgetItem *root = tree->topLevelItem(0);
    for (int i = 0; root != nullptr && i < root->childCount(); ++i)
        if (root->child(i)->text(0) == folder)
            for (int j = 0; j < root->child(i)->childCount(); ++j)
                names << root->child(i)->child(j)->text(0);
    return names;
}

// The start dialog the window shows after logon, closed as a person would; `shown` tells
// that it came.
inline void CloseStartDialogWhenShown(bool &shown)
{
    TModalDriver::WhenShown(QStringLiteral("StartTaskDlg"), [&shown](QWidget *dialog) {
        shown = true;
        Click(dialog, "btnClose");
    });
}

} // namespace TMainFormViews
