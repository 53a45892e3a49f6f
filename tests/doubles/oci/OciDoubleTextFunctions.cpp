// Oracle's character, RAW and number functions that SQLite has none of, or none that agrees
// with Oracle's, as SQL functions on every session's connection (SQL Language Reference, each
// under its name):
//   QM_PAD(s, n, left [, pad])  QM_INSTR(s, sub [, position [, occurrence]])  QM_LENGTHB(s)
//   QM_HEXTORAW(s)  QM_RAWTOHEX(r)  QM_SYS_GUID()
//   QM_TRUNC_NUMBER(n [, m])  QM_ROUND_NUMBER(n [, m])  QM_MOD(n2, n1)

#include "tests/doubles/oci/OciDoubleNumbers.h"
#include "tests/doubles/oci/OciDoubleValueCalls.h"
#include "tests/doubles/oci/OciDoubleValues.h"

#include <cmath>
#include <random>

namespace OciDouble {

namespace {

long long WholeNumber(sqlite3_value *value)
{
    return static_cast<long long>(std::trunc(sqlite3_value_double(value)));
}

// LPAD and RPAD: expr1 padded on the left or the right with expr2 (a blank by default) to n
// characters, or cut to its first n; NULL when n is less than 1.
void PadFunction(sqlite3_context *context, int count, sqlite3_value **values)
{
    Guarded(context, [&] {
        Arguments(count, 3, 4);
        if (IsNull(values[0]) || IsNull(values[1]) || (count == 4 && IsNull(values[3]))) {
            sqlite3_result_null(context);
            return;
        }
        const long long wanted = WholeNumber(values[1]);
        if (wanted < 1) {
            sqlite3_result_null(context);
            return;
        }
        const auto length = static_cast<std::size_t>(wanted);
        const std::string text = TextOf(values[0]);
        const std::vector<std::size_t> starts = CodePointStarts(text);
        const std::size_t characters = starts.size() - 1;
        if (characters >= length) {
            ResultText(context, text.substr(0, starts[length]));
            return;
        }
        const std::string pad = count == 4 ? TextOf(values[3]) : std::string(" ");
        const std::vector<std::size_t> padStarts = CodePointStarts(pad);
        const std::size_t padCharacters = padStarts.size() - 1;
        std::string padding;
        for (std::size_t i = 0; i < length - characters; ++i) {
            const std::size_t k = i % padCharacters;
            padding += pad.substr(padStarts[k], padStarts[k + 1] - padStarts[k]);
        }
        ResultText(context, sqlite3_value_int(values[2]) != 0 ? padding + text : text + padding);
    });
}

// INSTR: the character position of the occurrence-th sub in s, searching from position
// (from the end, backwards, when it is negative); 0 when there is none.
void InstrFunction(sqlite3_context *context, int count, sqlite3_value **values)
{
    Guarded(context, [&] {
        Arguments(count, 2, 4);
        if (AnyNull(count, values)) {
            sqlite3_result_null(context);
            return;
        }
        const long long position = count > 2 ? WholeNumber(values[2]) : 1;
        const long long occurrence = count > 3 ? WholeNumber(values[3]) : 1;
        if (occurrence < 1)
            throw TOraError(1428, "argument '" + std::to_string(occurrence) + "' is out of range");
        const std::string text = TextOf(values[0]), sub = TextOf(values[1]);
        const std::vector<std::size_t> starts = CodePointStarts(text);
        const auto characters = static_cast<long long>(starts.size()) - 1;
        const auto matchesAt = [&](long long index) { // index: 0-based character
            return text.compare(starts[static_cast<std::size_t>(index)], sub.size(), sub) == 0;
        };
        long long found = 0;
        if (position > 0) {
            for (long long i = position - 1; i < characters; ++i)
                if (matchesAt(i) && ++found == occurrence) {
                    sqlite3_result_int64(context, i + 1);
                    return;
                }
        } else if (position < 0) {
            for (long long i = characters + position; i >= 0; --i)
                if (matchesAt(i) && ++found == occurrence) {
                    sqlite3_result_int64(context, i + 1);
                    return;
                }
        }
        sqlite3_result_int(context, 0);
    });
}

// LENGTHB: bytes in the database character set, one a character in a single-byte set.
void LengthbFunction(sqlite3_context *context, int count, sqlite3_value **values)
{
    Guarded(context, [&] {
        Arguments(count, 1, 1);
        if (IsNull(values[0])) {
            sqlite3_result_null(context);
            return;
        }
        const std::string text = TextOf(values[0]);
        const bool singleByte = SessionOf(context).SingleByteCharset;
        sqlite3_result_int64(context, static_cast<sqlite3_int64>(singleByte ? CodePointStarts(text).size() - 1
                                                                            : text.size()));
    });
}

// CHR: the character whose code in the database character set is n, its bytes n's own in a
// multibyte set (SQL Language Reference, CHR).
void ChrFunction(sqlite3_context *context, int count, sqlite3_value **values)
{
    Guarded(context, [&] {
        Arguments(count, 1, 1);
        if (IsNull(values[0])) {
            sqlite3_result_null(context);
            return;
        }
        auto code = static_cast<std::uint64_t>(sqlite3_value_int64(values[0])) & 0xFFFFFFFFu;
        std::string text;
        if (SessionOf(context).SingleByteCharset) {
            const char32_t point = static_cast<char32_t>(code & 0xFF);
            text = point < 0x80 ? std::string(1, static_cast<char>(point))
                                : std::string(1, static_cast<char>(0xC0 | (point >> 6))) +
                                      static_cast<char>(0x80 | (point & 0x3F));
        } else {
            do {
                text.insert(text.begin(), static_cast<char>(code & 0xFF));
                code >>= 8;
            } while (code != 0);
        }
        sqlite3_result_text(context, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    });
}

void HexToRawFunction(sqlite3_context *context, int count, sqlite3_value **values)
{
    Guarded(context, [&] {
        Arguments(count, 1, 1);
        if (IsNull(values[0])) {
            sqlite3_result_null(context);
            return;
        }
        if (sqlite3_value_type(values[0]) == SQLITE_BLOB)
            ResultBytes(context, TextOf(values[0]));
        else
            ResultBytes(context, FromHex(TextOf(values[0])));
    });
}

// RAWTOHEX of a text recasts the text's bytes as RAW (SQL Language Reference, RAWTOHEX).
void RawToHexFunction(sqlite3_context *context, int count, sqlite3_value **values)
{
    Guarded(context, [&] {
        Arguments(count, 1, 1);
        if (IsNull(values[0])) {
            sqlite3_result_null(context);
            return;
        }
        ResultText(context, Hex(TextOf(values[0])));
    });
}

// SYS_GUID: 16 bytes no other call gives.
void SysGuidFunction(sqlite3_context *context, int count, sqlite3_value **)
{
    Guarded(context, [&] {
        Arguments(count, 0, 0);
        thread_local std::mt19937_64 generator{std::random_device{}()};
        std::string bytes(16, '\0');
        for (char &byte : bytes)
            byte = static_cast<char>(generator() & 0xFF);
        ResultBytes(context, bytes);
    });
}

TDecimal TruncatedToScale(TDecimal value, int scale)
{
    if (value.Exponent >= -scale)
        return value;
    const long long keep = static_cast<long long>(value.Digits.size()) + value.Exponent + scale;
    if (keep <= 0)
        return TDecimal();
    value.Digits.resize(static_cast<std::size_t>(keep));
    value.Exponent = -scale;
    while (!value.Digits.empty() && value.Digits.back() == '0') {
        value.Digits.pop_back();
        ++value.Exponent;
    }
    if (value.Digits.empty())
        return TDecimal();
    return value;
}

template <bool Round> void RoundOrTruncate(sqlite3_context *context, int count, sqlite3_value **values)
{
    Guarded(context, [&] {
        Arguments(count, 1, 2);
        if (AnyNull(count, values)) {
            sqlite3_result_null(context);
            return;
        }
        const int scale = count == 2 ? static_cast<int>(WholeNumber(values[1])) : 0;
        const TDecimal value = DecimalOfValue(values[0]);
        ResultDecimal(context, Round ? RoundedToScale(value, scale) : TruncatedToScale(value, scale));
    });
}

// The value of a decimal at the exponent given, when it has at most 38 digits there.
bool ScaledInteger(const TDecimal &value, int exponent, __int128 &result)
{
    const std::size_t digits = value.Digits.size() + static_cast<std::size_t>(value.Exponent - exponent);
    if (digits > 38)
        return false;
    result = 0;
    for (const char digit : value.Digits)
        result = result * 10 + (digit - '0');
    for (int i = exponent; i < value.Exponent; ++i)
        result *= 10;
    if (value.Negative)
        result = -result;
    return true;
}

TDecimal DecimalOfInteger(__int128 value, int exponent)
{
    TDecimal result;
    result.Negative = value < 0;
    unsigned __int128 magnitude = value < 0 ? static_cast<unsigned __int128>(-value) : static_cast<unsigned __int128>(value);
    std::string digits;
    while (magnitude != 0) {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
        magnitude /= 10;
    }
    result.Exponent = exponent;
    while (!digits.empty() && digits.back() == '0') {
        digits.pop_back();
        ++result.Exponent;
    }
    result.Digits = digits;
    if (digits.empty())
        return TDecimal();
    return result;
}

// MOD(n2, n1): n2 - n1 * TRUNC(n2 / n1), with the sign of n2; n2 itself when n1 is 0.
void ModFunction(sqlite3_context *context, int count, sqlite3_value **values)
{
    Guarded(context, [&] {
        Arguments(count, 2, 2);
        if (AnyNull(count, values)) {
            sqlite3_result_null(context);
            return;
        }
        const TDecimal dividend = DecimalOfValue(values[0]), divisor = DecimalOfValue(values[1]);
        if (divisor.Digits.empty()) {
            ResultDecimal(context, dividend);
            return;
        }
        const int exponent = std::min(dividend.Exponent, divisor.Exponent);
        __int128 a = 0, b = 0;
        if (ScaledInteger(dividend, exponent, a) && ScaledInteger(divisor, exponent, b)) {
            ResultDecimal(context, DecimalOfInteger(a % b, exponent));
            return;
        }
        sqlite3_result_double(context, std::fmod(sqlite3_value_double(values[0]), sqlite3_value_double(values[1])));
    });
}

} // namespace

void RegisterTextFunctions(sqlite3 *db, TSession *session)
{
    using TFunction = void (*)(sqlite3_context *, int, sqlite3_value **);
    const std::pair<const char *, TFunction> functions[] = {
        {"QM_PAD", PadFunction},
        {"QM_INSTR", InstrFunction},
        {"QM_LENGTHB", LengthbFunction},
        {"QM_CHR", ChrFunction},
        {"QM_HEXTORAW", HexToRawFunction},
        {"QM_RAWTOHEX", RawToHexFunction},
        {"QM_SYS_GUID", SysGuidFunction},
        {"QM_TRUNC_NUMBER", RoundOrTruncate<false>},
        {"QM_ROUND_NUMBER", RoundOrTruncate<true>},
        {"QM_MOD", ModFunction},
    };
    for (const auto &[name, function] : functions)
        sqlite3_create_function(db, name, -1, SQLITE_UTF8, session, function, nullptr, nullptr);
}

} // namespace OciDouble
