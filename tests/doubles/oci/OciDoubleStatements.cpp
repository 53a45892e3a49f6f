// Statements of the double: prepare, binds by name, defines (plain, descriptor and dynamic),
// execution with Oracle's commit rules, and array fetches served from a prefetch buffer that
// is filled in counted round trips.

#include "tests/doubles/oci/OciDoubleTypedValues.h"
#include "tests/doubles/oci/OciDoubleCore.h"
#include "tests/doubles/oci/OciDoubleNumbers.h"
#include "tests/doubles/oci/OciDoubleTranslate.h"
#include "tests/doubles/oci/OciDoubleValues.h"
#include "tests/doubles/oci/OciDoubleZones.h"

#include "tests/doubles/oci/OciDoubleCatalog.h"
#include "tests/doubles/oci/OciDoubleConstraints.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#define QM_OCI_EXPORT extern "C" __attribute__((visibility("default")))

using namespace OciDouble;
using namespace UOci;

namespace {

using TGuard = std::lock_guard<std::recursive_mutex>;

std::string Trimmed(const std::string &text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// A number as the server writes it in text: no zero before the separator, the session's
// decimal character.
std::string OracleNumberText(std::string text, char decimal)
{
    if (text.rfind("0.", 0) == 0)
        text.erase(0, 1);
    else if (text.rfind("-0.", 0) == 0)
        text.erase(1, 1);
    std::replace(text.begin(), text.end(), '.', decimal);
    return text;
}

std::string TextOf(const TValue &value, const TColumn &column, char decimal)
{
    // BOOLEAN, intervals and the floating-point specials have texts of their own.
    const ub2 sqlType = column.Type.SqlType;
    if (sqlType == SQLT_BOL && value.Kind == SQLITE_INTEGER)
        return value.Integer != 0 ? "TRUE" : "FALSE";
    if (sqlType == SQLT_INTERVAL_YM || sqlType == SQLT_INTERVAL_DS)
        return IntervalText(value.Kind == SQLITE_INTEGER ? std::to_string(value.Integer) : value.Bytes,
                            sqlType == SQLT_INTERVAL_YM, column.Type.Precision, column.Type.Scale);
    if (sqlType == SQLT_IBDOUBLE || sqlType == SQLT_IBFLOAT) {
        const double real = value.Kind == SQLITE_FLOAT ? value.Real
                            : value.Kind == SQLITE_BLOB && IsSpecialBinaryText(value.Bytes)
                                ? std::strtod(value.Bytes.c_str(), nullptr)
                                : 0;
        const std::string special = SpecialBinaryText(real);
        if (!special.empty())
            return special;
    }
    const bool number = column.Type.SqlType == SQLT_NUM;
    switch (value.Kind) {
    case SQLITE_INTEGER:
        return std::to_string(value.Integer);
    case SQLITE_FLOAT:
        return number ? OracleNumberText(RealText(value.Real), decimal) : RealText(value.Real);
    default:
        return number && IsLongNumberText(value.Bytes) ? OracleNumberText(value.Bytes, decimal) : value.Bytes;
    }
}

double RealOf(const TValue &value)
{
    if (value.Kind == SQLITE_INTEGER)
        return static_cast<double>(value.Integer);
    if (value.Kind == SQLITE_FLOAT)
        return value.Real;
    return std::strtod(value.Bytes.c_str(), nullptr);
}

std::size_t CodePoints(const std::string &utf8)
{
    std::size_t count = 0;
    for (const char c : utf8)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

void EndCursor(TStmt &stmt)
{
    stmt.CursorDone = true;
    sqlite3_finalize(stmt.Cursor);
    stmt.Cursor = nullptr;
}

// What one round trip brings: up to count rows from SQLite into the prefetch buffer. A row
// the server cannot produce ends the cursor: the server sends the rows before it with the
// error, and the client hands those out before it reports the error (OCI Programmer's
// Guide, OCIStmtFetch2 and OCI_ATTR_ROWS_FETCHED).
void RoundTrip(TStmt &stmt, std::size_t count)
{
    sqlite3 *db = stmt.SvcCtx->Session->Db;
    for (std::size_t i = 0; i < count && !stmt.CursorDone; ++i) {
        const int status = sqlite3_step(stmt.Cursor);
        if (status == SQLITE_DONE) {
            EndCursor(stmt);
            break;
        }
        if (status != SQLITE_ROW) {
            stmt.FetchFailed = true;
            stmt.FetchError = ErrorFromSqlite(db);
            EndCursor(stmt);
            break;
        }
        // A row handed out before lends its storage, so that a fetch of many rows does not
        // allocate each row and each text again.
        std::vector<TValue> row;
        if (!stmt.SpareRows.empty()) {
            row = std::move(stmt.SpareRows.back());
            stmt.SpareRows.pop_back();
        }
        row.resize(static_cast<std::size_t>(sqlite3_column_count(stmt.Cursor)));
        for (std::size_t c = 0; c < row.size(); ++c) {
            TValue &value = row[c];
            const int column = static_cast<int>(c);
            value.Kind = sqlite3_column_type(stmt.Cursor, column);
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
        stmt.Prefetched.push_back(std::move(row));
    }
}

// The columns as the translation typed them; one it could not type has SQLite's declared
// type, or none.
void Describe(TStmt &stmt, const std::vector<TColumn> &typed)
{
    const int count = sqlite3_column_count(stmt.Cursor);
    for (int i = 0; i < count; ++i) {
        const auto index = static_cast<std::size_t>(i);
        TColumn column = index < typed.size() ? typed[index] : TColumn();
        if (index >= typed.size())
            column.Name = Upper(sqlite3_column_name(stmt.Cursor, i));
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

sword WriteDynamic(TDefine &define, ub4 row, const std::string &data, bool isNull, OCIError *error)
{
    std::size_t offset = 0;
    ub1 piece = OCI_FIRST_PIECE;
    do {
        void *buffer = nullptr;
        ub4 *length = nullptr;
        void *indicator = nullptr;
        ub2 *returnCode = nullptr;
        if (define.Callback(define.CallbackContext, reinterpret_cast<OCIDefine *>(&define), row, &buffer,
                            &length, &piece, &indicator, &returnCode) != OCI_CONTINUE)
            return Fail(error, 24343, "user defined callback error");
        if (length == nullptr || buffer == nullptr || (*length == 0 && offset < data.size()))
            return Fail(error, 24343, "user defined callback error");
        const std::size_t count = std::min<std::size_t>(*length, data.size() - offset);
        std::memcpy(buffer, data.data() + offset, count);
        *length = static_cast<ub4>(count);
        offset += count;
        // A piece the value goes on after is reported as a truncated value (-2: longer
        // than an indicator holds, ORA-01406); only the last piece says the value is whole.
        const bool more = offset < data.size();
        if (indicator != nullptr)
            *static_cast<sb2 *>(indicator) = isNull ? OCI_IND_NULL : more ? sb2(-2) : OCI_IND_NOTNULL;
        if (returnCode != nullptr)
            *returnCode = more ? OCI_RCODE_TRUNCATED : 0;
        piece = OCI_NEXT_PIECE;
    } while (offset < data.size());
    return OCI_SUCCESS;
}

sword WriteDefine(TStmt &stmt, TDefine &define, const TColumn &column, const TValue &kept, ub4 row,
                  bool &truncated, OCIError *error)
{
    // A local time zone column keeps the database zone's reading; the session sees its own.
    TValue shown;
    const bool local = column.Type.SqlType == SQLT_TIMESTAMP_LTZ && kept.Kind == SQLITE_TEXT;
    if (local) {
        shown = kept;
        shown.Bytes = InSessionZone(kept.Bytes, stmt.SvcCtx->Session->Nls.TimeZone);
    }
    const TValue &value = local ? shown : kept;
    const bool isNull = value.Kind == SQLITE_NULL;
    const char decimal = stmt.SvcCtx->Session->Nls.DecimalCharacter;
    // Object types, BFILE and VECTOR have no conversion to the plain external types.
    const ub2 sqlType = column.Type.SqlType;
    if (sqlType == SQLT_NTY || sqlType == SQLT_BFILE || sqlType == SQLT_VEC)
        return Fail(error, 932, "inconsistent datatypes: expected CHAR got " + column.Type.Name);
    if (define.Dynamic) {
        // Through the data interface for LOBs a CLOB or NCLOB comes into character pieces and
        // a BLOB into byte pieces, the data itself and no locator (OCI Programmer's Guide,
        // "Data Interface for LOBs": OCIDefineByPos with OCI_DYNAMIC_FETCH and
        // OCIDefineDynamic take SQLT_CHR or SQLT_LNG for a CLOB, SQLT_BIN or SQLT_LBI for a
        // BLOB).
        const bool characterLob = sqlType == SQLT_CLOB &&
                                  (define.ExternalType == SQLT_CHR || define.ExternalType == SQLT_LNG);
        const bool binaryLob = sqlType == SQLT_BLOB &&
                               (define.ExternalType == SQLT_BIN || define.ExternalType == SQLT_LBI);
        if (sqlType != SQLT_LNG && sqlType != SQLT_LBI && sqlType != SQLT_CHR && !characterLob && !binaryLob)
            return Fail(error, 932, "inconsistent datatypes");
        return WriteDynamic(define, row, isNull ? std::string() : TextOf(value, column, decimal), isNull,
                            error);
    }
    sb2 *indicator = define.Indicator != nullptr ? define.Indicator + row : nullptr;
    ub4 *length = define.Length != nullptr ? define.Length + row : nullptr;
    ub2 *returnCode = define.ReturnCode != nullptr ? define.ReturnCode + row : nullptr;
    char *target = static_cast<char *>(define.Value) + static_cast<std::size_t>(define.ValueSize) * row;
    const ub2 type = define.ExternalType;
    const bool descriptorType = type == SQLT_CLOB || type == SQLT_BLOB || type == SQLT_TIMESTAMP ||
                                type == SQLT_TIMESTAMP_TZ || type == SQLT_TIMESTAMP_LTZ ||
                                type == SQLT_INTERVAL_YM || type == SQLT_INTERVAL_DS;
    if (descriptorType)
        target = reinterpret_cast<char *>(static_cast<void **>(define.Value) + row);
    if (isNull) {
        if (indicator == nullptr)
            return Fail(error, 1405, "fetched column value is NULL");
        *indicator = OCI_IND_NULL;
        if (length != nullptr)
            *length = 0;
        if (returnCode != nullptr)
            *returnCode = 1405;
        return OCI_SUCCESS;
    }
    if (indicator != nullptr)
        *indicator = OCI_IND_NOTNULL;
    if (returnCode != nullptr)
        *returnCode = 0;

    // OCI Programmer's Guide, External Data Types: LONG into SQLT_LNG, and RAW, LONG RAW and
    // BLOB into SQLT_LBI, in a buffer of the define's size as SQLT_CHR and SQLT_BIN.
    const bool binaryColumn = sqlType == SQLT_BIN || sqlType == SQLT_LBI || sqlType == SQLT_BLOB;
    if (define.ExternalType == SQLT_LBI && !binaryColumn)
        return Fail(error, 932, "inconsistent datatypes: expected BINARY got " + column.Type.Name);
    switch (define.ExternalType) {
    case SQLT_CHR:
    case SQLT_STR:
    case SQLT_LNG:
    case SQLT_LBI:
    case SQLT_BIN: {
        const bool bytes = define.ExternalType == SQLT_BIN || define.ExternalType == SQLT_LBI;
        const bool dateAsText = (sqlType == SQLT_DAT || sqlType == SQLT_TIMESTAMP || sqlType == SQLT_TIMESTAMP_TZ ||
                                 sqlType == SQLT_TIMESTAMP_LTZ) &&
                                value.Kind == SQLITE_TEXT && !bytes;
        const bool national = column.Type.CharsetForm == SQLCS_NCHAR && !bytes;
        // Most values go as they are kept: those are copied from the row once, straight
        // into the define.
        std::string converted;
        std::string_view data;
        if ((value.Kind == SQLITE_TEXT || value.Kind == SQLITE_BLOB) && sqlType != SQLT_NUM && !dateAsText &&
            !national && sqlType != SQLT_AFC && sqlType != SQLT_INTERVAL_DS && sqlType != SQLT_IBDOUBLE &&
            sqlType != SQLT_IBFLOAT) {
            data = value.Bytes;
        } else {
            converted = TextOf(value, column, decimal);
            // A date-time column read as text comes in the session's NLS format for its type.
            if (dateAsText)
                converted = DateAsText(value.Bytes, column.Type, stmt.SvcCtx->Session->Nls);
            // National text handed over in the implicit form goes through the database's set.
            if (national)
                converted = ThroughCharset(converted, SingleByteDatabase(stmt.SvcCtx), define.CharsetForm);
            if (column.Type.SqlType == SQLT_AFC && CodePoints(converted) < column.Type.CharSize)
                converted.append(column.Type.CharSize - CodePoints(converted), ' '); // CHAR values are blank-padded
            data = converted;
        }
        const std::size_t room =
            static_cast<std::size_t>(define.ValueSize) - (define.ExternalType == SQLT_STR ? 1 : 0);
        std::size_t count = data.size();
        if (count > room) {
            count = room;
            truncated = true;
            if (returnCode != nullptr)
                *returnCode = OCI_RCODE_TRUNCATED;
            if (indicator != nullptr)
                *indicator = static_cast<sb2>(std::min<std::size_t>(data.size(), 32767));
        }
        std::memcpy(target, data.data(), count);
        if (define.ExternalType == SQLT_STR)
            target[count] = 0;
        if (length != nullptr)
            *length = static_cast<ub4>(count);
        return OCI_SUCCESS;
    }
    case SQLT_BDOUBLE:
    case SQLT_FLT: {
        const double number = RealOf(value);
        std::memcpy(target, &number, sizeof(number));
        if (length != nullptr)
            *length = sizeof(number);
        return OCI_SUCCESS;
    }
    case SQLT_BOL: {
        // OCI Programmer's Guide, External Data Types: SQLT_BOL is a C boolean, an int.
        if (sqlType != SQLT_BOL)
            return Fail(error, 932, "inconsistent datatypes: expected BOOLEAN got " + column.Type.Name);
        const int truth = value.Integer != 0 ? 1 : 0;
        std::memcpy(target, &truth, sizeof(truth));
        if (length != nullptr)
            *length = sizeof(truth);
        return OCI_SUCCESS;
    }
    case SQLT_INT: {
        // A signed integer of the define's size, 1, 2, 4 or 8 bytes; a value it cannot hold is
        // ORA-01455 (OCI Programmer's Guide, External Data Types, INTEGER).
        const std::int64_t number =
            value.Kind == SQLITE_INTEGER ? value.Integer : static_cast<std::int64_t>(RealOf(value));
        const auto size = static_cast<std::size_t>(define.ValueSize);
        if (size != 1 && size != 2 && size != 4 && size != 8)
            return Fail(error, 3115, "unsupported network datatype or representation");
        const int bits = static_cast<int>(size * 8);
        if (bits < 64 && (number < -(std::int64_t(1) << (bits - 1)) || number >= (std::int64_t(1) << (bits - 1))))
            return Fail(error, 1455, "converting column overflows integer datatype");
        const std::int8_t byte = static_cast<std::int8_t>(number);
        const std::int16_t shortNumber = static_cast<std::int16_t>(number);
        const std::int32_t integer = static_cast<std::int32_t>(number);
        const void *source = size == 1 ? static_cast<const void *>(&byte)
                             : size == 2 ? static_cast<const void *>(&shortNumber)
                             : size == 4 ? static_cast<const void *>(&integer)
                                         : static_cast<const void *>(&number);
        std::memcpy(target, source, size);
        if (length != nullptr)
            *length = static_cast<ub4>(size);
        return OCI_SUCCESS;
    }
    case SQLT_DAT: {
        TDateTime parsed(OCI_DTYPE_TIMESTAMP);
        if (value.Kind != SQLITE_TEXT || !ParseDateText(value.Bytes, parsed))
            return Fail(error, 1861, "literal does not match format string");
        auto *bytes = reinterpret_cast<ub1 *>(target);
        const int year = parsed.Year > 0 ? parsed.Year : -parsed.Year;
        bytes[0] = static_cast<ub1>(parsed.Year > 0 ? year / 100 + 100 : 100 - year / 100);
        bytes[1] = static_cast<ub1>(parsed.Year > 0 ? year % 100 + 100 : 100 - year % 100);
        bytes[2] = static_cast<ub1>(parsed.Month);
        bytes[3] = static_cast<ub1>(parsed.Day);
        bytes[4] = static_cast<ub1>(parsed.Hour + 1);
        bytes[5] = static_cast<ub1>(parsed.Minute + 1);
        bytes[6] = static_cast<ub1>(parsed.Second + 1);
        if (length != nullptr)
            *length = 7;
        return OCI_SUCCESS;
    }
    case SQLT_TIMESTAMP:
    case SQLT_TIMESTAMP_TZ:
    case SQLT_TIMESTAMP_LTZ: {
        auto *stamp = dynamic_cast<TDateTime *>(FindAny(*reinterpret_cast<void **>(target)));
        if (stamp == nullptr)
            return Fail(error, 1891, "Datetime/Interval internal error");
        if (value.Kind != SQLITE_TEXT || !ParseDateText(value.Bytes, *stamp))
            return Fail(error, 1861, "literal does not match format string");
        return OCI_SUCCESS;
    }
    case SQLT_INTERVAL_YM:
    case SQLT_INTERVAL_DS:
        return DefineInterval(value, column.Type, type, *reinterpret_cast<void **>(target), error);
    case SQLT_CLOB:
    case SQLT_BLOB: {
        // A JSON document converts to its text in a character LOB.
        const bool jsonText = column.Type.SqlType == SQLT_JSON && define.ExternalType == SQLT_CLOB;
        if (column.Type.SqlType != define.ExternalType && !jsonText)
            return Fail(error, 932, "inconsistent datatypes");
        auto *lob = Find<TLob>(*reinterpret_cast<void **>(target), OCI_DTYPE_LOB);
        if (lob == nullptr)
            return Fail(error, 22275, "invalid LOB locator specified");
        // A locator fetched over one that still holds a temporary LOB loses it for good.
        if (lob->Temporary)
            LeakTemporaryLob(*lob);
        lob->Data = value.Kind == SQLITE_INTEGER || value.Kind == SQLITE_FLOAT ? TextOf(value, column, '.')
                                                                               : value.Bytes;
        lob->Characters = define.ExternalType == SQLT_CLOB;
        lob->CharsetForm = column.Type.CharsetForm;
        // The double's query LOBs are temporary, as those of expressions, views with
        // functions and remote tables are on a server: the reader must free each one.
        lob->Temporary = true;
        lob->MadeByClient = false;
        lob->Streaming = false;
        lob->LengthPrefetched = define.LobPrefetchLength;
        lob->PrefetchedBytes = define.LobPrefetchLength ? define.LobPrefetchSize : 0;
        return OCI_SUCCESS;
    }
    default:
        return Fail(error, 3115, "unsupported network datatype or representation");
    }
}

// CREATE [OR REPLACE] PROCEDURE, FUNCTION, PACKAGE, TRIGGER or TYPE: PL/SQL that the
// server stores.
bool IsStoredCode(const std::string &upper)
{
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
    if (word("OR"))
        word("REPLACE");
    for (const char *kind : {"PROCEDURE", "FUNCTION", "PACKAGE", "TRIGGER", "TYPE"})
        if (word(kind))
            return true;
    return false;
}

sword RunCommand(sqlite3 *db, const char *command, OCIError *error)
{
    if (sqlite3_exec(db, command, nullptr, nullptr, nullptr) != SQLITE_OK)
        return FailFromSqlite(error, db);
    return OCI_SUCCESS;
}

// Prepares one statement of a translation with the values of the first iteration.
sword Prepare(sqlite3 *db, const std::string &sql, TStmt &stmt, sqlite3_stmt *&cursor, OCIError *error)
{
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
    TGuard guard(Registry().Lock);
    auto *svc = Find<TSvcCtx>(svchp, OCI_HTYPE_SVCCTX);
    if (svc == nullptr || Find<TErrorHandle>(errhp, OCI_HTYPE_ERROR) == nullptr)
        return OCI_INVALID_HANDLE;
    if (svc->Session == nullptr || svc->Session->Db == nullptr)
        return Fail(errhp, 3114, "not connected to ORACLE");
    auto stmt = std::make_unique<TStmt>();
    stmt->SvcCtx = svc;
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
    std::string name(reinterpret_cast<const char *>(placeholder), static_cast<std::size_t>(placeh_len));
    if (!name.empty() && name[0] == ':')
        name.erase(0, 1);
    name = Upper(name);
    if (std::find(stmt->Placeholders.begin(), stmt->Placeholders.end(), name) == stmt->Placeholders.end())
        return Fail(errhp, 1036, "illegal variable name/number");
    if (maxarr_len != 0 || valuep == nullptr || value_sz <= 0)
        return Fail(errhp, 3115, "unsupported network datatype or representation");
    TBind *bind = nullptr;
    auto existing = stmt->Binds.find(name);
    if (existing != stmt->Binds.end()) {
        bind = existing->second;
    } else {
        bind = Adopt(std::make_unique<TBind>(), stmt);
        stmt->Binds[name] = bind;
    }
    bind->Name = name;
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
    if (position == 0 || (stmt->Executed && position > stmt->Columns.size()))
        return Fail(errhp, 1007, "variable not in select list");
    const bool dynamic = (mode & OCI_DYNAMIC_FETCH) != 0;
    if (!dynamic && (valuep == nullptr || value_sz <= 0))
        return Fail(errhp, 3115, "unsupported network datatype or representation");
    auto existing = stmt->Defines.find(position);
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
    if (!define->Dynamic || ocbfp == nullptr)
        return Fail(errhp, 24343, "user defined callback error");
    define->CallbackContext = octxp;
    define->Callback = ocbfp;
    return OCI_SUCCESS;
}

QM_OCI_EXPORT sword OCIParamGet(const void *hndlp, ub4 htype, OCIError *errhp, void **parmdpp, ub4 pos)
{
    TGuard guard(Registry().Lock);
    if (sword result = OCI_SUCCESS; BatchErrorParam(hndlp, htype, errhp, parmdpp, pos, result))
        return result;
    auto *stmt = Find<TStmt>(hndlp, OCI_HTYPE_STMT);
    if (stmt == nullptr || htype != OCI_HTYPE_STMT)
        return OCI_INVALID_HANDLE;
    if (!stmt->Executed || pos == 0 || pos > stmt->Columns.size())
        return Fail(errhp, 24334, "no descriptor for this position");
    auto param = std::make_unique<TParam>();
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
    if (StillExecuting(*svc, stmtp))
        return OCI_STILL_EXECUTING;
    CountRoundTrip(svc->Session);
    sqlite3 *db = svc->Session->Db;
    Registry().LastStatement = stmt->Sql;
    if (stmt->Cursor != nullptr)
        sqlite3_finalize(stmt->Cursor);
    stmt->Cursor = nullptr;
    stmt->CursorDone = true;
    stmt->Columns.clear();
    stmt->Prefetched.clear();
    stmt->FetchFailed = false;
    stmt->RowCount = 0;
    stmt->RowsFetched = 0;
    stmt->Executed = false;

    const bool query = stmt->StatementType == OCI_STMT_SELECT;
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
        return sqlite3_get_autocommit(db) == 0 ? RunCommand(db, upper.c_str(), errhp) : OCI_SUCCESS;
    }
    if (plsql)
        return Fail(errhp, 6550, "line 1, column 1:\nPLS-00103: PL/SQL blocks do not run in the test double");

    TTranslation translation;
    try {
        TTranslateContext context;
        context.Db = db;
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
        for (const std::string &name : stmt->Placeholders)
            if (stmt->Binds.find(name) == stmt->Binds.end())
                return Fail(errhp, 1008, "not all variables bound");
    }

    if (query) {
        sqlite3_stmt *cursor = nullptr;
        if (Prepare(db, translation.Statements.front(), *stmt, cursor, errhp) != OCI_SUCCESS)
            return OCI_ERROR;
        stmt->Cursor = cursor;
        stmt->CursorDone = false;
        Describe(*stmt, translation.Columns);
        // The execution's own round trip brings the first rows along; a first row the server
        // cannot produce fails the execution itself.
        RoundTrip(*stmt, std::max<ub4>(stmt->PrefetchRows, 1));
        if (stmt->FetchFailed && stmt->Prefetched.empty()) {
            stmt->FetchFailed = false;
            return FailWith(errhp, stmt->FetchError);
        }
        DescribeExpressions(*stmt);
        stmt->Executed = true;
        return OCI_SUCCESS;
    }

    if (definition) {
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
        std::string failure;
        if (!InstallLengthChecks(db, Upper(svc->Session->User), failure))
            return Fail(errhp, 20000, "length checks: " + failure);
        if (!RecordDefinition(db, stmt->Sql, failure))
            return Fail(errhp, 20000, "constraints: " + failure);
        if (!InstallForeignKeys(db, Upper(svc->Session->User), failure))
            return Fail(errhp, 20000, "foreign keys: " + failure);
        stmt->Executed = true;
        return OCI_SUCCESS;
    }

    if (sqlite3_get_autocommit(db) != 0 && RunCommand(db, "BEGIN", errhp) != OCI_SUCCESS)
        return OCI_ERROR;
    svc->Session->TransactionBegun = true;
    const sword executed = ExecuteDml(*stmt, translation.Statements, iters, mode, errhp);
    if (executed != OCI_SUCCESS && executed != OCI_SUCCESS_WITH_INFO)
        return executed;
    if ((mode & OCI_COMMIT_ON_SUCCESS) != 0 && sqlite3_get_autocommit(db) == 0 &&
        RunCommand(db, "COMMIT", errhp) != OCI_SUCCESS)
        return OCI_ERROR;
    stmt->Executed = true;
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
    if (nrows == 0) { // cancels the cursor
        if (stmt->Cursor != nullptr)
            sqlite3_finalize(stmt->Cursor);
        stmt->Cursor = nullptr;
        stmt->CursorDone = true;
        stmt->Prefetched.clear();
        stmt->FetchFailed = false;
        stmt->RowsFetched = 0;
        return OCI_SUCCESS;
    }
    if (orientation != OCI_FETCH_NEXT && orientation != OCI_DEFAULT)
        return Fail(errhp, 24391, "invalid fetch operation");
    for (ub4 position = 1; position <= stmt->Columns.size(); ++position) {
        auto define = stmt->Defines.find(position);
        if (define == stmt->Defines.end() || (define->second->Dynamic && define->second->Callback == nullptr))
            return Fail(errhp, 24374, "define not done before fetch or execute and fetch");
    }
    while (stmt->Prefetched.size() < nrows && !stmt->CursorDone) {
        CountRoundTrip(stmt->SvcCtx->Session);
        const std::size_t wanted = std::max<std::size_t>(nrows - stmt->Prefetched.size(), stmt->PrefetchRows);
        RoundTrip(*stmt, wanted);
    }
    const auto count = static_cast<ub4>(std::min<std::size_t>(nrows, stmt->Prefetched.size()));
    std::vector<TDefine *> defines;
    for (ub4 position = 1; position <= stmt->Columns.size(); ++position)
        defines.push_back(stmt->Defines[position]);
    bool truncated = false;
    for (ub4 row = 0; row < count; ++row) {
        std::vector<TValue> values = std::move(stmt->Prefetched.front());
        stmt->Prefetched.pop_front();
        for (std::size_t c = 0; c < stmt->Columns.size(); ++c)
            if (WriteDefine(*stmt, *defines[c], stmt->Columns[c], values[c], row, truncated, errhp) != OCI_SUCCESS)
                return OCI_ERROR;
        stmt->SpareRows.push_back(std::move(values));
    }
    stmt->RowsFetched = count;
    stmt->RowCount += count;
    if (count < nrows && stmt->FetchFailed) {
        stmt->FetchFailed = false;
        return FailWith(errhp, stmt->FetchError);
    }
    if (count < nrows) {
        Fail(errhp, 1403, "no data found");
        return OCI_NO_DATA;
    }
    if (truncated) {
        Fail(errhp, 24345, "A Truncation or null fetch error occurred");
        return OCI_SUCCESS_WITH_INFO;
    }
    return OCI_SUCCESS;
}

static_assert(std::is_same_v<decltype(&OCIStmtPrepare2), TOCIStmtPrepare2>);
static_assert(std::is_same_v<decltype(&OCIStmtRelease), TOCIStmtRelease>);
static_assert(std::is_same_v<decltype(&OCIBindByName2), TOCIBindByName2>);
static_assert(std::is_same_v<decltype(&OCIDefineByPos2), TOCIDefineByPos2>);
static_assert(std::is_same_v<decltype(&OCIDefineDynamic), TOCIDefineDynamic>);
static_assert(std::is_same_v<decltype(&OCIParamGet), TOCIParamGet>);
static_assert(std::is_same_v<decltype(&OCIStmtExecute), TOCIStmtExecute>);
static_assert(std::is_same_v<decltype(&OCIStmtFetch2), TOCIStmtFetch2>);
