// The server's value rules as SQL functions. Each function reads the NLS settings of the
// session whose connection it runs on at the time of the call, so ALTER SESSION takes effect
// on the next statement as on a server.

#include "tests/doubles/oci/OciDoubleValues.h"
#include "tests/doubles/oci/OciDoubleZones.h"

#include "tests/doubles/oci/OciDoubleValueCalls.h"

#include "tests/doubles/oci/OciDoubleDateMasks.h"
#include "tests/doubles/oci/OciDoubleNumbers.h"
#include "tests/doubles/oci/OciDoubleTypedValues.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace OciDouble {

namespace {

enum class TKind { Number, Char, Date, Timestamp, TimestampTz, Raw, Clob, Blob, Long, Boolean, IntervalYM, IntervalDS, Null };

struct TKindOf
{
    TKind Kind = TKind::Null;
    int FractionDigits = 6;
    int LeadingPrecision = 2; // of an interval
};

TKindOf KindOf(const std::string &text)
{
    std::string name = Upper(text);
    TKindOf result;
    const auto open = name.find('(');
    if (open != std::string::npos) {
        result.FractionDigits = std::atoi(name.c_str() + open + 1);
        const auto comma = name.find(',', open);
        if (comma != std::string::npos)
            result.LeadingPrecision = std::atoi(name.c_str() + comma + 1);
        name.erase(open);
    }
    static const std::pair<const char *, TKind> kinds[] = {
        {"NUMBER", TKind::Number}, {"CHAR", TKind::Char},       {"DATE", TKind::Date},
        {"TIMESTAMP", TKind::Timestamp}, {"TIMESTAMP_TZ", TKind::TimestampTz}, {"RAW", TKind::Raw},
        {"CLOB", TKind::Clob},     {"BLOB", TKind::Blob},       {"LONG", TKind::Long},
        {"BOOLEAN", TKind::Boolean}, {"INTERVAL_YM", TKind::IntervalYM}, {"INTERVAL_DS", TKind::IntervalDS},
        {"NULL", TKind::Null},
    };
    for (const auto &[text, kind] : kinds)
        if (name == text) {
            result.Kind = kind;
            return result;
        }
    throw TOraError(20000, "the test double knows no value kind '" + name + "'");
}

std::string_view TextView(sqlite3_value *value)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
    return text != nullptr ? std::string_view(text, static_cast<std::size_t>(sqlite3_value_bytes(value)))
                           : std::string_view();
}

struct TTextHash
{
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};

// A declared type or a value kind, which the SQL names as a constant text, read once per
// text instead of once per value: the reading depends on the text alone. Each thread keeps
// its own, at most a few hundred (a statement names a handful).
template <typename T> const T &ReadOnce(std::string_view text, T (*read)(const std::string &))
{
    thread_local std::unordered_map<std::string, T, TTextHash, std::equal_to<>> readings;
    if (const auto found = readings.find(text); found != readings.end())
        return found->second;
    if (readings.size() >= 256)
        readings.clear();
    std::string key(text);
    T reading = read(key);
    return readings.emplace(std::move(key), std::move(reading)).first->second;
}

TKindOf KindOnce(sqlite3_value *value)
{
    return ReadOnce<TKindOf>(TextView(value), KindOf);
}

bool IsTextKind(TKind kind)
{
    return kind == TKind::Char || kind == TKind::Clob || kind == TKind::Long;
}

TDateKind DateKindOf(TKind kind)
{
    return kind == TKind::Date ? TDateKind::Date : kind == TKind::Timestamp ? TDateKind::Timestamp
                                                                           : TDateKind::TimestampTz;
}

bool IsDateKind(TKind kind)
{
    return kind == TKind::Date || kind == TKind::Timestamp || kind == TKind::TimestampTz;
}

const std::string &NlsFormat(const TNls &nls, TDateKind kind)
{
    return kind == TDateKind::Date ? nls.DateFormat : kind == TDateKind::Timestamp ? nls.TimestampFormat
                                                                                   : nls.TimestampTzFormat;
}

const char *KindName(TKind kind)
{
    switch (kind) {
    case TKind::Number:
        return "NUMBER";
    case TKind::Date:
        return "DATE";
    case TKind::Timestamp:
        return "TIMESTAMP";
    case TKind::TimestampTz:
        return "TIMESTAMP WITH TIME ZONE";
    case TKind::Raw:
        return "BINARY";
    case TKind::Blob:
        return "BLOB";
    case TKind::Clob:
        return "CLOB";
    case TKind::Boolean:
        return "BOOLEAN";
    case TKind::IntervalYM:
        return "INTERVAL YEAR TO MONTH";
    case TKind::IntervalDS:
        return "INTERVAL DAY TO SECOND";
    default:
        return "CHAR";
    }
}

[[noreturn]] void Inconsistent(const char *expected, TKind got)
{
    throw TOraError(932, std::string("inconsistent datatypes: expected ") + expected + " got " + KindName(got));
}

// A value as text, as the server converts it without a format.
std::string TextForKind(sqlite3_value *value, const TKindOf &kind, const TNls &nls)
{
    if (kind.Kind == TKind::Boolean)
        return sqlite3_value_int64(value) != 0 ? "TRUE" : "FALSE";
    if (kind.Kind == TKind::IntervalYM || kind.Kind == TKind::IntervalDS)
        return IntervalText(TextOf(value), kind.Kind == TKind::IntervalYM, kind.LeadingPrecision, kind.FractionDigits);
    if (kind.Kind == TKind::Number && sqlite3_value_type(value) != SQLITE_INTEGER) {
        const std::string special =
            sqlite3_value_type(value) == SQLITE_FLOAT || IsSpecialBinaryText(TextOf(value))
                ? SpecialBinaryText(BinaryOf(value))
                : std::string();
        if (!special.empty())
            return special;
        if (sqlite3_value_type(value) == SQLITE_BLOB && TextOf(value) == "-0")
            return "0";
    }
    if (kind.Kind == TKind::Number ||
        (kind.Kind != TKind::Raw && kind.Kind != TKind::Blob &&
         (sqlite3_value_type(value) == SQLITE_INTEGER || sqlite3_value_type(value) == SQLITE_FLOAT)))
        return NumberText(DecimalOfValue(value), nls.DecimalCharacter);
    if (IsDateKind(kind.Kind)) {
        const TDateKind dateKind = DateKindOf(kind.Kind);
        return WriteByMask(StoredStamp(value), NlsFormat(nls, dateKind), dateKind, kind.FractionDigits, nls);
    }
    if (kind.Kind == TKind::Raw)
        return Hex(TextOf(value));
    if (kind.Kind == TKind::Blob)
        Inconsistent("CHAR", kind.Kind);
    return TextOf(value);
}

TDecimal NumberFrom(sqlite3_value *value, TKind kind, const TNls &nls)
{
    if (kind == TKind::Number)
        return DecimalOfValue(value);
    if (!IsTextKind(kind))
        Inconsistent("NUMBER", kind);
    const auto parsed = ParseDecimal(TextOf(value), nls.DecimalCharacter);
    if (!parsed)
        throw TOraError(1722, "invalid number");
    return *parsed;
}

void StoreDate(sqlite3_context *context, sqlite3_value *value, TKind kind, const TOracleType &type,
               const TNls &nls)
{
    const bool local = type.SqlType == UOci::SQLT_TIMESTAMP_LTZ;
    const TDateKind target = type.SqlType == UOci::SQLT_DAT         ? TDateKind::Date
                             : type.SqlType == UOci::SQLT_TIMESTAMP ? TDateKind::Timestamp
                                                                    : TDateKind::TimestampTz;
    // A local time zone column reads texts without a zone, in the session's zone.
    const TDateKind reading = local ? TDateKind::Timestamp : target;
    TStamp stamp;
    if (IsTextKind(kind)) {
        stamp = ReadByMask(TextOf(value), NlsFormat(nls, reading), reading, nls, LocalNow());
        if (local)
            stamp.ZoneMinutes = SessionOffsetAt(nls.TimeZone, ReadingOf(stamp), stamp.Region);
    } else if (IsDateKind(kind)) {
        stamp = StoredStamp(value);
        // A value without a zone is in the session's, which only a column with a zone keeps.
        if (kind != TKind::TimestampTz && target == TDateKind::TimestampTz)
            stamp.ZoneMinutes = SessionOffsetAt(nls.TimeZone, ReadingOf(stamp), stamp.Region);
    } else {
        Inconsistent(target == TDateKind::Date ? "DATE" : "TIMESTAMP", kind);
    }
    if (target == TDateKind::Date)
        stamp.Fraction = 0;
    else
        stamp = RoundedFraction(stamp, type.Scale);
    // Datetime Data Types: a local time zone column keeps its values normalized to the
    // database's zone; the session sees them in its own.
    if (local) {
        ResultText(context, StoredText(InDatabaseZone(stamp), TDateKind::Timestamp));
        return;
    }
    ResultText(context, StoredText(stamp, target));
}

void StoreText(sqlite3_context *context, sqlite3_value *value, const TKindOf &kind, const TOracleType &type,
               const TSession &session)
{
    std::string text = TextForKind(value, kind, session.Nls);
    if (text.empty()) {
        if (kind.Kind == TKind::Clob && type.SqlType == UOci::SQLT_CLOB)
            sqlite3_result_text(context, "", 0, SQLITE_STATIC);
        else
            sqlite3_result_null(context);
        return;
    }
    if (type.SqlType == UOci::SQLT_AFC) { // CHAR and NCHAR are blank-padded to their length
        const bool characters = type.LengthSemantics == 'C' || session.SingleByteCharset;
        const std::size_t length = characters ? CodePointStarts(text).size() - 1 : text.size();
        if (length < type.CharSize)
            text.append(type.CharSize - length, ' ');
    }
    ResultText(context, text);
}

bool IsJson(sqlite3 *db, sqlite3_value *value)
{
    sqlite3_stmt *check = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT json_valid(?1)", -1, &check, nullptr) != SQLITE_OK)
        return false;
    const std::string text = TextOf(value);
    sqlite3_bind_text(check, 1, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    const bool valid = sqlite3_step(check) == SQLITE_ROW && sqlite3_column_int(check, 0) == 1;
    sqlite3_finalize(check);
    return valid;
}

void Store(sqlite3_context *context, sqlite3_value **values)
{
    const auto &session = *static_cast<const TSession *>(sqlite3_user_data(context));
    sqlite3_value *value = values[1];
    const TKindOf kind = KindOnce(values[2]);
    const TOracleType &type = ReadOnce<TOracleType>(TextView(values[0]), ParseOracleType);
    // An empty large object is a value of its own, unlike an empty text.
    const bool emptyLob = (kind.Kind == TKind::Blob || kind.Kind == TKind::Clob) &&
                          sqlite3_value_type(value) != SQLITE_NULL;
    if (kind.Kind == TKind::Null || (IsNull(value) && !emptyLob)) {
        sqlite3_result_null(context);
        return;
    }
    using namespace UOci;
    switch (type.Known ? type.SqlType : 0) {
    case SQLT_NUM:
        ResultDecimal(context, StoredNumber(NumberFrom(value, kind.Kind, session.Nls), type));
        return;
    case SQLT_IBDOUBLE:
    case SQLT_IBFLOAT: {
        // NaN and the infinities are values of their own (SQL Language Reference, Floating-Point
        // Numbers).
        double number = kind.Kind == TKind::Number ? BinaryOf(value)
                                                   : std::strtod(PlainText(NumberFrom(value, kind.Kind, session.Nls)).c_str(), nullptr);
        if (type.SqlType == SQLT_IBFLOAT)
            number = static_cast<double>(static_cast<float>(number));
        // A stored -0 is +0 (Application Developer's Guide - Fundamentals, Behavior of
        // Special Values for Native Floating-Point Datatypes: "-0 is converted to +0").
        if (number == 0)
            number = 0.0;
        ResultBinary(context, number);
        return;
    }
    case SQLT_BOL:
        if (kind.Kind == TKind::Boolean)
            sqlite3_result_int(context, sqlite3_value_int64(value) != 0 ? 1 : 0);
        else if (kind.Kind == TKind::Number)
            sqlite3_result_int(context, BooleanOfNumber(BinaryOf(value)) ? 1 : 0);
        else if (IsTextKind(kind.Kind))
            sqlite3_result_int(context, BooleanOfText(TextOf(value)) ? 1 : 0);
        else
            Inconsistent("BOOLEAN", kind.Kind);
        return;
    case SQLT_INTERVAL_YM:
    case SQLT_INTERVAL_DS: {
        const bool yearToMonth = type.SqlType == SQLT_INTERVAL_YM;
        const TIntervalQualifier qualifier = QualifierOfType(type);
        std::string text;
        if (kind.Kind == (yearToMonth ? TKind::IntervalYM : TKind::IntervalDS))
            text = IntervalText(TextOf(value), yearToMonth, 0, 9); // checked again against the column
        else if (IsTextKind(kind.Kind))
            text = TextOf(value);
        else
            Inconsistent(yearToMonth ? "INTERVAL YEAR TO MONTH" : "INTERVAL DAY TO SECOND", kind.Kind);
        const std::string stored = StoredInterval(text, qualifier);
        if (yearToMonth)
            sqlite3_result_int64(context, std::strtoll(stored.c_str(), nullptr, 10));
        else
            ResultText(context, stored);
        return;
    }
    case SQLT_DAT:
    case SQLT_TIMESTAMP:
    case SQLT_TIMESTAMP_TZ:
    case SQLT_TIMESTAMP_LTZ:
        StoreDate(context, value, kind.Kind, type, session.Nls);
        return;
    case SQLT_CHR:
    case SQLT_AFC:
    case SQLT_CLOB:
    case SQLT_LNG:
        if (type.SqlType == SQLT_CLOB && kind.Kind == TKind::Blob)
            Inconsistent("CLOB", kind.Kind);
        StoreText(context, value, kind, type, session);
        return;
    case SQLT_BIN:
    case SQLT_LBI:
    case SQLT_BLOB: {
        std::string bytes;
        if (kind.Kind == TKind::Raw || kind.Kind == TKind::Blob)
            bytes = TextOf(value);
        else if (IsTextKind(kind.Kind))
            bytes = FromHex(TextOf(value));
        else
            Inconsistent(type.SqlType == SQLT_BLOB ? "BLOB" : "BINARY", kind.Kind);
        sqlite3_result_blob(context, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        return;
    }
    case SQLT_JSON:
        // A JSON column takes well-formed JSON only (SQL Language Reference, JSON Data Type;
        // Error Messages, ORA-40441).
        if (!IsJson(sqlite3_context_db_handle(context), value))
            throw TOraError(40441, "JSON syntax error");
        sqlite3_result_value(context, value);
        return;
    default:
        sqlite3_result_value(context, value);
        return;
    }
}

template <TDateKind Kind> void ToDateFunction(sqlite3_context *context, int count, sqlite3_value **values)
{
    Guarded(context, [&] {
        Arguments(count, 1, 2);
        if (IsNull(values[0]) || (count == 2 && IsNull(values[1]))) {
            sqlite3_result_null(context);
            return;
        }
        const TNls &nls = NlsOf(context);
        const std::string mask = count == 2 ? TextOf(values[1]) : NlsFormat(nls, Kind);
        ResultText(context, StoredText(ReadByMask(TextOf(values[0]), mask, Kind, nls, LocalNow()), Kind));
    });
}

void ToCharFunction(sqlite3_context *context, int count, sqlite3_value **values)
{
    Guarded(context, [&] {
        Arguments(count, 2, 3);
        const TKindOf kind = KindOnce(values[1]);
        if (IsNull(values[0]) || kind.Kind == TKind::Null || (count == 3 && IsNull(values[2]))) {
            sqlite3_result_null(context);
            return;
        }
        const TNls &nls = NlsOf(context);
        if (count == 3 && kind.Kind == TKind::Number) {
            ResultText(context, NumberByMask(DecimalOfValue(values[0]), TextOf(values[2]), nls));
        } else if (count == 3 && IsDateKind(kind.Kind)) {
            const TDateKind dateKind = DateKindOf(kind.Kind);
            ResultText(context,
                       WriteByMask(StoredStamp(values[0]), TextOf(values[2]), dateKind, kind.FractionDigits, nls));
        } else {
            ResultText(context, TextForKind(values[0], kind, nls));
        }
    });
}

void ToNumberFunction(sqlite3_context *context, int count, sqlite3_value **values)
{
    Guarded(context, [&] {
        Arguments(count, 1, 2);
        if (IsNull(values[0]) || (count == 2 && IsNull(values[1]))) {
            sqlite3_result_null(context);
            return;
        }
        const TNls &nls = NlsOf(context);
        const int type = sqlite3_value_type(values[0]);
        if (count == 1 && (type == SQLITE_INTEGER || type == SQLITE_FLOAT))
            sqlite3_result_value(context, values[0]);
        else if (count == 2)
            ResultDecimal(context, NumberFromMask(TextOf(values[0]), TextOf(values[1]), nls));
        else
            ResultDecimal(context, NumberFrom(values[0], TKind::Char, nls));
    });
}

template <TDateKind Kind> void NowFunction(sqlite3_context *context, int count, sqlite3_value **)
{
    Guarded(context, [&] {
        Arguments(count, 0, 0);
        TStamp now = LocalNow();
        if (Kind == TDateKind::Date)
            now.Fraction = 0;
        ResultText(context, StoredText(now, Kind));
    });
}

void StoreFunction(sqlite3_context *context, int count, sqlite3_value **values)
{
    Guarded(context, [&] {
        Arguments(count, 3, 3);
        Store(context, values);
    });
}

void NvlFunction(sqlite3_context *context, int count, sqlite3_value **values)
{
    Guarded(context, [&] {
        Arguments(count, 2, 2);
        sqlite3_value *chosen = IsNull(values[0]) ? values[1] : values[0];
        if (IsNull(chosen))
            sqlite3_result_null(context);
        else
            sqlite3_result_value(context, chosen);
    });
}

// 'a' || '' is 'a': the result is NULL only when both operands are.
void ConcatFunction(sqlite3_context *context, int count, sqlite3_value **values)
{
    Guarded(context, [&] {
        Arguments(count, 2, 2);
        const TKindOf text{TKind::Char};
        std::string result;
        for (int k = 0; k < 2; ++k)
            if (!IsNull(values[k]))
                result += TextForKind(values[k], text, NlsOf(context));
        ResultText(context, result);
    });
}

// SUBSTR counts characters; a position of 0 is 1, a negative one counts from the end.
void SubstrFunction(sqlite3_context *context, int count, sqlite3_value **values)
{
    Guarded(context, [&] {
        Arguments(count, 2, 3);
        for (int k = 0; k < count; ++k)
            if (IsNull(values[k])) {
                sqlite3_result_null(context);
                return;
            }
        const std::string text = TextForKind(values[0], TKindOf{TKind::Char}, NlsOf(context));
        const std::vector<std::size_t> starts = CodePointStarts(text);
        const auto length = static_cast<long long>(starts.size()) - 1;
        auto position = static_cast<long long>(std::trunc(sqlite3_value_double(values[1])));
        if (position == 0)
            position = 1;
        if (position < 0)
            position += length + 1;
        if (position < 1 || position > length) {
            sqlite3_result_null(context);
            return;
        }
        long long take = length - position + 1;
        if (count == 3) {
            const double wanted = std::trunc(sqlite3_value_double(values[2]));
            if (wanted < 1) {
                sqlite3_result_null(context);
                return;
            }
            take = std::min<long long>(take, static_cast<long long>(wanted));
        }
        const std::size_t from = starts[static_cast<std::size_t>(position - 1)];
        const std::size_t to = starts[static_cast<std::size_t>(position - 1 + take)];
        ResultText(context, text.substr(from, to - from));
    });
}

template <bool Left, bool Right> void TrimFunction(sqlite3_context *context, int count, sqlite3_value **values)
{
    Guarded(context, [&] {
        Arguments(count, 1, Left && Right ? 1 : 2);
        if (IsNull(values[0]) || (count == 2 && IsNull(values[1]))) {
            sqlite3_result_null(context);
            return;
        }
        const std::string text = TextForKind(values[0], TKindOf{TKind::Char}, NlsOf(context));
        const std::string set = count == 2 ? TextOf(values[1]) : std::string(" ");
        std::size_t first = 0, last = text.size();
        if (Left)
            while (first < last && set.find(text[first]) != std::string::npos)
                ++first;
        if (Right)
            while (last > first && set.find(text[last - 1]) != std::string::npos)
                --last;
        ResultText(context, text.substr(first, last - first));
    });
}

} // namespace

TStamp StoredStamp(sqlite3_value *value)
{
    TStamp stamp;
    if (!ReadStoredStamp(TextOf(value), stamp))
        throw TOraError(1861, "literal does not match format string");
    return stamp;
}

std::string Hex(const std::string &bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string result;
    for (const char c : bytes) {
        result += digits[(static_cast<unsigned char>(c) >> 4) & 0xF];
        result += digits[static_cast<unsigned char>(c) & 0xF];
    }
    return result;
}

std::string FromHex(const std::string &text)
{
    const auto nibble = [](char c) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            throw TOraError(1465, "invalid hex number");
        return std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::toupper(static_cast<unsigned char>(c)) - 'A' + 10;
    };
    std::string result;
    // An odd count of digits has an implied leading zero.
    std::size_t i = 0;
    if (text.size() % 2 == 1)
        result += static_cast<char>(nibble(text[i++]));
    for (; i < text.size(); i += 2)
        result += static_cast<char>(nibble(text[i]) * 16 + nibble(text[i + 1]));
    return result;
}

void RegisterValueFunctions(sqlite3 *db, TSession *session)
{
    using TFunction = void (*)(sqlite3_context *, int, sqlite3_value **);
    const std::pair<const char *, TFunction> functions[] = {
        {"QM_STORE", StoreFunction},
        {"QM_TO_DATE", ToDateFunction<TDateKind::Date>},
        {"QM_TO_TIMESTAMP", ToDateFunction<TDateKind::Timestamp>},
        {"QM_TO_TIMESTAMP_TZ", ToDateFunction<TDateKind::TimestampTz>},
        {"QM_TO_CHAR", ToCharFunction},
        {"QM_TO_NUMBER", ToNumberFunction},
        {"QM_SYSDATE", NowFunction<TDateKind::Date>},
        {"QM_SYSTIMESTAMP", NowFunction<TDateKind::TimestampTz>},
        {"QM_NVL", NvlFunction},
        {"QM_CONCAT", ConcatFunction},
        {"QM_SUBSTR", SubstrFunction},
        {"QM_TRIM", TrimFunction<true, true>},
        {"QM_LTRIM", TrimFunction<true, false>},
        {"QM_RTRIM", TrimFunction<false, true>},
    };
    for (const auto &[name, function] : functions)
        sqlite3_create_function(db, name, -1, SQLITE_UTF8, session, function, nullptr, nullptr);
    RegisterTextFunctions(db, session);
    RegisterDateFunctions(db, session);
    RegisterTypedValueFunctions(db, session);
    RegisterZoneFunctions(db, session);
}

std::string DateAsText(const std::string &stored, const TOracleType &type, const TNls &nls)
{
    TStamp stamp;
    if (!ReadStoredStamp(stored, stamp))
        return stored;
    // A local time zone value shows as a timestamp, by NLS_TIMESTAMP_FORMAT.
    const TDateKind kind = type.SqlType == UOci::SQLT_DAT ? TDateKind::Date
                           : type.SqlType == UOci::SQLT_TIMESTAMP || type.SqlType == UOci::SQLT_TIMESTAMP_LTZ
                               ? TDateKind::Timestamp
                               : TDateKind::TimestampTz;
    return WriteByMask(stamp, NlsFormat(nls, kind), kind, type.Scale, nls);
}

sword FailWith(OCIError *error, const TOraError &failure)
{
    const std::string message = failure.what();
    return Fail(error, failure.Code(), message.size() > 11 ? message.substr(11) : message);
}

} // namespace OciDouble
