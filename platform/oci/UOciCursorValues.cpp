// The values of a fetched row: each column's value in the define buffers, its descriptor or
// its pieces, converted into a TDacValue.

#include "platform/oci/UOciCursor.h"

#include "foundation/UException.h"
#include "platform/oci/UOciConvert.h"

#include <QScopeGuard>
#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

using namespace UOci;

namespace {

// Each LobRead2 call fills at most this many bytes into one reusable piece buffer, so a value of
// any size is read with one fixed allocation beside the result.
constexpr oraub8 LobPieceBytes = 262144;

// Tries the cheapest form first: a plain integer straight from the client's number text, then the
// full decimal text. Integer columns are parsed from that text, and anything else is kept as a
// decimal string.
TDacValue ReadNumber(const char *data, int length, bool integer)
{
    if (qint64 number = 0; integer && UOciConvert::PlainIntegerText(data, length, number))
        return TDacValue::FromInteger(number);
    const QString text = UOciConvert::NumberText(data, length);
    if (text.endsWith(QLatin1Char('~'))) // Oracle's infinities have no decimal text
        return TDacValue::FromFloat(text.startsWith(QLatin1Char('-'))
                                        ? -std::numeric_limits<double>::infinity()
                                        : std::numeric_limits<double>::infinity());
    // A value beyond qint64, such as the 20 digits 12345678901234567890 against the limit
    // 9223372036854775807, fails toLongLong and falls through to a decimal, so an integer column
    // loses no digits.
    if (integer) {
        bool ok = false;
        const qint64 number = text.toLongLong(&ok);
        if (ok)
            return TDacValue::FromInteger(number);
    }
    return TDacValue::FromDecimal(text);
}

} // namespace

// The order of the tests is the rule: a null is caught before anything is read, and a truncated
// value is raised as ORA-01406 with code 1406 rather than handed on short. The dynamic define is
// tested before the descriptor kinds, and any descriptor other than a LOB or an interval is taken
// as a timestamp.
TDacValue TOciCursor::ReadValue(TColumn &column, ub4 row)
{
    if (column.Indicators[row] == OCI_IND_NULL)
        return TDacValue::Null();
    if (column.ReturnCodes[row] == OCI_RCODE_TRUNCATED)
        throw EDatabaseError(
            QStringLiteral("ORA-01406: fetched column value was truncated (column %1)").arg(column.Name), 1406);
    if (column.Dynamic)
        return ReadPieces(column, row);
    if (column.DescriptorType == OCI_DTYPE_LOB)
        return ReadLargeObject(column, row);
    if (column.DescriptorType == OCI_DTYPE_INTERVAL_YM || column.DescriptorType == OCI_DTYPE_INTERVAL_DS)
        return ReadInterval(column, row);
    if (column.DescriptorType != 0)
        return ReadTimeStamp(column, row);
    return ReadBuffered(column, row);
}

TDacValue TOciCursor::ReadPieces(TColumn &column, ub4 row)
{
    // Moving Data out and clearing the slot leaves it empty for the next array fetch, whose pieces
    // start again from nothing.
    TColumn::TPieces &pieces = column.Chunks[row];
    QByteArray data = std::move(pieces.Data);
    // The size is cut to the bytes written: Used for the earlier pieces plus Last for the final
    // one. For example, 5 MB in an 8 MB buffer keeps its room (8 is not above 10), while 3 MB in 8
    // MB is squeezed.
    data.resize(pieces.Bytes());
    // A value far below its room gives the rest back.
    if (data.capacity() > 2 * data.size())
        data.squeeze();
    pieces.Clear();
    // A text keeps the UTF-8 it came in, in the very buffer read: a writer binds it as it
    // is, with no UTF-16 form twice its size between.
    if (column.DefineType == SQLT_LNG)
        return TDacValue::FromUtf8Array(data);
    return TDacValue::FromBytes(data);
}

TDacValue TOciCursor::ReadLargeObject(TColumn &column, ub4 row)
{
    // Each row of a LOB column has its own locator in Descriptors.
    auto *locator = static_cast<OCILobLocator *>(column.Descriptors[row]);
    QByteArray data;
    {
        // The guard frees a temporary LOB on leaving the block, also when ReadLob throws. It runs
        // before the value is built, so the server space is given back as soon as the bytes are in
        // memory.
        const auto freeLob = qScopeGuard([this, locator] { FreeTemporaryLob(locator); });
        data = ReadLob(column, locator);
    }
    // ReadLob asks for CLOB bytes in AL32UTF8, so they are handed on as UTF-8; any other LOB is
    // raw bytes.
    if (column.DefineType == SQLT_CLOB)
        return TDacValue::FromUtf8Array(data);
    return TDacValue::FromBytes(data);
}

TDacValue TOciCursor::ReadTimeStamp(const TColumn &column, ub4 row) const
{
    const TOciFunctions &api = *m_context.Api;
    auto *stamp = static_cast<OCIDateTime *>(column.Descriptors[row]);
    // On the environment handle: a read-only session has no NLS settings of its own.
    sb2 year = 0;
    ub1 month = 0, day = 0, hour = 0, minute = 0, second = 0;
    ub4 fraction = 0;
    // Each of these calls goes through Check, with the client function's name for the report.
    m_context.Check(api.DateTimeGetDate(m_context.Env, m_context.Error, stamp, &year, &month, &day),
                    "OCIDateTimeGetDate");
    m_context.Check(
        api.DateTimeGetTime(m_context.Env, m_context.Error, stamp, &hour, &minute, &second, &fraction),
        "OCIDateTimeGetTime");
    const TSQLTimeStamp value(year, month, day, hour, minute, second, fraction);
    // A plain TIMESTAMP stops here; any other timestamp descriptor also carries a zone, read as an
    // offset and a region name.
    if (column.DefineType == SQLT_TIMESTAMP)
        return TDacValue::FromTimeStamp(value);
    sb1 zoneHour = 0, zoneMinute = 0;
    m_context.Check(
        api.DateTimeGetTimeZoneOffset(m_context.Env, m_context.Error, stamp, &zoneHour, &zoneMinute),
        "OCIDateTimeGetTimeZoneOffset");
    // Room for the longest region name of the time zone files, with plenty to spare.
    ub1 zoneName[128];
    // In and out: the room of zoneName goes in, and the name's actual length comes back and bounds
    // the text handed to ZoneRegion.
    ub4 zoneNameLength = sizeof(zoneName);
    m_context.Check(
        api.DateTimeGetTimeZoneName(m_context.Env, m_context.Error, stamp, zoneName, &zoneNameLength),
        "OCIDateTimeGetTimeZoneName");
    return TDacValue::FromTimeStampOffset(TSQLTimeStampOffset(
        value, zoneHour, zoneMinute,
        UOciConvert::ZoneRegion(reinterpret_cast<const char *>(zoneName), static_cast<int>(zoneNameLength))));
}

TDacValue TOciCursor::ReadBuffered(const TColumn &column, ub4 row)
{
    // Rows sit ElementSize bytes apart, so with an ElementSize of 22, row 3 starts 66 bytes into
    // Buffer; the product is computed as size_t.
    const char *data = column.Buffer + static_cast<size_t>(column.ElementSize) * row;
    const auto length = static_cast<qsizetype>(column.Lengths[row]);
    switch (column.DefineType) {
    case SQLT_BDOUBLE: {
        double number = 0;
        // memcpy reads the double whatever the alignment of the element in the shared fetch block.
        std::memcpy(&number, data, sizeof(number));
        return TDacValue::FromFloat(number);
    }
    case SQLT_DAT:
        return TDacValue::FromDateTime(UOciConvert::DecodeDate(reinterpret_cast<const ub1 *>(data)));
    case SQLT_BIN:
        return TDacValue::FromBytes(QByteArray(data, length));
    case SQLT_INT:
        // A boolean column is read as an eight-byte integer and handed on as the text TRUE or
        // FALSE; a non-boolean SQLT_INT falls through to the number or text paths below.
        if (column.Boolean) {
            sb8 number = 0;
            std::memcpy(&number, data, sizeof(number));
            return TDacValue::FromString(number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
        }
        break;
    default:
        break;
    }
    if (column.Number)
        return ReadNumber(data, static_cast<int>(length),
                          column.FieldType == ftInteger || column.FieldType == ftLargeint);
    // Anything else is text, kept as UTF-8 in the cursor's arena rather than converted value by
    // value.
    return TDacValue::FromUtf8(QByteArrayView(data, length), &m_texts);
}

TDacValue TOciCursor::ReadInterval(const TColumn &column, ub4 row) const
{
    const TOciFunctions &api = *m_context.Api;
    auto *descriptor = static_cast<const OCIInterval *>(column.Descriptors[row]);
    UOciConvert::TOciInterval interval;
    // On the environment handle, as the date-time calls.
    if (column.DescriptorType == OCI_DTYPE_INTERVAL_YM) {
        interval.YearToMonth = true;
        m_context.Check(
            api.IntervalGetYearMonth(m_context.Env, m_context.Error, &interval.Years, &interval.Months, descriptor),
            "OCIIntervalGetYearMonth");
    } else {
        m_context.Check(api.IntervalGetDaySecond(m_context.Env, m_context.Error, &interval.Days, &interval.Hours,
                                                 &interval.Minutes, &interval.Seconds, &interval.Nanoseconds,
                                                 descriptor),
                        "OCIIntervalGetDaySecond");
    }
    // LeadingDigits and FractionDigits, taken from the column's description, set how wide the
    // leading field and the fraction are written.
    return TDacValue::FromString(UOciConvert::IntervalText(interval, column.LeadingDigits, column.FractionDigits));
}

QByteArray TOciCursor::ReadLob(TColumn &column, OCILobLocator *locator)
{
    const TOciFunctions &api = *m_context.Api;
    oraub8 length = 0;
    // Each client call goes through Complete; an empty LOB returns at once with no read.
    m_context.Check(m_context.Complete(
                        [&] { return api.LobGetLength2(m_context.SvcCtx, m_context.Error, locator, &length); }),
                    "OCILobGetLength2");
    // The reservation below assumes two bytes per CLOB character and is capped at 256 MiB: a CLOB
    // of 1,000 characters reserves 2,000 bytes, and append grows the result past the guess when
    // needed.
    QByteArray result;
    if (length == 0)
        return result;
    // A BLOB's length is in bytes, a CLOB's in characters of up to four bytes here.
    result.reserve(static_cast<qsizetype>(
        std::min<oraub8>(column.DefineType == SQLT_BLOB ? length : length * 2, 256u * 1024u * 1024u)));
    std::vector<char> piece(LobPieceBytes);
    // Amounts of zero read the whole value as a stream of pieces; the pieces are joined
    // before decoding, so a character cut at a piece boundary comes out whole.
    ub1 pieceKind = OCI_FIRST_PIECE;
    for (;;) {
        oraub8 bytes = 0;
        oraub8 characters = 0;
        // bytes and characters are reset inside the lambda, so a call that Complete repeats starts
        // from zero and only the last call's count is appended.
        const sword status = m_context.Complete([&] {
            bytes = 0;
            characters = 0;
            // Offset 1 is the start of the value; charset 0 keeps BLOB bytes as stored, and
            // AL32UTF8 makes CLOB text arrive as UTF-8.
            return api.LobRead2(m_context.SvcCtx, m_context.Error, locator, &bytes, &characters, 1, piece.data(),
                                LobPieceBytes, pieceKind, nullptr, nullptr,
                                column.DefineType == SQLT_BLOB ? ub2(0) : AL32UTF8, column.CharsetForm);
        });
        // OCI_NEED_DATA means more pieces follow; any other status goes through Check before its
        // bytes are appended and the loop ends.
        if (status != OCI_NEED_DATA)
            m_context.Check(status, "OCILobRead2");
        result.append(piece.data(), static_cast<qsizetype>(bytes));
        if (status != OCI_NEED_DATA)
            break;
        // A further piece promised with nothing delivered would loop without end, so it is raised
        // as an error naming the column.
        if (bytes == 0)
            throw EDatabaseError(
                QStringLiteral("OCILobRead2 returned no data for column %1").arg(column.Name));
        pieceKind = OCI_NEXT_PIECE;
    }
    return result;
}
