// Sequences: their own database beside the server's, one connection to it in each process,
// and the rules of SQL Language Reference, CREATE SEQUENCE and ALTER SEQUENCE, for the values
// they give.

#include "tests/doubles/oci/OciDoubleSequences.h"

#include "tests/doubles/oci/OciDoubleCore.h"
#include "tests/doubles/oci/OciDoubleFiles.h"
#include "tests/doubles/oci/OciDoubleRows.h"

#include <cctype>
#include <map>
#include <memory>

namespace OciDouble {

namespace {

// Sequence values have up to 28 digits: more than 64 bits hold.
using TBig = __int128;

TBig BigOf(const std::string &text)
{
    TBig value = 0;
    // The index skips one leading sign. For example, "-42" accumulates 42 and is then negated to
    // -42, and an empty text gives 0.
    std::size_t i = text.empty() || (text[0] != '-' && text[0] != '+') ? 0 : 1;
    for (; i < text.size(); ++i)
        value = value * 10 + (text[i] - '0');
    return !text.empty() && text[0] == '-' ? -value : value;
}

// Digits are produced by prepending remainders. For -105 the loop works on 105, giving "5", then
// "05", then "105", and the result is "-105". Zero is handled up front because the loop would not
// run for it.
std::string TextOf(TBig value)
{
    if (value == 0)
        return "0";
    const bool negative = value < 0;
    std::string digits;
    for (TBig rest = negative ? -value : value; rest > 0; rest /= 10)
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(rest % 10)));
    return (negative ? "-" : "") + digits;
}

TBig PowerOfTen(int exponent)
{
    // Computes ten to the exponent by repeated multiplication; an exponent of zero or less gives
    // 1.
    TBig value = 1;
    while (exponent-- > 0)
        value *= 10;
    return value;
}

// The limits a sequence has without MINVALUE or MAXVALUE (SQL Language Reference, CREATE
// SEQUENCE, NOMAXVALUE and NOMINVALUE).
TBig DefaultMax(bool ascending)
{
    // An ascending sequence tops out at 28 nines and a descending one at -1. For the minimum, an
    // ascending sequence starts at 1, and a descending one bottoms out at minus 27 nines.
    return ascending ? PowerOfTen(28) - 1 : -1;
}

TBig DefaultMin(bool ascending)
{
    return ascending ? 1 : -(PowerOfTen(27) - 1);
}

// Next is what the next NEXTVAL will give, before the limit check in Advance. LastNumber is the
// catalog's LAST_NUMBER. Given and LastGiven record whether NEXTVAL has run and the value it last
// returned, which ALTER relies on. A Cache of 0 means NOCACHE.
struct TSequence
{
    std::string Name;
    TBig Min = 1, Max = 1, Increment = 1, Next = 1, LastNumber = 1, LastGiven = 0;
    bool Cycle = false, Order = false, Given = false;
    long long Cache = 20;
};

// One per connection. Store says where the shared sequences live, while Current holds this
// session's CURRVAL values and is never written to the store.
struct TSessionSequences
{
    TDatabaseLocation Store;
    std::map<std::string, TBig> Current; // CURRVAL: the session's last NEXTVAL of each
};

std::map<sqlite3 *, TSessionSequences *> &Sessions()
{
    // Keyed by connection handle. InstallSequenceFunctions adds an entry, and the qm_sequence
    // destructor removes it.
    static std::map<sqlite3 *, TSessionSequences *> sessions;
    return sessions;
}

// The stores this process has open, by where each lives.
struct TStores
{
    // The single static instance in StoreOf closes every store connection at process exit.
    ~TStores()
    {
        for (auto &entry : Connections)
            sqlite3_close_v2(entry.second);
    }
    std::map<std::string, sqlite3 *> Connections;
};

TDatabaseLocation StoreLocation(const std::string &database)
{
    TDatabaseLocation location = LocateDatabase(database);
    // For example, "data/db.sqlite" becomes "data/db.sequences.sqlite". An in-memory database gets
    // a shared-cache memory URI keyed by its name, so every connection of the process that uses
    // that name reaches the same store.
    if (location.InFile)
        location.Name = location.Name.substr(0, location.Name.size() - std::string(".sqlite").size()) +
                        ".sequences.sqlite";
    else
        location.Name = "file:qmocidouble_sequences_" + database + "?mode=memory&cache=shared";
    return location;
}

sqlite3 *StoreOf(const TDatabaseLocation &location, std::string &failure)
{
    static TStores stores;
    // Each location has one connection per process, reused on every later call. A failed open is
    // not cached, so the next call tries again.
    auto found = stores.Connections.find(location.Name);
    if (found != stores.Connections.end())
        return found->second;
    sqlite3 *store = nullptr;
    if (sqlite3_open_v2(location.Name.c_str(), &store, location.Flags, nullptr) != SQLITE_OK ||
        !PrepareConnection(store, location, failure) ||
        !Exec(store,
              "CREATE TABLE IF NOT EXISTS SEQUENCES (NAME TEXT PRIMARY KEY, MIN_VALUE TEXT, MAX_VALUE TEXT, "
              "INCREMENT_BY TEXT, CYCLE_FLAG INTEGER, ORDER_FLAG INTEGER, CACHE_SIZE INTEGER, NEXT_VALUE TEXT, "
              "LAST_NUMBER TEXT, GIVEN INTEGER, LAST_GIVEN TEXT)",
              failure)) {
        // Prefers the message set by PrepareConnection or Exec, and falls back to SQLite's own.
        if (failure.empty())
            failure = sqlite3_errmsg(store);
        sqlite3_close(store);
        return nullptr;
    }
    stores.Connections[location.Name] = store;
    return store;
}

sqlite3 *StoreOfSession(sqlite3 *db, std::string &failure)
{
    auto found = Sessions().find(db);
    if (found == Sessions().end()) {
        failure = "the session has no sequences";
        return nullptr;
    }
    return StoreOf(found->second->Store, failure);
}

// The column order must match the indices in SequenceOfRow and the value order in WriteSequence.
const char *const SequenceColumns = "NAME, MIN_VALUE, MAX_VALUE, INCREMENT_BY, CYCLE_FLAG, ORDER_FLAG, CACHE_SIZE, "
                                    "NEXT_VALUE, LAST_NUMBER, GIVEN, LAST_GIVEN";

TSequence SequenceOfRow(sqlite3_stmt *row)
{
    TSequence sequence;
    sequence.Name = ColumnText(row, 0);
    sequence.Min = BigOf(ColumnText(row, 1));
    sequence.Max = BigOf(ColumnText(row, 2));
    sequence.Increment = BigOf(ColumnText(row, 3));
    sequence.Cycle = sqlite3_column_int(row, 4) != 0;
    sequence.Order = sqlite3_column_int(row, 5) != 0;
    sequence.Cache = sqlite3_column_int64(row, 6);
    sequence.Next = BigOf(ColumnText(row, 7));
    sequence.LastNumber = BigOf(ColumnText(row, 8));
    sequence.Given = sqlite3_column_int(row, 9) != 0;
    sequence.LastGiven = BigOf(ColumnText(row, 10));
    return sequence;
}

bool ReadSequence(sqlite3 *store, const std::string &name, TSequence &sequence)
{
    bool found = false;
    ForEachRow(store, std::string("SELECT ") + SequenceColumns + " FROM SEQUENCES WHERE NAME = ?1", {name},
               [&](sqlite3_stmt *row) {
                   sequence = SequenceOfRow(row);
                   found = true;
               });
    return found;
}

bool WriteSequence(sqlite3 *store, const TSequence &s, std::string &failure)
{
    // INSERT OR REPLACE on the NAME primary key serves both creating and updating a sequence.
    return Exec(store, std::string("INSERT OR REPLACE INTO SEQUENCES (") + SequenceColumns + ") VALUES (" +
                           Quoted(s.Name) + ", " + Quoted(TextOf(s.Min)) + ", " + Quoted(TextOf(s.Max)) + ", " +
                           Quoted(TextOf(s.Increment)) + ", " + (s.Cycle ? "1" : "0") + ", " +
                           (s.Order ? "1" : "0") + ", " + std::to_string(s.Cache) + ", " +
                           Quoted(TextOf(s.Next)) + ", " + Quoted(TextOf(s.LastNumber)) + ", " +
                           (s.Given ? "1" : "0") + ", " + Quoted(TextOf(s.LastGiven)) + ")",
                failure);
}

// A value as the double keeps numbers: an integer, or the blob of its text past 15 digits.
void ResultNumber(sqlite3_context *context, TBig value)
{
    const std::string text = TextOf(value);
    if (IsLongNumberText(text))
        sqlite3_result_blob(context, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    else
        sqlite3_result_int64(context, static_cast<sqlite3_int64>(value));
}

std::string ArgumentText(sqlite3_value *value)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
    // A NULL argument becomes an empty string.
    return text != nullptr ? text : "";
}

// Carries a finished message up to the SQL function entry points, which turn it into
// sqlite3_result_error so that no exception crosses into SQLite.
struct TRefusal
{
    std::string Message;
};

[[noreturn]] void RefuseSequence(int code, const std::string &text)
{
    char prefix[16];
    // For example, code 2289 gives "ORA-02289: " before the text.
    std::snprintf(prefix, sizeof(prefix), "ORA-%05d: ", code);
    throw TRefusal{prefix + text};
}

// The number NEXTVAL gives, and the sequence moved past it (SQL Language Reference, CREATE
// SEQUENCE: CYCLE starts again at MINVALUE going up, at MAXVALUE going down; CACHE keeps
// LAST_NUMBER a cache ahead of what was given, Database Reference, ALL_SEQUENCES).
TBig Advance(TSequence &s)
{
    const bool ascending = s.Increment > 0;
    TBig value = s.Next;
    // Next is stored as value plus Increment without a check, so it can lie beyond the limit; the
    // limit is checked here, on the following call. For example, with Min 1, Max 3, Increment 1,
    // Cycle and Next 4, this call gives 1 and sets Next to 2.
    if (ascending ? value > s.Max : value < s.Min) {
        if (!s.Cycle)
            RefuseSequence(8004, "sequence " + s.Name + ".NEXTVAL " + (ascending ? "exceeds MAXVALUE" : "goes below MINVALUE") +
                                     " and cannot be instantiated");
        value = ascending ? s.Min : s.Max;
    }
    s.Next = value + s.Increment;
    s.Given = true;
    s.LastGiven = value;
    // With Cache 20 and LastNumber 1, giving 1 moves LastNumber to 21. Values 2 to 20 leave it
    // alone, and giving 21 moves it to 41.
    if (s.Cache == 0)
        s.LastNumber = s.Next;
    else if (ascending ? value >= s.LastNumber : value <= s.LastNumber)
        s.LastNumber = value + s.Increment * s.Cache;
    return value;
}

TBig NextValue(sqlite3 *store, const std::string &name)
{
    std::string failure;
    // IMMEDIATE takes the write lock before the read, so two processes cannot read the same Next
    // and hand out the same number. Because this commit goes through the store's own connection,
    // it stands even if the session rolls back.
    if (!Exec(store, "BEGIN IMMEDIATE", failure))
        RefuseSequence(20000, "sequences: " + failure);
    TSequence sequence;
    try {
        if (!ReadSequence(store, name, sequence))
            RefuseSequence(2289, "sequence does not exist");
        const TBig value = Advance(sequence);
        if (!WriteSequence(store, sequence, failure) || !Exec(store, "COMMIT", failure))
            RefuseSequence(20000, "sequences: " + failure);
        return value;
    } catch (const TRefusal &) {
        Exec(store, "ROLLBACK", failure);
        throw;
    }
}

void SequenceFunction(sqlite3_context *context, int, sqlite3_value **values)
{
    auto *session = static_cast<TSessionSequences *>(sqlite3_user_data(context));
    const std::string name = ArgumentText(values[0]);
    try {
        // Anything other than exactly "CURRVAL" is treated as NEXTVAL. CURRVAL reads only the
        // session's map and never opens the store.
        if (ArgumentText(values[1]) == "CURRVAL") {
            auto found = session->Current.find(name);
            if (found == session->Current.end())
                RefuseSequence(8002, "sequence " + name + ".CURRVAL is not yet defined in this session");
            ResultNumber(context, found->second);
            return;
        }
        std::string failure;
        sqlite3 *store = StoreOf(session->Store, failure);
        if (store == nullptr)
            RefuseSequence(20000, "sequences: " + failure);
        const TBig value = NextValue(store, name);
        // CURRVAL is recorded only after the store has committed the new value.
        session->Current[name] = value;
        ResultNumber(context, value);
    } catch (const TRefusal &refusal) {
        sqlite3_result_error(context, refusal.Message.c_str(), -1);
    }
}

// The options the translator passes: "KEY=value" or "KEY", separated by ";".
std::map<std::string, std::string> OptionsOf(const std::string &text)
{
    // For example, "START=5;INC=2;NOCACHE;" gives START "5", INC "2" and NOCACHE "". Empty items
    // are skipped, and a repeated key keeps its last value.
    std::map<std::string, std::string> options;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find(';', start);
        const std::string item = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const auto equals = item.find('=');
        if (!item.empty())
            options[item.substr(0, equals)] = equals == std::string::npos ? std::string() : item.substr(equals + 1);
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return options;
}

// MINVALUE, MAXVALUE, INCREMENT BY, CACHE and CYCLE as the server checks them together
// (Error Messages, ORA-04002 to ORA-04013).
void CheckLimits(const TSequence &s)
{
    if (s.Min >= s.Max)
        RefuseSequence(4004, "MINVALUE must be less than MAXVALUE");
    const TBig step = s.Increment < 0 ? -s.Increment : s.Increment;
    if (step >= s.Max - s.Min)
        RefuseSequence(4005, "INCREMENT must be less than MAXVALUE minus MINVALUE");
    // The bound is the number of values in one cycle, rounded up. With Min 1, Max 10 and step 3 it
    // is (9 + 2) / 3 = 3, so CACHE 5 with CYCLE is refused.
    if (s.Cycle && s.Cache > 0 && TBig(s.Cache) > (s.Max - s.Min + step - 1) / step)
        RefuseSequence(4013, "number to CACHE must be less than one cycle");
}

void CheckStart(const TSequence &s)
{
    // This is called once Next holds the start value, so it checks START WITH against the final
    // limits.
    if (s.Next < s.Min)
        RefuseSequence(4006, "START WITH cannot be less than MINVALUE");
    if (s.Next > s.Max)
        RefuseSequence(4008, "START WITH cannot be more than MAXVALUE");
}

// The options both CREATE and ALTER set: increment, limits, cache, cycle and order.
void ApplyOptions(TSequence &s, const std::map<std::string, std::string> &options, bool creating)
{
    const auto has = [&](const char *key) { return options.count(key) != 0; };
    // When ALTER omits INC, the stored increment is kept and passes the zero check.
    if (has("INC"))
        s.Increment = BigOf(options.at("INC"));
    if (s.Increment == 0)
        RefuseSequence(4002, "INCREMENT must be a non-zero integer");
    // The direction used for the default limits comes from the new increment.
    const bool ascending = s.Increment > 0;
    // On CREATE, an absent MIN or MAX takes the default for the direction. On ALTER it keeps the
    // stored value unless NOMIN or NOMAX is given.
    if (has("MIN"))
        s.Min = BigOf(options.at("MIN"));
    else if (creating || has("NOMIN"))
        s.Min = DefaultMin(ascending);
    if (has("MAX"))
        s.Max = BigOf(options.at("MAX"));
    else if (creating || has("NOMAX"))
        s.Max = DefaultMax(ascending);
    if (has("NOCACHE"))
        s.Cache = 0;
    else if (has("CACHE"))
        s.Cache = static_cast<long long>(BigOf(options.at("CACHE")));
    // The check applies only when CACHE was written, so NOCACHE alone, which sets 0, passes.
    if (has("CACHE") && s.Cache <= 1)
        RefuseSequence(4010, "the number of values to CACHE must be greater than 1");
    if (has("CYCLE"))
        s.Cycle = options.at("CYCLE") == "1";
    if (has("ORDER"))
        s.Order = options.at("ORDER") == "1";
    CheckLimits(s);
}

TSequence Created(const std::string &name, const std::map<std::string, std::string> &options)
{
    TSequence s;
    s.Name = name;
    ApplyOptions(s, options, true);
    // Without START, an ascending sequence begins at MINVALUE and a descending one at MAXVALUE.
    // LastNumber then equals Next because nothing has been cached yet.
    s.Next = options.count("START") != 0 ? BigOf(options.at("START")) : s.Increment > 0 ? s.Min : s.Max;
    CheckStart(s);
    s.LastNumber = s.Next;
    return s;
}

// ALTER SEQUENCE: the next number follows the last one given by the new increment; the
// limits may not pass the current value (ORA-04007, ORA-04009) unless the sequence restarts.
void Altered(TSequence &s, const std::map<std::string, std::string> &options)
{
    const TBig oldIncrement = s.Increment;
    ApplyOptions(s, options, false);
    if (options.count("RESTART") != 0) {
        s.Next = options.count("START") != 0 ? BigOf(options.at("START")) : s.Increment > 0 ? s.Min : s.Max;
        CheckStart(s);
    } else {
        // The value checked is the last one given, or Next if NEXTVAL has never run. For example,
        // if increment 1 has given 5 (Next 6), ALTER INCREMENT BY 10 sets Next to 15. With the
        // increment unchanged, Next stays at 6.
        const TBig current = s.Given ? s.LastGiven : s.Next;
        if (current < s.Min)
            RefuseSequence(4007, "MINVALUE cannot be made to exceed the current value");
        if (current > s.Max)
            RefuseSequence(4009, "MAXVALUE cannot be made to be less than the current value");
        if (s.Given && s.Increment != oldIncrement)
            s.Next = s.LastGiven + s.Increment;
    }
    // Resetting LastNumber to Next drops whatever was cached.
    s.LastNumber = s.Next;
}

void Define(sqlite3 *store, const std::string &action, const std::string &name, const std::string &optionText)
{
    const std::map<std::string, std::string> options = OptionsOf(optionText);
    std::string failure;
    TSequence sequence;
    const bool exists = ReadSequence(store, name, sequence);
    if (action == "CREATE") {
        if (exists)
            RefuseSequence(955, "name is already used by an existing object");
        sequence = Created(name, options);
    } else if (!exists) {
        RefuseSequence(2289, "sequence does not exist");
    } else if (action == "ALTER") {
        Altered(sequence, options);
    }
    // DROP first reads the row to confirm the sequence exists, then deletes it. CREATE and ALTER
    // write back the whole row.
    const bool written = action == "DROP" ? Exec(store, "DELETE FROM SEQUENCES WHERE NAME = " + Quoted(name), failure)
                                          : WriteSequence(store, sequence, failure);
    if (!written)
        RefuseSequence(20000, "sequences: " + failure);
}

void DefineFunction(sqlite3_context *context, int, sqlite3_value **values)
{
    auto *session = static_cast<TSessionSequences *>(sqlite3_user_data(context));
    try {
        std::string failure;
        sqlite3 *store = StoreOf(session->Store, failure);
        if (store == nullptr)
            RefuseSequence(20000, "sequences: " + failure);
        Define(store, ArgumentText(values[0]), ArgumentText(values[1]), ArgumentText(values[2]));
        // On success the emitted SELECT yields a single NULL.
        sqlite3_result_null(context);
    } catch (const TRefusal &refusal) {
        sqlite3_result_error(context, refusal.Message.c_str(), -1);
    }
}

// One part of a dotted name: a quoted name as written, an unquoted one in upper case.
bool NamePart(const std::string &text, std::size_t &at, std::string &part)
{
    part.clear();
    if (at < text.size() && text[at] == '"') {
        const auto close = text.find('"', at + 1);
        // An empty quoted part ("") or an unclosed quote fails. A quoted part keeps its case, and
        // afterwards at points past the closing quote.
        if (close == std::string::npos || close == at + 1)
            return false;
        part = text.substr(at + 1, close - at - 1);
        at = close + 1;
        return true;
    }
    while (at < text.size() && (std::isalnum(static_cast<unsigned char>(text[at])) || text[at] == '_' ||
                                text[at] == '$' || text[at] == '#'))
        part += static_cast<char>(std::toupper(static_cast<unsigned char>(text[at++])));
    return !part.empty();
}

// Database Reference, ALL_TAB_COLUMNS: DATA_DEFAULT of a default drawing from a sequence
// names it with its schema, every part quoted: "SCOTT"."SEQ"."NEXTVAL".
void ShownDefaultFunction(sqlite3_context *context, int, sqlite3_value **values)
{
    // For example, "seq.nextval" with owner SCOTT gives "SCOTT"."SEQ"."NEXTVAL". Any other
    // default, such as "seq.nextval + 1" or a number, comes back unchanged.
    if (sqlite3_value_type(values[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const std::string text = ArgumentText(values[0]);
    std::size_t at = text.find_first_not_of(" \t\r\n");
    std::vector<std::string> parts;
    std::string part;
    while (at != std::string::npos && NamePart(text, at, part)) {
        parts.push_back(part);
        if (at >= text.size() || text[at] != '.')
            break;
        ++at;
    }
    // rest is true when non-blank text follows the parsed name. Whitespace before or after the
    // name is allowed.
    const bool rest = at != std::string::npos && text.find_first_not_of(" \t\r\n", at) != std::string::npos;
    if (rest || parts.size() < 2 || parts.size() > 3 || (parts.back() != "NEXTVAL" && parts.back() != "CURRVAL")) {
        sqlite3_result_value(context, values[0]);
        return;
    }
    const std::string owner = parts.size() == 3 ? parts[0] : ArgumentText(values[1]);
    const std::string shown = QuotedName(owner) + "." + QuotedName(parts[parts.size() - 2]) + "." + QuotedName(parts.back());
    sqlite3_result_text(context, shown.c_str(), -1, SQLITE_TRANSIENT);
}

} // namespace

bool InstallSequenceFunctions(sqlite3 *db, const std::string &database, std::string &failure)
{
    auto session = std::make_unique<TSessionSequences>();
    session->Store = StoreLocation(database);
    // The store is opened first, so a failure leaves nothing registered for this connection.
    if (StoreOf(session->Store, failure) == nullptr)
        return false;
    TSessionSequences *kept = session.release();
    Sessions()[db] = kept;
    // The session's state goes with its connection: the destructor runs when it closes.
    sqlite3_create_function_v2(db, "qm_sequence", 2, SQLITE_UTF8, kept, SequenceFunction, nullptr, nullptr,
                               [](void *data) {
                                   auto *ended = static_cast<TSessionSequences *>(data);
                                   for (auto it = Sessions().begin(); it != Sessions().end(); ++it)
                                       if (it->second == ended) {
                                           Sessions().erase(it);
                                           break;
                                       }
                                   delete ended;
                               });
    sqlite3_create_function_v2(db, "qm_sequence_define", 3, SQLITE_UTF8, kept, DefineFunction, nullptr, nullptr,
                               nullptr);
    sqlite3_create_function_v2(db, "qm_shown_default", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               ShownDefaultFunction, nullptr, nullptr, nullptr);
    return true;
}

// Returns false both when the connection has no sequence functions installed and when the sequence
// is missing.
bool SequenceExists(sqlite3 *db, const std::string &name)
{
    std::string failure;
    sqlite3 *store = StoreOfSession(db, failure);
    TSequence sequence;
    return store != nullptr && ReadSequence(store, name, sequence);
}

bool RefreshSequenceView(sqlite3 *db, const std::string &view, std::string &failure)
{
    // Any other view needs nothing here and counts as success.
    if (view != "ALL_SEQUENCES" && view != "USER_SEQUENCES")
        return true;
    sqlite3 *store = StoreOfSession(db, failure);
    // The temp table belongs to this connection and is emptied each time, so a read sees the store
    // as it is at this moment.
    if (store == nullptr ||
        !Exec(db,
              "CREATE TEMP TABLE IF NOT EXISTS \"QM$SEQUENCES_SEEN\" (SEQUENCE_NAME TEXT, MIN_VALUE NUMBER, "
              "MAX_VALUE NUMBER, INCREMENT_BY NUMBER, CYCLE_FLAG TEXT, ORDER_FLAG TEXT, CACHE_SIZE NUMBER, "
              "LAST_NUMBER NUMBER); DELETE FROM temp.\"QM$SEQUENCES_SEEN\";",
              failure))
        return false;
    sqlite3_stmt *insert = nullptr;
    if (sqlite3_prepare_v2(db, "INSERT INTO temp.\"QM$SEQUENCES_SEEN\" VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)", -1,
                           &insert, nullptr) != SQLITE_OK) {
        failure = sqlite3_errmsg(db);
        return false;
    }
    const auto bindNumber = [&](int index, TBig value) {
        const std::string text = TextOf(value);
        if (IsLongNumberText(text))
            sqlite3_bind_blob(insert, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        else
            sqlite3_bind_int64(insert, index, static_cast<sqlite3_int64>(value));
    };
    bool inserted = true;
    ForEachRow(store, std::string("SELECT ") + SequenceColumns + " FROM SEQUENCES ORDER BY NAME", {},
               [&](sqlite3_stmt *row) {
                   const TSequence s = SequenceOfRow(row);
                   sqlite3_bind_text(insert, 1, s.Name.c_str(), -1, SQLITE_TRANSIENT);
                   bindNumber(2, s.Min);
                   bindNumber(3, s.Max);
                   bindNumber(4, s.Increment);
                   sqlite3_bind_text(insert, 5, s.Cycle ? "Y" : "N", -1, SQLITE_STATIC);
                   sqlite3_bind_text(insert, 6, s.Order ? "Y" : "N", -1, SQLITE_STATIC);
                   bindNumber(7, s.Cache);
                   bindNumber(8, s.LastNumber);
                   // After the first failed step, later rows are read but not inserted, because
                   // the && stops before sqlite3_step. The reset prepares the statement for the
                   // next row.
                   inserted = inserted && sqlite3_step(insert) == SQLITE_DONE;
                   sqlite3_reset(insert);
               });
    if (!inserted)
        failure = sqlite3_errmsg(db);
    sqlite3_finalize(insert);
    return inserted;
}

} // namespace OciDouble
