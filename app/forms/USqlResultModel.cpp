#include "USqlResultModel.h"

#include "UDBHelper.h"
#include "UDacConnection.h"
#include "UDacQuery.h"
#include "UException.h"
#include "ULog.h"
#include "ULogger.h"
#include "UStringUtil.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <algorithm>

namespace {
// Large objects are left out of the row's search condition: they cannot be compared.
bool IsComparable(TFieldType type)
{
    switch (type) {
    case ftBlob:
    case ftMemo:
    case ftWideMemo:
    case ftGraphic:
    case ftFmtMemo:
    case ftOraBlob:
    case ftOraClob:
    case ftTypedBinary:
        return false;
    default:
        return true;
    }
}

qint64 Run(TDacConnection &connection, const QString &sql, const QStringList &names,
           const std::vector<TDacValue> &values, const std::vector<TFieldType> &types)
{
    TDacQuery query(&connection);
    query.SetSQL(sql);
    for (qsizetype i = 0; i < names.size(); ++i) {
        TDacParam &param = query.ParamByName(names.at(i));
        param.DataType = types[static_cast<std::size_t>(i)];
        param.SetValue(values[static_cast<std::size_t>(i)]);
    }
    query.ExecSQL();
    return query.RowsAffected();
}
} // namespace

TSqlResultModel::TSqlResultModel(QObject *parent) : QAbstractTableModel(parent) {}

void TSqlResultModel::SetQuery(TDacQuery *query, const QString &updatingTable, int blockSize)
{
    beginResetModel();
    m_query = query != nullptr && query->Active() ? query : nullptr;
    m_updatingTable = m_query != nullptr ? updatingTable : QString();
    m_blockSize = std::max(blockSize, 1);
    m_rows.clear();
    m_deleted.clear();
    m_columns.clear();
    m_headers = m_query != nullptr ? m_query->FieldNames() : QStringList();
    if (m_query != nullptr)
        for (int i = 0; i < m_query->FieldCount(); ++i)
            m_columns.push_back(m_query->Fields(i).Info());
    endResetModel();
}

int TSqlResultModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int TSqlResultModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_headers.size());
}

const TDacValue &TSqlResultModel::Value(int row, int column) const
{
    static const TDacValue null;
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return null;
    return m_rows[static_cast<std::size_t>(row)].Values[static_cast<std::size_t>(column)];
}

QString TSqlResultModel::Text(int row, int column) const
{
    const TDacValue &value = Value(row, column);
    if (value.IsNull())
        return QString();
    if (value.GetKind() == TDacValue::vkBytes)
        return UStringUtil::BytesToHex(value.AsBytes());
    return value.AsString();
}

TFieldType TSqlResultModel::FieldType(int column) const
{
    if (column < 0 || column >= columnCount())
        return ftUnknown;
    return m_columns[static_cast<std::size_t>(column)].DataType;
}

QVariant TSqlResultModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return QVariant();
    if (role == Qt::DisplayRole) {
        // A long text is shown whole in the text viewer; the cell keeps to one short line.
        QString text = Text(index.row(), index.column());
        if (text.size() > 256)
            text = text.left(256) + QStringLiteral("...");
        return text;
    }
    if (role == Qt::EditRole)
        return Text(index.row(), index.column());
    return QVariant();
}

QVariant TSqlResultModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < 0 || section >= m_headers.size())
        return QVariant();
    return m_headers.at(section);
}

Qt::ItemFlags TSqlResultModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    if (index.isValid() && Editable())
        result |= Qt::ItemIsEditable;
    return result;
}

bool TSqlResultModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !Editable() || index.row() >= rowCount())
        return false;
    const QString text = value.toString();
    if (text == Text(index.row(), index.column()))
        return false;
    TRow &row = m_rows[static_cast<std::size_t>(index.row())];
    if (row.State == rsUnchanged) {
        row.Original = row.Values;
        row.State = rsModified;
    }
    row.Values[static_cast<std::size_t>(index.column())] =
        text.isEmpty() ? TDacValue::Null() : TDacValue::FromString(text);
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

bool TSqlResultModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_query != nullptr && m_query->Active() && !m_query->Eof();
}

void TSqlResultModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    std::vector<TRow> block;
    block.reserve(static_cast<std::size_t>(m_blockSize));
    const int columns = columnCount();
    while (static_cast<int>(block.size()) < m_blockSize && !m_query->Eof()) {
        TRow &row = block.emplace_back();
        row.Values.reserve(static_cast<std::size_t>(columns));
        for (int column = 0; column < columns; ++column)
            row.Values.push_back(m_query->CurrentValue(column));
        m_query->Next();
    }
    if (block.empty())
        return;
    // New rows stay last, below every row read.
    int first = rowCount();
    while (first > 0 && m_rows[static_cast<std::size_t>(first - 1)].State == rsInserted)
        --first;
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(block.size()) - 1);
    m_rows.insert(m_rows.begin() + first, std::make_move_iterator(block.begin()),
                  std::make_move_iterator(block.end()));
    endInsertRows();
}

void TSqlResultModel::FetchAll()
{
    while (canFetchMore())
        fetchMore(QModelIndex());
}

int TSqlResultModel::InsertRow()
{
    if (!Editable())
        return -1;
    const int row = rowCount();
    beginInsertRows(QModelIndex(), row, row);
    TRow &added = m_rows.emplace_back();
    added.Values.resize(static_cast<std::size_t>(columnCount()));
    added.State = rsInserted;
    endInsertRows();
    return row;
}

void TSqlResultModel::DeleteRow(int row)
{
    if (!Editable() || row < 0 || row >= rowCount())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    TRow removed = std::move(m_rows[static_cast<std::size_t>(row)]);
    m_rows.erase(m_rows.begin() + row);
    if (removed.State != rsInserted) {
        if (removed.State == rsUnchanged)
            removed.Original = removed.Values;
        m_deleted.push_back(std::move(removed));
    }
    endRemoveRows();
}

bool TSqlResultModel::HasChanges() const
{
    return !m_deleted.empty() || std::any_of(m_rows.begin(), m_rows.end(),
                                             [](const TRow &row) { return row.State != rsUnchanged; });
}

void TSqlResultModel::CancelUpdates()
{
    if (!HasChanges())
        return;
    beginResetModel();
    std::vector<TRow> kept;
    for (TRow &row : m_rows) {
        if (row.State == rsInserted)
            continue;
        if (row.State == rsModified)
            row.Values = row.Original;
        row.State = rsUnchanged;
        kept.push_back(std::move(row));
    }
    // Deleted rows come back at the end; their place among the others is not kept.
    for (TRow &row : m_deleted) {
        row.Values = row.Original;
        row.State = rsUnchanged;
        kept.push_back(std::move(row));
    }
    m_rows = std::move(kept);
    m_deleted.clear();
    endResetModel();
}

QString TSqlResultModel::WhereClause(const TDBHelper &dialect, const TRow &row, QStringList &names,
                                     std::vector<TDacValue> &values) const
{
    QStringList conditions;
    for (int column = 0; column < columnCount(); ++column) {
        const TDacColumnInfo &info = m_columns[static_cast<std::size_t>(column)];
        if (!IsComparable(info.DataType))
            continue;
        const QString name = dialect.QuoteDDLName(info.Name);
        const TDacValue &original = row.Original[static_cast<std::size_t>(column)];
        if (original.IsNull()) {
            conditions << name + QStringLiteral(" is null");
            continue;
        }
        const QString param = QStringLiteral("old_%1").arg(column);
        conditions << name + QStringLiteral(" = :") + param;
        names << param;
        values.push_back(original);
    }
    return conditions.join(QStringLiteral(" and "));
}

void TSqlResultModel::ApplyRow(TDacConnection &connection, const TDBHelper &dialect, const TRow &row,
                               bool deleted, int rowNumber) const
{
    QStringList names;
    std::vector<TDacValue> values;
    std::vector<TFieldType> types;
    auto addParam = [&](const QString &name, const TDacValue &value, TFieldType type) {
        names << name;
        values.push_back(value);
        types.push_back(type);
    };
    QString sql;
    if (row.State == rsInserted && !deleted) {
        QStringList columns;
        QStringList params;
        for (int column = 0; column < columnCount(); ++column) {
            const TDacValue &value = row.Values[static_cast<std::size_t>(column)];
            if (value.IsNull())
                continue;
            columns << dialect.QuoteDDLName(m_headers.at(column));
            params << QStringLiteral(":new_%1").arg(column);
            addParam(QStringLiteral("new_%1").arg(column), value, ftWideString);
        }
        if (columns.isEmpty())
            return;
        sql = QStringLiteral("insert into ") + m_updatingTable + QStringLiteral(" (") +
              columns.join(QLatin1Char(',')) + QStringLiteral(") values (") + params.join(QLatin1Char(',')) +
              QLatin1Char(')');
        Run(connection, sql, names, values, types);
        return;
    }
    if (deleted) {
        sql = QStringLiteral("delete from ") + m_updatingTable;
    } else {
        QStringList assignments;
        for (int column = 0; column < columnCount(); ++column) {
            const TDacValue &value = row.Values[static_cast<std::size_t>(column)];
            if (value == row.Original[static_cast<std::size_t>(column)])
                continue;
            assignments << dialect.QuoteDDLName(m_headers.at(column)) +
                               QStringLiteral(" = :new_%1").arg(column);
            addParam(QStringLiteral("new_%1").arg(column), value, ftWideString);
        }
        if (assignments.isEmpty())
            return;
        sql = QStringLiteral("update ") + m_updatingTable + QStringLiteral(" set ") +
              assignments.join(QStringLiteral(", "));
    }
    QStringList whereNames;
    std::vector<TDacValue> whereValues;
    const QString where = WhereClause(dialect, row, whereNames, whereValues);
    if (!where.isEmpty())
        sql += QStringLiteral(" where ") + where;
    for (qsizetype i = 0; i < whereNames.size(); ++i) {
        const int column = whereNames.at(i).mid(4).toInt();
        addParam(whereNames.at(i), whereValues[static_cast<std::size_t>(i)],
                 m_columns[static_cast<std::size_t>(column)].DataType);
    }
    const qint64 found = Run(connection, sql, names, values, types);
    if (found != 1)
        throw EDatabaseError(
            QStringLiteral("Update failed: %1 was found %2 times in %3 by its values as read.")
                .arg(rowNumber > 0 ? QStringLiteral("row %1").arg(rowNumber)
                                   : QStringLiteral("a deleted row"))
                .arg(found)
                .arg(m_updatingTable));
}

void TSqlResultModel::ApplyUpdates(TDacConnection &connection, const TDBHelper &dialect)
{
    if (!HasChanges())
        return;
    const bool ownTransaction = !connection.InTransaction();
    if (ownTransaction)
        connection.StartTransaction();
    // A failed change undoes the others; should the rollback fail too, the change's own
    // failure is the one to report.
    auto rollbackOnFailure = qScopeGuard([&connection, ownTransaction] {
        if (!ownTransaction)
            return;
        try {
            connection.Rollback();
        } catch (const Exception &e) {
            TLog::Global()->Error(QStringLiteral("TSqlResultModel.ApplyUpdates, rollback: ") + e.Message());
        }
    });
    for (const TRow &row : m_deleted)
        ApplyRow(connection, dialect, row, true, 0);
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].State != rsUnchanged)
            ApplyRow(connection, dialect, m_rows[i], false, static_cast<int>(i) + 1);
    if (ownTransaction)
        connection.Commit();
    rollbackOnFailure.dismiss();
    m_deleted.clear();
    for (TRow &row : m_rows) {
        row.State = rsUnchanged;
        row.Original.clear();
    }
}
