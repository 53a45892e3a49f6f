#include "app/forms/UNumberedDBGrid.h"

#include "app/forms/USqlResultModel.h"
#include "foundation/forms/UNullCellDelegate.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QScrollBar>
#include <QToolTip>
#include <algorithm>

TNumberedDBGrid::TNumberedDBGrid(QWidget *parent) : QTableView(parent), m_selectOptions(this)
{
    verticalHeader()->setFixedWidth(m_indicatorWidth);
    verticalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QPalette colours = palette();
    colours.setColor(QPalette::Highlight, QColor(Qt::blue));
    colours.setColor(QPalette::HighlightedText, QColor(Qt::white));
    setPalette(colours);
    setItemDelegate(new TNullCellDelegate(this));
    // A wrapped value shows only its first line in a row this high: cut it on one line instead.
    setWordWrap(false);
    horizontalHeader()->viewport()->installEventFilter(this);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column) {
        if (m_headerPressed)
            m_sizedByHand.insert(column);
    });
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        m_selectOptions.SelectCell(index.column(), index.row());
        emit CellClicked(index);
    });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { m_selectOptions.SelectColumn(column); });
    connect(verticalHeader(), &QHeaderView::sectionClicked, this, [this](int row) {
        setCurrentIndex(model()->index(row, std::max(currentIndex().column(), 0)));
        m_selectOptions.SelectRow(row);
    });
    if (auto *corner = findChild<QAbstractButton *>())
        connect(corner, &QAbstractButton::clicked, this, [this] { m_selectOptions.SelectAll(); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        UpdateIndicatorWidth();
        FitColumnsToShownRows();
    });
}

void TNumberedDBGrid::setModel(QAbstractItemModel *model)
{
    if (model == this->model())
        return;
    if (this->model() != nullptr)
        disconnect(this->model(), nullptr, this, nullptr);
    QTableView::setModel(model);
    m_model = qobject_cast<TSqlResultModel *>(model);
    m_selectOptions.Clear();
    m_sizedByHand.clear();
    if (model != nullptr) {
        connect(model, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex &, int first, int last) {
                    UpdateIndicatorWidth();
                    // Reading to the end brings block after block below the rows in view: only rows
                    // that arrive in view are measured here, the others when they scroll in.
                    const int top = rowAt(0);
                    const int bottom = rowAt(viewport()->height() - 1);
                    if (top >= 0 && last >= top && (bottom < 0 || first <= bottom))
                        FitColumnsToShownRows();
                });
        connect(model, &QAbstractItemModel::modelReset, this, [this] {
            m_selectOptions.Clear();
            m_sizedByHand.clear();
            UpdateIndicatorWidth();
        });
    }
    UpdateIndicatorWidth();
}

void TNumberedDBGrid::FitColumns()
{
    resizeColumnsToContents();
    for (int column = 0; column < horizontalHeader()->count(); ++column)
        if (columnWidth(column) > MaxFittedWidth)
            setColumnWidth(column, MaxFittedWidth);
}

int TNumberedDBGrid::CellWidth(const QModelIndex &index) const
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    return itemDelegateForIndex(index)->sizeHint(option, index).width() + (showGrid() ? 1 : 0);
}

void TNumberedDBGrid::FitColumnsToShownRows()
{
    if (model() == nullptr || !viewport()->isVisible())
        return;
    const int top = rowAt(0);
    if (top < 0)
        return;
    int bottom = rowAt(viewport()->height() - 1);
    if (bottom < 0)
        bottom = model()->rowCount() - 1;
    for (int column = 0; column < model()->columnCount(); ++column) {
        const int width = columnWidth(column);
        if (isColumnHidden(column) || width >= MaxFittedWidth || m_sizedByHand.contains(column))
            continue;
        int wanted = width;
        for (int row = top; row <= bottom && wanted < MaxFittedWidth; ++row)
            wanted = std::max(wanted, CellWidth(model()->index(row, column)));
        wanted = std::min(wanted, MaxFittedWidth);
        if (wanted > width)
            setColumnWidth(column, wanted);
    }
}

bool TNumberedDBGrid::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex index = indexAt(help->pos());
        if (index.isValid() && CellWidth(index) > columnWidth(index.column())) {
            QToolTip::showText(help->globalPos(), index.data(Qt::DisplayRole).toString(), viewport(),
                               visualRect(index));
            return true;
        }
    }
    return QTableView::viewportEvent(event);
}

bool TNumberedDBGrid::eventFilter(QObject *watched, QEvent *event)
{
    // A width the header takes while a mouse button is down on it is the user's.
    if (watched == horizontalHeader()->viewport()) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            m_headerPressed = true;
        else if (event->type() == QEvent::MouseButtonRelease)
            m_headerPressed = false;
    }
    return QTableView::eventFilter(watched, event);
}

void TNumberedDBGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    UpdateIndicatorWidth();
    FitColumnsToShownRows();
}

void TNumberedDBGrid::UpdateIndicatorWidth()
{
    // A grid not laid out yet shows no rows; its first resize brings it here again.
    if (model() == nullptr || model()->rowCount() == 0 || !viewport()->isVisible())
        return;
    int lastShown = rowAt(viewport()->height() - 1);
    if (lastShown < 0)
        lastShown = model()->rowCount() - 1;
    m_lastRecordNumber = lastShown + 1;
    const int digits = static_cast<int>(QString::number(m_lastRecordNumber).size());
    const int needed = digits * QFontInfo(font()).pointSize() + 11;
    if (needed <= m_indicatorWidth)
        return;
    m_indicatorWidth = needed;
    verticalHeader()->setFixedWidth(m_indicatorWidth);
}

QString TNumberedDBGrid::SelectionText()
{
    if (m_model == nullptr || m_model->rowCount() == 0)
        return QString();
    const QString lineEnd = QStringLiteral("\r\n");
    const int current = std::max(currentIndex().row(), 0);
    auto rowText = [this](int row) {
        QStringList values;
        for (int column = 0; column < m_model->columnCount(); ++column)
            values << m_model->Text(row, column);
        return values.join(QLatin1Char('\t'));
    };
    QString text;
    switch (m_selectOptions.Kind()) {
    case TDBGridSelectOptions::skNone:
        break;
    case TDBGridSelectOptions::skColumn: {
        m_model->FetchAll();
        const int column = m_selectOptions.Column();
        text = m_model->headerData(column, Qt::Horizontal).toString() + lineEnd;
        for (int row = 0; row < m_model->rowCount(); ++row)
            text += m_model->Text(row, column) + lineEnd;
        break;
    }
    case TDBGridSelectOptions::skRow:
        text = rowText(current);
        break;
    case TDBGridSelectOptions::skCell:
        text = m_model->Text(current, m_selectOptions.Column());
        break;
    case TDBGridSelectOptions::skAll: {
        m_model->FetchAll();
        QStringList titles;
        for (int column = 0; column < m_model->columnCount(); ++column)
            titles << m_model->headerData(column, Qt::Horizontal).toString();
        text = titles.join(QLatin1Char('\t')) + lineEnd;
        for (int row = 0; row < m_model->rowCount(); ++row)
            text += rowText(row) + lineEnd;
        break;
    }
    }
    return text;
}

void TNumberedDBGrid::CopySelection()
{
    if (m_model == nullptr || m_model->rowCount() == 0 ||
        m_selectOptions.Kind() == TDBGridSelectOptions::skNone)
        return;
    QGuiApplication::clipboard()->setText(SelectionText());
}

QModelIndex TNumberedDBGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    // Ctrl+End means the last row of the result, not the last one read so far.
    if (cursorAction == MoveEnd && modifiers.testFlag(Qt::ControlModifier) && model() != nullptr) {
        if (FetchAll)
            FetchAll();
        else
            while (model()->canFetchMore(QModelIndex()))
                model()->fetchMore(QModelIndex());
    }
    return QTableView::moveCursor(cursorAction, modifiers);
}
