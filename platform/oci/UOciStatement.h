#pragma once
// One prepared statement of an Oracle connection, from the session's statement cache.

#include "platform/dac/UDacDriver.h"
#include "platform/oci/UOciApi.h"

#include <memory>

class TOciBindSet;
class TOciConnection;
class TOciCursor;
struct TOciContext;

class TOciStatement final : public IDacDriverStatement
{
public:
    explicit TOciStatement(TOciConnection *connection);
    ~TOciStatement() override;

    void Prepare(const QString &sql, const std::vector<QString> &paramNames) override;
    bool Execute(const std::vector<TDacBindValue> &params) override;
    qint64 RowsAffected() const override { return m_rowsAffected; }
    TDacWarning Warning() const override { return m_warning; }
    const std::vector<TDacColumnInfo> &Columns() const override;
    bool Fetch(int maxRows, std::vector<std::vector<TDacValue>> &rows) override;
    bool FetchCutShort() const override;
    void CloseCursor() override;
    // INSERT, UPDATE, DELETE and MERGE go as array DML with batch errors and row counts.
    bool SendsRowArrays() const override;
    void ExecuteRows(const std::vector<std::vector<TDacBindValue>> &rows,
                     std::vector<TDacRowOutcome> &outcomes) override;

    // Called by the connection before its session ends: gives back everything OCI holds
    // for this statement. Any later use raises "Not connected".
    void Detach();

private:
    const TOciContext &Context() const;
    void Release();
    // Runs rows [start, end) as one array execution; the outcomes of those rows are set.
    void ExecuteArray(std::size_t start, std::size_t end, std::vector<TDacRowOutcome> &outcomes);

    TOciConnection *m_connection;
    OCIStmt *m_statement = nullptr;
    ub2 m_statementType = 0;
    // A statement the server refused is dropped from the cache rather than kept for reuse.
    bool m_failed = false;
    std::unique_ptr<TOciBindSet> m_binds;
    std::unique_ptr<TOciCursor> m_cursor;
    qint64 m_rowsAffected = 0;
    TDacWarning m_warning;
};
