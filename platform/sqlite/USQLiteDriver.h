#pragma once
// The SQLite driver on libsqlite3: one database file per connection, statements prepared
// once and stepped in blocks, named parameters bound natively (a repeated ":name" is one
// SQLite parameter), transactions by BEGIN / COMMIT / ROLLBACK.
// Specific options: "ForceCreateDatabase" ("True": create a missing file; otherwise a
// missing file is an error, so a mistyped path never yields a new empty database) and
// "BusyTimeout" (milliseconds to wait for a lock, 5000 by default).

#include "platform/dac/UDacDriver.h"
#include "platform/sqlite/USQLiteTypes.h"

struct sqlite3;
struct sqlite3_stmt;

class TSQLiteDriverStatement final : public IDacDriverStatement
{
public:
    explicit TSQLiteDriverStatement(sqlite3 *db) : m_db(db) {}
    ~TSQLiteDriverStatement() override;

    void Prepare(const QString &sql, const std::vector<QString> &paramNames) override;
    bool Execute(const std::vector<TDacBindValue> &params) override;
    qint64 RowsAffected() const override { return m_rowsAffected; }
    const std::vector<TDacColumnInfo> &Columns() const override { return m_columns; }
    bool Fetch(int maxRows, std::vector<std::vector<TDacValue>> &rows) override;
    void CloseCursor() override;

private:
    [[noreturn]] void RaiseError() const;
    void Finalize();
    void Bind(int index, const TDacBindValue &param);
    void Step();
    void DescribeColumns();
    // A cell as its column's kind reads it; a value the kind does not take is read as stored.
    TDacValue ReadValue(int column);
    TDacValue ReadNumber(USQLiteTypes::TReadKind kind, int column, int storage);
    TDacValue ReadDateOrTime(USQLiteTypes::TReadKind kind, int column, int storage);
    // As the storage class says (SQLITE_INTEGER, ...).
    TDacValue ReadNatural(int column, int storage);

    sqlite3 *m_db;
    sqlite3_stmt *m_statement = nullptr;
    // For each SQLite parameter (1-based index - 1), the position in paramNames or -1.
    std::vector<int> m_paramIndex;
    // Values and texts stay alive while SQLite reads them (bound without copying).
    std::vector<TDacValue> m_boundValues;
    // Texts go to SQLite as UTF-8 in buffers kept per parameter: bound as UTF-16 they would be
    // converted again, with an allocation, for every row.
    std::vector<QByteArray> m_boundTexts;
    std::vector<TDacColumnInfo> m_columns;
    std::vector<USQLiteTypes::TReadKind> m_readKinds;
    // Where the texts read keep their bytes: a chunk per many texts, not an allocation each.
    TUtf8TextArena m_texts;
    bool m_described = false;
    bool m_rowPending = false;
    qint64 m_rowsAffected = 0;
};

class TSQLiteDriverConnection : public IDacDriverConnection
{
public:
    ~TSQLiteDriverConnection() override;
    void Connect(const TDacConnectParams &params) override;
    void Disconnect() override;
    bool IsConnected() const override { return m_db != nullptr; }
    void StartTransaction() override;
    void Commit() override;
    void Rollback() override;
    std::unique_ptr<IDacDriverStatement> CreateStatement() override;
    void GetMetaData(const QString &kind, const TStringList &restrictions, std::vector<TDacColumnInfo> &columns,
                     std::vector<std::vector<TDacValue>> &rows) override;
    QString ServerVersion() const override;
    // Through SQLite's progress handler, every few thousand steps of its virtual machine.
    void SetWaitHook(std::function<void()> hook) override;

private:
    void Exec(const char *sql);
    sqlite3 *Db() const;
    void InstallProgressHandler();

    sqlite3 *m_db = nullptr;
    QString m_database;
    std::function<void()> m_waitHook;
};
