#pragma once
// Values of the data-access layer. Values keep what the database holds: numbers as exact
// decimal text or int64, timestamps with nanoseconds and their zone, bytes as bytes; nothing
// passes through double unless the column is a float.

#include "foundation/USQLTimeStamp.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <cstdint>
#include <memory>
#include <optional>
#include <variant>

// Exact decimal text with "." as separator ("-12.50", "12345678901234567890123456789.01").
struct TDecimalText
{
    QString Text;
    bool operator==(const TDecimalText &) const = default;
};

// A text as the UTF-8 bytes its database handed over. Only bytes that decode without loss
// and encode back to themselves are kept this way (valid UTF-8, no leading byte-order mark,
// which decoding drops), so the text can reach another UTF-8 database as these bytes while
// everything else sees the QString decoding makes of them. The bytes lie in a chunk shared
// with the other texts read with them (see TUtf8TextArena), which lives as long as any of
// them; offset and size keep the value as small as a QString.
class TUtf8Text
{
public:
    TUtf8Text(std::shared_ptr<const char[]> chunk, std::uint32_t offset, std::uint32_t size)
        : m_chunk(std::move(chunk)), m_offset(offset), m_size(size)
    {}
    QByteArrayView Bytes() const { return QByteArrayView(m_chunk.get() + m_offset, m_size); }
    bool operator==(const TUtf8Text &other) const { return Bytes() == other.Bytes(); }

private:
    std::shared_ptr<const char[]> m_chunk;
    std::uint32_t m_offset;
    std::uint32_t m_size;
};

// Room for the texts a reader reads, taken from chunks it allocates a few at a time instead
// of one allocation per text. One reader uses it at a time; the values it makes may go to
// any thread.
class TUtf8TextArena
{
public:
    // Copies bytes, valid UTF-8 with no leading byte-order mark, into the current chunk.
    TUtf8Text Keep(QByteArrayView bytes);

private:
    std::shared_ptr<char[]> m_chunk;
    std::uint32_t m_used = 0;
    std::uint32_t m_capacity = 0;
};

// One value as the layer carries it between a database and the engine.
class TDacValue
{
public:
    enum Kind
    {
        vkNull,
        vkBoolean,
        vkInteger,   // int64
        vkFloat,     // double
        vkDecimal,   // exact decimal text
        vkString,
        vkDate,      // QDate
        vkTime,      // QTime
        vkDateTime,  // QDateTime, a calendar reading (UTimeUtil::CalendarDateTime)
        vkTimeStamp, // TSQLTimeStamp (nanoseconds)
        vkTimeStampOffset,
        vkBytes
    };

    TDacValue() = default;
    static TDacValue Null() { return TDacValue(); }
    static TDacValue FromBoolean(bool value);
    static TDacValue FromInteger(qint64 value);
    static TDacValue FromFloat(double value);
    static TDacValue FromDecimal(const QString &exactText);
    // FromDecimal(UDacValueText::FloatToDecimalText(value)) without checking the text again,
    // which has the decimal form by construction: readers make one per real of a decimal column.
    static TDacValue FromFloatAsDecimal(double value);
    static TDacValue FromString(const QString &value);
    // A text read as UTF-8: the same value as FromString(QString::fromUtf8(bytes)), which is
    // what it becomes when the bytes do not encode back to themselves. The bytes are copied,
    // into arena when one is given.
    static TDacValue FromUtf8(QByteArrayView bytes, TUtf8TextArena *arena = nullptr);
    // The same value, sharing the array's bytes instead of copying them: a large text read
    // whole is held once.
    static TDacValue FromUtf8Array(const QByteArray &bytes);
    static TDacValue FromDate(const QDate &value);
    static TDacValue FromTime(const QTime &value);
    static TDacValue FromDateTime(const QDateTime &value);
    static TDacValue FromTimeStamp(const TSQLTimeStamp &value);
    static TDacValue FromTimeStampOffset(const TSQLTimeStampOffset &value);
    static TDacValue FromBytes(const QByteArray &value);

    // The variant's alternatives follow Kind; the UTF-8 form of a text comes after them.
    Kind GetKind() const
    {
        const std::size_t index = m_value.index();
        return index == Utf8TextIndex ? vkString : static_cast<Kind>(index);
    }
    bool IsNull() const { return GetKind() == vkNull; }
    // The bytes of a text that holds its UTF-8 form (FromUtf8), else none: a writer into a
    // UTF-8 database binds them as they are. They live as long as the value.
    std::optional<QByteArrayView> Utf8Bytes() const
    {
        if (const auto *text = std::get_if<TUtf8Text>(&m_value))
            return text->Bytes();
        return std::nullopt;
    }

    // The value's own text: integers and decimals exactly, floats in the shortest form that
    // reads back as the same double, booleans "True"/"False", dates "yyyy-mm-dd", times
    // "hh:nn:ss", date-times "yyyy-mm-dd hh:nn:ss", timestamps as UTimeUtil writes them,
    // bytes as raw Latin-1 characters (callers wanting hex use the bytes). Null gives "".
    QString AsString() const;
    // Raise EConvertError when the value does not convert.
    bool AsBoolean() const;
    qint64 AsInteger() const;
    double AsFloat() const;
    QString AsDecimalText() const;
    QDateTime AsDateTime() const;
    TSQLTimeStamp AsTimeStamp() const;
    TSQLTimeStampOffset AsTimeStampOffset() const;
    QByteArray AsBytes() const;
    // AsString() in UTF-8; a text read as UTF-8 gives its bytes without decoding them.
    QByteArray AsUtf8() const;

    // Texts are equal when their characters are, whichever form each holds.
    bool operator==(const TDacValue &other) const;

private:
    static constexpr std::size_t Utf8TextIndex = vkBytes + 1;
    std::variant<std::monostate, bool, qint64, double, TDecimalText, QString, QDate, QTime, QDateTime,
                 TSQLTimeStamp, TSQLTimeStampOffset, QByteArray, TUtf8Text>
        m_value;
    static_assert(std::is_same_v<std::variant_alternative_t<Utf8TextIndex, decltype(m_value)>, TUtf8Text>);
};
