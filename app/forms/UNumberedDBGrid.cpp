#include "app/forms/UNumberedDBGrid.h"

#include "app/forms/USqlResultModel.h"
#include "foundation/forms/UFittedColumns.h"
#include "foundation/forms/UNullCellDelegate.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScrollBar>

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
    m_fittedColumns = new TFittedColumns(this, MaxFittedWidth);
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
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { UpdateIndicatorWidth(); });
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
