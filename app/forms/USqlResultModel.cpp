/*
 * A grid model over a query's rows that caches the user's edits and later writes them to one
 * table. m_edits runs parallel to the rows, one state per row. The first change to a row keeps a
 * copy of the row as read, and m_deleted holds the rows removed from the grid. SetQuery names the
 * table, and QueryChanged drops every cache when the result changes. ApplyUpdates turns the caches
 * into parameterised insert, update and delete statements inside a transaction. Each update or
 * delete finds its row by the values as read and must hit exactly one row.
 */
#include "app/forms/USqlResultModel.h"

#include "database/UDBHelper.h"
#include "foundation/UException.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "foundation/UNullCell.h"
#include "foundation/UStringUtil.h"
#include "platform/dac/UDacConnection.h"
#include "platform/dac/UDacQuery.h"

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

// Runs the statement on a query of its own. Each name is bound in order to the value and type at
// the same index, so the three lists must be the same length. Returns the affected-row count,
// which ApplyRow checks for updates and deletes.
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

TSqlResultModel::TSqlResultModel(QObject *parent) : TDacGridModel(parent) {}

void TSqlResultModel::SetQuery(TDacQuery *query, const QString &updatingTable, int blockSize)
{
    // The table name is kept only for an open query; for a null or closed one it is cleared before
    // the base class takes the query.
    m_updatingTable = query != nullptr && query->Active() ? updatingTable : QString();
    TDacGridModel::SetQuery(query, blockSize);
}

void TSqlResultModel::QueryChanged()
{
    // Edit states, deletions and column info all belong to the previous result. Column info is
    // then read again from the new query, one entry per field, indexed by column.
    m_edits.clear();
    m_deleted.clear();
    m_columns.clear();
    if (Query() != nullptr)
        for (int i = 0; i < Query()->FieldCount(); ++i)
            m_columns.push_back(Query()->Fields(i).Info());
}

// Rows fetched later must go before the rows the user inserted, which sit at the end. With 10 rows
// whose last 2 are rsInserted, the walk back stops at 8.
int TSqlResultModel::FetchPosition() const
{
    int first = rowCount();
    while (first > 0 && m_edits[static_cast<std::size_t>(first - 1)].State == rsInserted)
        --first;
    return first;
}

void TSqlResultModel::RowsFetched(int first, int count)
{
    // Inserts unchanged entries at the same place the fetched rows went, so edit states and rows
    // keep matching indexes.
    m_edits.insert(m_edits.begin() + first, static_cast<std::size_t>(count), TRowEdit());
}

TFieldType TSqlResultModel::FieldType(int column) const
{
    // A column out of range gives ftUnknown rather than indexing past m_columns.
    if (column < 0 || column >= columnCount())
        return ftUnknown;
    return m_columns[static_cast<std::size_t>(column)].DataType;
}

QVariant TSqlResultModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return QVariant();
    // Null cells and the null-cell role are left to the base model, so the cell line and the edit
    // text are only made for values that are present.
    if (role == UNullCell::Role || (role == Qt::DisplayRole && Value(index.row(), index.column()).IsNull()))
        return TDacGridModel::data(index, role);
    if (role == Qt::DisplayRole)
        return CellLine(index.row(), index.column());
    if (role == Qt::EditRole)
        return Text(index.row(), index.column());
    return QVariant();
}

QString TSqlResultModel::CellLine(int row, int column) const
{
    // A long text is shown whole in the text viewer; the cell keeps to one short line. Only
    // the start of a large value is made into text for it: the grid asks at every paint, and a
    // large object's whole hexadecimal or UTF-16 form would be made each time.
    constexpr qsizetype shown = 256;
    const QString cut = QStringLiteral("...");
    const TDacValue &value = Value(row, column);
    // Hexadecimal takes two characters per byte. With shown at 256, a value of more than 128 bytes
    // is cut to its first 128 bytes, giving 256 hex characters and "...".
    if (value.GetKind() == TDacValue::vkBytes) {
        const QByteArray bytes = value.AsBytes();
        if (bytes.size() * 2 > shown)
            return UStringUtil::BytesToHex(bytes.left(shown / 2)) + cut;
    } else if (const std::optional<QByteArrayView> utf8 = value.Utf8Bytes()) {
        // A character takes at most four bytes: these hold more than the line shows, each
        // character of it whole.
        constexpr qsizetype enough = 4 * (shown + 1);
        // With shown at 256, enough is 1028 bytes, which holds at least 257 whole characters. A
        // character split at the cut therefore falls beyond the 256 that are kept.
        if (utf8->size() > enough)
            return QString::fromUtf8(utf8->first(enough)).left(shown) + cut;
    }
    // Smaller values are made into text whole and cut to 256 characters only if longer.
    QString text = Text(row, column);
    if (text.size() > shown)
        text = text.left(shown) + cut;
    return text;
}

Qt::ItemFlags TSqlResultModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = TDacGridModel::flags(index);
    // Cells are editable only while the model as a whole is.
    if (index.isValid() && Editable())
        result |= Qt::ItemIsEditable;
    return result;
}

bool TSqlResultModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !Editable() || index.row() >= rowCount())
        return false;
    const QString text = value.toString();
    // Text equal to the current text is no change, so the row keeps its state and no statement is
    // written for it.
    if (text == Text(index.row(), index.column()))
        return false;
    const auto row = static_cast<std::size_t>(index.row());
    TRowValues &values = Rows()[row];
    TRowEdit &edit = m_edits[row];
    // Only the first change copies the row as read. Later edits leave that copy alone, so the
    // WHERE clause still matches the database's values.
    if (edit.State == rsUnchanged) {
        edit.Original = values;
        edit.State = rsModified;
    }
    // Empty text stores NULL, so an empty string cannot be entered through the grid.
    values[static_cast<std::size_t>(index.column())] =
        text.isEmpty() ? TDacValue::Null() : TDacValue::FromString(text);
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole, UNullCell::Role});
    return true;
}

void TSqlResultModel::FetchAll()
{
    // Each fetchMore reads one more block; the loop ends when the base model reports nothing more
    // to fetch.
    while (canFetchMore())
        fetchMore(QModelIndex());
}

bool TSqlResultModel::RowsPending() const
{
    return Query() != nullptr && Query()->Active() && !Query()->Eof();
}

int TSqlResultModel::InsertRow()
{
    if (!Editable())
        return -1;
    // The new row goes at the end with default-constructed values. It is marked rsInserted, which
    // also keeps FetchPosition placing later blocks before it.
    const int row = rowCount();
    beginInsertRows(QModelIndex(), row, row);
    Rows().emplace_back(static_cast<std::size_t>(columnCount()));
    m_edits.push_back(TRowEdit{rsInserted, {}});
    endInsertRows();
    return row;
}

void TSqlResultModel::DeleteRow(int row)
{
    if (!Editable() || row < 0 || row >= rowCount())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    std::vector<TRowValues> &rows = Rows();
    TRowEdit removed = std::move(m_edits[static_cast<std::size_t>(row)]);
    // An inserted row just vanishes, since it was never written. An unchanged row records its
    // current values as the original. A modified row keeps its earlier original, so the delete
    // matches the row as read.
    if (removed.State != rsInserted) {
        if (removed.State == rsUnchanged)
            removed.Original = rows[static_cast<std::size_t>(row)];
        m_deleted.push_back(std::move(removed));
    }
    rows.erase(rows.begin() + row);
    m_edits.erase(m_edits.begin() + row);
    endRemoveRows();
}

bool TSqlResultModel::HasChanges() const
{
    return !m_deleted.empty() || std::any_of(m_edits.begin(), m_edits.end(),
                                             [](const TRowEdit &edit) { return edit.State != rsUnchanged; });
}

void TSqlResultModel::CancelUpdates()
{
    if (!HasChanges())
        return;
    // The row list is rebuilt under a model reset. Inserted rows are dropped, modified rows take
    // back their originals, and unchanged rows are kept.
    beginResetModel();
    std::vector<TRowValues> &rows = Rows();
    std::vector<TRowValues> kept;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (m_edits[i].State == rsInserted)
            continue;
        kept.push_back(m_edits[i].State == rsModified ? std::move(m_edits[i].Original) : std::move(rows[i]));
    }
    // Deleted rows come back at the end; their place among the others is not kept.
    for (TRowEdit &edit : m_deleted)
        kept.push_back(std::move(edit.Original));
    rows = std::move(kept);
    // Every remaining row is unchanged again, so the edit list matches the rebuilt rows one for
    // one.
    m_edits.assign(rows.size(), TRowEdit());
    m_deleted.clear();
    endResetModel();
}

QString TSqlResultModel::WhereClause(const TDBHelper &dialect, const TRowEdit &edit, QStringList &names,
                                     std::vector<TDacValue> &values) const
{
    QStringList conditions;
    // Each comparable column adds a condition. Null originals become "is null", since "= NULL"
    // matches nothing. For example, id 5, a null note and a blob give: id = :old_0 and note is
    // null, with the names quoted by the dialect. The column index is carried in the parameter
    // name for ApplyRow to read back.
    for (int column = 0; column < columnCount(); ++column) {
        const TDacColumnInfo &info = m_columns[static_cast<std::size_t>(column)];
        if (!IsComparable(info.DataType))
            continue;
        const QString name = dialect.QuoteDDLName(info.Name);
        const TDacValue &original = edit.Original[static_cast<std::size_t>(column)];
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

void TSqlResultModel::ApplyRow(TDacConnection &connection, const TDBHelper &dialect,
                               const TRowValues &rowValues, const TRowEdit &edit, bool deleted,
                               int rowNumber) const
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
    // Inserted rows never reach m_deleted, so an inserted row here is always an insert.
    if (edit.State == rsInserted && !deleted) {
        QStringList columns;
        QStringList params;
        for (int column = 0; column < columnCount(); ++column) {
            const TDacValue &value = rowValues[static_cast<std::size_t>(column)];
            // Null columns are left out of the insert. A row with every column null writes
            // nothing.
            if (value.IsNull())
                continue;
            columns << dialect.QuoteDDLName(Headers().at(column));
            params << QStringLiteral(":new_%1").arg(column);
            // New values are bound as wide strings, the form in which setData stored them.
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
            const TDacValue &value = rowValues[static_cast<std::size_t>(column)];
            // Only columns whose value differs from the one read are set. A row edited back to its
            // original values writes nothing.
            if (value == edit.Original[static_cast<std::size_t>(column)])
                continue;
            assignments << dialect.QuoteDDLName(Headers().at(column)) +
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
    const QString where = WhereClause(dialect, edit, whereNames, whereValues);
    if (!where.isEmpty())
        sql += QStringLiteral(" where ") + where;
    for (qsizetype i = 0; i < whereNames.size(); ++i) {
        // "old_" is four characters, so "old_3" yields column 3. Search values are bound with the
        // column's own type, unlike the new values.
        const int column = whereNames.at(i).mid(4).toInt();
        addParam(whereNames.at(i), whereValues[static_cast<std::size_t>(i)],
                 m_columns[static_cast<std::size_t>(column)].DataType);
    }
    const qint64 found = Run(connection, sql, names, values, types);
    // Zero rows means the row changed or went since it was read. More than one means its values do
    // not single it out. Either throws, and ApplyUpdates' guard rolls back. Deleted rows come with
    // rowNumber 0, other rows with their 1-based position.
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
    // Inside a transaction already open on the connection, this method neither commits nor rolls
    // back; the caller's transaction decides.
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
    // Deletions run first, then changed rows in grid order; the first exception stops the rest.
    for (const TRowEdit &edit : m_deleted)
        ApplyRow(connection, dialect, edit.Original, edit, true, 0);
    for (std::size_t i = 0; i < m_edits.size(); ++i)
        if (m_edits[i].State != rsUnchanged)
            ApplyRow(connection, dialect, Rows()[i], m_edits[i], false, static_cast<int>(i) + 1);
    if (ownTransaction)
        connection.Commit();
    // Dismissed only after the commit succeeds, so a failing commit still rolls back its own
    // transaction.
    rollbackOnFailure.dismiss();
    // The caches are cleared only after success, so a failure keeps every change for another
    // attempt.
    m_deleted.clear();
    for (TRowEdit &edit : m_edits) {
        edit.State = rsUnchanged;
        edit.Original.clear();
    }
}
