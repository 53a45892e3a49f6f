/*
 * Serves a grid from rows copied out of an open query. SetQuery resets the model and takes the
 * headers; the view's canFetchMore and fetchMore then pull blocks that AddBlock inserts at
 * FetchPosition, calling RowsFetched inside the insert bracket. data and Text read only these
 * copies through Value, so the query is read forward only.
 */
#include "platform/dac/UDacGridModel.h"

#include "foundation/UNullCell.h"
#include "foundation/UStringUtil.h"
#include "platform/dac/UDacQuery.h"

#include <algorithm>

TDacGridModel::TDacGridModel(QObject *parent) : QAbstractTableModel(parent) {}

void TDacGridModel::SetQuery(TDacQuery *query, int blockSize)
{
    beginResetModel();
    // An inactive query counts as none: the model stays empty with no columns.
    m_query = query != nullptr && query->Active() ? query : nullptr;
    // Block sizes below 1 become 1, so fetchMore, reached only before Eof, always reads at least
    // one row.
    m_blockSize = std::max(blockSize, 1);
    m_rows.clear();
    m_headers = m_query != nullptr ? m_query->FieldNames() : QStringList();
    QueryChanged();
    endResetModel();
}

int TDacGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int TDacGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_headers.size());
}

QVariant TDacGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return QVariant();
    // The null role answers for any cell; for a NULL the display role shows the null text, while
    // the edit and tooltip roles fall through to Text, which is empty.
    const bool null = Value(index.row(), index.column()).IsNull();
    if (role == UNullCell::Role)
        return null;
    if (role == Qt::DisplayRole && null)
        return UNullCell::Text();
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::ToolTipRole)
        return QVariant();
    return Text(index.row(), index.column());
}

QVariant TDacGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    // Row headers count from 1: section 0 shows 1.
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < 0 || section >= m_headers.size())
        return QVariant();
    return m_headers.at(section);
}

bool TDacGridModel::canFetchMore(const QModelIndex &parent) const
{
    // A connection at work on a statement gives no rows meanwhile: the grid asks again later.
    return !parent.isValid() && m_query != nullptr && m_query->Active() && !m_query->Eof() &&
           (m_query->Connection() == nullptr || !m_query->Connection()->Busy());
}

void TDacGridModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    AddBlock(ReadBlock(*m_query, m_blockSize));
}

std::vector<TDacGridModel::TRowValues> TDacGridModel::ReadBlock(TDacQuery &query, int blockSize)
{
    // Rows are copied out of the query, so a forward-only query serves the grid too.
    std::vector<TRowValues> block;
    if (!query.Active())
        return block;
    block.reserve(static_cast<std::size_t>(std::max(blockSize, 1)));
    const int columns = query.FieldCount();
    // Example: blockSize 100 with 30 rows left stops at Eof with 30 rows; a blockSize of 0 or less
    // reads none.
    while (static_cast<int>(block.size()) < blockSize && !query.Eof()) {
        TRowValues &row = block.emplace_back();
        row.reserve(static_cast<std::size_t>(columns));
        for (int column = 0; column < columns; ++column)
            row.push_back(query.CurrentValue(column));
        query.Next();
    }
    return block;
}

void TDacGridModel::AddBlock(std::vector<TRowValues> block)
{
    if (block.empty())
        return;
    // Example: 100 rows held and a block of 30 with the base FetchPosition gives first 100, rows
    // 100 to 129.
    const int first = FetchPosition();
    const int count = static_cast<int>(block.size());
    beginInsertRows(QModelIndex(), first, first + count - 1);
    m_rows.insert(m_rows.begin() + first, std::make_move_iterator(block.begin()),
                  std::make_move_iterator(block.end()));
    RowsFetched(first, count);
    endInsertRows();
}

const TDacValue &TDacGridModel::Value(int row, int column) const
{
    // A function-local static gives out-of-range calls a NULL whose reference outlives the call.
    static const TDacValue null;
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return null;
    return m_rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

QString TDacGridModel::Text(int row, int column) const
{
    const TDacValue &value = Value(row, column);
    if (value.IsNull())
        return QString();
    if (value.GetKind() == TDacValue::vkBytes)
        return UStringUtil::BytesToHex(value.AsBytes());
    return value.AsString();
}
