#pragma once
// A person's copy from the SQL window's grid, in its tests.

#include "app/forms/UNumberedDBGrid.h"
#include "app/forms/USqlForm.h"

#include <QAbstractButton>
#include <QAction>
#include <QHeaderView>
#include <QTest>

namespace TSqlGridCopy {
// The first column picked by its title, or everything by the corner, then "Copy" chosen in
// the grid's pop-up menu.
inline void CopyFromGrid(TSqlForm &window, bool firstColumn)
{
    TNumberedDBGrid *grid = window.Grid();
    if (firstColumn) {
        QHeaderView *titles = grid->horizontalHeader();
        QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                          QPoint(titles->sectionViewportPosition(0) + titles->sectionSize(0) / 2,
                                 titles->height() / 2));
    } else {
        grid->findChild<QAbstractButton *>()->click();
    }
    window.findChild<QAction *>(QStringLiteral("actCopyGrid"))->trigger();
}
} // namespace TSqlGridCopy
