/*
 * Turns each bound parameter value into a buffer the Oracle client library reads at execution, and
 * binds that buffer by name. Bind takes a buffer from a reused pool, lets Fill pick the external
 * type and the bytes from the value's kind and the parameter's declared type, turns a pending
 * large value into a temporary LOB, and then binds the buffer's bytes or its descriptor. Buffers,
 * their byte capacity and the timestamp descriptors outlive a single execution: Clear releases
 * what one round used, and the destructor frees the pooled descriptors. A buffer must stay in
 * place until the statement executes, because the bind hands the library the addresses of its
 * indicator, length and value.
 */
#include "platform/oci/UOciBinds.h"

#include "foundation/UException.h"
#include "platform/oci/UOciConvert.h"

#include <cstring>
#include <utility>

namespace {

using namespace UOci;

// Longest text or bytes a plain bind carries; longer values go as LONG data, which the
// server accepts for LOB and LONG columns alike.
constexpr qsizetype MaxPlainBindBytes = 32767;

// Only ftOraClob counts here; ftMemo and the other long text types bind as LONG text instead.
bool IsClobType(TFieldType type)
{
    return type == ftOraClob;
}

bool IsBlobType(TFieldType type)
{
    return type == ftOraBlob;
}

// The long text types bind as SQLT_LNG whatever their size and never become LOBs.
bool IsLongTextType(TFieldType type)
{
    return type == ftMemo || type == ftFmtMemo || type == ftWideMemo;
}

// The long bytes types bind as SQLT_LBI, and ftStream is among them.
bool IsLongBytesType(TFieldType type)
{
    return type == ftBlob || type == ftGraphic || type == ftTypedBinary || type == ftParadoxOle ||
           type == ftDBaseOle || type == ftStream;
}

// These bind as SQLT_BIN up to 32767 bytes and as SQLT_LBI beyond that.
bool IsBytesType(TFieldType type)
{
    return type == ftBytes || type == ftVarBytes;
}

// Includes ftGuid, so a GUID parameter takes numbers and bytes as text.
bool IsTextType(TFieldType type)
{
    return type == ftString || type == ftWideString || type == ftFixedChar || type == ftFixedWideChar ||
           type == ftGuid;
}

// ftBoolean is in this list, so a NULL boolean binds as an 8-byte SQLT_INT.
bool IsIntegerType(TFieldType type)
{
    return type == ftSmallint || type == ftInteger || type == ftWord || type == ftAutoInc ||
           type == ftLargeint || type == ftShortint || type == ftByte || type == ftLongWord ||
           type == ftBoolean;
}

// ftCurrency counts as a float type here, so a NULL currency parameter binds as SQLT_BDOUBLE.
bool IsFloatType(TFieldType type)
{
    return type == ftFloat || type == ftCurrency || type == ftExtended || type == ftSingle;
}

// Types whose values must reach the server as text or large data whatever the value holds.
bool WantsText(TFieldType type)
{
    return IsTextType(type) || IsLongTextType(type) || IsClobType(type);
}

// Writes a sign, two-digit hours, a colon and two-digit minutes. The sign is minus when either
// part is negative, and both parts print as absolute values: (-5, -30) gives "-05:30", (0, -30)
// gives "-00:30" and (5, 30) gives "+05:30".
QString ZoneText(int hours, int minutes)
{
    const bool negative = hours < 0 || minutes < 0;
    return QStringLiteral("%1%2:%3")
        .arg(negative ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(qAbs(hours), 2, 10, QLatin1Char('0'))
        .arg(qAbs(minutes), 2, 10, QLatin1Char('0'));
}

} // namespace

// Clear runs first so that the timestamp descriptors this round used go back to the pools; then
// every pooled descriptor is freed with its own type.
TOciBindSet::~TOciBindSet()
{
    Clear();
    for (const ub4 type : {OCI_DTYPE_TIMESTAMP, OCI_DTYPE_TIMESTAMP_TZ})
        for (void *descriptor : SpareDescriptors(type))
            m_context.Api->DescriptorFree(descriptor, type);
}

// Frees or pools the descriptors of the buffers this round used, but keeps the TBuffer objects and
// their byte capacity, so the next round's NewBuffer starts again from index 0 and reuses them.
void TOciBindSet::Clear()
{
    for (std::size_t i = 0; i < m_usedBuffers; ++i)
        FreeBuffer(*m_buffers[i]);
    m_usedBuffers = 0;
    for (const std::unique_ptr<TArray> &array : m_arrays)
        ClearArray(*array);
}

// Only the two timestamp kinds are reused: a LOB descriptor may carry a temporary LOB that has to
// be freed, and interval descriptors are allocated afresh each time.
bool TOciBindSet::KeepsDescriptor(ub4 descriptorType)
{
    return descriptorType == OCI_DTYPE_TIMESTAMP || descriptorType == OCI_DTYPE_TIMESTAMP_TZ;
}

// Any type other than OCI_DTYPE_TIMESTAMP selects the zoned pool, so callers pass only the types
// KeepsDescriptor accepts.
std::vector<void *> &TOciBindSet::SpareDescriptors(ub4 descriptorType)
{
    return descriptorType == OCI_DTYPE_TIMESTAMP ? m_spareStamps : m_spareZonedStamps;
}

// std::exchange clears the buffer's descriptor before it is released, so a second FreeBuffer of
// the same buffer finds null and does nothing.
void TOciBindSet::FreeBuffer(TBuffer &buffer)
{
    FreeDescriptor(std::exchange(buffer.Descriptor, nullptr), buffer.DescriptorType, buffer.TemporaryLob);
    buffer.TemporaryLob = false;
}

// A null descriptor is ignored, a pooled type goes back on its pool untouched, and any other
// descriptor is freed, after its temporary LOB when it holds one.
void TOciBindSet::FreeDescriptor(void *descriptor, ub4 descriptorType, bool temporaryLob)
{
    if (descriptor == nullptr)
        return;
    if (KeepsDescriptor(descriptorType)) {
        SpareDescriptors(descriptorType).push_back(descriptor);
        return;
    }
    // Failures here cannot be reported usefully; the session frees what is left at its end.
    if (temporaryLob)
        m_context.Api->LobFreeTemporary(m_context.SvcCtx, m_context.Error, static_cast<OCILobLocator *>(descriptor));
    m_context.Api->DescriptorFree(descriptor, descriptorType);
}

// Buffers are held through unique_ptr so that growing m_buffers never moves one, since the library
// holds addresses into them until execution. Past the last buffer ever made a new one is appended;
// otherwise an old one is reset and reused.
TOciBindSet::TBuffer &TOciBindSet::NewBuffer()
{
    if (m_usedBuffers == m_buffers.size())
        m_buffers.push_back(std::make_unique<TBuffer>());
    TBuffer &buffer = *m_buffers[m_usedBuffers++];
    Reset(buffer);
    return buffer;
}

// Every field goes back to its empty state, so nothing of the previous value's type or length
// carries into the next fill; the descriptor was already released by Clear.
void TOciBindSet::Reset(TBuffer &buffer)
{
    // Data keeps its room unless another value still shares it.
    if (!buffer.Data.isEmpty()) {
        // isDetached means no other QByteArray shares the data, so resize(0) keeps the capacity
        // without copying; a shared array is dropped instead, so its other holder keeps its bytes.
        if (buffer.Data.isDetached())
            buffer.Data.resize(0);
        else
            buffer.Data = QByteArray();
    }
    buffer.View = QByteArrayView();
    buffer.Indicator = 0;
    buffer.Length = 0;
    buffer.ExternalType = 0;
    buffer.Descriptor = nullptr;
    buffer.DescriptorType = 0;
    buffer.TemporaryLob = false;
    buffer.LobPending = false;
    buffer.LobNational = false;
    buffer.Handle = nullptr;
}

// Copies the bytes into the buffer's own array and points the view at them; memcpy is skipped for
// an empty source, whose data pointer may be null.
void TOciBindSet::SetData(TBuffer &buffer, QByteArrayView bytes)
{
    buffer.Data.resize(bytes.size());
    if (!bytes.isEmpty())
        std::memcpy(buffer.Data.data(), bytes.data(), static_cast<std::size_t>(bytes.size()));
    buffer.View = buffer.Data;
}

void TOciBindSet::SetDecimalText(TBuffer &buffer, const QString &text)
{
    // A sign, digits and at most one point: each character is its own byte, written into
    // the room the buffer kept from earlier executions rather than into a new array.
    buffer.Data.resize(text.size());
    char *out = buffer.Data.data();
    // Each QChar is narrowed to its low byte, which holds for the ASCII characters a decimal text
    // contains.
    for (const QChar c : text)
        *out++ = static_cast<char>(c.unicode());
    buffer.View = buffer.Data;
}

// The view points at bytes owned elsewhere, and the caller must keep them alive until the
// execution has read them.
void TOciBindSet::Refer(TBuffer &buffer, QByteArrayView bytes)
{
    buffer.View = bytes;
}

// Assigning the QByteArray shares its data under Qt's implicit sharing, and the view then points
// into the buffer's own reference to it.
void TOciBindSet::Share(TBuffer &buffer, const QByteArray &bytes)
{
    buffer.Data = bytes;
    buffer.View = buffer.Data;
}

// Only SQLT_CHR switches type: a 40000-byte text given SQLT_CHR becomes SQLT_LNG, while one given
// SQLT_LNG stays SQLT_LNG at any size.
void TOciBindSet::SetText(TBuffer &buffer, ub2 externalType)
{
    // The server takes an empty text for NULL anyway; saying so keeps the length honest.
    buffer.ExternalType =
        buffer.View.size() > MaxPlainBindBytes && externalType == SQLT_CHR ? SQLT_LNG : externalType;
    buffer.Length = static_cast<ub4>(buffer.View.size());
    buffer.Indicator = buffer.View.isEmpty() ? OCI_IND_NULL : OCI_IND_NOTNULL;
}

// Works like SetText for bytes: only SQLT_BIN switches, to SQLT_LBI above 32767 bytes, and an
// empty value binds as NULL.
void TOciBindSet::SetBytes(TBuffer &buffer, ub2 externalType)
{
    buffer.ExternalType =
        buffer.View.size() > MaxPlainBindBytes && externalType == SQLT_BIN ? SQLT_LBI : externalType;
    buffer.Length = static_cast<ub4>(buffer.View.size());
    buffer.Indicator = buffer.View.isEmpty() ? OCI_IND_NULL : OCI_IND_NOTNULL;
}

// Takes a pooled or new descriptor but sets no indicator: callers that fill the descriptor mark it
// NOT NULL, and SetNull marks it NULL at its end.
void TOciBindSet::SetDescriptor(TBuffer &buffer, ub4 descriptorType, ub2 externalType)
{
    buffer.Descriptor = TakeDescriptor(descriptorType);
    buffer.DescriptorType = descriptorType;
    buffer.ExternalType = externalType;
}

// The pools work last in, first out. A type that is not pooled, or an empty pool, allocates under
// the environment handle, with the status checked through m_context.Check.
void *TOciBindSet::TakeDescriptor(ub4 descriptorType)
{
    if (KeepsDescriptor(descriptorType)) {
        std::vector<void *> &spares = SpareDescriptors(descriptorType);
        if (!spares.empty()) {
            void *descriptor = spares.back();
            spares.pop_back();
            return descriptor;
        }
    }
    void *descriptor = nullptr;
    m_context.Check(m_context.Api->DescriptorAlloc(m_context.Env, &descriptor, descriptorType, 0, nullptr),
                    "OCIDescriptorAlloc");
    return descriptor;
}

// It also needs m_plainLobs to be on and a size no larger than MaxPlainLobBytes; a larger value
// goes through a temporary LOB.
bool TOciBindSet::PlainLob(qsizetype bytes) const
{
    // An empty value stays an empty LOB, which a plain bind would make NULL.
    return m_plainLobs && bytes > 0 && bytes <= MaxPlainLobBytes;
}

void TOciBindSet::SetLob(TBuffer &buffer, bool characters, bool national)
{
    // One external type for every plain value of a column, so a block's values of all sizes
    // go in one array.
    if (PlainLob(buffer.View.size())) {
        if (characters)
            SetText(buffer, SQLT_LNG);
        else
            SetBytes(buffer, SQLT_LBI);
        return;
    }
    // The value is written from where its bytes lie: the buffer's own array, or a text's UTF-8
    // in the bound value, which lives until the execution.
    buffer.ExternalType = characters ? SQLT_CLOB : SQLT_BLOB;
    // MakeLob finishes the LOB once Fill returns; until then the buffer only records the kind of
    // LOB, the national form and the bytes to write.
    buffer.LobPending = true;
    buffer.LobNational = national;
    buffer.Indicator = OCI_IND_NOTNULL;
}

// Bind calls this after every Fill, and it does nothing unless SetLob left a value pending. It
// then creates a session-long temporary LOB, writes the content from offset 1 in one piece, and
// leaves the buffer bound by its locator with no bytes of its own.
void TOciBindSet::MakeLob(TBuffer &buffer)
{
    if (!buffer.LobPending)
        return;
    buffer.LobPending = false;
    const bool characters = buffer.ExternalType == SQLT_CLOB;
    const bool national = buffer.LobNational;
    // The view may be the buffer's own array: kept until written.
    const QByteArray owned = std::exchange(buffer.Data, QByteArray());
    // After this the buffer keeps none of the bytes; owned holds them through the write and drops
    // them on return.
    const QByteArrayView content = std::exchange(buffer.View, QByteArrayView());
    SetDescriptor(buffer, OCI_DTYPE_LOB, characters ? SQLT_CLOB : SQLT_BLOB);
    auto *locator = static_cast<OCILobLocator *>(buffer.Descriptor);
    // An NCLOB's temporary LOB is of the national form, or its text passes through the
    // database's own character set on the way.
    const ub1 form = characters && national ? SQLCS_NCHAR : SQLCS_IMPLICIT;
    m_context.Check(m_context.Api->LobCreateTemporary(m_context.SvcCtx, m_context.Error, locator, 0, form,
                                                      characters ? OCI_TEMP_CLOB : OCI_TEMP_BLOB, 0,
                                                      OCI_DURATION_SESSION),
                    "OCILobCreateTemporary");
    // Set before the write, so a buffer whose write fails still has its temporary LOB freed when
    // Clear reaches it; NewBuffer has already counted this buffer as used.
    buffer.TemporaryLob = true;
    // An empty value stays an empty large object, which the database tells from NULL.
    if (!content.isEmpty()) {
        // The amount is given in bytes with a character count of 0; the character set id is
        // AL32UTF8 for a CLOB and 0 for a BLOB.
        oraub8 bytes = static_cast<oraub8>(content.size());
        oraub8 chars = 0;
        m_context.Check(m_context.Api->LobWrite2(m_context.SvcCtx, m_context.Error, locator, &bytes, &chars,
                                                 1, const_cast<char *>(content.constData()),
                                                 static_cast<oraub8>(content.size()), OCI_ONE_PIECE, nullptr,
                                                 nullptr, characters ? AL32UTF8 : ub2(0), form),
                        "OCILobWrite2");
    }
    buffer.Indicator = OCI_IND_NOTNULL;
}

// Used for TIMESTAMP and TIMESTAMP WITH TIME ZONE values built from a date, a whole-second time
// and a separate nanosecond count.
void TOciBindSet::SetDateTime(TBuffer &buffer, ub4 descriptorType, ub2 externalType, const QDate &date,
                              const QTime &time, ub4 nanoseconds, const QString &zone)
{
    SetDescriptor(buffer, descriptorType, externalType);
    ConstructDateTime(buffer, date, time, nanoseconds, zone);
    buffer.Indicator = OCI_IND_NOTNULL;
}

// Writes into the buffer's existing descriptor, which lets SetZonedDateTime rebuild the same
// descriptor. An empty zone passes a null pointer and a length of 0.
void TOciBindSet::ConstructDateTime(const TBuffer &buffer, const QDate &date, const QTime &time,
                                    ub4 nanoseconds, const QString &zone)
{
    QByteArray zoneText = zone.toLatin1();
    // The environment handle, not the session's: a session has no NLS settings for the
    // date-time calls until its first transaction.
    m_context.Check(m_context.Api->DateTimeConstruct(
                        m_context.Env, m_context.Error, static_cast<OCIDateTime *>(buffer.Descriptor),
                        static_cast<sb2>(date.year()), static_cast<ub1>(date.month()),
                        static_cast<ub1>(date.day()), static_cast<ub1>(time.hour()),
                        static_cast<ub1>(time.minute()), static_cast<ub1>(time.second()), nanoseconds,
                        zoneText.isEmpty() ? nullptr : reinterpret_cast<OraText *>(zoneText.data()),
                        static_cast<size_t>(zoneText.size())),
                    "OCIDateTimeConstruct");
}

// Without a region name the value goes with its offset, so hour -3 and minute -30 become "-03:30".
// With a region name it is built from the region first, and the offset the library derives is then
// compared with the stamp's own offset to choose between the two.
void TOciBindSet::SetZonedDateTime(TBuffer &buffer, const TSQLTimeStampOffset &stamp)
{
    const QDate date(stamp.Year, stamp.Month, stamp.Day);
    const QTime time(stamp.Hour, stamp.Minute, stamp.Second);
    const QString offset = ZoneText(stamp.TimeZoneHour, stamp.TimeZoneMinute);
    if (stamp.TimeZoneName.isEmpty()) {
        SetDateTime(buffer, OCI_DTYPE_TIMESTAMP_TZ, SQLT_TIMESTAMP_TZ, date, time, stamp.Fractions, offset);
        return;
    }
    SetDateTime(buffer, OCI_DTYPE_TIMESTAMP_TZ, SQLT_TIMESTAMP_TZ, date, time, stamp.Fractions,
                stamp.TimeZoneName);
    // In the hour a region repeats when its clocks go back, the region alone names the later
    // reading; the earlier one keeps its instant at its offset, without the region.
    sb1 zoneHour = 0, zoneMinute = 0;
    m_context.Check(m_context.Api->DateTimeGetTimeZoneOffset(m_context.Env, m_context.Error,
                                                             static_cast<OCIDateTime *>(buffer.Descriptor),
                                                             &zoneHour, &zoneMinute),
                    "OCIDateTimeGetTimeZoneOffset");
    // A mismatch rebuilds the same descriptor from the offset text, dropping the region.
    if (zoneHour != stamp.TimeZoneHour || zoneMinute != stamp.TimeZoneMinute)
        ConstructDateTime(buffer, date, time, stamp.Fractions, offset);
}

// Chooses the external type a NULL of each declared type binds with, testing the LOB types first
// and falling back to SQLT_CHR. Date, integer and float types get fixed bytes so the bind's value
// size matches their external type, 7 or 8 bytes, while Length 0 and the NULL indicator at the end
// apply to every branch.
void TOciBindSet::SetNull(TBuffer &buffer, TFieldType type)
{
    // With plain LOBs on, a NULL LOB binds as LONG text or LONG bytes, the same external type a
    // small non-null value of that column would get.
    if ((IsClobType(type) || IsBlobType(type)) && m_plainLobs) {
        buffer.ExternalType = IsClobType(type) ? SQLT_LNG : SQLT_LBI;
    } else if (IsClobType(type) || IsBlobType(type)) {
        SetDescriptor(buffer, OCI_DTYPE_LOB, IsClobType(type) ? SQLT_CLOB : SQLT_BLOB);
    } else if (type == ftTimeStamp || type == ftOraTimeStamp) {
        SetDescriptor(buffer, OCI_DTYPE_TIMESTAMP, SQLT_TIMESTAMP);
    } else if (type == ftTimeStampOffset) {
        SetDescriptor(buffer, OCI_DTYPE_TIMESTAMP_TZ, SQLT_TIMESTAMP_TZ);
    } else if (type == ftDate || type == ftTime || type == ftDateTime) {
        buffer.ExternalType = SQLT_DAT;
        SetFixedBytes(buffer, "\0\0\0\0\0\0\0", 7);
    } else if (IsIntegerType(type)) {
        buffer.ExternalType = SQLT_INT;
        SetFixed(buffer, sb8(0));
    } else if (IsFloatType(type)) {
        buffer.ExternalType = SQLT_BDOUBLE;
        SetFixed(buffer, 0.0);
    } else if (IsLongTextType(type)) {
        buffer.ExternalType = SQLT_LNG;
    } else if (IsLongBytesType(type)) {
        buffer.ExternalType = SQLT_LBI;
    } else if (IsBytesType(type)) {
        buffer.ExternalType = SQLT_BIN;
    } else {
        buffer.ExternalType = SQLT_CHR;
    }
    buffer.Length = 0;
    buffer.Indicator = OCI_IND_NULL;
}

// Copies the value into the buffer's Fixed room, so the view stays valid after the caller's value
// is gone; SetFixed asserts that the size fits in Fixed.
void TOciBindSet::SetFixedBytes(TBuffer &buffer, const void *bytes, qsizetype size)
{
    std::memcpy(buffer.Fixed, bytes, static_cast<std::size_t>(size));
    buffer.View = QByteArrayView(buffer.Fixed, size);
}

template <typename T> void TOciBindSet::SetFixed(TBuffer &buffer, T value)
{
    static_assert(sizeof(value) <= sizeof(TBuffer::Fixed));
    SetFixedBytes(buffer, &value, sizeof(value));
    buffer.Length = sizeof(value);
}

// EncodeDate writes the 7 bytes straight into Fixed, and the view and length are set to match
// them.
void TOciBindSet::SetDate(TBuffer &buffer, const QDate &date, const QTime &time)
{
    buffer.ExternalType = SQLT_DAT;
    UOciConvert::EncodeDate(date, time, reinterpret_cast<ub1 *>(buffer.Fixed));
    buffer.View = QByteArrayView(buffer.Fixed, 7);
    buffer.Length = 7;
}

// Does the same from a timestamp's parts without building a QDate and QTime. Fractions are not
// encoded, so FillDateTime takes this path only when they are 0.
void TOciBindSet::SetDate(TBuffer &buffer, const TSQLTimeStamp &stamp)
{
    buffer.ExternalType = SQLT_DAT;
    UOciConvert::EncodeDate(stamp.Year, stamp.Month, stamp.Day, stamp.Hour, stamp.Minute, stamp.Second,
                            reinterpret_cast<ub1 *>(buffer.Fixed));
    buffer.View = QByteArrayView(buffer.Fixed, 7);
    buffer.Length = 7;
}

// Builds a zoneless TIMESTAMP descriptor from the stamp's own parts, with its Fractions passed as
// the fraction argument.
void TOciBindSet::SetTimeStamp(TBuffer &buffer, const TSQLTimeStamp &stamp)
{
    SetDescriptor(buffer, OCI_DTYPE_TIMESTAMP, SQLT_TIMESTAMP);
    // The environment handle, as in SetDateTime.
    m_context.Check(m_context.Api->DateTimeConstruct(
                        m_context.Env, m_context.Error, static_cast<OCIDateTime *>(buffer.Descriptor),
                        static_cast<sb2>(stamp.Year), static_cast<ub1>(stamp.Month), static_cast<ub1>(stamp.Day),
                        static_cast<ub1>(stamp.Hour), static_cast<ub1>(stamp.Minute),
                        static_cast<ub1>(stamp.Second), stamp.Fractions, nullptr, 0),
                    "OCIDateTimeConstruct");
    buffer.Indicator = OCI_IND_NOTNULL;
}

// Numbers, booleans included, take one of three forms. A text, long text or CLOB parameter gets
// text; a float value gets an 8-byte double; anything else gets the 8 bytes of AsInteger as
// SQLT_INT, which is how a boolean reaches a non-text parameter.
void TOciBindSet::FillNumber(TBuffer &buffer, const TDacValue &value, TFieldType type)
{
    if (WantsText(type)) {
        Share(buffer, value.AsString().toUtf8());
        SetText(buffer, IsLongTextType(type) ? SQLT_LNG : SQLT_CHR);
    } else if (value.GetKind() == TDacValue::vkFloat) {
        buffer.ExternalType = SQLT_BDOUBLE;
        SetFixed(buffer, value.AsFloat());
    } else {
        buffer.ExternalType = SQLT_INT;
        SetFixed(buffer, sb8(value.AsInteger()));
    }
}

void TOciBindSet::FillText(TBuffer &buffer, const TDacBindValue &param)
{
    // A text read as UTF-8 stays in its value until the execution has read it; others are
    // encoded once.
    const TDacValue &value = param.Value;
    if (const auto utf8 = value.Utf8Bytes())
        Refer(buffer, *utf8);
    else
        Share(buffer, value.AsUtf8());
    const TFieldType type = param.DataType;
    // The declared type then decides: CLOB and BLOB go through SetLob, the long bytes types go as
    // SQLT_LBI, and everything else goes as text, LONG for the long text types.
    if (IsClobType(type) || IsBlobType(type))
        SetLob(buffer, IsClobType(type), param.National);
    else if (IsLongBytesType(type))
        SetBytes(buffer, SQLT_LBI);
    else
        SetText(buffer, IsLongTextType(type) ? SQLT_LNG : SQLT_CHR);
}

// Answers false and leaves the buffer untouched when ParseInterval rejects the text; Fill then
// binds the string as text.
bool TOciBindSet::FillInterval(TBuffer &buffer, const TDacValue &value)
{
    UOciConvert::TOciInterval interval;
    if (!UOciConvert::ParseInterval(value.AsString(), interval))
        return false;
    const bool yearToMonth = interval.YearToMonth;
    SetDescriptor(buffer, yearToMonth ? OCI_DTYPE_INTERVAL_YM : OCI_DTYPE_INTERVAL_DS,
                  yearToMonth ? SQLT_INTERVAL_YM : SQLT_INTERVAL_DS);
    auto *descriptor = static_cast<OCIInterval *>(buffer.Descriptor);
    // The environment handle, as in SetDateTime.
    if (yearToMonth)
        m_context.Check(m_context.Api->IntervalSetYearMonth(m_context.Env, m_context.Error, interval.Years,
                                                            interval.Months, descriptor),
                        "OCIIntervalSetYearMonth");
    else
        m_context.Check(m_context.Api->IntervalSetDaySecond(m_context.Env, m_context.Error, interval.Days,
                                                            interval.Hours, interval.Minutes, interval.Seconds,
                                                            interval.Nanoseconds, descriptor),
                        "OCIIntervalSetDaySecond");
    buffer.Indicator = OCI_IND_NOTNULL;
    return true;
}

// The bytes go unchanged whatever the declared type; only the external type differs, which may be
// LOB, LONG or plain text, SQLT_LBI or SQLT_BIN.
void TOciBindSet::FillBytes(TBuffer &buffer, const TDacBindValue &param)
{
    Share(buffer, param.Value.AsBytes());
    const TFieldType type = param.DataType;
    if (IsClobType(type) || IsBlobType(type))
        SetLob(buffer, IsClobType(type), param.National);
    else if (IsLongTextType(type))
        SetText(buffer, SQLT_LNG);
    else if (IsTextType(type))
        SetText(buffer, SQLT_CHR);
    else
        SetBytes(buffer, IsLongBytesType(type) ? SQLT_LBI : SQLT_BIN);
}

// Per value kind, picks DATE for values without a fraction and TIMESTAMP otherwise. Fill sends
// only the five date-time kinds here, so the default branch handles the offset kind.
void TOciBindSet::FillDateTime(TBuffer &buffer, const TDacValue &value, TFieldType type)
{
    switch (value.GetKind()) {
    case TDacValue::vkDate:
        // A date alone binds as midnight.
        SetDate(buffer, value.AsDateTime().date(), QTime(0, 0));
        break;
    case TDacValue::vkTime:
        // Oracle has no time-only type; the time goes on the platform's zero date.
        SetDate(buffer, QDate(1899, 12, 30), value.AsDateTime().time());
        break;
    case TDacValue::vkDateTime: {
        const QDateTime dateTime = value.AsDateTime();
        // Milliseconds become nanoseconds for the TIMESTAMP: 12:00:00.250 binds as 12:00:00 with
        // 250000000.
        const QTime time = dateTime.time();
        // A DATE has whole seconds; a fraction or an explicit timestamp type keeps it.
        if (type == ftTimeStamp || type == ftOraTimeStamp || time.msec() != 0)
            SetDateTime(buffer, OCI_DTYPE_TIMESTAMP, SQLT_TIMESTAMP, dateTime.date(),
                        QTime(time.hour(), time.minute(), time.second()),
                        static_cast<ub4>(time.msec()) * 1000000u, QString());
        else
            SetDate(buffer, dateTime.date(), time);
        break;
    }
    case TDacValue::vkTimeStamp: {
        // From the parts as they are: no date or time object between.
        const TSQLTimeStamp stamp = value.AsTimeStamp();
        // Only a date type with no fraction goes as DATE; a fraction, or any other declared type,
        // keeps the value as a TIMESTAMP.
        if ((type == ftDate || type == ftDateTime || type == ftTime) && stamp.Fractions == 0)
            SetDate(buffer, stamp);
        else
            SetTimeStamp(buffer, stamp);
        break;
    }
    default:
        SetZonedDateTime(buffer, value.AsTimeStampOffset());
        break;
    }
}

// Dispatches on the value's kind, and each helper then dispatches on the parameter's declared
// type.
void TOciBindSet::Fill(TBuffer &buffer, const TDacBindValue &param)
{
    const TDacValue &value = param.Value;
    switch (value.GetKind()) {
    case TDacValue::vkNull:
        SetNull(buffer, param.DataType);
        break;
    case TDacValue::vkBoolean:
    case TDacValue::vkInteger:
    case TDacValue::vkFloat:
        FillNumber(buffer, value, param.DataType);
        break;
    case TDacValue::vkDecimal:
        // The session's numeric characters are fixed to ".," at logon, so the server reads
        // the exact text as a number without passing through a binary float.
        SetDecimalText(buffer, value.AsDecimalText());
        SetText(buffer, SQLT_CHR);
        break;
    case TDacValue::vkString:
        // Only an ftOraInterval parameter tries the interval path, and text that does not parse
        // falls through to FillText.
        if (param.DataType != ftOraInterval || !FillInterval(buffer, value))
            FillText(buffer, param);
        break;
    case TDacValue::vkBytes:
        FillBytes(buffer, param);
        break;
    case TDacValue::vkDate:
    case TDacValue::vkTime:
    case TDacValue::vkDateTime:
    case TDacValue::vkTimeStamp:
    case TDacValue::vkTimeStampOffset:
        FillDateTime(buffer, value, param.DataType);
        break;
    }
}

// Fill and MakeLob run before the bind so that the external type and the value's location are
// settled. A descriptor is bound by the address of its pointer with no length; any other value is
// bound by its bytes and Length.
void TOciBindSet::Bind(OCIStmt *statement, const TDacBindValue &param)
{
    TBuffer &buffer = NewBuffer();
    Fill(buffer, param);
    MakeLob(buffer);
    // A parameter named ID gives ":ID"; its UTF-8 size is passed as the length, so no terminator
    // is needed.
    const QByteArray placeholder = (QLatin1Char(':') + param.Name).toUtf8();
    void *valuePointer = nullptr;
    sb8 valueSize = 0;
    ub4 *length = nullptr;
    if (buffer.Descriptor != nullptr) {
        valuePointer = &buffer.Descriptor;
        valueSize = sizeof(void *);
    } else {
        if (buffer.View.isEmpty())
            SetData(buffer, QByteArrayView("", 1)); // a NULL still needs somewhere to point
        // OCI only reads an input bind's buffer.
        valuePointer = const_cast<char *>(buffer.View.data());
        valueSize = buffer.View.size();
        length = &buffer.Length;
    }
    const sword status = m_context.Api->BindByName2(
        statement, &buffer.Handle, m_context.Error,
        reinterpret_cast<const OraText *>(placeholder.constData()), static_cast<sb4>(placeholder.size()),
        valuePointer, valueSize, buffer.ExternalType, &buffer.Indicator, length, nullptr, 0, nullptr,
        OCI_DEFAULT);
    // Both success codes count as success. Any other status becomes an EDatabaseError that keeps
    // the code from m_context.Failure and has " (parameter :ID)" appended to the message for a
    // parameter named ID.
    if (status != OCI_SUCCESS && status != OCI_SUCCESS_WITH_INFO) {
        const EDatabaseError failure = m_context.Failure(status, "OCIBindByName2");
        throw EDatabaseError(failure.Message() + QStringLiteral(" (parameter :") + param.Name + QLatin1Char(')'),
                             failure.ErrorCode());
    }
    // This runs after the bind because the charset form is an attribute of the bind handle that
    // BindByName2 has just written.
    SetNationalForm(buffer.Handle, buffer.ExternalType, param.National);
}

// Only national parameters bound as text, LONG text or CLOB get SQLCS_NCHAR; bytes, numbers and
// dates keep the default form even when marked national.
void TOciBindSet::SetNationalForm(OCIBind *handle, ub2 externalType, bool national)
{
    if (!national || (externalType != SQLT_CHR && externalType != SQLT_LNG && externalType != SQLT_CLOB))
        return;
    ub1 form = SQLCS_NCHAR;
    m_context.Check(
        m_context.Api->AttrSet(handle, OCI_HTYPE_BIND, &form, 0, OCI_ATTR_CHARSET_FORM, m_context.Error),
        "OCIAttrSet(OCI_ATTR_CHARSET_FORM)");
}
