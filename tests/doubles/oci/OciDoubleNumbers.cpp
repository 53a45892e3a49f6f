// NUMBER values: parsing, rounding, the limits of a column, and number format models.

#include "tests/doubles/oci/OciDoubleNumbers.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace OciDouble {

namespace {

[[noreturn]] void InvalidNumber()
{
    throw TOraError(1722, "invalid number");
}

void Normalize(TDecimal &value)
{
    std::size_t leading = 0;
    while (leading < value.Digits.size() && value.Digits[leading] == '0')
        ++leading;
    value.Digits.erase(0, leading);
    std::size_t trailing = 0;
    while (trailing < value.Digits.size() && value.Digits[value.Digits.size() - 1 - trailing] == '0')
        ++trailing;
    value.Digits.erase(value.Digits.size() - trailing);
    value.Exponent += static_cast<int>(trailing);
    if (value.Digits.empty()) {
        value.Negative = false;
        value.Exponent = 0;
    }
}

// Keeps the first count digits, rounding half away from zero by the next one.
TDecimal KeepDigits(const TDecimal &value, int count)
{
    const int size = static_cast<int>(value.Digits.size());
    if (count >= size)
        return value;
    TDecimal result = value;
    result.Exponent = value.Exponent + (size - count);
    if (count < 0) {
        result.Digits.clear();
        Normalize(result);
        return result;
    }
    const bool up = value.Digits[static_cast<std::size_t>(count)] >= '5';
    result.Digits = value.Digits.substr(0, static_cast<std::size_t>(count));
    if (up) {
        int k = count - 1;
        while (k >= 0 && result.Digits[static_cast<std::size_t>(k)] == '9')
            result.Digits[static_cast<std::size_t>(k--)] = '0';
        if (k < 0)
            result.Digits.insert(0, "1");
        else
            ++result.Digits[static_cast<std::size_t>(k)];
    }
    Normalize(result);
    return result;
}

TDecimal RoundedToDigits(const TDecimal &value, int significant)
{
    return KeepDigits(value, significant);
}

struct TNumberMask
{
    bool Fill = false;
    char Sign = 0; // 'S' leading S, 's' trailing S, 'M' MI, 'P' PR; 0 the default
    bool Currency = false;
    std::string Integer;  // 9, 0 and group separators , G
    std::string Fraction; // 9 and 0
    char Radix = 0;       // '.' or 'D'
    std::size_t Length = 0;
};

[[noreturn]] void InvalidModel()
{
    throw TOraError(1481, "invalid number format model");
}

TNumberMask ParseNumberMask(const std::string &mask)
{
    TNumberMask result;
    const std::string upper = Upper(mask);
    for (std::size_t i = 0; i < upper.size();) {
        const char c = upper[i];
        const bool atEnd = i + 1 == upper.size();
        if (upper.compare(i, 2, "FM") == 0) {
            result.Fill = true;
            i += 2;
            continue;
        }
        if ((upper.compare(i, 2, "MI") == 0 || upper.compare(i, 2, "PR") == 0) && i + 2 == upper.size()) {
            result.Sign = c == 'M' ? 'M' : 'P';
            result.Length += 2;
            i += 2;
            continue;
        }
        if (c == 'S' && result.Sign == 0 && (result.Integer.empty() && result.Radix == 0 && !result.Currency))
            result.Sign = 'S';
        else if (c == 'S' && result.Sign == 0 && atEnd)
            result.Sign = 's';
        else if (c == '$' || c == 'L')
            result.Currency = true;
        else if ((c == '9' || c == '0') && result.Radix == 0)
            result.Integer += c;
        else if (c == '9' || c == '0')
            result.Fraction += c;
        else if ((c == ',' || c == 'G') && result.Radix == 0 && !result.Integer.empty())
            result.Integer += c;
        else if ((c == '.' || c == 'D') && result.Radix == 0)
            result.Radix = c;
        else if (c != 'B')
            InvalidModel();
        ++result.Length;
        ++i;
    }
    return result;
}

} // namespace

std::optional<TDecimal> ParseDecimal(const std::string &text, char decimalCharacter)
{
    std::size_t i = 0;
    const auto blank = [&](std::size_t at) {
        return at < text.size() && std::isspace(static_cast<unsigned char>(text[at]));
    };
    const auto digit = [&](std::size_t at) {
        return at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]));
    };
    while (blank(i))
        ++i;
    TDecimal result;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        result.Negative = text[i++] == '-';
    std::size_t digits = 0;
    while (digit(i)) {
        result.Digits += text[i++];
        ++digits;
    }
    if (i < text.size() && text[i] == decimalCharacter) {
        ++i;
        while (digit(i)) {
            result.Digits += text[i++];
            --result.Exponent;
            ++digits;
        }
    }
    if (digits == 0)
        return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            negative = text[i++] == '-';
        if (!digit(i))
            return std::nullopt;
        int exponent = 0;
        while (digit(i) && exponent < 100000)
            exponent = exponent * 10 + (text[i++] - '0');
        result.Exponent += negative ? -exponent : exponent;
    }
    while (blank(i))
        ++i;
    if (i != text.size())
        return std::nullopt;
    Normalize(result);
    return result;
}

TDecimal DecimalOf(sqlite3_int64 value)
{
    TDecimal result;
    result.Negative = value < 0;
    const auto magnitude = value < 0 ? 0 - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    result.Digits = std::to_string(magnitude);
    Normalize(result);
    return result;
}

std::string RealText(double value)
{
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::general, 15);
    return std::string(buffer, written.ptr);
}

TDecimal DecimalOf(double value)
{
    if (!std::isfinite(value))
        throw TOraError(1426, "numeric overflow");
    return *ParseDecimal(RealText(value), '.');
}

TDecimal DecimalOfValue(sqlite3_value *value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return DecimalOf(sqlite3_value_int64(value));
    case SQLITE_FLOAT:
        return DecimalOf(sqlite3_value_double(value));
    default: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
        const auto parsed =
            ParseDecimal(std::string(text != nullptr ? text : "", static_cast<std::size_t>(sqlite3_value_bytes(value))), '.');
        if (!parsed)
            InvalidNumber();
        return *parsed;
    }
    }
}

std::string PlainText(const TDecimal &value, char decimalCharacter)
{
    if (value.Digits.empty())
        return "0";
    std::string result;
    const int size = static_cast<int>(value.Digits.size());
    if (value.Exponent >= 0) {
        result = value.Digits + std::string(static_cast<std::size_t>(value.Exponent), '0');
    } else {
        const int point = size + value.Exponent;
        if (point <= 0)
            result = std::string("0") + decimalCharacter + std::string(static_cast<std::size_t>(-point), '0') +
                     value.Digits;
        else
            result = value.Digits.substr(0, static_cast<std::size_t>(point)) + decimalCharacter +
                     value.Digits.substr(static_cast<std::size_t>(point));
    }
    return value.Negative ? "-" + result : result;
}

std::string NumberText(const TDecimal &value, char decimalCharacter)
{
    std::string result = PlainText(value, decimalCharacter);
    const std::size_t zero = result[0] == '-' ? 1 : 0;
    if (result.size() > zero + 1 && result[zero] == '0' && result[zero + 1] == decimalCharacter)
        result.erase(zero, 1);
    return result;
}

TDecimal RoundedToScale(const TDecimal &value, int scale)
{
    if (value.Exponent >= -scale)
        return value;
    return KeepDigits(value, static_cast<int>(value.Digits.size()) + value.Exponent + scale);
}

TDecimal StoredNumber(const TDecimal &value, const TOracleType &type)
{
    if (type.Name == "FLOAT") // binary precision: digits = ceil(b * log10(2))
        return RoundedToDigits(value, static_cast<int>(std::ceil(type.Precision * 0.30103)));
    if (!type.HasScale)
        return RoundedToDigits(value, 38);
    const int scale = type.Scale;
    const int precision = type.HasPrecision ? type.Precision : 38;
    const TDecimal result = RoundedToScale(value, scale);
    if (!result.Digits.empty() && static_cast<int>(result.Digits.size()) + result.Exponent > precision - scale)
        throw TOraError(1438, "value larger than specified precision allowed for this column");
    return result;
}

void ResultDecimal(sqlite3_context *context, const TDecimal &value)
{
    const int size = static_cast<int>(value.Digits.size());
    if (value.Digits.empty()) {
        sqlite3_result_int(context, 0);
        return;
    }
    const std::string text = PlainText(value);
    if (value.Exponent >= 0 && size + value.Exponent <= 18) {
        sqlite3_result_int64(context, std::strtoll(text.c_str(), nullptr, 10));
        return;
    }
    if (size <= 15) {
        const double real = std::strtod(text.c_str(), nullptr);
        if (text == RealText(real)) {
            sqlite3_result_double(context, real);
            return;
        }
    }
    sqlite3_result_blob(context, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string NumberByMask(const TDecimal &value, const std::string &mask, const TNls &nls)
{
    const TNumberMask model = ParseNumberMask(mask);
    TDecimal magnitude = value;
    magnitude.Negative = false;
    const TDecimal rounded = RoundedToScale(magnitude, static_cast<int>(model.Fraction.size()));
    const bool negative = value.Negative && !rounded.Digits.empty();
    std::string integer = PlainText(rounded);
    std::string fraction;
    const auto point = integer.find('.');
    if (point != std::string::npos) {
        fraction = integer.substr(point + 1);
        integer.erase(point);
    }
    fraction.resize(model.Fraction.size(), '0');
    if (integer == "0")
        integer.clear();
    std::size_t positions = 0;
    for (const char c : model.Integer)
        positions += c == '9' || c == '0' ? 1 : 0;
    if (integer.size() > positions)
        return std::string(model.Length + 1, '#');

    const std::size_t firstZero = std::min(model.Integer.find('0'), model.Integer.size());
    std::string digits;
    std::size_t left = integer.size();
    for (std::size_t k = model.Integer.size(); k-- > 0;) {
        const char c = model.Integer[k];
        if (c == '9' || c == '0')
            digits.insert(0, 1, left > 0 ? integer[--left] : k >= firstZero ? '0' : ' ');
        else
            digits.insert(0, 1, left > 0 || firstZero < k ? (c == ',' ? ',' : nls.GroupCharacter) : ' ');
    }
    if (integer.empty() && model.Fraction.empty() && !digits.empty() && digits.back() == ' ')
        digits.back() = '0'; // zero keeps one digit
    const std::size_t blanks = digits.find_first_not_of(' ') == std::string::npos ? digits.size()
                                                                                    : digits.find_first_not_of(' ');
    std::string body = (model.Currency ? "$" : "") + digits.substr(blanks);
    if (model.Radix != 0) {
        if (model.Fill)
            for (std::size_t k = fraction.size(); k-- > 0 && model.Fraction[k] == '9' && fraction[k] == '0';)
                fraction.pop_back();
        body += (model.Radix == 'D' ? nls.DecimalCharacter : '.') + fraction;
    }
    const std::string padding = model.Fill ? std::string() : std::string(blanks, ' ');
    switch (model.Sign) {
    case 'S':
        return padding + (negative ? "-" : "+") + body;
    case 's':
        return padding + body + (negative ? "-" : "+");
    case 'M':
        return padding + body + (negative ? "-" : model.Fill ? "" : " ");
    case 'P':
        return negative ? padding + "<" + body + ">" : padding + (model.Fill ? body : " " + body + " ");
    default:
        return padding + (negative ? "-" : model.Fill ? "" : " ") + body;
    }
}

TDecimal NumberFromMask(const std::string &text, const std::string &mask, const TNls &nls)
{
    const TNumberMask model = ParseNumberMask(mask);
    std::string rest = text;
    const auto trim = [](std::string &s) {
        const auto first = s.find_first_not_of(' ');
        const auto last = s.find_last_not_of(' ');
        s = first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
    };
    trim(rest);
    bool negative = false;
    if (model.Sign == 'P' && rest.size() >= 2 && rest.front() == '<' && rest.back() == '>') {
        negative = true;
        rest = rest.substr(1, rest.size() - 2);
    } else if ((model.Sign == 'M' || model.Sign == 's') && !rest.empty() &&
               (rest.back() == '-' || rest.back() == '+')) {
        negative = rest.back() == '-';
        rest.pop_back();
    } else if ((model.Sign == 0 || model.Sign == 'S') && !rest.empty() && (rest[0] == '-' || rest[0] == '+')) {
        negative = rest[0] == '-';
        rest.erase(0, 1);
    }
    if (model.Currency && !rest.empty() && rest[0] == '$')
        rest.erase(0, 1);
    const char radix = model.Radix == 'D' ? nls.DecimalCharacter : '.';
    const char group = model.Integer.find('G') != std::string::npos ? nls.GroupCharacter : ',';
    std::string digits;
    std::size_t integerDigits = 0, fractionDigits = 0;
    bool afterRadix = false;
    for (const char c : rest) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            (afterRadix ? fractionDigits : integerDigits) += 1;
            digits += c;
        } else if (c == radix && model.Radix != 0 && !afterRadix) {
            afterRadix = true;
            digits += '.';
        } else if (!(c == group && !afterRadix && model.Integer.find_first_of(",G") != std::string::npos)) {
            InvalidNumber();
        }
    }
    std::size_t positions = 0;
    for (const char c : model.Integer)
        positions += c == '9' || c == '0' ? 1 : 0;
    if (integerDigits > positions || fractionDigits > model.Fraction.size())
        InvalidNumber();
    const auto parsed = ParseDecimal((negative ? "-" : "") + digits, '.');
    if (!parsed)
        InvalidNumber();
    return *parsed;
}

} // namespace OciDouble
