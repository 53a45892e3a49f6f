#include "UDacGridModel.h"

#include "UDacQuery.h"
#include "UStringUtil.h"

#include <algorithm>

TDacGridModel::TDacGridModel(QObject *parent) : QAbstractTableModel(parent) {}

void TDacGridModel::SetQuery(TDacQuery *query, int blockSize)
{
    beginResetModel();
    m_query = query != nullptr && query->Active() ? query : nullptr;
    m_blockSize = std::max(blockSize, 1);
    m_rows.clear();
    m_headers = m_query != nullptr ? m_query->FieldNames() : QStringList();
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
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::ToolTipRole)
        return QVariant();
    const TDacValue &value = Value(index.row(), index.column());
    if (value.GetKind() == TDacValue::vkBytes)
        return UStringUtil::BytesToHex(value.AsBytes());
    return value.AsString();
}

QVariant TDacGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < 0 || section >= m_headers.size())
        return QVariant();
    return m_headers.at(section);
}

bool TDacGridModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_query != nullptr && m_query->Active() && !m_query->Eof();
}

void TDacGridModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    // Rows are copied out of the query, so a forward-only query serves the grid too.
    std::vector<std::vector<TDacValue>> block;
    block.reserve(static_cast<std::size_t>(m_blockSize));
    const int columns = columnCount();
    while (static_cast<int>(block.size()) < m_blockSize && !m_query->Eof()) {
        std::vector<TDacValue> &row = block.emplace_back();
        row.reserve(static_cast<std::size_t>(columns));
        for (int column = 0; column < columns; ++column)
            row.push_back(m_query->CurrentValue(column));
        m_query->Next();
    }
    if (block.empty())
        return;
    const int first = rowCount();
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(block.size()) - 1);
    for (auto &row : block)
        m_rows.push_back(std::move(row));
    endInsertRows();
}

const TDacValue &TDacGridModel::Value(int row, int column) const
{
    static const TDacValue null;
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return null;
    return m_rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}
