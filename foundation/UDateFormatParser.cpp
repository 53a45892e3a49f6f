/*
 * Turns date and time texts into TSQLTimeStamp values using the detector's shared table.
 * ResolveMask maps a column's database mask to the table's mask and caches the answer.
 * PrepareValue then rewrites the value held in CurrentValue for special masks or spreadsheet
 * serial numbers before NormalizeValue. ParseTimeStamp matches the row's expression and reads each
 * capturing group by the DatePieces text it was written with. The look-up lists are built once per
 * parser by FillTables when first needed, while Init must run once after construction for the
 * special formats; CreateByClassName does both.
 */
#include "foundation/UDateFormatParser.h"

#include "foundation/UDateFormatDetector.h"
#include "foundation/UDateLocaleTranslator.h"
#include "foundation/UException.h"
#include "foundation/URttiUtil.h"
#include "foundation/UStringUtil.h"
#include "foundation/UTimeUtil.h"

#include <QRegularExpression>
#include <cmath>

namespace {
// The parser's own value for nothing detected; IsCannotDetect compares without letter case, so it
// also accepts the detector's "Cannot Detect".
const QString CannotDetectUpper = QStringLiteral("CANNOT DETECT");
const QString ExcelDateTime = QStringLiteral("Excel DateTime");
const QString ExcelDate = QStringLiteral("Excel Date");
const QString ExcelTime = QStringLiteral("Excel Time");

bool IsCannotDetect(const QString &mask)
{
    return mask.compare(CannotDetectUpper, Qt::CaseInsensitive) == 0;
}

// Exact and case-sensitive, matching the spelling of the table's three spreadsheet masks.
bool IsExcelMask(const QString &mask)
{
    return mask == ExcelDateTime || mask == ExcelDate || mask == ExcelTime;
}

int TextToInt(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

// An empty or non-numeric part gives the fallback, which is how absent parts get their defaults in
// PartsToTimeStamp.
int TextToIntOr(const QString &text, int fallback)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : fallback;
}

// Spreadsheet serial numbers count days from 1899-12-30, the fraction being the time of
// day; before that day the whole days count back and the fraction still runs forward.
// Outside the years 1 to 9999 there is no date to give.
void SerialToDateTime(double serial, QDate &date, QTime &time)
{
    // Written as a negated range so that NaN, for which every comparison is false, is rejected
    // too.
    if (!(serial >= -693593.0 && serial < 2958466.0))
        throw EConvertError(
            QStringLiteral("'%1' is not a valid date and time").arg(QString::number(serial, 'g', 15)));
    // Example: 45000.75 gives 45000 days and 0.75 × 86400000 = 64800000 ms, 18:00:00; -1.25 gives
    // day -1, 1899-12-29, and a quarter day forward, 06:00:00.
    const double days = std::trunc(serial);
    qint64 milliseconds = std::llround(std::fabs(serial - days) * 86400000.0);
    qint64 wholeDays = static_cast<qint64>(days);
    // A fraction that rounds to a whole day, as 0.9999999999 does, becomes 00:00 of the next day
    // instead of an invalid time.
    if (milliseconds >= 86400000) {
        milliseconds -= 86400000;
        ++wholeDays;
    }
    date = QDate(1899, 12, 30).addDays(wholeDays);
    time = QTime::fromMSecsSinceStartOfDay(static_cast<int>(milliseconds));
}

// Digits after the seconds' point, as nanoseconds: ".5" is half a second, ".123456" keeps
// its microseconds.
std::uint32_t FractionToNanoseconds(const QString &digits)
{
    // Zeros are added on the right and the text is cut to SQLTimeStampFractionDigits, so extra
    // digits are dropped rather than rounded, and an empty fraction gives 0.
    const QString padded = (digits + QStringLiteral("000000000")).left(SQLTimeStampFractionDigits);
    return padded.toUInt();
}

// A group right after the seconds and a point holds fraction digits whatever its piece:
// "ss.ff" is written with the two-digit year piece and "ss.f" with a bare digit.
bool FollowsSecondsPoint(const QString &expression, qsizetype groupStart)
{
    // The test reads the expression's text, so it holds only where a row writes "\." straight
    // after the SECOND_REG piece.
    return QStringView(expression).left(groupStart).endsWith(DatePieces::SECOND_REG + QStringLiteral("\\."));
}
} // namespace

TDateFormatParser::TDateFormatParser()
    : SpecialMasks(std::make_unique<TStringList>()), PieceNames(std::make_unique<TStringList>()),
      MaskExpressions(std::make_unique<TStringList>()), DBMasks(std::make_unique<TStringList>()),
      GroupPieces(std::make_unique<TStringList>()), MonthMasks(std::make_unique<TStringList>()),
      AmPmMasks(std::make_unique<TStringList>()), Detector(std::make_unique<TDateFormatDetector>()),
      Translator(std::make_unique<TDateLocaleTranslator>()), FormatList(std::make_unique<TStringList>())
{}

TDateFormatParser::~TDateFormatParser() = default;

void TDateFormatParser::Init()
{
    // InitSpecialFormats runs once per parser, however often Init is called.
    if (m_initialized)
        return;
    m_initialized = true;
    InitSpecialFormats();
}

// The tables of the layouts, in the database's syntax through the class's own ToDBFormat:
// most of a parser's cost, and many parsers never need them (a copy whose date columns
// have no masks asks only about the empty one).
void TDateFormatParser::FillTables() const
{
    if (m_tablesFilled)
        return;
    m_tablesFilled = true;
    using namespace DatePieces;
    const std::pair<const QString *, const char *> pieces[] = {
        {&YEAR_4_REG, "YEAR_4_REG"},   {&YEAR_2_REG, "YEAR_2_REG"},
        {&MONTH_D_REG, "MONTH_D_REG"}, {&MONTH_D_2_REG, "MONTH_D_2_REG"},
        {&MONTH_W_REG, "MONTH_W_REG"}, {&DAY_REG, "DAY_REG"},
        {&DAY_2_REG, "DAY_2_REG"},     {&HOUR_REG, "HOUR_REG"},
        {&MINUTE_REG, "MINUTE_REG"},   {&SECOND_REG, "SECOND_REG"},
        {&F3_REG, "F3_REG"},           {&F6_REG, "F6_REG"},
        {&F7_REG, "F7_REG"},           {&F9_REG, "F9_REG"},
    };
    // Each entry is "group text=NAME", so Values(piece) turns a group found in an expression back
    // into its piece name. TZ_OFFSET has no entry, but its groups use the same texts as HOUR_REG
    // and MINUTE_REG and so read as those names.
    for (const auto &[piece, name] : pieces)
        PieceNames->Add(*piece + PieceNames->NameValueSeparator + QLatin1String(name));
    // Added in the detector table's order, so the index IndexOfName finds for a mask is also that
    // row's index in GetFormats, which ParseTimeStamp relies on.
    for (const TDateFormatRow &row : Detector->GetFormats())
        MaskExpressions->Add(row.Mask + MaskExpressions->NameValueSeparator + row.Expression);
    // A later row with the same database mask takes the entry over in the first one's place.
    // The places are kept here: the list's own look-up starts over after every change.
    QHash<QString, int> placeOfDBMask;
    for (const TDateFormatRow &row : Detector->GetFormats()) {
        const QString dbMask = ToDBFormat(row.Mask);
        const QString entry = dbMask + DBMasks->NameValueSeparator + row.Mask;
        const QString key = UStringUtil::CaseInsensitiveKey(dbMask);
        const auto place = placeOfDBMask.constFind(key);
        if (place != placeOfDBMask.constEnd()) {
            DBMasks->SetStrings(place.value(), entry);
        } else {
            placeOfDBMask.insert(key, DBMasks->Count());
            DBMasks->Add(entry);
        }
    }
    // The choice list: AutoDetect first, then each distinct database mask in the order of its
    // first row.
    FormatList->Add(AutoDetect());
    for (int i = 0; i < DBMasks->Count(); ++i)
        FormatList->Add(DBMasks->Names(i));
}

std::unique_ptr<TDateFormatParser> TDateFormatParser::CreateByClassName(const QString &qualifiedName)
{
    std::unique_ptr<TDateFormatParser> parser = TRttiUtil::CreateObject<TDateFormatParser>(qualifiedName);
    parser->Init();
    return parser;
}

void TDateFormatParser::ResetTranslationCache()
{
    // Forgets which masks were found to carry local month or AM/PM words, so TranslateMonthNames
    // and TranslateAmPm test the next value afresh.
    MonthMasks->Clear();
    AmPmMasks->Clear();
}

QString TDateFormatParser::GetDefaultDBFormat() const
{
    return ToDBFormat(QStringLiteral("yyyy-mm-dd hh24:mi:ss"));
}

QString TDateFormatParser::DetectFormat(const QString &text)
{
    ResetTranslationCache();
    return Detector->Detect(text);
}

QString TDateFormatParser::DetectDBFormat(const QString &text)
{
    const QString canonical = DetectFormat(text);
    const QString result = ToDBFormat(canonical);
    // Either spelling of nothing detected, before or after conversion, gives the default
    // "yyyy-mm-dd hh24:mi:ss" layout in database form.
    if (IsCannotDetect(canonical) || IsCannotDetect(result))
        return GetDefaultDBFormat();
    return result;
}

// Rows shorter than the first count as empty in that column: sample rows of a ragged file
// must not end the detection.
QString TDateFormatParser::DetectColumnFormat(const std::vector<TStringList> &rows, int columnIndex)
{
    // Each non-empty cell overwrites the result, so the last one decides: cells "2024-01-15", ""
    // and "15/01/2024" give "dd/mm/yyyy", and a last cell that fits no row gives "Cannot Detect"
    // even after good ones.
    QString result = CannotDetectUpper;
    if (rows.empty() || columnIndex < 0 || columnIndex >= rows.front().Count())
        return result;
    for (const TStringList &row : rows) {
        if (columnIndex >= row.Count())
            continue;
        const QString &cell = row[columnIndex];
        if (!cell.isEmpty())
            result = DetectFormat(cell);
    }
    return result;
}

QString TDateFormatParser::DetectColumnDBFormat(const std::vector<TStringList> &rows, int columnIndex)
{
    const QString defaultFormat = GetDefaultDBFormat();
    QString result = defaultFormat;
    if (rows.empty() || columnIndex < 0 || columnIndex >= rows.front().Count())
        return result;
    for (const TStringList &row : rows) {
        if (columnIndex >= row.Count())
            continue;
        const QString &cell = row[columnIndex];
        // "N/A" cells, in any letter case, are skipped as well as empty ones.
        if (cell.isEmpty() || cell.compare(QStringLiteral("N/A"), Qt::CaseInsensitive) == 0)
            continue;
        result = DetectFormat(cell);
    }
    if (IsCannotDetect(result))
        result = defaultFormat;
    // The default is already in database form; any other result is a table mask that still needs
    // converting.
    if (result != defaultFormat)
        result = ToDBFormat(result);
    return result;
}

QString TDateFormatParser::MaskToDBFormat(const QString &mask) const
{
    // Any mask mentioning ISODATE, in any letter case, is taken as the ISO layout with
    // milliseconds and a zone offset.
    if (mask.contains(QStringLiteral("ISODATE"), Qt::CaseInsensitive))
        return ToDBFormat(QStringLiteral("yyyy-mm-ddThh24:mi:ss.fffTZR"));
    return ToDBFormat(mask);
}

QString TDateFormatParser::PrepareValue(const QString &value, const QString &mask)
{
    // Set even for an empty value, while GivenMask and ResolvedMask then keep the masks of the
    // previous value.
    CurrentValue = value;
    if (value.isEmpty())
        return value;
    GivenMask = mask;
    // Per-record detection calls the detector directly, not DetectFormat, so the translation
    // caches are not reset for each value.
    if (mask.compare(DetectPerRecord(), Qt::CaseInsensitive) == 0)
        ResolvedMask = Detector->Detect(value);
    else
        ResolvedMask = ResolveMask(mask);
    // A special mask and a serial-number mask exclude each other; NormalizeValue runs in every
    // case, after either.
    if (SpecialMasks->IndexOf(ResolvedMask) >= 0)
        AdjustSpecialValue();
    else if (IsExcelMask(ResolvedMask))
        ConvertSerialNumber();
    NormalizeValue();
    return CurrentValue;
}

// Tells whether PrepareValue would leave values under this mask unchanged: not while
// NormalizesValues holds, not with per-record detection, and not when the resolved mask is special
// or a serial number.
bool TDateFormatParser::KeepsValues(const QString &mask)
{
    if (NormalizesValues() || mask.compare(DetectPerRecord(), Qt::CaseInsensitive) == 0)
        return false;
    const QString &resolved = ResolveMask(mask);
    return SpecialMasks->IndexOf(resolved) < 0 && !IsExcelMask(resolved);
}

bool TDateFormatParser::KeepsFixedTexts(const QString &mask)
{
    if (mask.compare(DetectPerRecord(), Qt::CaseInsensitive) == 0)
        return false;
    const QString &resolved = ResolveMask(mask);
    return SpecialMasks->IndexOf(resolved) < 0 && !IsExcelMask(resolved) && !NormalizesFixedTexts(resolved);
}

const TStringList &TDateFormatParser::GetFormatList() const
{
    FillTables();
    return *FormatList;
}

const QString &TDateFormatParser::ResolveMask(const QString &mask)
{
    // Cached by the exact mask text. A mask that is no database mask resolves to itself: a table
    // mask such as "dd/mm/yyyy" passes through, and "" resolves to "" without building the tables.
    auto it = m_resolvedMasks.constFind(mask);
    if (it == m_resolvedMasks.constEnd()) {
        // No layout has an empty database mask.
        if (!mask.isEmpty())
            FillTables();
        const int index = mask.isEmpty() ? -1 : DBMasks->IndexOfName(mask);
        it = m_resolvedMasks.insert(mask, index >= 0 ? DBMasks->ValueFromIndex(index) : mask);
    }
    return it.value();
}

// Serial numbers are written by spreadsheets with a point whatever the user's locale, so
// they are read with the point: under a comma locale they would all read as 0.
void TDateFormatParser::ConvertSerialNumber()
{
    bool ok = false;
    // A text that is no number counts as 0, which the rule below turns into "00:00:00".
    double serial = UStringUtil::Trim(CurrentValue).toDouble(&ok);
    if (!ok)
        serial = 0.0;
    QDate date;
    QTime time;
    SerialToDateTime(serial, date, time);
    // Below 1 only the time is kept, negatives included: "0.5" gives "12:00:00" and "-1.25" gives
    // "06:00:00". A value with a point, such as "45000.75", gives date and time; a whole number
    // gives the date alone.
    if (serial < 1.0)
        CurrentValue = time.toString(QStringLiteral("HH:mm:ss"));
    else if (CurrentValue.contains(QLatin1Char('.')))
        CurrentValue = UTimeUtil::CalendarDateTime(date, time).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    else
        CurrentValue = date.toString(QStringLiteral("yyyy-MM-dd"));
}

// The texts of a value's date and time parts; empty where the mask has no such part.
struct TDateFormatParser::TDateParts
{
    QString Year;
    QString Month;
    QString Day;
    QString Hour;
    QString Minute;
    QString Second;
    QString Fraction;
};

TSQLTimeStamp TDateFormatParser::ParseTimeStamp(const QString &text, const QString &mask)
{
    FillTables();
    // The mask must be a name in the detector's table, not a database mask; the row found here has
    // the same index in GetFormats.
    const int row = MaskExpressions->IndexOfName(mask);
    if (row < 0)
        throw EConvertError(QStringLiteral("Unknown date format '%1' for the value '%2'").arg(mask, text));
    const TDateFormatRow &format = Detector->GetFormats()[static_cast<std::size_t>(row)];
    // The text is matched as given, without PrepareText, so it must already have capitals and no
    // quotes where the row expects them.
    const QRegularExpressionMatch match = format.Regex.match(text);
    if (!match.hasMatch())
        throw EConvertError(QStringLiteral("'%1' does not match the date format '%2'").arg(text, mask));

    if (IsExcelMask(format.Mask)) {
        QDate date;
        QTime time;
        SerialToDateTime(UStringUtil::Trim(text).toDouble(), date, time);
        return TSQLTimeStamp(date, time);
    }

    TDateParts parts = ReadDateParts(format, match, text, mask);
    // 12 PM is noon and 12 AM midnight.
    const QString upper = text.toUpper();
    if (upper.contains(QStringLiteral("PM"))) {
        const int value = TextToInt(parts.Hour);
        parts.Hour = QString::number(value == 12 ? 12 : value + 12);
    } else if (upper.contains(QStringLiteral("AM")) && TextToIntOr(parts.Hour, -1) == 12) {
        parts.Hour = QStringLiteral("0");
    }
    return PartsToTimeStamp(parts, text, mask);
}

TDateFormatParser::TDateParts TDateFormatParser::ReadDateParts(const TDateFormatRow &format,
                                                               const QRegularExpressionMatch &match,
                                                               const QString &text, const QString &mask)
{
    // Matches each "(" up to the first ")" with no "(" between, which in these expressions is
    // exactly one group; so group i is capture i + 1.
    static const QRegularExpression groupPattern(QStringLiteral("\\([^\\(]*\\)"));
    GroupPieces->Clear();
    std::vector<qsizetype> groupStarts;
    for (auto it = groupPattern.globalMatch(format.Expression); it.hasNext();) {
        const QRegularExpressionMatch group = it.next();
        GroupPieces->Add(group.captured(0));
        groupStarts.push_back(group.capturedStart(0));
    }

    TDateParts parts;
    QString century;
    bool hasHour = false;
    bool hasMinute = false;
    bool hasPart = false;
    for (int i = 0; i < GroupPieces->Count(); ++i) {
        const QString &piece = (*GroupPieces)[i];
        // A group that took no part, such as the optional minutes of a zone offset, gives "".
        const QString part = UStringUtil::Trim(match.captured(i + 1));
        const QString name = PieceNames->Values(piece);
        // CENTURY is recognised by its text, as it has no piece name. In "yyyymmdd" it comes
        // before the two-digit year, so "20240115" reads century "20" and year "24", giving 2024.
        if (piece == DatePieces::CENTURY) {
            century = part;
        } else if (FollowsSecondsPoint(format.Expression, groupStarts[static_cast<std::size_t>(i)]) ||
                   name.contains(QLatin1Char('F'))) {
            parts.Fraction = part;
        } else if (name == QLatin1String("YEAR_4_REG")) {
            parts.Year = part;
        } else if (name == QLatin1String("YEAR_2_REG")) {
            // Without a century the year is taken as 20yy: "31.12.99" under "dd.mm.yy" reads as
            // 2099.
            parts.Year = (century.isEmpty() ? QStringLiteral("20") : century) + part;
        } else if (name == QLatin1String("MONTH_D_REG") || name == QLatin1String("MONTH_D_2_REG")) {
            parts.Month = part;
        } else if (name == QLatin1String("MONTH_W_REG")) {
            parts.Month = Translator->MonthWordToNumber(part);
            // A month word read as January would put the row in the wrong month unnoticed.
            bool ok = false;
            parts.Month.toInt(&ok);
            if (!ok)
                throw EConvertError(
                    QStringLiteral("'%1' is not a month name, in '%2' as '%3'").arg(part, text, mask));
        } else if (name == QLatin1String("DAY_REG") || name == QLatin1String("DAY_2_REG")) {
            parts.Day = part;
        } else if (name == QLatin1String("HOUR_REG")) {
            // A second hour piece is the time zone's, which the value does not take.
            if (hasHour)
                continue;
            parts.Hour = part;
            hasHour = true;
        } else if (name == QLatin1String("MINUTE_REG")) {
            // The zone offset's minute group repeats MINUTE_REG's text and, coming after the
            // time's in every row, is skipped the same way.
            if (hasMinute)
                continue;
            parts.Minute = part;
            hasMinute = true;
        } else if (name == QLatin1String("SECOND_REG")) {
            parts.Second = part;
        } else {
            continue;
        }
        // Reached only for a group with a piece; unnamed groups such as the AM/PM word, "GMT" or
        // "UTC" leave through the continue above and count as no part.
        hasPart = true;
    }
    if (!hasPart)
        throw EConvertError(
            QStringLiteral("'%1' holds no date or time parts for the date format '%2'").arg(text, mask));
    return parts;
}

TSQLTimeStamp TDateFormatParser::PartsToTimeStamp(const TDateParts &parts, const QString &text, const QString &mask)
{
    // Missing parts default to year 1900, month 1, day 1 and time 0: "14:05:09" under "hh24:mi:ss"
    // gives 1900-01-01 14:05:09.
    const int yearValue = TextToIntOr(parts.Year, 1900);
    const QDate date(yearValue, TextToIntOr(parts.Month, 1), TextToIntOr(parts.Day, 1));
    // QDate rejects days the month lacks, so "31/02/2024" raises EConvertError; a year "0000"
    // fails the range test.
    if (!date.isValid() || yearValue < 1 || yearValue > 9999)
        throw EConvertError(
            QStringLiteral("'%1' is not a valid date for the date format '%2'").arg(text, mask));
    const int hourValue = TextToIntOr(parts.Hour, 0);
    const int minuteValue = TextToIntOr(parts.Minute, 0);
    const int secondValue = TextToIntOr(parts.Second, 0);
    // HOUR_REG admits 24 but QTime does not, so "24:00:00" is refused here.
    if (!QTime::isValid(hourValue, minuteValue, secondValue, 0))
        throw EConvertError(
            QStringLiteral("'%1' is not a valid time for the date format '%2'").arg(text, mask));

    return TSQLTimeStamp(yearValue, date.month(), date.day(), hourValue, minuteValue, secondValue,
                         FractionToNanoseconds(parts.Fraction));
}

QDateTime TDateFormatParser::ParseDateTime(const QString &text, const QString &mask)
{
    const TSQLTimeStamp value = ParseTimeStamp(text, mask);
    // Nanoseconds become milliseconds by integer division: 123456789 ns keep 123 ms.
    return UTimeUtil::CalendarDateTime(
        QDate(value.Year, value.Month, value.Day),
        QTime(value.Hour, value.Minute, value.Second, static_cast<int>(value.Fractions / 1000000u)));
}

QString TDateFormatParser::ToDBFormat(const QString &mask) const
{
    // In this class masks come back unchanged, so each database mask equals its table mask.
    return mask;
}

QString TDateFormatParser::GetConvertExpression(const QString &mask, int fieldType) const
{
    return mask;
}

void TDateFormatParser::StripIsoDateWrapper()
{
    // Only the table's "ISODate" spelling, letter case included, starts this; the value becomes
    // what UStringUtil::TextBetween gives for the ISODate(" and ") markers.
    if (ResolvedMask.contains(QStringLiteral("ISODate")))
        CurrentValue =
            UStringUtil::TextBetween(CurrentValue, QStringLiteral("ISODate(\""), QStringLiteral("\")"));
}

void TDateFormatParser::TranslateAmPm()
{
    // A mask already in AmPmMasks is translated without testing the value again. Otherwise the
    // resolved mask must contain "AM" in capitals and the translator must find a local AM/PM word;
    // ResetTranslationCache forgets the remembered masks.
    const bool known = AmPmMasks->IndexOf(ResolvedMask) >= 0;
    if (!known && !(ResolvedMask.contains(QStringLiteral("AM")) && Translator->HasAmPmWord(CurrentValue)))
        return;
    if (!known)
        AmPmMasks->Add(ResolvedMask);
    CurrentValue = Translator->TranslateAmPm(CurrentValue);
}

void TDateFormatParser::TranslateMonthNames()
{
    // As in TranslateAmPm, but "MON" is looked for in the resolved mask in any letter case.
    const bool known = MonthMasks->IndexOf(ResolvedMask) >= 0;
    if (!known &&
        !(ResolvedMask.toUpper().contains(QStringLiteral("MON")) && Translator->HasLocalMonth(CurrentValue)))
        return;
    if (!known)
        MonthMasks->Add(ResolvedMask);
    CurrentValue = Translator->TranslateMonthNames(CurrentValue);
}
