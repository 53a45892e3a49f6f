#pragma once
// What a person sees of a grid's cells: whether a value fits its column on one line, and the
// tool tip a cell shows when the mouse rests on it.

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QStyle>
#include <QTest>
#include <QToolTip>

namespace TGridCells {
// The width a cell needs to show the text on one line: the text and the margins the style
// draws beside it.
inline int NeededWidth(const QWidget *grid, const QString &text)
{
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    return QFontMetrics(grid->font()).horizontalAdvance(text) + 2 * margin;
}

// The tool tip a person gets who rests the mouse on the cell; empty for none.
inline QString ToolTipOf(QAbstractItemView *grid, const QModelIndex &index)
{
    // A tip goes a moment after it is told to.
    QToolTip::hideText();
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000))
        return QStringLiteral("(the last tip stays)");
    const QPoint at = grid->visualRect(index).center();
    QHelpEvent help(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(grid->viewport(), &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}
} // namespace TGridCells
