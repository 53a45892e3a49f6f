// The SQLite side of the double: declared types read as Oracle types, Oracle's catalog views
// over SQLite's own, and date texts.

#include "tests/doubles/oci/OciDoubleCore.h"
#include "tests/doubles/oci/OciDoublePlsql.h"

#include "tests/doubles/oci/OciDoubleCatalog.h"
#include "tests/doubles/oci/OciDoubleConstraints.h"
#include "tests/doubles/oci/OciDoubleFiles.h"
#include "tests/doubles/oci/OciDoubleSequences.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace OciDouble {

// A function-local static, so the one registry is built on first use and destroyed at program
// exit; every handle, database entry and leak count below goes through it.
TRegistry &Registry()
{
    static TRegistry registry;
    return registry;
}

// Clearing the handles first runs their destructors, so sessions close their own connections and
// statements finalize their cursors, while the keeper connections still exist; each database's
// keeper is then closed with sqlite3_close_v2.
TRegistry::~TRegistry()
{
    // What the provider left open goes first, then the databases themselves.
    Handles.Clear();
    for (auto &entry : Databases)
        sqlite3_close_v2(entry.second.Keeper);
}

// The registry takes ownership, and the raw pointer stays usable until the handle is released. A
// non-null owner gets the child pushed onto the front of its child list, so siblings run newest
// first, doubly linked through PreviousSibling and NextSibling. A null owner leaves a root handle
// with no links.
void AdoptHandle(std::unique_ptr<THandle> handle, THandle *owner)
{
    THandle *child = handle.get();
    Registry().Handles.Add(std::move(handle));
    child->Owner = owner;
    if (owner == nullptr)
        return;
    // Front insertion: adopting A and then B under one owner gives FirstChild = B, B.NextSibling =
    // A and A.PreviousSibling = B.
    child->NextSibling = owner->FirstChild;
    if (owner->FirstChild != nullptr)
        owner->FirstChild->PreviousSibling = child;
    owner->FirstChild = child;
}

namespace {

// Frees a handle's whole subtree depth first, then unlinks the handle itself. The loop ends
// because releasing the first child, which has no previous sibling, moves the owner's FirstChild
// on to that child's next sibling.
void Release(THandle *handle)
{
    // Each child unlinks itself as it goes.
    while (handle->FirstChild != nullptr)
        Release(handle->FirstChild);
    // A handle with no previous sibling is its owner's first child, so the owner's FirstChild
    // moves to the next sibling; otherwise the previous sibling is bridged to the next.
    if (handle->PreviousSibling != nullptr)
        handle->PreviousSibling->NextSibling = handle->NextSibling;
    else if (handle->Owner != nullptr)
        handle->Owner->FirstChild = handle->NextSibling;
    if (handle->NextSibling != nullptr)
        handle->NextSibling->PreviousSibling = handle->PreviousSibling;
    // Removal from the registry comes only after every link to this handle is cleared, so no owner
    // or sibling keeps a pointer to it.
    Registry().Handles.Remove(handle);
}

} // namespace

// A pointer the registry does not know is ignored; a known one is released together with all its
// descendants.
void Forget(void *pointer)
{
    if (THandle *handle = FindAny(pointer))
        Release(handle);
}

THandle *FindAny(const void *pointer)
{
    return Registry().Handles.Find(pointer);
}

// A session that still holds a connection closes it when its handle is released or the registry is
// cleared.
TSession::~TSession()
{
    if (Db != nullptr)
        CloseSession(Db);
}

// A LOB destroyed while still marked temporary is counted as leaked.
TLob::~TLob()
{
    if (Temporary)
        LeakTemporaryLob(*this);
}

// Clearing the flag after counting keeps the same LOB from being counted a second time by its
// destructor.
void LeakTemporaryLob(TLob &lob)
{
    ++Registry().LeakedTemporaryLobs;
    lob.Temporary = false;
}

TStmt::~TStmt()
{
    if (Cursor != nullptr)
        sqlite3_finalize(Cursor);
}

namespace {

// The characters WE8MSWIN1252 holds: ASCII, the Latin-1 letters and signs from U+00A0, and
// the 27 that Windows puts at 0x80 to 0x9F.
bool InWindows1252(char32_t c)
{
    static const char32_t extra[] = {0x20AC, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
                                     0x0160, 0x2039, 0x0152, 0x017D, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                     0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x017E, 0x0178};
    // Code points below 0x80 and from 0xA0 to 0xFF are in the set directly; 0x80 to 0x9F and
    // everything above 0xFF must appear in the table.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return true;
    return std::find(std::begin(extra), std::end(extra), c) != std::end(extra);
}

} // namespace

// Returns the text unchanged for a multibyte database or for the national (NCHAR) form. Otherwise
// it decodes each UTF-8 sequence, keeps the original bytes of a code point the single-byte set
// holds, and puts a fixed two-byte sequence in place of one it does not, so the result is still
// UTF-8.
std::string ThroughCharset(const std::string &utf8, bool singleByteCharset, ub1 charsetForm)
{
    if (!singleByteCharset || charsetForm == UOci::SQLCS_NCHAR)
        return utf8;
    std::string result;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The sequence length comes from the lead byte alone: for example, 0x41 gives 1, 0xC3
        // gives 2, 0xE2 gives 3 and 0xF0 gives 4. Continuation bytes are not validated.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The mask keeps the lead byte's payload bits: 0xFF >> 3 = 0x1F for two bytes, 0x0F for
        // three and 0x07 for four. Each continuation byte then adds six bits. For example, C3 A9
        // gives (0x03 << 6) | 0x29 = 0xE9, which is in the set and kept.
        char32_t c = length == 1 ? lead : lead & (0xFF >> (length + 1));
        // The bound on i + k lets a sequence cut off at the end of the string decode from the
        // bytes that remain; substr below clamps in the same way.
        for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        result += InWindows1252(c) ? utf8.substr(i, length) : std::string("\xC2\xBF");
        i += length;
    }
    return result;
}

// False for a null service context or server, or for a database with no registry entry; otherwise
// the flag set when the database's keeper was first opened.
bool SingleByteDatabase(const TSvcCtx *svc)
{
    if (svc == nullptr || svc->Server == nullptr)
        return false;
    auto found = Registry().Databases.find(svc->Server->DatabaseName);
    return found != Registry().Databases.end() && found->second.SingleByteCharset;
}

// Works byte by byte; the cast to unsigned char keeps bytes above 0x7F valid arguments to
// std::toupper.
std::string Upper(std::string text)
{
    for (char &c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Counts UTF-16 code units: a four-byte UTF-8 sequence lies outside the BMP and needs a surrogate
// pair, so it counts 2, and every shorter sequence counts 1. For example, a 1-byte, a 3-byte and a
// 4-byte character give 1 + 1 + 2 = 4.
std::size_t Utf16Length(const std::string &utf8)
{
    std::size_t units = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        units += length == 4 ? 2 : 1;
        i += length;
    }
    return units;
}

namespace {

// Splits a declared type into its base, which is the text before the first '(' with trailing
// spaces trimmed, and its comma-separated integer arguments. For example, "NUMBER(10,2)" gives
// base "NUMBER" and {10, 2}, and "DATE" gives no arguments. Without a ')' the rest of the text is
// read, and parts that are not numbers become 0 through atoi.
std::vector<int> Arguments(const std::string &declared, std::string &base)
{
    std::vector<int> result;
    const auto open = declared.find('(');
    base = declared.substr(0, open);
    while (!base.empty() && std::isspace(static_cast<unsigned char>(base.back())))
        base.pop_back();
    if (open == std::string::npos)
        return result;
    const auto close = declared.find(')', open);
    std::string inside =
        declared.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    std::size_t start = 0;
    // The <= test makes empty parentheses yield one argument: for "()" the inside is empty, so one
    // empty part is read and pushed as 0.
    while (start <= inside.size()) {
        const auto comma = inside.find(',', start);
        const std::string part =
            inside.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        result.push_back(std::atoi(part.c_str()));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return result;
}

} // namespace

namespace {

// INTERVAL YEAR(p) TO MONTH and INTERVAL DAY(p) TO SECOND(s), as the catalog names them, or
// INTERVAL_YM(p) and INTERVAL_DS(p,s), as SQLite keeps them: its type names take numbers
// only at their end, and TO is a word of its own.
bool ParseIntervalType(const std::string &upper, TOracleType &type)
{
    // The defaults are placeholders only; each sscanf branch must convert its numbers before any
    // value is used.
    int precision = 2, fraction = 6;
    if (std::sscanf(upper.c_str(), "INTERVAL YEAR(%d) TO MONTH", &precision) == 1 ||
        std::sscanf(upper.c_str(), "INTERVAL_YM(%d)", &precision) == 1) {
        type.SqlType = UOci::SQLT_INTERVAL_YM;
        type.DataSize = 5;
        // A year-to-month interval has no fractional seconds, so its scale is stored as 0.
        fraction = 0;
    } else if (std::sscanf(upper.c_str(), "INTERVAL DAY(%d) TO SECOND(%d)", &precision, &fraction) == 2 ||
               std::sscanf(upper.c_str(), "INTERVAL_DS(%d,%d)", &precision, &fraction) == 2) {
        type.SqlType = UOci::SQLT_INTERVAL_DS;
        type.DataSize = 11;
    } else {
        return false;
    }
    type.Precision = static_cast<sb2>(precision);
    type.Scale = static_cast<sb1>(fraction);
    type.HasPrecision = true;
    type.HasScale = true;
    type.Known = true;
    // The name is rebuilt in catalog form whichever spelling matched, so "INTERVAL_DS(2,6)" is
    // named "INTERVAL DAY(2) TO SECOND(6)".
    type.Name = type.SqlType == UOci::SQLT_INTERVAL_YM
                    ? "INTERVAL YEAR(" + std::to_string(precision) + ") TO MONTH"
                    : "INTERVAL DAY(" + std::to_string(precision) + ") TO SECOND(" + std::to_string(fraction) + ")";
    return true;
}

} // namespace

// Maps a declared type, as SQLite keeps it, to Oracle's describe attributes. Intervals are tried
// first because their numbers sit inside the name. Otherwise the base and arguments are split, a
// trailing semantics marker is stripped, and the base chooses the SQL type, sizes and catalog
// name. An unrecognized base leaves Known false but still gets a name and a CharSize of 4000.
TOracleType ParseOracleType(const std::string &declared)
{
    using namespace UOci;
    TOracleType type;
    if (ParseIntervalType(Upper(declared), type))
        return type;
    std::string base;
    const std::vector<int> args = Arguments(Upper(declared), base);
    // A value of -1 marks "no arguments", so the tests below can tell an absent size (first < 0)
    // from a given 0.
    const int first = args.empty() ? -1 : args[0];
    type.Known = true;
    // The semantics a definition gave are kept in the declared type, as the translation of
    // CREATE TABLE writes them.
    char semantics = 'B';
    // A marker counts only at the end of the base and after a space. For example, a base of
    // "VARCHAR2", a space and the char marker leaves the base "VARCHAR2" with semantics 'C'.
    // Without a marker, byte semantics holds.
    for (const auto &[marker, kind] : {std::pair{" " + std::string(CharSemanticsMarker), 'C'},
                                       std::pair{" " + std::string(ByteSemanticsMarker), 'B'}}) {
        if (base.size() > marker.size() &&
            base.compare(base.size() - marker.size(), marker.size(), marker) == 0) {
            base.erase(base.size() - marker.size());
            semantics = kind;
        }
    }
    if (base == "VARCHAR2" || base == "VARCHAR" || base == "NVARCHAR2") {
        const bool national = base == "NVARCHAR2";
        type.SqlType = SQLT_CHR;
        // A missing or zero length gives 4000 characters.
        type.CharSize = static_cast<ub2>(first > 0 ? first : 4000);
        type.CharsetForm = national ? SQLCS_NCHAR : SQLCS_IMPLICIT;
        type.LengthSemantics = national ? 'C' : semantics;
        // The byte size is the length times 2 for national types, times 4 for char semantics and
        // times 1 otherwise, capped at 4000. For example, VARCHAR2(100 CHAR) gives 400, and
        // VARCHAR2(2000 CHAR) gives min(4000, 8000) = 4000. NVARCHAR2 always reports char
        // semantics.
        type.DataSize = static_cast<ub2>(std::min(4000, type.CharSize * (national           ? 2
                                                                         : semantics == 'C' ? 4
                                                                                            : 1)));
        type.Name = base == "VARCHAR" ? "VARCHAR2" : base;
    } else if (base == "CHAR" || base == "NCHAR") {
        const bool national = base == "NCHAR";
        type.SqlType = SQLT_AFC;
        // CHAR without a length holds one character, and its byte size is capped at 2000 instead
        // of 4000.
        type.CharSize = static_cast<ub2>(first > 0 ? first : 1);
        type.CharsetForm = national ? SQLCS_NCHAR : SQLCS_IMPLICIT;
        type.LengthSemantics = national ? 'C' : semantics;
        type.DataSize = static_cast<ub2>(std::min(2000, type.CharSize * (national           ? 2
                                                                         : semantics == 'C' ? 4
                                                                                            : 1)));
        type.Name = base;
    } else if (base == "NUMBER" || base == "NUMERIC" || base == "DECIMAL" || base == "INTEGER" ||
               base == "INT" || base == "SMALLINT") {
        type.SqlType = SQLT_NUM;
        type.DataSize = 22;
        type.Name = "NUMBER";
        // The integer spellings get precision 38 and HasScale but leave HasPrecision unset and
        // Scale untouched.
        if (base == "INTEGER" || base == "INT" || base == "SMALLINT") {
            type.Precision = 38;
            type.HasScale = true;
        } else if (first >= 0) {
            type.Precision = static_cast<sb2>(first);
            type.Scale = static_cast<sb1>(args.size() > 1 ? args[1] : 0);
            type.HasPrecision = true;
            type.HasScale = true;
        } else {
            type.Scale = -127;
        }
    } else if (base == "FLOAT") {
        type.SqlType = SQLT_NUM;
        type.DataSize = 22;
        type.Name = "FLOAT";
        // FLOAT without a precision gets 126.
        type.Precision = static_cast<sb2>(first > 0 ? first : 126);
        type.Scale = -127;
        type.HasPrecision = true;
    } else if (base == "BINARY_FLOAT") {
        type.SqlType = SQLT_IBFLOAT;
        type.DataSize = 4;
        type.Name = base;
    } else if (base == "BINARY_DOUBLE") {
        type.SqlType = SQLT_IBDOUBLE;
        type.DataSize = 8;
        type.Name = "BINARY_DOUBLE";
    } else if (base == "DATE") {
        type.SqlType = SQLT_DAT;
        type.DataSize = 7;
        type.Name = base;
    } else if (base.rfind("TIMESTAMP", 0) == 0) {
        const int digits = first >= 0 ? first : 6;
        type.Scale = static_cast<sb1>(digits);
        type.HasScale = true;
        const std::string fraction = "TIMESTAMP(" + std::to_string(digits) + ")";
        if (base.find("LOCAL") != std::string::npos) {
            type.SqlType = SQLT_TIMESTAMP_LTZ;
            type.DataSize = 11;
            type.Name = fraction + " WITH LOCAL TIME ZONE";
        } else if (base.find("ZONE") != std::string::npos) {
            type.SqlType = SQLT_TIMESTAMP_TZ;
            type.DataSize = 13;
            type.Name = fraction + " WITH TIME ZONE";
        } else {
            type.SqlType = SQLT_TIMESTAMP;
            type.DataSize = 11;
            type.Name = fraction;
        }
    } else if (base == "RAW") {
        type.SqlType = SQLT_BIN;
        // RAW without a size gets 2000 bytes.
        type.DataSize = static_cast<ub2>(first > 0 ? first : 2000);
        type.Name = base;
    } else if (base == "LONG RAW") {
        type.SqlType = SQLT_LBI;
        type.DataSize = 0;
        type.Name = base;
    } else if (base == "LONG") {
        type.SqlType = SQLT_LNG;
        type.DataSize = 0;
        type.Name = base;
    } else if (base == "CLOB" || base == "NCLOB") {
        type.SqlType = SQLT_CLOB;
        type.DataSize = 4000;
        type.CharsetForm = base == "NCLOB" ? SQLCS_NCHAR : SQLCS_IMPLICIT;
        type.Name = base;
    } else if (base == "BLOB") {
        type.SqlType = SQLT_BLOB;
        type.DataSize = 4000;
        type.Name = base;
    } else if (base == "JSON") {
        type.SqlType = SQLT_JSON;
        type.DataSize = 8200;
        type.Name = base;
    } else if (base == "BOOLEAN") {
        type.SqlType = SQLT_BOL;
        type.DataSize = 1;
        type.Name = base;
    } else if (base == "XMLTYPE") {
        type.SqlType = SQLT_NTY;
        type.DataSize = 2000;
        type.Name = base;
    } else if (base == "BFILE") {
        type.SqlType = SQLT_BFILE;
        type.DataSize = 530;
        type.Name = base;
    } else if (base == "VECTOR") {
        type.SqlType = SQLT_VEC;
        type.DataSize = 8200;
        type.Name = base;
    } else {
        type.Known = false;
        // An empty base, as from an untyped SQLite column, is named VARCHAR2.
        type.Name = base.empty() ? "VARCHAR2" : base;
        type.CharSize = 4000;
    }
    return type;
}

namespace {

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), which is the character count.
// For example, "né" has 3 bytes and gives 2.
std::size_t CodePointCount(const unsigned char *text, int bytes)
{
    std::size_t count = 0;
    for (int i = 0; i < bytes; ++i)
        count += (text[i] & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

// qm_ora_fits(value, maximum, semantics, national, owner, table, column): the value, or
// ORA-12899 when it is longer than the column holds ('B' bytes, 'C' characters, 'R' a RAW's
// bytes).
void FitsFunction(sqlite3_context *context, int, sqlite3_value **values)
{
    // The user data is the TDatabase entry given when the function was registered. A NULL value is
    // passed through as NULL, since it is never too long.
    const auto *database = static_cast<const TDatabase *>(sqlite3_user_data(context));
    if (sqlite3_value_type(values[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const int maximum = sqlite3_value_int(values[1]);
    const auto *semantics = reinterpret_cast<const char *>(sqlite3_value_text(values[2]));
    const bool national = sqlite3_value_int(values[3]) != 0;
    const bool raw = semantics != nullptr && semantics[0] == 'R';
    // A RAW's bytes are counted as they are, never read as text.
    const auto *text = raw ? nullptr : sqlite3_value_text(values[0]);
    const int bytes = sqlite3_value_bytes(values[0]);
    std::size_t actual = 0;
    const std::string utf8 = raw ? std::string() : std::string(reinterpret_cast<const char *>(text),
                                                                static_cast<std::size_t>(bytes));
    // RAW counts bytes, national types count UTF-16 units, and char semantics count code points.
    // Byte semantics count bytes, except in a single-byte database, where each character takes one
    // byte there: 'é' counts 2 on a UTF-8 database and 1 on a WE8 one.
    if (raw)
        actual = static_cast<std::size_t>(bytes);
    else if (national)
        actual = Utf16Length(utf8);
    else if (semantics != nullptr && semantics[0] == 'C')
        actual = CodePointCount(text, bytes);
    else
        actual = database != nullptr && database->SingleByteCharset ? CodePointCount(text, bytes)
                                                                    : static_cast<std::size_t>(bytes);
    // Within the limit the function returns 1; the trigger's SELECT discards the value.
    if (actual <= static_cast<std::size_t>(maximum)) {
        sqlite3_result_int(context, 1);
        return;
    }
    const auto part = [&](int index) {
        const auto *value = reinterpret_cast<const char *>(sqlite3_value_text(values[index]));
        return std::string(value != nullptr ? value : "");
    };
    const std::string message = "ORA-12899: value too large for column \"" + part(4) + "\".\"" + part(5) +
                                "\".\"" + part(6) + "\" (actual: " + std::to_string(actual) +
                                ", maximum: " + std::to_string(maximum) + ")";
    // A length of -1 makes SQLite copy the message up to its terminating NUL. The error raised
    // inside the BEFORE trigger fails the INSERT or UPDATE that fired it.
    sqlite3_result_error(context, message.c_str(), -1);
}

void NvlFunction(sqlite3_context *context, int, sqlite3_value **values)
{
    // SQLite evaluates both arguments before the call, so the second is computed even when the
    // first is not NULL.
    sqlite3_result_value(context, sqlite3_value_type(values[0]) == SQLITE_NULL ? values[1] : values[0]);
}

} // namespace

// Runs one or more semicolon-separated statements. On failure, SQLite's message is copied into
// failure and its buffer freed.
bool Exec(sqlite3 *db, const std::string &sql, std::string &failure)
{
    char *message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    failure = message != nullptr ? message : "unknown failure";
    sqlite3_free(message);
    return false;
}

// Doubles each single quote inside a SQL string literal: it's becomes 'it''s'.
std::string Quoted(const std::string &text)
{
    std::string result = "'";
    for (char c : text)
        result += c == '\'' ? std::string("''") : std::string(1, c);
    return result + "'";
}

namespace {

// SQLite may return a handle even when opening fails, so the error message is read from it and it
// is closed on every failure path. A message already set by PrepareConnection is kept instead of
// SQLite's.
sqlite3 *OpenConnection(const TDatabaseLocation &location, std::string &failure)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(location.Name.c_str(), &db, location.Flags, nullptr) != SQLITE_OK ||
        !PrepareConnection(db, location, failure)) {
        if (failure.empty())
            failure = sqlite3_errmsg(db);
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

// What every database has from its creation on. A file database may be new to this
// process but not to others, which may be creating it at the same moment.
bool CreateDatabase(sqlite3 *db, std::string &failure)
{
    // BEGIN IMMEDIATE takes the write lock at once, so two processes creating the same file run
    // one after the other. The IF NOT EXISTS clause and the NOT EXISTS guard then let the second
    // one add nothing, so DUAL keeps one row.
    return Exec(db, "BEGIN IMMEDIATE", failure) &&
           Exec(db,
                "CREATE TABLE IF NOT EXISTS DUAL (DUMMY VARCHAR2(1)); INSERT INTO DUAL SELECT 'X' WHERE NOT "
                "EXISTS (SELECT 1 FROM DUAL);",
                failure) &&
           PrepareCatalogTables(db, failure) && Exec(db, "COMMIT", failure);
}

} // namespace

// The first session for a database name fills its registry entry and opens a keeper connection,
// which sets up the schema once and stays open until the registry is destroyed. Every call then
// opens a connection of its own and installs the functions and catalog on it. If the keeper's
// setup fails, Keeper is reset to null, so the next call tries again.
sqlite3 *OpenSession(const std::string &database, const std::string &owner, std::string &failure)
{
    const TDatabaseLocation location = LocateDatabase(database);
    TDatabase &entry = Registry().Databases[database];
    if (entry.Keeper == nullptr) {
        entry.Name = database;
        // The single-byte flag comes only from the database name containing "WE8".
        entry.SingleByteCharset = database.find("WE8") != std::string::npos;
        entry.Keeper = OpenConnection(location, failure);
        if (entry.Keeper == nullptr)
            return nullptr;
        if (!CreateDatabase(entry.Keeper, failure)) {
            sqlite3_close(entry.Keeper);
            entry.Keeper = nullptr;
            return nullptr;
        }
    }
    sqlite3 *db = OpenConnection(location, failure);
    if (db == nullptr)
        return nullptr;
    // Oracle's LIKE tells upper from lower case.
    if (!Exec(db, "PRAGMA case_sensitive_like = ON", failure)) {
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_create_function(db, "NVL", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, NvlFunction, nullptr,
                            nullptr);
    // The database's entry goes in as user data, so qm_ora_fits can read its single-byte flag from
    // any connection of that database.
    sqlite3_create_function(db, "qm_ora_fits", 7, SQLITE_UTF8, &entry, FitsFunction, nullptr, nullptr);
    InstallConstraintFunctions(db);
    InstallPlsqlFunctions(db, owner);
    if (!InstallCatalog(db, owner, failure) || !InstallSequenceFunctions(db, database, failure)) {
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

void CloseSession(sqlite3 *db)
{
    // sqlite3_close_v2 defers the close until outstanding statements are finalized, where
    // sqlite3_close would fail with SQLITE_BUSY.
    sqlite3_close_v2(db);
}

// Returns bind names upper-cased and without duplicates, in order of first appearance, so ":a" and
// ":A" give one "A". Quoted strings, quoted identifiers and both comment styles are skipped, so a
// colon inside them is not taken as a placeholder. For example, "a = :id AND b = ':x' -- :y" gives
// {"ID"}.
std::vector<std::string> ScanPlaceholders(const std::string &sql)
{
    std::vector<std::string> result;
    for (std::size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        if (c == '\'' || c == '"') {
            const auto end = sql.find(c, i + 1);
            // i stops on the closing quote and the loop's ++i steps past it; an unclosed quote
            // runs to the end.
            i = end == std::string::npos ? sql.size() : end;
        } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            const auto end = sql.find('\n', i);
            i = end == std::string::npos ? sql.size() : end;
        } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
            const auto end = sql.find("*/", i + 2);
            i = end == std::string::npos ? sql.size() : end + 1;
        } else if (c == ':' && i + 1 < sql.size() &&
                   (std::isalnum(static_cast<unsigned char>(sql[i + 1])) || sql[i + 1] == '_')) {
            // A name starts with a letter, digit or underscore and may go on with '$' and '#', so
            // ":n$1" gives "N$1".
            std::size_t end = i + 1;
            while (end < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[end])) ||
                                        sql[end] == '_' || sql[end] == '$' || sql[end] == '#'))
                ++end;
            const std::string name = Upper(sql.substr(i + 1, end - i - 1));
            if (std::find(result.begin(), result.end(), name) == result.end())
                result.push_back(name);
            // end - 1 lets the loop's ++i land on the first character after the name.
            i = end - 1;
        }
    }
    return result;
}

// Builds a double-quoted identifier with inner quotes doubled, so the name keeps its case in
// SQLite.
std::string QuotedName(const std::string &name)
{
    std::string result = "\"";
    for (char c : name)
        result += c == '"' ? std::string("\"\"") : std::string(1, c);
    return result + "\"";
}

// For each user table of the main schema, other than sqlite*, QM$* and DUAL, this builds BEFORE
// INSERT and BEFORE UPDATE triggers that call qm_ora_fits on each sized character or RAW column.
// Old triggers are dropped first, so a table left with no sized columns ends up with none.
// Everything runs as one script; with no tables, nothing is executed and true is returned.
bool InstallLengthChecks(sqlite3 *db, const std::string &owner, std::string &failure)
{
    sqlite3_stmt *columns = nullptr;
    const char *sql = "SELECT m.name, p.name, p.type FROM main.sqlite_master m, pragma_table_info(m.name) p "
                      "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite%' AND m.name NOT LIKE 'QM$%' AND "
                      "m.name <> 'DUAL' ORDER BY m.name, p.cid";
    if (sqlite3_prepare_v2(db, sql, -1, &columns, nullptr) != SQLITE_OK) {
        failure = sqlite3_errmsg(db);
        return false;
    }
    std::map<std::string, std::string> checks; // table -> the checks of its columns
    std::vector<std::string> tables;
    while (sqlite3_step(columns) == SQLITE_ROW) {
        const auto text = [&](int index) {
            const auto *value = reinterpret_cast<const char *>(sqlite3_column_text(columns, index));
            return std::string(value != nullptr ? value : "");
        };
        const std::string table = text(0);
        // Rows come ordered by table, so comparing with the last name lists each table once.
        if (tables.empty() || tables.back() != table)
            tables.push_back(table);
        const TOracleType type = ParseOracleType(text(2));
        // A RAW's size is its bytes ('R'), whatever the database's character set.
        const bool raw = type.SqlType == UOci::SQLT_BIN;
        // Skipped: types for which ParseOracleType set no length semantics (other than RAW), and
        // any declaration without parentheses, such as a VARCHAR2 left at its default 4000.
        if ((type.LengthSemantics == 0 && !raw) || text(2).find('(') == std::string::npos)
            continue;
        std::string &check = checks[table];
        // For column NAME VARCHAR2(10 CHAR) of table T, this adds qm_ora_fits(NEW."NAME", 10, 'C',
        // 0, 'OWNER', 'T', 'NAME'). Characters are checked against CharSize, and RAW bytes against
        // DataSize.
        check += std::string(check.empty() ? "" : ", ") + "qm_ora_fits(NEW." + QuotedName(text(1)) + ", " +
                 std::to_string(raw ? type.DataSize : type.CharSize) + ", '" + (raw ? 'R' : type.LengthSemantics) +
                 "', " +
                 (type.CharsetForm == UOci::SQLCS_NCHAR ? "1" : "0") + ", " + Quoted(owner) + ", " +
                 Quoted(table) + ", " + Quoted(text(1)) + ")";
    }
    sqlite3_finalize(columns);
    std::string script;
    for (const std::string &table : tables) {
        for (const char *event : {"INSERT", "UPDATE"}) {
            // Each trigger is named per table and event, such as "qm_fits_T_INSERT", so the drop
            // finds the one a previous run created.
            const std::string trigger = QuotedName("qm_fits_" + table + "_" + event);
            script += "DROP TRIGGER IF EXISTS " + trigger + ";";
            auto found = checks.find(table);
            if (found != checks.end())
                script += "CREATE TRIGGER " + trigger + " BEFORE " + event + " ON " + QuotedName(table) +
                          " BEGIN SELECT " + found->second + "; END;";
        }
    }
    return script.empty() || Exec(db, script, failure);
}

// Skips leading whitespace and opening parentheses, takes the run of letters that follows,
// upper-cases it and maps it to an OCI statement type. For example, "  (select ..." and "with x as
// ..." both give OCI_STMT_SELECT; an unknown or empty word gives 0.
ub2 StatementTypeOf(const std::string &sql)
{
    std::size_t start = 0;
    while (start < sql.size() && (std::isspace(static_cast<unsigned char>(sql[start])) || sql[start] == '('))
        ++start;
    std::size_t end = start;
    while (end < sql.size() && std::isalpha(static_cast<unsigned char>(sql[end])))
        ++end;
    const std::string word = Upper(sql.substr(start, end - start));
    using namespace UOci;
    if (word == "SELECT" || word == "WITH")
        return OCI_STMT_SELECT;
    if (word == "UPDATE")
        return OCI_STMT_UPDATE;
    if (word == "DELETE")
        return OCI_STMT_DELETE;
    if (word == "INSERT")
        return OCI_STMT_INSERT;
    if (word == "CREATE")
        return OCI_STMT_CREATE;
    if (word == "DROP")
        return OCI_STMT_DROP;
    if (word == "ALTER")
        return OCI_STMT_ALTER;
    if (word == "BEGIN")
        return OCI_STMT_BEGIN;
    if (word == "DECLARE")
        return OCI_STMT_DECLARE;
    if (word == "MERGE")
        return OCI_STMT_MERGE;
    return 0;
}

} // namespace OciDouble
