/*
 * A grid over an SQL result. Its row header shows row numbers. TDBGridSelectOptions records the
 * last pick, made by a click on a cell, a column title, a row number or the corner button, and
 * that pick is turned into tab-separated text. setModel re-wires the model's signals so that the
 * number column stays wide enough and the pick is cleared on a reset. Copying a column or
 * everything first reads the rest of the result, through the FetchAll hook when it is set, so the
 * text covers every row.
 */
#include "app/forms/UNumberedDBGrid.h"

#include "app/forms/USqlResultModel.h"
#include "foundation/forms/UFittedColumns.h"
#include "foundation/forms/UNullCellDelegate.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>

TNumberedDBGrid::TNumberedDBGrid(QWidget *parent) : QTableView(parent), m_selectOptions(this)
{
    // The width starts at the field's 30 and only UpdateIndicatorWidth changes it, always upward.
    verticalHeader()->setFixedWidth(m_indicatorWidth);
    verticalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QPalette colours = palette();
    colours.setColor(QPalette::Highlight, QColor(Qt::blue));
    colours.setColor(QPalette::HighlightedText, QColor(Qt::white));
    setPalette(colours);
    setItemDelegate(new TNullCellDelegate(this));
    m_fittedColumns = new TFittedColumns(this, MaxFittedWidth);
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        m_selectOptions.SelectCell(index.column(), index.row());
        emit CellClicked(index);
    });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { m_selectOptions.SelectColumn(column); });
    connect(verticalHeader(), &QHeaderView::sectionClicked, this, [this](int row) {
        // A click on a row number also makes that row current, keeping the current column (0 when
        // there is none), because SelectionText takes the picked row from currentIndex.
        setCurrentIndex(model()->index(row, std::max(currentIndex().column(), 0)));
        m_selectOptions.SelectRow(row);
    });
    // The corner button is the first QAbstractButton child of the view; if none is found,
    // select-all is simply not wired.
    if (auto *corner = findChild<QAbstractButton *>())
        connect(corner, &QAbstractButton::clicked, this, [this] { m_selectOptions.SelectAll(); });
    // Scrolling changes which row is last in view, and so how many digits its number needs.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { UpdateIndicatorWidth(); });
}

void TNumberedDBGrid::setModel(QAbstractItemModel *model)
{
    // Setting the same model again does nothing, so its connections are not made twice and the
    // pick survives.
    if (model == this->model())
        return;
    if (this->model() != nullptr)
        disconnect(this->model(), nullptr, this, nullptr);
    QTableView::setModel(model);
    // For any model that is not a TSqlResultModel, m_model is null, and SelectionText and
    // CopySelection then give nothing.
    m_model = qobject_cast<TSqlResultModel *>(model);
    m_selectOptions.Clear();
    m_fittedColumns->Watch();
    if (model != nullptr) {
        connect(model, &QAbstractItemModel::rowsInserted, this, [this] { UpdateIndicatorWidth(); });
        connect(model, &QAbstractItemModel::modelReset, this, [this] {
            m_selectOptions.Clear();
            UpdateIndicatorWidth();
        });
    }
    UpdateIndicatorWidth();
}

void TNumberedDBGrid::FitColumns()
{
    m_fittedColumns->FitAll();
}

void TNumberedDBGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    UpdateIndicatorWidth();
}

void TNumberedDBGrid::UpdateIndicatorWidth()
{
    // A grid not laid out yet shows no rows; its first resize brings it here again.
    if (model() == nullptr || model()->rowCount() == 0 || !viewport()->isVisible())
        return;
    // rowAt answers -1 when the bottom pixel lies below the last row, that is when every row fits;
    // the last row is taken then. Example: 250 rows with row 99 at the bottom gives number 100, 3
    // digits; at a 9-point font needed = 3*9+11 = 38, which is above 30, so the header grows to
    // 38.
    int lastShown = rowAt(viewport()->height() - 1);
    if (lastShown < 0)
        lastShown = model()->rowCount() - 1;
    m_lastRecordNumber = lastShown + 1;
    const int digits = static_cast<int>(QString::number(m_lastRecordNumber).size());
    const int needed = digits * QFontInfo(font()).pointSize() + 11;
    // The header never narrows: scrolling back to shorter numbers keeps the width.
    if (needed <= m_indicatorWidth)
        return;
    m_indicatorWidth = needed;
    verticalHeader()->setFixedWidth(m_indicatorWidth);
}

QString TNumberedDBGrid::RowText(int row) const
{
    QStringList values;
    for (int column = 0; column < m_model->columnCount(); ++column)
        values << m_model->Text(row, column);
    return values.join(QLatin1Char('\t'));
}

QString TNumberedDBGrid::SelectionText(TDBGridSelectOptions::TSelectKind kind, int column, int row) const
{
    // With no rows, every kind gives empty text.
    if (m_model == nullptr || m_model->rowCount() == 0)
        return QString();
    const QString lineEnd = QStringLiteral("\r\n");
    QString text;
    switch (kind) {
    case TDBGridSelectOptions::skNone:
        break;
    case TDBGridSelectOptions::skColumn:
        // A column is its title, then each value read so far, each on a line ended by CR LF.
        text = m_model->headerData(column, Qt::Horizontal).toString() + lineEnd;
        for (int each = 0; each < m_model->rowCount(); ++each)
            text += m_model->Text(each, column) + lineEnd;
        break;
    case TDBGridSelectOptions::skRow:
        // One row has no line end: the values "1" and "a" give "1\ta".
        text = RowText(row);
        break;
    case TDBGridSelectOptions::skCell:
        text = m_model->Text(row, column);
        break;
    case TDBGridSelectOptions::skAll: {
        QStringList titles;
        for (int each = 0; each < m_model->columnCount(); ++each)
            titles << m_model->headerData(each, Qt::Horizontal).toString();
        // Everything is the titles line, then each row, each line ended by CR LF.
        text = titles.join(QLatin1Char('\t')) + lineEnd;
        for (int each = 0; each < m_model->rowCount(); ++each)
            text += RowText(each) + lineEnd;
        break;
    }
    }
    return text;
}

namespace {
bool TakesEveryRow(TDBGridSelectOptions::TSelectKind kind)
{
    return kind == TDBGridSelectOptions::skColumn || kind == TDBGridSelectOptions::skAll;
}
} // namespace

QString TNumberedDBGrid::SelectionText()
{
    // A column or everything asks the model to read the rest of its rows before the text is built;
    // a cell or a row uses only what is there.
    if (m_model != nullptr && TakesEveryRow(m_selectOptions.Kind()))
        m_model->FetchAll();
    // With no current index, row 0 is taken.
    return SelectionText(m_selectOptions.Kind(), m_selectOptions.Column(), std::max(currentIndex().row(), 0));
}

void TNumberedDBGrid::CopySelection()
{
    const TDBGridSelectOptions::TSelectKind kind = m_selectOptions.Kind();
    if (m_model == nullptr || m_model->rowCount() == 0 || kind == TDBGridSelectOptions::skNone)
        return;
    // The text is copied at once when there is no hook, when a cell or row is picked, or when no
    // rows are pending. Otherwise it comes from the hook's callback, once every row is in.
    if (!FetchAll || !TakesEveryRow(kind) || !m_model->RowsPending()) {
        QGuiApplication::clipboard()->setText(SelectionText());
        return;
    }
    // What was picked when the copy was asked for is copied, whatever is clicked while the
    // rows come in.
    const int column = m_selectOptions.Column();
    // The QPointer turns null if the grid is destroyed before the rows have all arrived.
    const QPointer<TNumberedDBGrid> grid(this);
    FetchAll([grid, kind, column] {
        // The column is checked again because the model may have been reset while the rows came
        // in; the row passed is unused for a column or everything.
        if (grid != nullptr && grid->m_model != nullptr && column < grid->m_model->columnCount())
            QGuiApplication::clipboard()->setText(grid->SelectionText(kind, column, 0));
    });
}

QModelIndex TNumberedDBGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    // Ctrl+End means the last row of the result, not the last one read so far.
    if (cursorAction == MoveEnd && modifiers.testFlag(Qt::ControlModifier) && model() != nullptr) {
        // The hook reads on the window's terms; without it the model is asked block by block until
        // it has no more.
        if (FetchAll)
            FetchAll(nullptr);
        else
            while (model()->canFetchMore(QModelIndex()))
                model()->fetchMore(QModelIndex());
    }
    return QTableView::moveCursor(cursorAction, modifiers);
}
