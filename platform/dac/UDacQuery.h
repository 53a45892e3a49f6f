#pragma once
// A statement with named parameters and, when it returns rows, a cursor over them.
// Rows are fetched in blocks of FetchRows; a forward-only query keeps only the current
// block, a scrollable one keeps every row fetched so far.

#include "platform/dac/UDacConnection.h"
#include "platform/dac/UDacTypes.h"
#include "platform/dac/UDacValue.h"

#include <QHash>
#include <QIODevice>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

class TDacQuery;

enum TParamType
{
    ptInput,
    ptOutput,
    ptInputOutput
};

class TDacParam
{
public:
    explicit TDacParam(QString name) : m_name(std::move(name)) {}
    const QString &Name() const { return m_name; }
    TFieldType DataType = ftUnknown;
    TParamType ParamType = ptInput;
    // The value is for a national-character column (Oracle's NVARCHAR2, NCHAR, NCLOB): a
    // database whose own character set is not Unicode keeps in those columns only what
    // arrives in the national form. Clear keeps it.
    bool National = false;

    // Clear leaves the data type; a cleared parameter binds as NULL of that type.
    void Clear() { m_value = TDacValue(); }
    bool IsNull() const { return m_value.IsNull(); }
    const TDacValue &Value() const { return m_value; }
    void SetValue(const TDacValue &value) { m_value = value; }
    void SetNull(TFieldType type)
    {
        DataType = type;
        m_value = TDacValue();
    }
    void AsString(const QString &text);
    void AsWideString(const QString &text);
    // A text value as it is, whichever form it holds (a text read as UTF-8 stays so).
    void AsString(const TDacValue &text);
    void AsWideString(const TDacValue &text);
    void AsInteger(qint32 value);
    void AsLargeInt(qint64 value);
    void AsFloat(double value);
    // Exact decimal text, "." as separator.
    void AsDecimal(const QString &exactText);
    // An exact decimal value (TDacValue::vkDecimal) as it is.
    void AsDecimal(const TDacValue &exact);
    void AsBoolean(bool value);
    void AsDateTime(const QDateTime &value);
    void AsTimeStamp(const TSQLTimeStamp &value);
    void AsTimeStampOffset(const TSQLTimeStampOffset &value);
    void AsBytes(const QByteArray &value);
    // Large objects: the whole stream is read now; DataType says BLOB or CLOB. Wide types
    // (ftWideMemo) read UTF-16, other character types the ANSI code page, or UTF-8 when the
    // stream starts with its byte-order mark; raises EInOutError for an unreadable stream.
    void LoadFromStream(QIODevice &stream, TFieldType type);
    void AsMemo(const QString &text, TFieldType type = ftMemo);

private:
    QString m_name;
    TDacValue m_value;
};

class TDacField
{
public:
    TDacField(const TDacQuery *query, int index, TDacColumnInfo info);
    const QString &FieldName() const { return m_info.Name; }
    TFieldType DataType() const { return m_info.DataType; }
    int Size() const { return m_info.Size; }
    int Precision() const { return m_info.Precision; }
    int Scale() const { return m_info.Scale; }
    const TDacColumnInfo &Info() const { return m_info; }
    int Index() const { return m_index; }

    // The current row's value; raises when the query has no current row.
    const TDacValue &Value() const;
    bool IsNull() const { return Value().IsNull(); }
    QString AsString() const { return Value().AsString(); }
    qint64 AsLargeInt() const { return Value().AsInteger(); }
    qint32 AsInteger() const;
    double AsFloat() const { return Value().AsFloat(); }
    bool AsBoolean() const { return Value().AsBoolean(); }
    QByteArray AsBytes() const { return Value().AsBytes(); }
    QDateTime AsDateTime() const { return Value().AsDateTime(); }
    TSQLTimeStamp AsSQLTimeStamp() const { return Value().AsTimeStamp(); }
    TSQLTimeStampOffset AsSQLTimeStampOffset() const { return Value().AsTimeStampOffset(); }
    // Writes the value to a file: bytes as they are, text as UTF-8. Raises EInOutError.
    void SaveToFile(const QString &fileName) const;

private:
    const TDacQuery *m_query;
    int m_index;
    TDacColumnInfo m_info;
};

class TDacQuery
{
public:
    explicit TDacQuery(TDacConnection *connection = nullptr);
    ~TDacQuery();
    TDacQuery(const TDacQuery &) = delete;
    TDacQuery &operator=(const TDacQuery &) = delete;

    void SetConnection(TDacConnection *connection);
    TDacConnection *Connection() const { return m_connection; }

    // Setting the text closes and unprepares the query and rebuilds the parameter list,
    // keeping the values of parameters whose names remain.
    void SetSQL(const QString &sql);
    const QString &SQL() const { return m_sql; }

    // Options.
    bool UniDirectional = false;
    int FetchRows = 25;
    // Off: a forward-only query whose block the driver cut short for its large values lets
    // go of that block's values before it fetches the next, for a caller done with each row
    // as it moves on; the last such row reads NULL at the end.
    bool KeepsLargeRows = true;
    // Counts the rows of a result with a separate count statement, once, on first request.
    bool QueryRecCount = false;
    // CHAR values come back untrimmed unless this is set.
    bool TrimFixedChar = false;
    // Without it, a query run unprepared is unprepared again when its cursor closes.
    bool AutoPrepare = true;
    // Off: the text has no parameters (scripts, DDL holding ":new"); read by SetSQL.
    bool ParamCheck = true;
    TStringList SpecificOptions; // "FetchAll" and whatever the callers set
    // For a result read as a person scrolls (a window's grid): how its read ends when the
    // connection must run a statement that a pending read would block (SQLite refuses a drop
    // while any read is pending: "database table is locked"). The handler keeps what it needs
    // of the rest and closes the query. Without one the read is its owner's and stays open.
    std::function<void()> OnEndRead;

    // Parameters: one per distinct ":name" outside literals and comments.
    int ParamCount() const { return static_cast<int>(m_params.size()); }
    TDacParam &Params(int index);
    TDacParam *FindParam(const QString &name);
    // Raises EDatabaseError "Parameter '<name>' not found".
    TDacParam &ParamByName(const QString &name);

    void Prepare();
    void Unprepare();
    bool Prepared() const { return m_statement != nullptr && m_prepared; }

    // Runs the statement and opens its result; raises when it returns no rows.
    void Open();
    // Runs the statement; a result, if any, is opened as by Open.
    void Execute();
    // Runs a statement that returns no rows.
    void ExecSQL();
    // Rows sent together, for a statement that returns no rows: RowValues gives the
    // parameters' current values as one row; ExecRows runs rows in order, each with the
    // outcome ExecSQL would have given it, in one call where the driver sends arrays.
    bool SendsRowArrays();
    std::vector<TDacBindValue> RowValues();
    // The same into a row of an earlier call, whose room and names it keeps.
    void RowValues(std::vector<TDacBindValue> &row);
    void ExecRows(const std::vector<std::vector<TDacBindValue>> &rows, std::vector<TDacRowOutcome> &outcomes);
    void Close();
    bool Active() const { return m_active; }
    qint64 RowsAffected() const { return m_rowsAffected; }
    // What the server added to the last Execute that succeeded with information.
    const TDacWarning &Warning() const { return m_warning; }

    // True while the database still has rows of the open result to give.
    bool ReadPending() const { return m_active && !m_exhausted; }

    // Cursor.
    bool Eof() const { return m_eof; }
    bool IsEmpty() const;
    void Next();
    // Scrollable queries only (raise on forward-only).
    void First();
    void Prior();
    void SetRecNo(int recNo);
    // 1-based number of the current row; 0 when there is none.
    int RecNo() const { return m_recNo; }
    // With QueryRecCount: the separate count (raises EDatabaseError when it fails).
    // Without: the rows fetched so far.
    int RecordCount();

    int FieldCount() const { return static_cast<int>(m_fields.size()); }
    TDacField &Fields(int index);
    TDacField *FindField(const QString &name);
    TDacField &FieldByName(const QString &name);
    QStringList FieldNames() const;

    // For TDacField.
    const TDacValue &CurrentValue(int column) const;
    // Every value of the current row, in column order.
    const std::vector<TDacValue> &CurrentRow() const;

private:
    friend class TDacConnection;
    void CheckConnected() const;
    void OpenCursor();
    bool FetchBlock();
    void CheckActive() const;
    void CheckScrollable() const;
    void CountRecords();
    // The connection is going away: drop the cursor and the driver statement.
    void ReleaseStatement();

    TDacConnection *m_connection = nullptr;
    QString m_sql;
    std::vector<QString> m_paramNames;
    std::vector<std::unique_ptr<TDacParam>> m_params;
    // Position of each parameter by its name's case-insensitive key.
    QHash<QString, int> m_paramIndex;
    // Reused for every execution, so a prepared insert binds without allocating.
    std::vector<TDacBindValue> m_binds;
    std::unique_ptr<IDacDriverStatement> m_statement;
    bool m_prepared = false;
    bool m_unprepareOnClose = false;
    bool m_active = false;
    bool m_eof = true;
    bool m_exhausted = true;
    // The driver cut the last block short for its large values.
    bool m_cutShort = false;
    qint64 m_rowsAffected = 0;
    TDacWarning m_warning;
    int m_recNo = 0;
    int m_recordCount = -1;
    std::vector<std::unique_ptr<TDacField>> m_fields;
    // Forward-only: the current block; scrollable: every row fetched so far.
    std::vector<std::vector<TDacValue>> m_rows;
    std::vector<std::vector<TDacValue>> m_spareRows;
    std::vector<int> m_fixedCharColumns;
    qsizetype m_rowIndex = 0;
    qint64 m_fetched = 0;
    // A fetch that failed part-way through a block: the rows before the failing one are
    // handed out first, then this is raised once, where the failing row would have been,
    // and the result ends there.
    std::exception_ptr m_pendingFailure;
};

namespace UDacSql {
// The distinct ":name" parameters of a statement in order of first appearance, skipping
// string literals (also Oracle's q'[...]'), quoted identifiers, comments, "::" and ":=".
std::vector<QString> ParamNames(const QString &sql);
} // namespace UDacSql
