/*
 * Holds one database value in a variant and converts it on request to the kind a caller asks for.
 * The From* functions each store one kind; text may be stored as a QString or as UTF-8 bytes
 * (TUtf8Text) in a shared buffer, which comes from a TUtf8TextArena chunk, a buffer of its own, or
 * the QByteArray it came from. Every As* function switches on GetKind(). Kinds it cannot convert
 * raise EConvertError through RaiseKind, and text it cannot read raises through RaiseText. Date
 * and time conversions pass through UTimeUtil::CalendarDateTime, and a time-only value stands on
 * TimeOnlyDate.
 */
#include "platform/dac/UDacValue.h"

#include "foundation/UBoolText.h"
#include "foundation/UException.h"
#include "foundation/UTimeUtil.h"
#include "platform/dac/UDacValueText.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {
QString KindName(TDacValue::Kind kind)
{
    // The kind indexes this array directly, so the names must stay in the order of
    // TDacValue::Kind.
    static const char *const names[] = {"Null", "Boolean",  "Integer",   "Float",          "Decimal",
                                        "String", "Date",   "Time",      "DateTime",       "TimeStamp",
                                        "TimeStampOffset", "Bytes"};
    return QString::fromLatin1(names[kind]);
}

[[noreturn]] void RaiseKind(TDacValue::Kind kind, const char *target)
{
    throw EConvertError(QStringLiteral("Cannot convert a value of type %1 to %2")
                            .arg(KindName(kind), QString::fromLatin1(target)));
}

[[noreturn]] void RaiseText(const QString &text, const char *target)
{
    throw EConvertError(QStringLiteral("'%1' is not a valid %2 value").arg(text, QString::fromLatin1(target)));
}

QDateTime DateTimeFromStamp(const TSQLTimeStamp &value)
{
    // The integer division truncates Fractions to whole units of a million for QTime's millisecond
    // field, e.g. 123456789 gives 123.
    return UTimeUtil::CalendarDateTime(
        QDate(value.Year, value.Month, value.Day),
        QTime(value.Hour, value.Minute, value.Second, static_cast<int>(value.Fractions / 1000000)));
}

TSQLTimeStampOffset OffsetOf(const TSQLTimeStamp &value, int offsetSeconds)
{
    // Splits the offset into hours and minutes and drops leftover seconds, e.g. 19800 gives 5 h 30
    // min. C++ division truncates toward zero, so -19800 gives -5 and -30, both with the same
    // sign.
    return TSQLTimeStampOffset(value, offsetSeconds / 3600, offsetSeconds % 3600 / 60);
}

// The day the platform's time-only values stand on.
const QDate TimeOnlyDate(1899, 12, 30);
} // namespace

TDacValue TDacValue::FromBoolean(bool value)
{
    TDacValue result;
    result.m_value = value;
    return result;
}

TDacValue TDacValue::FromInteger(qint64 value)
{
    TDacValue result;
    result.m_value = value;
    return result;
}

TDacValue TDacValue::FromFloat(double value)
{
    TDacValue result;
    result.m_value = value;
    return result;
}

TDacValue TDacValue::FromDecimal(const QString &exactText)
{
    // The text is stored exactly as given, with no normalisation. Only text that passes
    // IsDecimalText is accepted.
    if (!UDacValueText::IsDecimalText(exactText))
        RaiseText(exactText, "decimal");
    TDacValue result;
    result.m_value = TDecimalText{exactText};
    return result;
}

TDacValue TDacValue::FromFloatAsDecimal(double value)
{
    TDacValue result;
    result.m_value = TDecimalText{UDacValueText::FloatToDecimalText(value)};
    return result;
}

TDacValue TDacValue::FromString(const QString &value)
{
    TDacValue result;
    result.m_value = value;
    return result;
}

namespace {
// How many bytes at the start are ASCII, eight at a time: nearly every text a copy reads is
// ASCII throughout, and Qt's check goes byte by byte.
qsizetype AsciiPrefix(QByteArrayView bytes)
{
    const char *data = bytes.data();
    const qsizetype size = bytes.size();
    qsizetype at = 0;
    // memcpy loads eight bytes without any alignment requirement. The mask tests the high bit of
    // each byte, so any non-ASCII byte in the word stops the loop.
    for (; at + 8 <= size; at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, data + at, sizeof word);
        if ((word & 0x8080808080808080u) != 0)
            break;
    }
    // Finds the exact non-ASCII byte inside the word that stopped the loop and handles the tail
    // shorter than eight. For 13 ASCII bytes, the loop covers bytes 0–7 and this covers 8–12.
    while (at < size && static_cast<unsigned char>(data[at]) < 0x80)
        ++at;
    return at;
}
} // namespace

namespace {
// Large enough that a block of rows takes a few; a text of more than a quarter of it gets
// a chunk of its own rather than leave much of the current one unused.
constexpr std::uint32_t Utf8ChunkSize = 16384;

TUtf8Text OwnUtf8Text(QByteArrayView bytes)
{
    const auto size = static_cast<std::uint32_t>(bytes.size());
    // At least one byte is allocated, so an empty text still gets a buffer. Callers keep sizes
    // within what a uint32 holds, because KeepsUtf8 caps them at int32 max.
    std::shared_ptr<char[]> own = std::make_shared_for_overwrite<char[]>(std::max<std::uint32_t>(size, 1));
    if (size > 0)
        std::memcpy(own.get(), bytes.data(), size);
    return TUtf8Text(std::move(own), 0, size);
}
} // namespace

TUtf8Text TUtf8TextArena::Keep(QByteArrayView bytes)
{
    const auto size = static_cast<std::uint32_t>(bytes.size());
    // Texts over 4096 bytes get their own buffer and leave the current chunk's space for smaller
    // texts.
    if (size > Utf8ChunkSize / 4)
        return OwnUtf8Text(bytes);
    // Starts a new chunk when there is none or the rest is too small, e.g. 15000 used and 2000
    // asked leaves 1384, so a new chunk is made. Texts in the old chunk keep it alive through
    // their shared_ptr.
    if (m_chunk == nullptr || m_capacity - m_used < size) {
        m_chunk = std::make_shared_for_overwrite<char[]>(Utf8ChunkSize);
        m_used = 0;
        m_capacity = Utf8ChunkSize;
    }
    if (size > 0)
        std::memcpy(m_chunk.get() + m_used, bytes.data(), size);
    const std::uint32_t offset = m_used;
    m_used += size;
    // The text shares ownership of the chunk and addresses its bytes by offset and size.
    return TUtf8Text(m_chunk, offset, size);
}

namespace {
// Whether bytes are kept as a text's UTF-8: valid, no leading byte-order mark, and within
// what a chunk can address (beyond it the text goes as UTF-16, as any text did before).
bool KeepsUtf8(QByteArrayView bytes)
{
    // An ASCII byte ends any character before it, so the rest is checked on its own. A
    // byte-order mark is not ASCII: a text with an ASCII start has none.
    const qsizetype ascii = AsciiPrefix(bytes);
    // An all-ASCII text is valid UTF-8 and skips validation. A byte-order mark can only sit at the
    // start, so it is checked only when no ASCII precedes it.
    if (ascii != bytes.size() &&
        ((ascii == 0 && bytes.startsWith("\xEF\xBB\xBF")) || !bytes.sliced(ascii).isValidUtf8()))
        return false;
    return bytes.size() <= std::numeric_limits<std::int32_t>::max();
}
} // namespace

TDacValue TDacValue::FromUtf8Array(const QByteArray &bytes)
{
    // Bytes that cannot be kept are decoded into a QString, where QString::fromUtf8 replaces
    // invalid sequences.
    if (!KeepsUtf8(bytes))
        return FromString(QString::fromUtf8(bytes));
    // The chunk is the array's own data, kept alive by the copy of the array its deleter holds.
    std::shared_ptr<const char[]> chunk(bytes.constData(), [keep = bytes](const char *) {});
    TDacValue result;
    result.m_value.emplace<TUtf8Text>(std::move(chunk), 0, static_cast<std::uint32_t>(bytes.size()));
    return result;
}

TDacValue TDacValue::FromUtf8(QByteArrayView bytes, TUtf8TextArena *arena)
{
    if (!KeepsUtf8(bytes))
        return FromString(QString::fromUtf8(bytes));
    TDacValue result;
    // Without an arena, the text gets a copy of its own.
    result.m_value.emplace<TUtf8Text>(arena != nullptr ? arena->Keep(bytes) : OwnUtf8Text(bytes));
    return result;
}

TDacValue TDacValue::FromDate(const QDate &value)
{
    TDacValue result;
    result.m_value = value;
    return result;
}

TDacValue TDacValue::FromTime(const QTime &value)
{
    TDacValue result;
    result.m_value = value;
    return result;
}

TDacValue TDacValue::FromDateTime(const QDateTime &value)
{
    TDacValue result;
    result.m_value = value;
    return result;
}

TDacValue TDacValue::FromTimeStamp(const TSQLTimeStamp &value)
{
    TDacValue result;
    result.m_value = value;
    return result;
}

TDacValue TDacValue::FromTimeStampOffset(const TSQLTimeStampOffset &value)
{
    TDacValue result;
    result.m_value = value;
    return result;
}

TDacValue TDacValue::FromBytes(const QByteArray &value)
{
    TDacValue result;
    result.m_value = value;
    return result;
}

QString TDacValue::AsString() const
{
    switch (GetKind()) {
    case vkNull:
        return QString();
    case vkBoolean:
        // Booleans read as "True" or "False", and AsBoolean reads these back through UBoolText.
        return std::get<bool>(m_value) ? QStringLiteral("True") : QStringLiteral("False");
    case vkInteger:
        return UDacValueText::IntegerText(std::get<qint64>(m_value));
    case vkFloat:
        return UDacValueText::FloatText(std::get<double>(m_value));
    case vkDecimal:
        return std::get<TDecimalText>(m_value).Text;
    case vkString:
        // Kept UTF-8 is decoded anew on each call.
        if (const auto utf8 = Utf8Bytes())
            return QString::fromUtf8(*utf8);
        return std::get<QString>(m_value);
    case vkDate:
        return std::get<QDate>(m_value).toString(QStringLiteral("yyyy-MM-dd"));
    case vkTime:
        return std::get<QTime>(m_value).toString(QStringLiteral("hh:mm:ss"));
    case vkDateTime:
        return std::get<QDateTime>(m_value).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    case vkTimeStamp:
        return UTimeUtil::SQLTimeStampToText(std::get<TSQLTimeStamp>(m_value));
    case vkTimeStampOffset:
        return UTimeUtil::SQLTimeStampOffsetToText(std::get<TSQLTimeStampOffset>(m_value));
    case vkBytes:
        // Each byte becomes one Latin-1 character, so any byte value maps to some character.
        return QString::fromLatin1(std::get<QByteArray>(m_value));
    }
    return QString();
}

bool TDacValue::AsBoolean() const
{
    switch (GetKind()) {
    case vkBoolean:
        return std::get<bool>(m_value);
    case vkInteger:
        return std::get<qint64>(m_value) != 0;
    case vkFloat:
        return std::get<double>(m_value) != 0.0;
    case vkDecimal:
    case vkString: {
        // Decimal and string kinds are read as trimmed text. A text UBoolText cannot read raises
        // an error.
        const QString text = AsString().trimmed();
        bool value = false;
        if (!UBoolText::TryRead(text, value))
            RaiseText(text, "boolean");
        return value;
    }
    default:
        RaiseKind(GetKind(), "Boolean");
    }
}

qint64 TDacValue::AsInteger() const
{
    switch (GetKind()) {
    case vkBoolean:
        return std::get<bool>(m_value) ? 1 : 0;
    case vkInteger:
        return std::get<qint64>(m_value);
    case vkFloat: {
        // std::round takes halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
        const double value = std::round(std::get<double>(m_value));
        // 2^63 is exactly representable; anything at or beyond it does not fit.
        if (!std::isfinite(value) || value >= 9223372036854775808.0 || value < -9223372036854775808.0)
            RaiseText(AsString(), "integer");
        return static_cast<qint64>(value);
    }
    case vkDecimal:
    case vkString: {
        const QString text = AsString().trimmed();
        bool ok = false;
        // The text is tried as an exact 64-bit integer first, so large values keep every digit.
        const qint64 value = text.toLongLong(&ok);
        if (ok)
            return value;
        // "12.00" and "12.5" read as the nearest integer, as a float would.
        if (UDacValueText::IsDecimalText(text))
            return FromFloat(text.toDouble()).AsInteger();
        RaiseText(text, "integer");
    }
    default:
        RaiseKind(GetKind(), "Integer");
    }
}

double TDacValue::AsFloat() const
{
    switch (GetKind()) {
    case vkBoolean:
        return std::get<bool>(m_value) ? 1.0 : 0.0;
    case vkInteger:
        return static_cast<double>(std::get<qint64>(m_value));
    case vkFloat:
        return std::get<double>(m_value);
    case vkDecimal:
    case vkString: {
        const QString text = AsString().trimmed();
        bool ok = false;
        const double value = text.toDouble(&ok);
        if (!ok)
            RaiseText(text, "floating point");
        return value;
    }
    default:
        RaiseKind(GetKind(), "Float");
    }
}

QString TDacValue::AsDecimalText() const
{
    switch (GetKind()) {
    case vkBoolean:
        return std::get<bool>(m_value) ? QStringLiteral("1") : QStringLiteral("0");
    case vkInteger:
        return UDacValueText::IntegerText(std::get<qint64>(m_value));
    case vkFloat:
        // Uses the same conversion as FromFloatAsDecimal, so both give the same text for a double.
        return UDacValueText::FloatToDecimalText(std::get<double>(m_value));
    case vkDecimal:
        return std::get<TDecimalText>(m_value).Text;
    case vkString: {
        // The returned text is the trimmed one, and it must pass IsDecimalText.
        const QString text = AsString().trimmed();
        if (!UDacValueText::IsDecimalText(text))
            RaiseText(text, "decimal");
        return text;
    }
    default:
        RaiseKind(GetKind(), "Decimal");
    }
}

QDateTime TDacValue::AsDateTime() const
{
    switch (GetKind()) {
    case vkDate:
        // A date becomes midnight of that day.
        return UTimeUtil::CalendarDateTime(std::get<QDate>(m_value), QTime(0, 0));
    case vkTime:
        return UTimeUtil::CalendarDateTime(TimeOnlyDate, std::get<QTime>(m_value));
    case vkDateTime:
        return std::get<QDateTime>(m_value);
    case vkTimeStamp:
        return DateTimeFromStamp(std::get<TSQLTimeStamp>(m_value));
    case vkTimeStampOffset: {
        const auto &value = std::get<TSQLTimeStampOffset>(m_value);
        QDateTime result = DateTimeFromStamp(TSQLTimeStamp(value));
        // Rebuilds the offset in seconds, e.g. 5 h 30 min gives 19800.
        result.setOffsetFromUtc(value.TimeZoneHour * 3600 + value.TimeZoneMinute * 60);
        return result;
    }
    case vkString: {
        const QString text = AsString();
        TSQLTimeStamp stamp;
        // A full timestamp is tried first, then a time alone. The sub-second nanoseconds ParseTime
        // reports are not used.
        if (UDacValueText::ParseTimeStamp(text, stamp))
            return DateTimeFromStamp(stamp);
        QTime time;
        std::uint32_t nanoseconds = 0;
        if (UDacValueText::ParseTime(text, time, nanoseconds))
            return UTimeUtil::CalendarDateTime(TimeOnlyDate, time);
        RaiseText(text, "date and time");
    }
    default:
        RaiseKind(GetKind(), "DateTime");
    }
}

TSQLTimeStamp TDacValue::AsTimeStamp() const
{
    switch (GetKind()) {
    case vkTimeStamp:
        return std::get<TSQLTimeStamp>(m_value);
    case vkTimeStampOffset:
        return TSQLTimeStamp(std::get<TSQLTimeStampOffset>(m_value));
    case vkDate:
    case vkTime:
    case vkDateTime:
        // These kinds go through AsDateTime, so a time-only value carries the 1899-12-30 date.
        return TSQLTimeStamp(AsDateTime());
    case vkString: {
        const QString text = AsString();
        TSQLTimeStamp stamp;
        if (!UDacValueText::ParseTimeStamp(text, stamp))
            RaiseText(text, "timestamp");
        return stamp;
    }
    default:
        RaiseKind(GetKind(), "TimeStamp");
    }
}

TSQLTimeStampOffset TDacValue::AsTimeStampOffset() const
{
    switch (GetKind()) {
    case vkTimeStampOffset:
        return std::get<TSQLTimeStampOffset>(m_value);
    case vkTimeStamp:
        return OffsetOf(std::get<TSQLTimeStamp>(m_value), 0);
    case vkDateTime: {
        const QDateTime &value = std::get<QDateTime>(m_value);
        // Only a QDateTime with an explicit UTC offset keeps it. Local and UTC times get offset 0.
        return OffsetOf(TSQLTimeStamp(value), value.timeSpec() == Qt::OffsetFromUTC ? value.offsetFromUtc() : 0);
    }
    case vkDate:
    case vkTime:
        // Date-only and time-only values have no offset, so zero is used.
        return OffsetOf(TSQLTimeStamp(AsDateTime()), 0);
    case vkString: {
        const QString text = AsString();
        TSQLTimeStampOffset value;
        if (!UDacValueText::ParseTimeStampOffset(text, value))
            RaiseText(text, "timestamp with time zone");
        return value;
    }
    default:
        RaiseKind(GetKind(), "TimeStampOffset");
    }
}

QByteArray TDacValue::AsBytes() const
{
    switch (GetKind()) {
    case vkNull:
        return QByteArray();
    case vkBytes:
        return std::get<QByteArray>(m_value);
    default:
        // Any other kind gives the UTF-8 of its AsString text, so Null gives an empty array.
        return AsUtf8();
    }
}

QByteArray TDacValue::AsUtf8() const
{
    // Kept UTF-8 bytes are copied out without decoding.
    if (const auto utf8 = Utf8Bytes())
        return utf8->toByteArray();
    return AsString().toUtf8();
}

bool TDacValue::operator==(const TDacValue &other) const
{
    const auto utf8 = Utf8Bytes();
    const auto otherUtf8 = other.Utf8Bytes();
    // With no kept UTF-8 on either side, the variant comparison is used, which first requires the
    // same alternative. So the string "1" never equals the integer 1.
    if (!utf8 && !otherUtf8)
        return m_value == other.m_value;
    // A value with kept UTF-8 can equal only another string.
    if (GetKind() != vkString || other.GetKind() != vkString)
        return false;
    // Kept UTF-8 bytes encode their text one way only, so equal bytes are equal texts.
    if (utf8 && otherUtf8)
        return *utf8 == *otherUtf8;
    // With one side kept as UTF-8 and the other as a QString, both are decoded and compared as
    // text.
    return AsString() == other.AsString();
}
