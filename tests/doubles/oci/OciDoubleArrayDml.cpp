// Array DML: one execution with several iterations, each iteration a statement of its own
// on the server (a failing row leaves no change of its own behind). Without batch errors the
// first failing row ends the call and the rows before it stay done; with OCI_BATCH_ERRORS
// every row runs, the call succeeds with information (ORA-24381), and each failing row's
// error and iteration are read through OCI_ATTR_NUM_DML_ERRORS, OCIParamGet on the error
// handle and OCI_ATTR_DML_ROW_OFFSET. OCI_RETURN_ROW_COUNT_ARRAY keeps the rows each
// iteration changed for OCI_ATTR_DML_ROW_COUNT_ARRAY.

#include "tests/doubles/oci/OciDoubleCore.h"
#include "tests/doubles/oci/OciDoublePlsql.h"

using namespace UOci;

namespace OciDouble {

sword ExecuteArrayDml(TStmt &stmt, ub4 iters, ub4 mode, OCIError *errhp, TRunRow runRow, void *context)
{
    auto *errors = Find<TErrorHandle>(errhp, OCI_HTYPE_ERROR);
    const bool batch = (mode & OCI_BATCH_ERRORS) != 0;
    const bool rowCounts = (mode & OCI_RETURN_ROW_COUNT_ARRAY) != 0;
    errors->BatchErrors.clear();
    stmt.RowCounts.assign(rowCounts ? iters : 0, 0);
    stmt.DmlErrors = 0;
    ub8 total = 0;
    for (ub4 row = 0; row < iters; ++row) {
        ub8 changed = 0;
        const sword status = runRow(context, row, errhp, changed);
        if (status == OCI_SUCCESS) {
            total += changed;
            if (rowCounts)
                stmt.RowCounts[row] = changed;
            continue;
        }
        if (!batch) {
            stmt.RowCount = static_cast<ub4>(total);
            return status;
        }
        errors->BatchErrors.emplace_back(row, errors->LastError);
    }
    stmt.RowCount = static_cast<ub4>(total);
    stmt.DmlErrors = static_cast<ub4>(errors->BatchErrors.size());
    if (stmt.DmlErrors == 0)
        return OCI_SUCCESS;
    Fail(errhp, 24381, "error(s) in array DML");
    return OCI_SUCCESS_WITH_INFO;
}

namespace {

// The savepoint that makes a statement the double runs in parts succeed or fail as one.
class TStatementSavepoint
{
public:
    explicit TStatementSavepoint(sqlite3 *db) : Db(db) {}
    ~TStatementSavepoint()
    {
        for (sqlite3_stmt *command : {Begin, Undo, Release})
            sqlite3_finalize(command);
    }
    TStatementSavepoint(const TStatementSavepoint &) = delete;
    TStatementSavepoint &operator=(const TStatementSavepoint &) = delete;

    bool Open() { return Run(Begin, "SAVEPOINT qm_statement"); }
    bool Close() { return Run(Release, "RELEASE qm_statement"); }
    void Discard()
    {
        Run(Undo, "ROLLBACK TO qm_statement");
        Run(Release, "RELEASE qm_statement");
    }

private:
    bool Run(sqlite3_stmt *&command, const char *sql)
    {
        if (command == nullptr && sqlite3_prepare_v2(Db, sql, -1, &command, nullptr) != SQLITE_OK)
            return false;
        const int status = sqlite3_step(command);
        sqlite3_reset(command);
        return status == SQLITE_DONE;
    }

    sqlite3 *Db;
    sqlite3_stmt *Begin = nullptr;
    sqlite3_stmt *Undo = nullptr;
    sqlite3_stmt *Release = nullptr;
};

// One execution's prepared cursors, each with the binds of its parameters, found once.
struct TDmlRun
{
    TStmt *Stmt = nullptr;
    sqlite3 *Db = nullptr;
    bool SingleByteCharset = false;
    std::vector<sqlite3_stmt *> Cursors;
    std::vector<std::vector<const TBind *>> Binds;
    std::unique_ptr<TStatementSavepoint> Savepoint;
    TDmlRun() = default;
    TDmlRun(const TDmlRun &) = delete;
    TDmlRun &operator=(const TDmlRun &) = delete;
    ~TDmlRun()
    {
        for (sqlite3_stmt *cursor : Cursors)
            sqlite3_finalize(cursor);
    }
};

// One iteration on the prepared cursors: the double runs some statements (a MERGE) in parts,
// and they succeed or fail as one, as every statement does. A statement of one part needs no
// savepoint: SQLite undoes a failing statement's own changes.
sword RunDmlRow(void *context, ub4 row, OCIError *error, ub8 &changed)
{
    auto &run = *static_cast<TDmlRun *>(context);
    if (run.Savepoint != nullptr && !run.Savepoint->Open())
        return FailFromSqlite(error, run.Db);
    changed = 0;
    TakeTriggeredRows(run.Db); // what a failed row's hooks counted before it failed
    for (std::size_t part = 0; part < run.Cursors.size(); ++part) {
        sqlite3_stmt *cursor = run.Cursors[part];
        sqlite3_reset(cursor);
        sword result = BindRow(cursor, run.Binds[part], row, run.SingleByteCharset, error);
        if (result == OCI_SUCCESS)
            result = StepToEnd(cursor, run.Db, error);
        if (result != OCI_SUCCESS) {
            if (run.Savepoint != nullptr)
                run.Savepoint->Discard();
            return result;
        }
        // A table's trigger hooks write its rows themselves: SQLite counts none of them.
        changed += static_cast<ub8>(sqlite3_changes(run.Db) + TakeTriggeredRows(run.Db));
    }
    if (run.Savepoint != nullptr && !run.Savepoint->Close())
        return FailFromSqlite(error, run.Db);
    return OCI_SUCCESS;
}

} // namespace

sword StepToEnd(sqlite3_stmt *cursor, sqlite3 *db, OCIError *error)
{
    int status = sqlite3_step(cursor);
    while (status == SQLITE_ROW)
        status = sqlite3_step(cursor);
    return status == SQLITE_DONE ? OCI_SUCCESS : FailFromSqlite(error, db);
}

sword ExecuteDml(TStmt &stmt, const std::vector<std::string> &statements, ub4 iters, ub4 mode, OCIError *errhp)
{
    TDmlRun run;
    run.Stmt = &stmt;
    run.Db = stmt.SvcCtx->Session->Db;
    run.SingleByteCharset = SingleByteDatabase(stmt.SvcCtx);
    for (const std::string &sql : statements) {
        sqlite3_stmt *cursor = nullptr;
        if (sqlite3_prepare_v2(run.Db, sql.c_str(), -1, &cursor, nullptr) != SQLITE_OK) {
            sqlite3_finalize(cursor);
            return FailFromSqlite(errhp, run.Db);
        }
        run.Cursors.push_back(cursor);
        run.Binds.emplace_back();
        if (const sword found = ParameterBinds(stmt, cursor, run.Binds.back(), errhp); found != OCI_SUCCESS)
            return found;
    }
    if (run.Cursors.size() > 1)
        run.Savepoint = std::make_unique<TStatementSavepoint>(run.Db);
    return ExecuteArrayDml(stmt, iters, mode, errhp, RunDmlRow, &run);
}

bool BatchErrorParam(const void *hndlp, ub4 htype, OCIError *errhp, void **parmdpp, ub4 pos, sword &result)
{
    if (htype != OCI_HTYPE_ERROR)
        return false;
    auto *errors = Find<TErrorHandle>(hndlp, OCI_HTYPE_ERROR);
    if (errors == nullptr || parmdpp == nullptr) {
        result = OCI_INVALID_HANDLE;
        return true;
    }
    // Positions count from 0 here, unlike a select list's.
    if (pos >= errors->BatchErrors.size()) {
        result = Fail(errhp, 24334, "no descriptor for this position");
        return true;
    }
    // A client passes an error handle of its own to fill, and may pass it again for the
    // next row.
    auto *rowError = Find<TErrorHandle>(*parmdpp, OCI_HTYPE_ERROR);
    if (rowError == nullptr || rowError == errors)
        rowError = Adopt(std::make_unique<TErrorHandle>(), errors);
    rowError->RowOffset = errors->BatchErrors[pos].first;
    rowError->LastError = errors->BatchErrors[pos].second;
    *parmdpp = rowError;
    result = OCI_SUCCESS;
    return true;
}

bool ArrayDmlAttribute(THandle *target, ub4 attrtype, void *attributep, ub4 *sizep, sword &result)
{
    result = OCI_SUCCESS;
    if (target->Type == OCI_HTYPE_ERROR && attrtype == OCI_ATTR_DML_ROW_OFFSET) {
        *static_cast<ub4 *>(attributep) = static_cast<TErrorHandle *>(target)->RowOffset;
        return true;
    }
    if (target->Type != OCI_HTYPE_STMT)
        return false;
    auto *stmt = static_cast<TStmt *>(target);
    if (attrtype == OCI_ATTR_NUM_DML_ERRORS) {
        *static_cast<ub4 *>(attributep) = stmt->DmlErrors;
        return true;
    }
    if (attrtype == OCI_ATTR_DML_ROW_COUNT_ARRAY) {
        *static_cast<ub8 **>(attributep) = stmt->RowCounts.empty() ? nullptr : stmt->RowCounts.data();
        if (sizep != nullptr)
            *sizep = static_cast<ub4>(stmt->RowCounts.size());
        return true;
    }
    return false;
}

} // namespace OciDouble
