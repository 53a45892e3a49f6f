#pragma once
// Keeps the columns of a grid of database rows readable as the rows come in block by block:
// values stay on one line, a column grows to show the rows in view whole as later rows arrive
// or scroll in, up to a widest width, and a value cut there shows whole in its tool tip. A
// column the user sized by dragging its title's edge keeps that width.

#include <QMetaObject>
#include <QObject>
#include <QSet>

class QModelIndex;
class QTableView;

// It has no signals or slots of its own, so it needs no meta-object.
class TFittedColumns final : public QObject
{
public:
    // Owned by the view.
    TFittedColumns(QTableView *view, int maxWidth);

    // Follows the view's model; called again after every setModel of the view.
    void Watch();
    // Every column as wide as its title and values, at most the widest width.
    void FitAll();
    int MaxWidth() const { return m_maxWidth; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Widens the columns not sized by hand to show the rows in view whole.
    void FitShownRows();
    // The width the cell needs to show its value on one line.
    int CellWidth(const QModelIndex &index) const;

    QTableView *m_view;
    int m_maxWidth;
    QSet<int> m_sizedByHand;
    bool m_headerPressed = false;
    QMetaObject::Connection m_rowsInserted;
    QMetaObject::Connection m_reset;
};
