#pragma once
// Internals of the test double of the Oracle client library: handles, descriptors and the
// SQLite database that plays the server. The double follows the documented contract of each
// function the provider calls (handle types, indicators, lengths, pieces, return codes,
// "ORA-nnnnn: ..." messages) so that the provider's own code runs in CI; it maps Oracle to
// SQLite only as far as generic SQL needs.

#include "tests/doubles/oci/OciDoubleNames.h"
#include "platform/oci/UOciApi.h"
#include "tests/doubles/oci/OciDoubleHandleTable.h"
#include "tests/doubles/oci/OciDoubleNls.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sqlite3.h>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace OciDouble {

struct TError
{
    sb4 Code = 0;
    std::string Message;
};

struct THandle
{
    explicit THandle(ub4 type) : Type(type) {}
    virtual ~THandle() = default;
    ub4 Type;
    // A handle is freed with its owner, as OCI frees a handle's children: each owner keeps
    // its children in a list of their own links, which costs no allocation.
    THandle *Owner = nullptr;
    THandle *FirstChild = nullptr;
    THandle *NextSibling = nullptr;
    THandle *PreviousSibling = nullptr;
};

// An Oracle column type as the double understands a declared type.
struct TOracleType
{
    ub2 SqlType = UOci::SQLT_CHR;
    std::string Name;    // the catalog's DATA_TYPE ("VARCHAR2", "TIMESTAMP(9)")
    ub2 DataSize = 4000; // bytes
    ub2 CharSize = 0;    // characters of character types
    sb2 Precision = 0;
    sb1 Scale = 0;
    bool HasPrecision = false;
    bool HasScale = false;
    ub1 CharsetForm = UOci::SQLCS_IMPLICIT;
    // Length semantics of a sized VARCHAR2 or CHAR: 'B' bytes (the database's default),
    // 'C' characters; national types always count characters.
    char LengthSemantics = 0;
    bool Known = false;
};

// The words a definition's length semantics leave in SQLite's declared type.
constexpr const char *CharSemanticsMarker = "QM_CHAR_SEMANTICS";
constexpr const char *ByteSemanticsMarker = "QM_BYTE_SEMANTICS";

// Parses "VARCHAR2(20)", "NUMBER(10,2)", "TIMESTAMP WITH TIME ZONE(9)", ...
TOracleType ParseOracleType(const std::string &declared);

// One value as SQLite holds it.
struct TValue
{
    int Kind = SQLITE_NULL;
    sqlite3_int64 Integer = 0;
    double Real = 0;
    std::string Bytes; // text or blob
};

struct TEnv;
struct TServer;
struct TSession;
struct TSvcCtx;
struct TStmt;

struct TDatabase
{
    std::string Name;
    sqlite3 *Keeper = nullptr; // keeps the in-memory database alive between sessions
    // A database whose name holds WE8 has the character set WE8MSWIN1252, one byte a
    // character; any other is AL32UTF8. The national character set is AL16UTF16.
    bool SingleByteCharset = false;
};

struct TEnv : THandle
{
    TEnv() : THandle(UOci::OCI_HTYPE_ENV) {}
    ub2 Charset = 0;
    ub2 NationalCharset = 0;
};

struct TErrorHandle : THandle
{
    TErrorHandle() : THandle(UOci::OCI_HTYPE_ERROR) {}
    // Only error handles keep an error: every call that fails is given one, and a handle of
    // any other kind (the descriptors of an array fetch among them) stays the smaller.
    TError LastError;
    // The row errors of the last array DML run in batch-error mode with this handle, and,
    // on a handle that OCIParamGet gave for one of them, the row it belongs to.
    std::vector<std::pair<ub4, TError>> BatchErrors;
    ub4 RowOffset = 0;
};

struct TServer : THandle
{
    TServer() : THandle(UOci::OCI_HTYPE_SERVER) {}
    bool Attached = false;
    std::string ConnectString;
    std::string DatabaseName;
    // OCI_ATTR_NONBLOCKING_MODE: an execution answers OCI_STILL_EXECUTING until its round
    // trip's latency has passed, and runs when it is called again with the same statement.
    bool NonBlocking = false;
    const void *PendingCall = nullptr;
    std::chrono::steady_clock::time_point PendingUntil;
};

struct TSession : THandle
{
    TSession() : THandle(UOci::OCI_HTYPE_SESSION) {}
    ~TSession() override;
    std::string User;
    std::string Password;
    sqlite3 *Db = nullptr;
    TNls Nls = ClientNls();
    bool SingleByteCharset = false; // of the database the session is logged on to
    // A session's NLS settings, which date-time calls on the session handle need, arrive
    // with its first transaction.
    bool TransactionBegun = false;
    // The server went away under the session (QmOciDoubleDropSessions): every call that
    // needs it fails until the session is begun again.
    bool Dropped = false;
    int RoundTrips = 0; // of this session, for the statistics written at its end
    // The next round trip's latency was spent answering OCI_STILL_EXECUTING.
    bool LatencyWaited = false;
};

struct TSvcCtx : THandle
{
    TSvcCtx() : THandle(UOci::OCI_HTYPE_SVCCTX) {}
    TServer *Server = nullptr;
    TSession *Session = nullptr;
    ub4 StatementCacheSize = 0;
};

struct TBind : THandle
{
    TBind() : THandle(UOci::OCI_HTYPE_BIND) {}
    std::string Name; // upper case, without ":"
    void *Value = nullptr;
    sb8 ValueSize = 0;
    ub2 ExternalType = 0;
    sb2 *Indicator = nullptr;
    ub4 *Length = nullptr;
    ub1 CharsetForm = UOci::SQLCS_IMPLICIT;
};

struct TDefine : THandle
{
    TDefine() : THandle(UOci::OCI_HTYPE_DEFINE) {}
    ub4 Position = 0;
    void *Value = nullptr;
    sb8 ValueSize = 0;
    ub2 ExternalType = 0;
    sb2 *Indicator = nullptr;
    ub4 *Length = nullptr;
    ub2 *ReturnCode = nullptr;
    bool Dynamic = false;
    ub1 CharsetForm = UOci::SQLCS_IMPLICIT;
    bool LobPrefetchLength = false; // OCI_ATTR_LOBPREFETCH_LENGTH
    ub4 LobPrefetchSize = 0;        // OCI_ATTR_LOBPREFETCH_SIZE
    void *CallbackContext = nullptr;
    UOci::OCICallbackDefine Callback = nullptr;
};

struct TColumn
{
    std::string Name;
    TOracleType Type;
};

struct TStmt : THandle
{
    TStmt() : THandle(UOci::OCI_HTYPE_STMT) {}
    ~TStmt() override;
    TSvcCtx *SvcCtx = nullptr;
    std::string Sql;
    ub2 StatementType = 0;
    std::vector<std::string> Placeholders;
    std::map<std::string, TBind *> Binds;
    std::map<ub4, TDefine *> Defines;
    sqlite3_stmt *Cursor = nullptr;
    bool Executed = false;
    bool CursorDone = true;
    std::vector<TColumn> Columns;
    std::deque<std::vector<TValue>> Prefetched;
    std::vector<std::vector<TValue>> SpareRows; // fetched rows handed out, kept for their storage
    ub4 PrefetchRows = 1;
    // OCI_ATTR_PREFETCH_MEMORY: the bytes the prefetched rows may take (0: no limit).
    ub4 PrefetchMemory = 0;
    // The cursor stands on a row not yet read (the one past PrefetchMemory).
    bool RowStepped = false;
    // A row the server failed to produce (ORA-01722 of a TO_NUMBER, say): the rows before it
    // are delivered first, and the fetch that reaches it fails with this error.
    bool FetchFailed = false;
    TError FetchError;
    ub4 RowCount = 0;
    ub4 RowsFetched = 0;
    // Of the last DML execution: the rows each iteration changed, and how many failed in
    // batch-error mode.
    std::vector<ub8> RowCounts;
    ub4 DmlErrors = 0;
};

struct TParam : THandle
{
    TParam() : THandle(UOci::OCI_DTYPE_PARAM) {}
    TColumn Column;
};

struct TLob : THandle
{
    TLob() : THandle(UOci::OCI_DTYPE_LOB) {}
    ~TLob() override;
    std::string Data;
    bool Characters = false;
    ub1 CharsetForm = UOci::SQLCS_IMPLICIT;
    bool Temporary = false;
    bool Streaming = false;
    std::size_t StreamPosition = 0;
    // What the define's LOB prefetch brought along with the locator: its length, and the
    // first bytes of its value.
    bool LengthPrefetched = false;
    std::size_t PrefetchedBytes = 0;
    // Made by OCILobCreateTemporary, as opposed to a fetched locator that the double makes
    // temporary only to check that readers free it.
    bool MadeByClient = false;
};

// A temporary LOB whose locator is overwritten or freed without OCILobFreeTemporary stays
// in the session's temporary space until the session ends.
void LeakTemporaryLob(TLob &lob);

struct TDateTime : THandle
{
    explicit TDateTime(ub4 type) : THandle(type) {}
    bool HasValue = false;
    int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
    ub4 Fraction = 0;
    int ZoneMinutes = 0; // signed offset
    std::string Region;  // the time zone region, empty for an offset only
};

// Every live handle and descriptor, so a stale or foreign pointer is answered with
// OCI_INVALID_HANDLE instead of a crash, and tests can see what the provider leaks.
struct TRegistry
{
    ~TRegistry();
    std::recursive_mutex Lock;
    THandleTable Handles;
    std::map<std::string, TDatabase> Databases;
    int RoundTrips = 0;
    int LeakedTemporaryLobs = 0;
    ub4 LastPrefetchRows = 0;
    ub4 LastSessionMode = 0;
    ub4 LastCredentials = 0;
    ub4 LastStatementCacheSize = 0;
    std::string LastConnectString;
    char LastDecimalCharacter = 0; // of the session that ran the last statement
    std::string LastStatement;
};

TRegistry &Registry();

template <typename T> T *Find(const void *pointer, ub4 type)
{
    THandle *found = Registry().Handles.Find(pointer);
    if (found == nullptr || found->Type != type)
        return nullptr;
    return static_cast<T *>(found);
}

// Registers a handle as a child of owner (a live handle, or null for an environment).
void AdoptHandle(std::unique_ptr<THandle> handle, THandle *owner);
template <typename T> T *Adopt(std::unique_ptr<T> handle, THandle *owner)
{
    T *result = handle.get();
    AdoptHandle(std::move(handle), owner);
    return result;
}

// Text that travels in the implicit form passes through the database's own character set:
// on a WE8MSWIN1252 database every character that set lacks becomes an inverted question
// mark, as a server stores it. Text in the national form (AL16UTF16) keeps everything.
std::string ThroughCharset(const std::string &utf8, bool singleByteCharset, ub1 charsetForm);
// Whether the database the service context is attached to has a single-byte character set.
bool SingleByteDatabase(const TSvcCtx *svc);

// Frees a handle and everything it owns.
void Forget(void *pointer);
THandle *FindAny(const void *pointer);

// One call that crosses the network: counted for the process and the session (which may be
// null), and delayed by QUILLMERE_OCI_DOUBLE_LATENCY_MS.
void CountRoundTrip(TSession *session);
// Non-blocking mode with a latency: true while the call (by its statement) is to answer
// OCI_STILL_EXECUTING.
bool StillExecuting(TSvcCtx &svc, const void *call);
// QUILLMERE_OCI_DOUBLE_STATS=FILE: one line "round_trips=N" for the session, at its end.
void WriteSessionStatistics(const TSession &session);

// An execution of DML with iters iterations: runRow runs one iteration as a statement of its
// own, with that iteration's bound values, and tells the rows it changed. With
// OCI_BATCH_ERRORS a failing row is kept on the error handle and the others run; without,
// the first failure ends the execution.
using TRunRow = sword (*)(void *context, ub4 row, OCIError *error, ub8 &changed);
sword ExecuteArrayDml(TStmt &stmt, ub4 iters, ub4 mode, OCIError *errhp, TRunRow runRow, void *context);
// The bind of one iteration: the value, indicator and length of that row of its arrays.
struct TRowValue
{
    const void *Value = nullptr;
    sb8 ValueSize = 0;
    ub2 ExternalType = 0;
    const sb2 *Indicator = nullptr;
    const ub4 *Length = nullptr;
    ub1 CharsetForm = UOci::SQLCS_IMPLICIT;
};
TRowValue RowOf(const TBind &bind, ub4 row);
// The binds that serve a prepared cursor's parameters, in the cursor's order (ORA-01008 for
// one that none serves). Oracle raises it for the execute as a whole, before any iteration
// runs, so no row offset goes with it (Oracle Database Error Messages, ORA-01008 "not all
// variables bound"; OCI Programmer's Guide, OCIStmtExecute).
sword ParameterBinds(const TStmt &stmt, sqlite3_stmt *cursor, std::vector<const TBind *> &binds, OCIError *error);
// Binds the values of one iteration to the cursor's parameters.
sword BindRow(sqlite3_stmt *cursor, const std::vector<const TBind *> &binds, ub4 row, bool singleByteCharset,
              OCIError *error);
// SQLite keeps only 15 digits of a number text it converts: a longer one is bound and kept as
// a blob of its text.
bool IsLongNumberText(std::string_view text);
// Runs DML (the statements of its translation, already in a transaction) with iters
// iterations, as OCIStmtExecute does.
sword ExecuteDml(TStmt &stmt, const std::vector<std::string> &statements, ub4 iters, ub4 mode, OCIError *errhp);
sword StepToEnd(sqlite3_stmt *cursor, sqlite3 *db, OCIError *error);
// The batch-error parts of OCIParamGet and OCIAttrGet; false for what they do not answer.
bool BatchErrorParam(const void *hndlp, ub4 htype, OCIError *errhp, void **parmdpp, ub4 pos, sword &result);
bool ArrayDmlAttribute(THandle *target, ub4 attrtype, void *attributep, ub4 *sizep, sword &result);

// Sets "ORA-nnnnn: text" on an error handle (when there is one) and returns OCI_ERROR.
sword Fail(OCIError *error, sb4 code, const std::string &text);
TError OraError(sb4 code, const std::string &text);
sword FailWith(OCIError *error, const TError &failure);
// A call on a session whose server went away.
inline sword FailDropped(OCIError *error)
{
    return Fail(error, 3113, "end-of-file on communication channel");
}
// Maps a SQLite message to the Oracle error that the same fault gives on a server.
TError ErrorFromSqlite(sqlite3 *db);
sword FailFromSqlite(OCIError *error, sqlite3 *db);

// The SQLite side.
bool Exec(sqlite3 *db, const std::string &sql, std::string &failure);
// A text as an SQL string literal, a name as a quoted identifier.
std::string Quoted(const std::string &text);
std::string QuotedName(const std::string &name);
sqlite3 *OpenSession(const std::string &database, const std::string &owner, std::string &failure);
void CloseSession(sqlite3 *db);
std::vector<std::string> ScanPlaceholders(const std::string &sql);
// After a definition: every table's sized character columns refuse a value longer than the
// column holds, with ORA-12899 as on a server.
bool InstallLengthChecks(sqlite3 *db, const std::string &owner, std::string &failure);
ub2 StatementTypeOf(const std::string &sql);
std::string Upper(std::string text);
std::size_t Utf16Length(const std::string &utf8);

// "YYYY-MM-DD HH:MI:SS[.fffffffff][ +hh:mm[ Region]]"; a text that holds a region without
// its offset ("... Europe/Berlin [CEST]") takes the region's offset at that reading.
bool ParseDateText(const std::string &text, TDateTime &target);
// The same, for texts the server reads from a user: an unknown region or a reading the region
// skips raise their TOraError; zoneGiven tells whether the text named a zone at all.
bool ReadZonedDateText(const std::string &text, TDateTime &target, bool &zoneGiven);
std::string DateText(const TDateTime &value, bool withFraction, bool withZone);

} // namespace OciDouble
