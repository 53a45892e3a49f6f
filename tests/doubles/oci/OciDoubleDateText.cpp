// The text a date, timestamp or zoned timestamp is kept in, as the double stores it in
// SQLite and binds and defines carry it: "YYYY-MM-DD HH:MI:SS[.fffffffff][ +hh:mm[ Region]]".

#include "tests/doubles/oci/OciDoubleCore.h"
#include "tests/doubles/oci/OciDoubleZones.h"

#include <cctype>
#include <cstdio>
#include <string>

namespace OciDouble {

namespace {

// The digits at text[at, at + count), as a number; false where one is no digit.
bool FixedDigits(const std::string &text, std::size_t at, std::size_t count, int &value)
{
    if (at + count > text.size())
        return false;
    value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

bool DigitAt(const std::string &text, std::size_t at)
{
    return at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]));
}

// "YYYY-MM-DD" and "YYYY-MM-DD HH:MI:SS" as the double writes them: read without the
// general scanner, which costs more than the rest of a row's values together. Any other
// text goes the general way, which gives the same for these.
bool ReadPlainDate(const std::string &text, int (&parts)[6], std::size_t &position)
{
    if (!FixedDigits(text, 0, 4, parts[0]) || text.size() < 10 || text[4] != '-' || text[7] != '-' ||
        !FixedDigits(text, 5, 2, parts[1]) || !FixedDigits(text, 8, 2, parts[2]) || DigitAt(text, 10))
        return false;
    position = 10;
    if (text.size() == 10)
        return true;
    if (text.size() < 19 || text[10] != ' ' || text[13] != ':' || text[16] != ':' ||
        !FixedDigits(text, 11, 2, parts[3]) || !FixedDigits(text, 14, 2, parts[4]) ||
        !FixedDigits(text, 17, 2, parts[5]) || DigitAt(text, 19))
        return false;
    position = 19;
    return true;
}

// As printf's "%0*d" writes it, at the end of a text under construction.
class TTextBuffer
{
public:
    void Append(char c) { Text[Size++] = c; }
    void AppendPadded(long long value, int width)
    {
        char digits[24];
        int count = 0;
        const bool negative = value < 0;
        unsigned long long rest = negative ? 0ULL - static_cast<unsigned long long>(value)
                                           : static_cast<unsigned long long>(value);
        do {
            digits[count++] = static_cast<char>('0' + rest % 10);
            rest /= 10;
        } while (rest != 0);
        if (negative) {
            Append('-');
            --width;
        }
        for (int i = count; i < width; ++i)
            Append('0');
        while (count > 0)
            Append(digits[--count]);
    }
    std::string Result() const { return std::string(Text, Size); }

private:
    // Room for a date-time text with every field at its widest (eight of up to 20
    // characters and six separators).
    char Text[176];
    std::size_t Size = 0;
};

} // namespace

namespace {

bool ReadDateText(const std::string &text, TDateTime &target, bool *zoneGiven)
{
    int parts[6] = {0, 0, 0, 0, 0, 0};
    std::size_t position = 0;
    if (!ReadPlainDate(text, parts, position)) {
        parts[3] = parts[4] = parts[5] = 0;
        int consumed = 0;
        if (std::sscanf(text.c_str(), "%d-%d-%d%n", &parts[0], &parts[1], &parts[2], &consumed) < 3)
            return false;
        position = static_cast<std::size_t>(consumed);
        int timeConsumed = 0;
        if (std::sscanf(text.c_str() + position, " %d:%d:%d%n", &parts[3], &parts[4], &parts[5], &timeConsumed) ==
            3)
            position += static_cast<std::size_t>(timeConsumed);
    }
    ub4 fraction = 0;
    if (position < text.size() && text[position] == '.') {
        ++position;
        int digits = 0;
        while (position < text.size() && std::isdigit(static_cast<unsigned char>(text[position]))) {
            if (digits < 9) {
                fraction = fraction * 10 + static_cast<ub4>(text[position] - '0');
                ++digits;
            }
            ++position;
        }
        for (; digits < 9; ++digits)
            fraction *= 10;
    }
    int zoneMinutes = 0;
    std::string region;
    while (position < text.size() && text[position] == ' ')
        ++position;
    if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
        int zoneHour = 0, zoneMinute = 0, consumed = 0;
        std::sscanf(text.c_str() + position + 1, "%d:%d%n", &zoneHour, &zoneMinute, &consumed);
        zoneMinutes = (zoneHour * 60 + zoneMinute) * (text[position] == '-' ? -1 : 1);
        // A kept value names its region after the offset in force, so its instant needs no
        // rule to find.
        const std::size_t regionAt = text.find(' ', position + 1 + static_cast<std::size_t>(consumed));
        if (consumed > 0 && regionAt != std::string::npos) {
            region = text.substr(regionAt + 1);
            while (!region.empty() && region.back() == ' ')
                region.pop_back();
        }
        if (zoneGiven != nullptr)
            *zoneGiven = true;
    } else if (position < text.size() && std::isalpha(static_cast<unsigned char>(text[position]))) {
        const TReading reading{parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]};
        if (!ReadZoneText(text.substr(position), reading, zoneMinutes, region))
            return false;
        if (zoneGiven != nullptr)
            *zoneGiven = true;
    }
    target.HasValue = true;
    target.Year = parts[0];
    target.Month = parts[1];
    target.Day = parts[2];
    target.Hour = parts[3];
    target.Minute = parts[4];
    target.Second = parts[5];
    target.Fraction = fraction;
    target.ZoneMinutes = zoneMinutes;
    target.Region = region;
    return true;
}

} // namespace

bool ParseDateText(const std::string &text, TDateTime &target)
{
    try {
        return ReadDateText(text, target, nullptr);
    } catch (const TOraError &) {
        return false;
    }
}

bool ReadZonedDateText(const std::string &text, TDateTime &target, bool &zoneGiven)
{
    zoneGiven = false;
    return ReadDateText(text, target, &zoneGiven);
}

std::string DateText(const TDateTime &value, bool withFraction, bool withZone)
{
    TTextBuffer result;
    result.AppendPadded(value.Year, 4);
    result.Append('-');
    result.AppendPadded(value.Month, 2);
    result.Append('-');
    result.AppendPadded(value.Day, 2);
    result.Append(' ');
    result.AppendPadded(value.Hour, 2);
    result.Append(':');
    result.AppendPadded(value.Minute, 2);
    result.Append(':');
    result.AppendPadded(value.Second, 2);
    if (withFraction) {
        result.Append('.');
        result.AppendPadded(value.Fraction, 9);
    }
    if (withZone) {
        const int minutes = value.ZoneMinutes < 0 ? -value.ZoneMinutes : value.ZoneMinutes;
        result.Append(' ');
        result.Append(value.ZoneMinutes < 0 ? '-' : '+');
        result.AppendPadded(minutes / 60, 2);
        result.Append(':');
        result.AppendPadded(minutes % 60, 2);
    }
    if (withZone && !value.Region.empty())
        return result.Result() + ' ' + value.Region;
    return result.Result();
}

} // namespace OciDouble
