#pragma once
// What the SQL window runs, apart from its widgets: the text's defined values put in and its
// macros asked for, a statement that begins with SELECT or PRAGMA opened as rows, anything
// else run as a script with the running total of affected rows. What a step reports goes to
// the window through the callbacks; the run itself shows nothing.

#include <QString>
#include <functional>
#include <memory>

class TDBObjectFactory;
class TDacQuery;
class TDacScript;
class TDefinedValuesParser;

class TSqlRun final
{
public:
    TSqlRun();
    ~TSqlRun();
    TSqlRun(const TSqlRun &) = delete;
    TSqlRun &operator=(const TSqlRun &) = delete;

    // The database the text runs on; not owned.
    void SetDB(TDBObjectFactory *database);
    TDBObjectFactory *DB() const { return m_database; }
    // The query that holds the rows of a SELECT, read block by block by the window's grid.
    TDacQuery &Query() const { return *m_query; }

    // The value of the macro of that name.
    std::function<QString(const QString &name)> AskValue;
    // The rows or the script could not be had; the run goes no further.
    std::function<void(const QString &message)> OnFailure;
    // A statement of the script failed; the script stops there.
    std::function<void(const QString &message)> OnStatementError;
    // The running total of affected rows, at every thousand.
    std::function<void(qint64 total)> OnProgress;

    // A new run of the text: the total back to 0, and whether its rows may be counted, as the
    // database's dictionary says (raising what the dictionary raises).
    void Begin(const QString &text);
    // Runs the text Begin was given: Prepare, then RunPrepared.
    void Execute();
    // The defined values and the macros put into the text (asking for each macro's value),
    // raising what they raise; nothing runs on the database.
    void Prepare();
    // The prepared text's rows opened or its script run, their failures going to the
    // callbacks. Asks the person nothing, so it may run on a thread of its own.
    void RunPrepared();
    qint64 TotalAffected() const { return m_total; }
    // "<count> record(s)  " when the open rows may be counted; empty when they may not, or
    // when counting them fails, after which they are not counted again.
    QString RecordCountText();

    // The table a plain "select ... from NAME [alias] [where/order ...]" reads, as written, so
    // that edits in the grid can go back to it; empty for joins, several tables, groups and
    // anything else whose rows are not rows of one table.
    static QString UpdatingTableOf(const QString &statement);

private:
    // A first "Invalid expression" is tried once more.
    void OpenQuery(const QString &statement);
    void RunScript();

    std::unique_ptr<TDacQuery> m_query;
    std::unique_ptr<TDacScript> m_script;
    QString m_scriptSql;
    std::unique_ptr<TDefinedValuesParser> m_parser;
    TDBObjectFactory *m_database = nullptr;
    qint64 m_total = 0;
    bool m_queryRecCount = true;
};
