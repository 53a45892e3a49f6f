// Statements of the double: prepare, binds by name, defines (plain, descriptor and dynamic),
// execution with Oracle's commit rules, and array fetches served from a prefetch buffer that
// is filled in counted round trips.

#include "tests/doubles/oci/OciDoubleTypedValues.h"
#include "tests/doubles/oci/OciDoubleCore.h"
#include "tests/doubles/oci/OciDoubleDefineValues.h"
#include "tests/doubles/oci/OciDoubleNumbers.h"
#include "tests/doubles/oci/OciDoublePlsql.h"
#include "tests/doubles/oci/OciDoubleTranslate.h"
#include "tests/doubles/oci/OciDoubleValues.h"
#include "tests/doubles/oci/OciDoubleZones.h"

#include "tests/doubles/oci/OciDoubleCatalog.h"
#include "tests/doubles/oci/OciDoubleConstraints.h"
#include "tests/doubles/oci/OciDoubleTemporaryTables.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>
#include <cstring>
#include <type_traits>

// Gives each exported entry point C linkage and default visibility, so it is reachable by its
// plain OCI name even when the library hides other symbols; the static_asserts at the end check
// each signature against its function-pointer type.
#define QM_OCI_EXPORT extern "C" __attribute__((visibility("default")))

using namespace OciDouble;
using namespace UOci;

namespace {

using TGuard = std::lock_guard<std::recursive_mutex>;

// Strips spaces, tabs, CR and LF at both ends; an empty or all-blank text gives an empty string,
// and " COMMIT;\n" gives "COMMIT;".
std::string Trimmed(const std::string &text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Marks the cursor done before finalizing it, so a later StepRow returns false without touching
// the null cursor; clearing RowStepped drops any row that RoundTrip measured but never read.
void EndCursor(TStmt &stmt)
{
    stmt.CursorDone = true;
    stmt.RowStepped = false;
    sqlite3_finalize(stmt.Cursor);
    stmt.Cursor = nullptr;
}

// Steps the cursor to its next row, unless it stands on one not yet read; false at the end
// or at a row the server cannot produce.
bool StepRow(TStmt &stmt);

// Steps the cursor to its next row and reads it into row, which keeps the storage of the row
// it held before. A row the server cannot produce ends the cursor: the server sends the rows
// before it with the error, and the client hands those out before it reports the error (OCI
// Programmer's Guide, OCIStmtFetch2 and OCI_ATTR_ROWS_FETCHED). False once no row came.
bool StepRow(TStmt &stmt)
{
    // A finished or cancelled cursor has no sqlite3_stmt left to step.
    if (stmt.CursorDone)
        return false;
    // RoundTrip sets RowStepped after it steps a row to measure its size; this call consumes that
    // flag, so the row is read rather than skipped.
    if (std::exchange(stmt.RowStepped, false))
        return true;
    const int status = sqlite3_step(stmt.Cursor);
    if (status == SQLITE_DONE) {
        EndCursor(stmt);
        return false;
    }
    // Any status other than a row or the end is a failure. The error is taken from the connection
    // before EndCursor finalizes the cursor, and it is held in FetchError until a fetch has handed
    // out the rows that came before it.
    if (status != SQLITE_ROW) {
        stmt.FetchFailed = true;
        stmt.FetchError = ErrorFromSqlite(stmt.SvcCtx->Session->Db);
        EndCursor(stmt);
        return false;
    }
    return true;
}

// Row entries are overwritten in place, so their Bytes buffers keep their capacity from row to
// row. For text and blobs the pointer is taken before sqlite3_column_bytes, the call order SQLite
// requires for a correct length.
bool ReadRow(TStmt &stmt, std::vector<TValue> &row)
{
    if (!StepRow(stmt))
        return false;
    // Resizing keeps the storage of the existing TValue entries and adds or drops only at the end.
    row.resize(static_cast<std::size_t>(sqlite3_column_count(stmt.Cursor)));
    for (std::size_t c = 0; c < row.size(); ++c) {
        TValue &value = row[c];
        const int column = static_cast<int>(c);
        value.Kind = sqlite3_column_type(stmt.Cursor, column);
        // Numbers and NULL clear Bytes, so no text from the previous row stays behind in a reused
        // value.
        if (value.Kind == SQLITE_INTEGER || value.Kind == SQLITE_FLOAT || value.Kind == SQLITE_NULL)
            value.Bytes.clear();
        if (value.Kind == SQLITE_INTEGER) {
            value.Integer = sqlite3_column_int64(stmt.Cursor, column);
        } else if (value.Kind == SQLITE_FLOAT) {
            value.Real = sqlite3_column_double(stmt.Cursor, column);
        } else if (value.Kind != SQLITE_NULL) {
            const void *bytes = value.Kind == SQLITE_BLOB
                                    ? sqlite3_column_blob(stmt.Cursor, column)
                                    : static_cast<const void *>(sqlite3_column_text(stmt.Cursor, column));
            value.Bytes.assign(static_cast<const char *>(bytes),
                               static_cast<std::size_t>(sqlite3_column_bytes(stmt.Cursor, column)));
        }
    }
    return true;
}

// A row handed out before lends its storage, so that a fetch of many rows does not allocate
// each row and each text again.
std::vector<TValue> SpareRow(TStmt &stmt)
{
    // Takes the last spare row if there is one, otherwise an empty vector that ReadRow sizes.
    std::vector<TValue> row;
    if (!stmt.SpareRows.empty()) {
        row = std::move(stmt.SpareRows.back());
        stmt.SpareRows.pop_back();
    }
    return row;
}

// The bytes of the row the cursor stands on.
std::size_t SteppedRowMemory(sqlite3_stmt *cursor)
{
    // Counts text and blob columns by their byte length and every other column, including NULL, as
    // one double. A row holding an integer and a 10-byte text counts 8 + 10 = 18 where a double
    // has 8 bytes.
    std::size_t bytes = 0;
    for (int c = 0, count = sqlite3_column_count(cursor); c < count; ++c) {
        const int kind = sqlite3_column_type(cursor, c);
        bytes += kind == SQLITE_TEXT || kind == SQLITE_BLOB ? static_cast<std::size_t>(sqlite3_column_bytes(cursor, c))
                                                            : sizeof(double);
    }
    return bytes;
}

// What one round trip brings into the prefetch buffer: up to count rows, fewer at the end of
// the result, at a row the server cannot produce, or at the row that would take the rows
// past the prefetch memory (OCI Programmer's Guide, OCI_ATTR_PREFETCH_MEMORY: rows up to the
// count are prefetched while they take no more than the memory). That row stays unread until
// a fetch asks for it, with a round trip of its own.
void RoundTrip(TStmt &stmt, std::size_t count)
{
    // With PrefetchMemory at 0 there is no memory limit, and up to count rows are read. Otherwise
    // each row is first stepped and measured, and RowStepped lets ReadRow take it without stepping
    // again. With a limit of 100 and rows of 60 bytes, the first row (60) is buffered and the
    // second (120 > 100) is left stepped.
    std::size_t memory = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (stmt.PrefetchMemory > 0) {
            if (!StepRow(stmt))
                break;
            stmt.RowStepped = true;
            memory += SteppedRowMemory(stmt.Cursor);
            if (memory > stmt.PrefetchMemory)
                break;
        }
        std::vector<TValue> row = SpareRow(stmt);
        // On a failure or at the end, the borrowed storage goes back to the spares and the loop
        // stops.
        if (!ReadRow(stmt, row)) {
            stmt.SpareRows.push_back(std::move(row));
            break;
        }
        stmt.Prefetched.push_back(std::move(row));
    }
}

// The columns as the translation typed them; one it could not type has SQLite's declared
// type, or none.
void Describe(TStmt &stmt, const std::vector<TColumn> &typed)
{
    // Appends to stmt.Columns, which OCIStmtExecute clears beforehand. A column the translation
    // typed keeps its name through ShownName; an extra column takes SQLite's name, which is
    // uppercased unless it carries CaseMark.
    const int count = sqlite3_column_count(stmt.Cursor);
    for (int i = 0; i < count; ++i) {
        const auto index = static_cast<std::size_t>(i);
        TColumn column = index < typed.size() ? typed[index] : TColumn();
        if (index >= typed.size())
            column.Name = sqlite3_column_name(stmt.Cursor, i);
        column.Name = column.Name.find(CaseMark) != std::string::npos || index < typed.size()
                          ? ShownName(column.Name)
                          : Upper(column.Name);
        if (!column.Type.Known) {
            const char *declared = sqlite3_column_decltype(stmt.Cursor, i);
            column.Type = ParseOracleType(declared != nullptr ? declared : "");
        }
        stmt.Columns.push_back(column);
    }
}

// An expression has no declared type: the first row's value tells.
void DescribeExpressions(TStmt &stmt)
{
    // Must run after the execution's RoundTrip, because it reads the first buffered row. Integers
    // and floats become NUMBER, blobs RAW(2000), and text, NULL or an empty result VARCHAR2(4000).
    for (std::size_t i = 0; i < stmt.Columns.size(); ++i) {
        TColumn &column = stmt.Columns[i];
        if (column.Type.Known)
            continue;
        const int kind = stmt.Prefetched.empty() ? SQLITE_NULL : stmt.Prefetched.front()[i].Kind;
        column.Type = ParseOracleType(kind == SQLITE_INTEGER || kind == SQLITE_FLOAT ? "NUMBER"
                                      : kind == SQLITE_BLOB                          ? "RAW(2000)"
                                                                                     : "VARCHAR2(4000)");
    }
}

// CREATE [OR REPLACE] PROCEDURE, FUNCTION, PACKAGE, TRIGGER or TYPE: PL/SQL that the
// server stores.
bool IsStoredCode(const std::string &upper)
{
    // Expects uppercased text. word matches a keyword at the current position and then moves past
    // the blanks that follow. So "CREATE OR REPLACE PACKAGE BODY P" gives true, and "CREATE TABLE
    // T" gives false.
    std::size_t at = upper.find_first_not_of(" \t\r\n");
    const auto word = [&](const char *expected) {
        const std::size_t length = std::strlen(expected);
        if (at == std::string::npos || upper.compare(at, length, expected) != 0)
            return false;
        at = upper.find_first_not_of(" \t\r\n", at + length);
        return true;
    };
    if (!word("CREATE"))
        return false;
    // OR is taken only when it is present, and REPLACE only after it.
    if (word("OR"))
        word("REPLACE");
    for (const char *kind : {"PROCEDURE", "FUNCTION", "PACKAGE", "TRIGGER", "TYPE"})
        if (word(kind))
            return true;
    return false;
}

// Before a COMMIT, EndTransactionRows runs on the connection. If it fails, the commit is never
// sent and the error comes back as ORA-20000 with its text.
sword RunCommand(sqlite3 *db, const char *command, OCIError *error)
{
    if (std::string failure; std::string(command) == "COMMIT" && !EndTransactionRows(db, failure))
        return Fail(error, 20000, "temporary tables: " + failure);
    if (sqlite3_exec(db, command, nullptr, nullptr, nullptr) != SQLITE_OK)
        return FailFromSqlite(error, db);
    return OCI_SUCCESS;
}

// Prepares one statement of a translation with the values of the first iteration.
sword Prepare(sqlite3 *db, const std::string &sql, TStmt &stmt, sqlite3_stmt *&cursor, OCIError *error)
{
    // After a failed prepare the cursor is finalized and set to null, so the caller never holds a
    // half-made cursor. On success the caller owns the cursor and must finalize it.
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &cursor, nullptr) != SQLITE_OK) {
        const sword failed = FailFromSqlite(error, db);
        sqlite3_finalize(cursor);
        cursor = nullptr;
        return failed;
    }
    std::vector<const TBind *> binds;
    sword bound = ParameterBinds(stmt, cursor, binds, error);
    if (bound == OCI_SUCCESS)
        bound = BindRow(cursor, binds, 0, SingleByteDatabase(stmt.SvcCtx), error);
    if (bound != OCI_SUCCESS) {
        sqlite3_finalize(cursor);
        cursor = nullptr;
        return bound;
    }
    return OCI_SUCCESS;
}

} // namespace

QM_OCI_EXPORT sword OCIStmtPrepare2(OCISvcCtx *svchp, OCIStmt **stmthp, OCIError *errhp,
                                    const OraText *stmttext, ub4 stmt_len, const OraText *, ub4, ub4, ub4)
{
    // Every entry point holds the registry's recursive lock for its whole call.
    TGuard guard(Registry().Lock);
    auto *svc = Find<TSvcCtx>(svchp, OCI_HTYPE_SVCCTX);
    if (svc == nullptr || Find<TErrorHandle>(errhp, OCI_HTYPE_ERROR) == nullptr)
        return OCI_INVALID_HANDLE;
    if (svc->Session == nullptr || svc->Session->Db == nullptr)
        return Fail(errhp, 3114, "not connected to ORACLE");
    auto stmt = std::make_unique<TStmt>();
    stmt->SvcCtx = svc;
    // Copies stmt_len bytes of the text. The statement type and placeholder list are computed once
    // here, and every later bind and execution checks against them.
    stmt->Sql.assign(reinterpret_cast<const char *>(stmttext), stmt_len);
    stmt->StatementType = StatementTypeOf(stmt->Sql);
    stmt->Placeholders = ScanPlaceholders(stmt->Sql);
    *stmthp = reinterpret_cast<OCIStmt *>(Adopt(std::move(stmt), svc));
    return OCI_SUCCESS;
}

QM_OCI_EXPORT sword OCIStmtRelease(OCIStmt *stmthp, OCIError *, const OraText *, ub4, ub4)
{
    TGuard guard(Registry().Lock);
    if (Find<TStmt>(stmthp, OCI_HTYPE_STMT) == nullptr)
        return OCI_INVALID_HANDLE;
    // Forget removes the handle from the registry; later calls with it fail Find and get
    // OCI_INVALID_HANDLE.
    Forget(stmthp);
    return OCI_SUCCESS;
}

QM_OCI_EXPORT sword OCIBindByName2(OCIStmt *stmtp, OCIBind **bindpp, OCIError *errhp,
                                   const OraText *placeholder, sb4 placeh_len, void *valuep, sb8 value_sz,
                                   ub2 dty, void *indp, ub4 *alenp, ub2 *, ub4 maxarr_len, ub4 *, ub4)
{
    TGuard guard(Registry().Lock);
    auto *stmt = Find<TStmt>(stmtp, OCI_HTYPE_STMT);
    if (stmt == nullptr)
        return OCI_INVALID_HANDLE;
    // A leading colon is dropped and the name is uppercased, so ":id" and "ID" bind the same
    // placeholder.
    std::string name(reinterpret_cast<const char *>(placeholder), static_cast<std::size_t>(placeh_len));
    if (!name.empty() && name[0] == ':')
        name.erase(0, 1);
    name = Upper(name);
    if (std::find(stmt->Placeholders.begin(), stmt->Placeholders.end(), name) == stmt->Placeholders.end())
        return Fail(errhp, 1036, "illegal variable name/number");
    // Array binds, a null buffer and a size of zero or less are refused with ORA-03115.
    if (maxarr_len != 0 || valuep == nullptr || value_sz <= 0)
        return Fail(errhp, 3115, "unsupported network datatype or representation");
    TBind *bind = nullptr;
    auto existing = stmt->Binds.find(name);
    // Binding a name again reuses its TBind and overwrites the fields, so a handle returned
    // earlier stays valid.
    if (existing != stmt->Binds.end()) {
        bind = existing->second;
    } else {
        bind = Adopt(std::make_unique<TBind>(), stmt);
        stmt->Binds[name] = bind;
    }
    bind->Name = name;
    // Only the caller's pointers are kept. The values are read when the statement executes, so
    // those buffers must outlive the execution.
    bind->Value = valuep;
    bind->ValueSize = value_sz;
    bind->ExternalType = dty;
    bind->Indicator = static_cast<sb2 *>(indp);
    bind->Length = alenp;
    *bindpp = reinterpret_cast<OCIBind *>(bind);
    return OCI_SUCCESS;
}

QM_OCI_EXPORT sword OCIDefineByPos2(OCIStmt *stmtp, OCIDefine **defnpp, OCIError *errhp, ub4 position,
                                    void *valuep, sb8 value_sz, ub2 dty, void *indp, ub4 *rlenp, ub2 *rcodep,
                                    ub4 mode)
{
    TGuard guard(Registry().Lock);
    auto *stmt = Find<TStmt>(stmtp, OCI_HTYPE_STMT);
    if (stmt == nullptr)
        return OCI_INVALID_HANDLE;
    // Positions are 1-based. Before an execution the column count is unknown, so any positive
    // position is accepted; after one, a position past the last column gives ORA-01007.
    if (position == 0 || (stmt->Executed && position > stmt->Columns.size()))
        return Fail(errhp, 1007, "variable not in select list");
    const bool dynamic = (mode & OCI_DYNAMIC_FETCH) != 0;
    // Only a dynamic define may come without a buffer, since its callback supplies the storage.
    if (!dynamic && (valuep == nullptr || value_sz <= 0))
        return Fail(errhp, 3115, "unsupported network datatype or representation");
    auto existing = stmt->Defines.find(position);
    // Redefining a position forgets the old define, so its earlier handle is no longer found.
    if (existing != stmt->Defines.end())
        Forget(existing->second);
    TDefine *define = Adopt(std::make_unique<TDefine>(), stmt);
    define->Position = position;
    define->Value = valuep;
    define->ValueSize = value_sz;
    define->ExternalType = dty;
    define->Indicator = static_cast<sb2 *>(indp);
    define->Length = rlenp;
    define->ReturnCode = rcodep;
    define->Dynamic = dynamic;
    stmt->Defines[position] = define;
    *defnpp = reinterpret_cast<OCIDefine *>(define);
    return OCI_SUCCESS;
}

QM_OCI_EXPORT sword OCIDefineDynamic(OCIDefine *defnp, OCIError *errhp, void *octxp, OCICallbackDefine ocbfp)
{
    TGuard guard(Registry().Lock);
    auto *define = Find<TDefine>(defnp, OCI_HTYPE_DEFINE);
    if (define == nullptr)
        return OCI_INVALID_HANDLE;
    // A callback may only be attached to a define made with OCI_DYNAMIC_FETCH. OCIStmtFetch2
    // refuses a dynamic define that still has no callback.
    if (!define->Dynamic || ocbfp == nullptr)
        return Fail(errhp, 24343, "user defined callback error");
    define->CallbackContext = octxp;
    define->Callback = ocbfp;
    return OCI_SUCCESS;
}

QM_OCI_EXPORT sword OCIParamGet(const void *hndlp, ub4 htype, OCIError *errhp, void **parmdpp, ub4 pos)
{
    TGuard guard(Registry().Lock);
    // Batch-error parameters are tried first; when BatchErrorParam handles the call, its result is
    // returned as it stands.
    if (sword result = OCI_SUCCESS; BatchErrorParam(hndlp, htype, errhp, parmdpp, pos, result))
        return result;
    auto *stmt = Find<TStmt>(hndlp, OCI_HTYPE_STMT);
    if (stmt == nullptr || htype != OCI_HTYPE_STMT)
        return OCI_INVALID_HANDLE;
    // Column descriptors exist only after an execution and are 1-based, so pos 1 names Columns[0].
    if (!stmt->Executed || pos == 0 || pos > stmt->Columns.size())
        return Fail(errhp, 24334, "no descriptor for this position");
    auto param = std::make_unique<TParam>();
    // The descriptor takes its own copy of the column and is registered under the statement.
    param->Column = stmt->Columns[pos - 1];
    *parmdpp = Adopt(std::move(param), stmt);
    return OCI_SUCCESS;
}

QM_OCI_EXPORT sword OCIStmtExecute(OCISvcCtx *svchp, OCIStmt *stmtp, OCIError *errhp, ub4 iters, ub4,
                                   const OCISnapshot *, OCISnapshot *, ub4 mode)
{
    TGuard guard(Registry().Lock);
    auto *svc = Find<TSvcCtx>(svchp, OCI_HTYPE_SVCCTX);
    auto *stmt = Find<TStmt>(stmtp, OCI_HTYPE_STMT);
    if (svc == nullptr || stmt == nullptr || Find<TErrorHandle>(errhp, OCI_HTYPE_ERROR) == nullptr)
        return OCI_INVALID_HANDLE;
    if (svc->Session == nullptr || svc->Session->Db == nullptr)
        return Fail(errhp, 3114, "not connected to ORACLE");
    if (svc->Session->Dropped)
        return FailDropped(errhp);
    // A call that is still pending returns before any round trip is counted or any state is reset.
    if (StillExecuting(*svc, stmtp))
        return OCI_STILL_EXECUTING;
    // The execution counts one round trip. A query's first rows come within it, and RoundTrip
    // below adds no count of its own.
    CountRoundTrip(svc->Session);
    sqlite3 *db = svc->Session->Db;
    Registry().LastStatement = stmt->Sql;
    // Clears everything the previous execution left. A failure below therefore leaves Executed
    // false, and a fetch then gets ORA-24338.
    if (stmt->Cursor != nullptr)
        sqlite3_finalize(stmt->Cursor);
    stmt->Cursor = nullptr;
    stmt->CursorDone = true;
    stmt->Columns.clear();
    stmt->Prefetched.clear();
    stmt->RowStepped = false;
    stmt->FetchFailed = false;
    stmt->RowCount = 0;
    stmt->RowsFetched = 0;
    stmt->Executed = false;

    const bool query = stmt->StatementType == OCI_STMT_SELECT;
    // Queries need an iteration count of 0 and other statements at least 1. Definitions and PL/SQL
    // blocks also need exactly 1.
    if (query && iters != 0)
        return Fail(errhp, 20000, "the test double runs queries with an iteration count of 0 only");
    if (!query && iters == 0)
        return Fail(errhp, 24333, "zero iteration count");
    const bool definitionType = stmt->StatementType == OCI_STMT_CREATE || stmt->StatementType == OCI_STMT_DROP ||
                                stmt->StatementType == OCI_STMT_ALTER;
    if (!query && iters != 1 && (definitionType || stmt->StatementType == OCI_STMT_BEGIN ||
                                 stmt->StatementType == OCI_STMT_DECLARE))
        return Fail(errhp, 20000, "the test double runs arrays of DML only");

    const std::string text = Trimmed(stmt->Sql);
    const std::string upper = Upper(text);
    // A ";" ends a statement only for a client tool; the server sees a stray character. Only
    // PL/SQL ends with one of its own.
    const bool plsql = stmt->StatementType == OCI_STMT_BEGIN || stmt->StatementType == OCI_STMT_DECLARE ||
                       IsStoredCode(upper);
    if (!plsql && !text.empty() && text.back() == ';')
        return Fail(errhp, 911, "invalid character");
    // ALTER SESSION changes only the session's NLS settings and never reaches SQLite. The new
    // decimal character is also copied into the registry.
    if (upper.rfind("ALTER SESSION", 0) == 0) {
        try {
            AlterSession(svc->Session->Nls, text);
        } catch (const TOraError &failure) {
            return FailWith(errhp, failure);
        }
        Registry().LastDecimalCharacter = svc->Session->Nls.DecimalCharacter;
        stmt->Executed = true;
        return OCI_SUCCESS;
    }
    if (upper == "COMMIT" || upper == "ROLLBACK") {
        stmt->Executed = true;
        // When SQLite is in autocommit mode, no transaction is open, so there is nothing to end
        // and the statement succeeds. Only the bare words match; any other form goes through
        // translation.
        return sqlite3_get_autocommit(db) == 0 ? RunCommand(db, upper.c_str(), errhp) : OCI_SUCCESS;
    }
    // PL/SQL skips both the translation and the bound-placeholder check below; ExecutePlsql
    // handles it.
    if (plsql || IsPlsqlDrop(upper))
        return ExecutePlsql(*stmt, text, mode, errhp);

    TTranslation translation;
    try {
        TTranslateContext context;
        context.Db = db;
        // A session without a user name translates as OPS$USER.
        context.User = svc->Session->User.empty() ? "OPS$USER" : Upper(svc->Session->User);
        for (const auto &[name, bind] : stmt->Binds)
            context.BindKinds[name] = BindKind(bind->ExternalType);
        translation = Translate(text, context);
    } catch (const EOracle &refusal) {
        return Fail(errhp, refusal.Code, refusal.Text);
    }
    const bool definition = translation.Kind == TTranslation::Definition;
    if (definition) {
        if (!stmt->Binds.empty())
            return Fail(errhp, 1027, "bind variables not allowed for data definition operations");
        // Definitions commit what was open, as on a server.
        if (sqlite3_get_autocommit(db) == 0 && RunCommand(db, "COMMIT", errhp) != OCI_SUCCESS)
            return OCI_ERROR;
    } else {
        // Every placeholder must be bound. OCIBindByName2 already refuses names that are not
        // placeholders.
        for (const std::string &name : stmt->Placeholders)
            if (stmt->Binds.find(name) == stmt->Binds.end())
                return Fail(errhp, 1008, "not all variables bound");
    }

    if (query) {
        sqlite3_stmt *cursor = nullptr;
        // A query runs only the first statement of its translation.
        if (Prepare(db, translation.Statements.front(), *stmt, cursor, errhp) != OCI_SUCCESS)
            return OCI_ERROR;
        stmt->Cursor = cursor;
        stmt->CursorDone = false;
        Describe(*stmt, translation.Columns);
        // The execution's own round trip brings the first rows along; a first row the server
        // cannot produce fails the execution itself.
        RoundTrip(*stmt, std::max<ub4>(stmt->PrefetchRows, 1));
        // A failure after some rows keeps FetchError for OCIStmtFetch2, which reports it once
        // those rows are handed out.
        if (stmt->FetchFailed && stmt->Prefetched.empty()) {
            stmt->FetchFailed = false;
            return FailWith(errhp, stmt->FetchError);
        }
        DescribeExpressions(*stmt);
        stmt->Executed = true;
        return OCI_SUCCESS;
    }

    if (definition) {
        // The statements run in order and stop at the first failure; the ones before it stay
        // applied.
        for (const std::string &sql : translation.Statements) {
            sqlite3_stmt *cursor = nullptr;
            sword result = Prepare(db, sql, *stmt, cursor, errhp);
            if (result == OCI_SUCCESS) {
                result = StepToEnd(cursor, db, errhp);
                sqlite3_finalize(cursor);
            }
            if (result != OCI_SUCCESS)
                return result;
        }
        // After each definition the length checks, recorded constraints, foreign keys and trigger
        // hooks are refreshed in this order; the first step that fails ends the call with
        // ORA-20000.
        std::string failure;
        if (!InstallLengthChecks(db, Upper(svc->Session->User), failure))
            return Fail(errhp, 20000, "length checks: " + failure);
        if (!RecordDefinition(db, stmt->Sql, failure))
            return Fail(errhp, 20000, "constraints: " + failure);
        if (!InstallForeignKeys(db, Upper(svc->Session->User), failure))
            return Fail(errhp, 20000, "foreign keys: " + failure);
        if (!InstallTriggerHooks(db, failure))
            return Fail(errhp, 20000, "triggers: " + failure);
        stmt->Executed = true;
        return OCI_SUCCESS;
    }

    // DML opens a transaction when none is open, so its changes last until a COMMIT or ROLLBACK.
    if (sqlite3_get_autocommit(db) != 0 && RunCommand(db, "BEGIN", errhp) != OCI_SUCCESS)
        return OCI_ERROR;
    svc->Session->TransactionBegun = true;
    // Statement triggers fire once for the execution, around all its rows.
    try {
        FireStatementTriggers(db, Upper(svc->Session->User), text, "BEFORE");
    } catch (const EOracle &failure) {
        return Fail(errhp, failure.Code, failure.Text);
    }
    // Every iteration runs between the BEFORE and AFTER statement triggers.
    const sword executed = ExecuteDml(*stmt, translation.Statements, iters, mode, errhp);
    // AFTER triggers fire only when the rows succeeded, with or without info.
    if (executed == OCI_SUCCESS || executed == OCI_SUCCESS_WITH_INFO) {
        try {
            FireStatementTriggers(db, Upper(svc->Session->User), text, "AFTER");
        } catch (const EOracle &failure) {
            return Fail(errhp, failure.Code, failure.Text);
        }
    }
    if (executed != OCI_SUCCESS && executed != OCI_SUCCESS_WITH_INFO)
        return executed;
    // Commits on request, but only while a transaction is open; a failed commit returns OCI_ERROR
    // with Executed still false.
    if ((mode & OCI_COMMIT_ON_SUCCESS) != 0 && sqlite3_get_autocommit(db) == 0 &&
        RunCommand(db, "COMMIT", errhp) != OCI_SUCCESS)
        return OCI_ERROR;
    stmt->Executed = true;
    // OCI_SUCCESS_WITH_INFO from ExecuteDml passes through to the caller.
    return executed;
}

QM_OCI_EXPORT sword OCIStmtFetch2(OCIStmt *stmthp, OCIError *errhp, ub4 nrows, ub2 orientation, sb4, ub4)
{
    TGuard guard(Registry().Lock);
    auto *stmt = Find<TStmt>(stmthp, OCI_HTYPE_STMT);
    if (stmt == nullptr)
        return OCI_INVALID_HANDLE;
    if (!stmt->Executed || stmt->StatementType != OCI_STMT_SELECT)
        return Fail(errhp, 24338, "statement handle not executed");
    // Cancelling discards the buffered rows but keeps Executed, so a later fetch finds no rows and
    // returns OCI_NO_DATA.
    if (nrows == 0) { // cancels the cursor
        if (stmt->Cursor != nullptr)
            sqlite3_finalize(stmt->Cursor);
        stmt->Cursor = nullptr;
        stmt->CursorDone = true;
        stmt->Prefetched.clear();
        stmt->RowStepped = false;
        stmt->FetchFailed = false;
        stmt->RowsFetched = 0;
        return OCI_SUCCESS;
    }
    // Only forward fetches are served.
    if (orientation != OCI_FETCH_NEXT && orientation != OCI_DEFAULT)
        return Fail(errhp, 24391, "invalid fetch operation");
    // Every column needs a define, and a dynamic define also needs its callback, before any row is
    // written.
    for (ub4 position = 1; position <= stmt->Columns.size(); ++position) {
        auto define = stmt->Defines.find(position);
        if (define == stmt->Defines.end() || (define->second->Dynamic && define->second->Callback == nullptr))
            return Fail(errhp, 24374, "define not done before fetch or execute and fetch");
    }
    std::vector<TDefine *> defines;
    for (ub4 position = 1; position <= stmt->Columns.size(); ++position)
        defines.push_back(stmt->Defines[position]);
    ub4 count = 0;
    bool truncated = false;
    // Writes one row into array slot count of each define; WriteDefine may set truncated. If a
    // write fails, count does not advance and the fetch returns OCI_ERROR.
    const auto deliver = [&](const std::vector<TValue> &values) {
        for (std::size_t c = 0; c < stmt->Columns.size(); ++c)
            if (WriteDefine(*stmt, *defines[c], stmt->Columns[c], values[c], count, truncated, errhp) != OCI_SUCCESS)
                return false;
        ++count;
        return true;
    };
    // Buffered rows go out first, in order, and their storage returns to the spares even when
    // delivery fails.
    while (count < nrows && !stmt->Prefetched.empty()) {
        std::vector<TValue> values = std::move(stmt->Prefetched.front());
        stmt->Prefetched.pop_front();
        const bool delivered = deliver(values);
        stmt->SpareRows.push_back(std::move(values));
        if (!delivered)
            return OCI_ERROR;
    }
    if (count < nrows && !stmt->CursorDone) {
        // One round trip brings what the fetch still lacks, and at least the prefetch count.
        // The rows the fetch takes go from the cursor straight into its defines, one at a
        // time: only those past its array wait in the prefetch buffer, so a large array costs
        // the double no second copy of its rows.
        CountRoundTrip(stmt->SvcCtx->Session);
        // Example: PrefetchRows 10, nrows 4 and an empty buffer. Four rows go straight into the
        // defines, then RoundTrip(6) buffers up to six more. With nrows 20, lacking is 20, and
        // nothing extra is buffered.
        const std::size_t lacking = nrows - count;
        std::vector<TValue> values = SpareRow(*stmt);
        bool delivered = true;
        while (count < nrows && delivered && ReadRow(*stmt, values))
            delivered = deliver(values);
        stmt->SpareRows.push_back(std::move(values));
        if (!delivered)
            return OCI_ERROR;
        if (stmt->PrefetchRows > lacking)
            RoundTrip(*stmt, stmt->PrefetchRows - lacking);
    }
    // RowsFetched is this call's count; RowCount adds up all the fetches since the execution.
    stmt->RowsFetched = count;
    stmt->RowCount += count;
    // A held error surfaces only when the fetch comes up short. Three rows buffered before a
    // failure and nrows 5 give those three rows with the error, and RowsFetched is 3.
    if (count < nrows && stmt->FetchFailed) {
        stmt->FetchFailed = false;
        return FailWith(errhp, stmt->FetchError);
    }
    // A short fetch records ORA-01403 and returns OCI_NO_DATA; RowsFetched still tells the caller
    // how many slots were filled.
    if (count < nrows) {
        Fail(errhp, 1403, "no data found");
        return OCI_NO_DATA;
    }
    // Truncation is reported only when the full array was delivered.
    if (truncated) {
        Fail(errhp, 24345, "A Truncation or null fetch error occurred");
        return OCI_SUCCESS_WITH_INFO;
    }
    return OCI_SUCCESS;
}

// Each exported function must match its OCI function-pointer type exactly, or the build fails.
static_assert(std::is_same_v<decltype(&OCIStmtPrepare2), TOCIStmtPrepare2>);
static_assert(std::is_same_v<decltype(&OCIStmtRelease), TOCIStmtRelease>);
static_assert(std::is_same_v<decltype(&OCIBindByName2), TOCIBindByName2>);
static_assert(std::is_same_v<decltype(&OCIDefineByPos2), TOCIDefineByPos2>);
static_assert(std::is_same_v<decltype(&OCIDefineDynamic), TOCIDefineDynamic>);
static_assert(std::is_same_v<decltype(&OCIParamGet), TOCIParamGet>);
static_assert(std::is_same_v<decltype(&OCIStmtExecute), TOCIStmtExecute>);
static_assert(std::is_same_v<decltype(&OCIStmtFetch2), TOCIStmtFetch2>);
