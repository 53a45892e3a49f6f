#pragma once
// What a provider implements for one database library. The public classes (connection,
// query, script, metadata) hold the options, parameters, cursors and rules common to every
// provider and talk to the database only through these interfaces.

#include "platform/dac/UDacTypes.h"
#include "platform/dac/UDacValue.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TStringList;

// Everything a connection's owner set before connecting.
struct TDacConnectParams
{
    QString Server;
    int Port = 0;
    QString Username;
    QString Password;
    QString Database;
    // The provider's named options ("Direct", "UseUnicode", "CharLength", "ConnectMode", ...).
    const TStringList *SpecificOptions = nullptr;
};

// One named parameter as it goes to the driver. DataType is what the caller asked for
// (ftUnknown: take it from the value); a null value of a known type binds a typed NULL.
struct TDacBindValue
{
    QString Name; // without the leading ":"
    TFieldType DataType = ftUnknown;
    TDacValue Value;
    // Text for a national-character column (Oracle's NVARCHAR2, NCHAR, NCLOB).
    bool National = false;
};

// What one row of ExecuteRows came to: the rows it changed, or the message its failure
// would have raised from Execute (empty when it ran).
struct TDacRowOutcome
{
    qint64 RowsAffected = 0;
    QString Error;
};

// What a server adds to an execution that succeeded with information, such as a stored
// unit created with compilation errors; Code 0 when it added nothing.
struct TDacWarning
{
    int Code = 0;
    QString Message;
};

// A prepared statement and, after Execute, its cursor.
class IDacDriverStatement
{
public:
    virtual ~IDacDriverStatement() = default;
    // sql keeps its ":name" placeholders; paramNames lists each distinct name once, in order
    // of first appearance, as the layer found them outside literals and comments.
    virtual void Prepare(const QString &sql, const std::vector<QString> &paramNames) = 0;
    // Binds every parameter (all of paramNames, in that order) and runs the statement.
    // Returns true when it produced a result set.
    virtual bool Execute(const std::vector<TDacBindValue> &params) = 0;
    virtual qint64 RowsAffected() const = 0;
    // Of the last Execute.
    virtual TDacWarning Warning() const { return TDacWarning(); }
    virtual const std::vector<TDacColumnInfo> &Columns() const = 0;
    // Appends up to maxRows rows (one value per column) to rows; false once the result is
    // exhausted and nothing was appended. Fewer than maxRows rows arrive only at the end of
    // the result, or where FetchCutShort says the rows' large values ended the call early.
    virtual bool Fetch(int maxRows, std::vector<std::vector<TDacValue>> &rows) = 0;
    // The last Fetch stopped before maxRows to keep the large values it holds within bounds;
    // the rows go on with the next one.
    virtual bool FetchCutShort() const { return false; }
    // Ends the cursor; the statement stays prepared.
    virtual void CloseCursor() = 0;
    // True when ExecuteRows sends many rows in one call to the server.
    virtual bool SendsRowArrays() const { return false; }
    // Runs a statement that returns no rows once for each parameter list of rows, in order,
    // each row with the outcome Execute would have given it alone: a failing row stops
    // none of the others. outcomes gets one entry per row. This base runs Execute per row.
    virtual void ExecuteRows(const std::vector<std::vector<TDacBindValue>> &rows,
                             std::vector<TDacRowOutcome> &outcomes);
};

class IDacDriverConnection
{
public:
    virtual ~IDacDriverConnection() = default;
    virtual void Connect(const TDacConnectParams &params) = 0;
    virtual void Disconnect() = 0;
    virtual bool IsConnected() const = 0;
    virtual void StartTransaction() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    virtual std::unique_ptr<IDacDriverStatement> CreateStatement() = 0;
    // Rows of a metadata kind ("Tables", "Columns", "Indexes", "IndexColumns") with the
    // result columns the layer documents for that kind; restrictions are name=value.
    virtual void GetMetaData(const QString &kind, const TStringList &restrictions,
                             std::vector<TDacColumnInfo> &columns,
                             std::vector<std::vector<TDacValue>> &rows) = 0;
    virtual QString ServerVersion() const = 0;
    // While a call of this connection or its statements waits for the database, the driver
    // calls `hook` now and then (as often as it cheaply can; the caller spaces the calls), so
    // that a window on the same thread can repaint. The hook must not use this connection.
    // An empty hook: calls block as usual. A driver that cannot wait this way ignores it.
    virtual void SetWaitHook(std::function<void()> hook) { static_cast<void>(hook); }
};
