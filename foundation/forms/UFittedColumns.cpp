#include "foundation/forms/UFittedColumns.h"

#include <QEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QScrollBar>
#include <QTableView>
#include <QToolTip>
#include <algorithm>

TFittedColumns::TFittedColumns(QTableView *view, int maxWidth)
    : QObject(view), m_view(view), m_maxWidth(maxWidth)
{
    // A wrapped value shows only its first line in a row one line high: cut it on one line.
    m_view->setWordWrap(false);
    m_view->viewport()->installEventFilter(this);
    m_view->horizontalHeader()->viewport()->installEventFilter(this);
    connect(m_view->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column) {
        if (m_headerPressed)
            m_sizedByHand.insert(column);
    });
    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { FitShownRows(); });
    Watch();
}

void TFittedColumns::Watch()
{
    disconnect(m_rowsInserted);
    disconnect(m_reset);
    m_sizedByHand.clear();
    QAbstractItemModel *model = m_view->model();
    if (model == nullptr)
        return;
    m_rowsInserted = connect(model, &QAbstractItemModel::rowsInserted, this,
                             [this](const QModelIndex &, int first, int last) {
                                 // Reading to the end brings block after block below the rows
                                 // in view: those are measured when they scroll in.
                                 const int top = m_view->rowAt(0);
                                 const int bottom = m_view->rowAt(m_view->viewport()->height() - 1);
                                 if (top >= 0 && last >= top && (bottom < 0 || first <= bottom))
                                     FitShownRows();
                             });
    m_reset = connect(model, &QAbstractItemModel::modelReset, this, [this] { m_sizedByHand.clear(); });
}

void TFittedColumns::FitAll()
{
    m_view->resizeColumnsToContents();
    for (int column = 0; column < m_view->horizontalHeader()->count(); ++column)
        if (m_view->columnWidth(column) > m_maxWidth)
            m_view->setColumnWidth(column, m_maxWidth);
}

int TFittedColumns::CellWidth(const QModelIndex &index) const
{
    return m_view->sizeHintForIndex(index).width() + (m_view->showGrid() ? 1 : 0);
}

void TFittedColumns::FitShownRows()
{
    const QAbstractItemModel *model = m_view->model();
    if (model == nullptr || !m_view->viewport()->isVisible())
        return;
    const int top = m_view->rowAt(0);
    if (top < 0)
        return;
    int bottom = m_view->rowAt(m_view->viewport()->height() - 1);
    if (bottom < 0)
        bottom = model->rowCount() - 1;
    for (int column = 0; column < model->columnCount(); ++column) {
        const int width = m_view->columnWidth(column);
        if (m_view->isColumnHidden(column) || width >= m_maxWidth || m_sizedByHand.contains(column))
            continue;
        int wanted = width;
        for (int row = top; row <= bottom && wanted < m_maxWidth; ++row)
            wanted = std::max(wanted, CellWidth(model->index(row, column)));
        wanted = std::min(wanted, m_maxWidth);
        if (wanted > width)
            m_view->setColumnWidth(column, wanted);
    }
}

bool TFittedColumns::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view->viewport()) {
        if (event->type() == QEvent::Resize) {
            FitShownRows();
        } else if (event->type() == QEvent::ToolTip) {
            const auto *help = static_cast<QHelpEvent *>(event);
            const QModelIndex index = m_view->indexAt(help->pos());
            if (index.isValid() && CellWidth(index) > m_view->columnWidth(index.column())) {
                QToolTip::showText(help->globalPos(), index.data(Qt::DisplayRole).toString(),
                                   m_view->viewport(), m_view->visualRect(index));
                return true;
            }
        }
    } else if (watched == m_view->horizontalHeader()->viewport()) {
        // A width the header takes while a mouse button is down on it is the user's.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            m_headerPressed = true;
        else if (event->type() == QEvent::MouseButtonRelease)
            m_headerPressed = false;
    }
    return QObject::eventFilter(watched, event);
}
