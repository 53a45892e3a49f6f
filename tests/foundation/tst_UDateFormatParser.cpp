/*
 * Checks TDateFormatParser: its format list, the conversion of masks to database form, value
 * preparation before loading, parsing into timestamps, and format detection over a whole column.
 * TKindDateFormatParser overrides the hooks a database subclass would, so the tests can see the
 * base class call them during Create and PrepareValue. Parsers are made through the Create factory
 * or by registered class name. The default locale is English (United States), set by initTestCase
 * and changed only inside a TLocaleScope, because month and AM/PM words come from it.
 */
#include "foundation/UDateFormatParser.h"
#include "foundation/UDateLocaleTranslator.h"
#include "foundation/UException.h"
#include "foundation/URttiUtil.h"
#include "foundation/UTimeUtil.h"

#include <QTest>

namespace {
// Stands for a database kind: its masks are in capitals with "-" for "/", a special mask
// loses its last digit, and values are cleaned up as a database subclass would do it.
class TKindDateFormatParser : public TDateFormatParser
{
    // The first argument is the unit part of the registered name, as CreateByClassName shows with
    // "UTestDateFormatParsers.TKindDateFormatParser".
    QM_OBJECT(UTestDateFormatParsers, TKindDateFormatParser)
public:
    // Upper-cases the mask and turns slashes into hyphens: "dd/mm/yyyy" becomes "DD-MM-YYYY". As a
    // result "yyyy/mm/dd" and "yyyy-mm-dd" both map to "YYYY-MM-DD", the collision checked in
    // initRunsSubclassOverrides.
    QString ToDBFormat(const QString &mask) const override
    {
        return mask.toUpper().replace(QLatin1Char('/'), QLatin1Char('-'));
    }
    // Exposes the protected ResolvedMask, the canonical mask that the last PrepareValue resolved
    // from a database mask.
    QString Resolved() const { return ResolvedMask; }

protected:
    // The special mask is registered in its canonical form, but callers reach it through its
    // database form.
    void InitSpecialFormats() override { SpecialMasks->Add(QStringLiteral("yyyy-mm-dd hh24:mi:ss.fffffff")); }
    // Drops the last character of a special value: ".1234567" becomes ".123456".
    void AdjustSpecialValue() override { CurrentValue.chop(1); }
    // Runs all three value translations; the tests below show that each one changes a value only
    // when the mask calls for it.
    void NormalizeValue() override
    {
        TranslateAmPm();
        TranslateMonthNames();
        StripIsoDateWrapper();
    }
    // Returning true makes KeepsValues report false even for a mask the base class keeps.
    bool NormalizesValues() const override { return true; }
};

// Registered but not derived from TDateFormatParser, so creating it by name raises EInvalidCast.
class TNotAParser : public TObject
{
    QM_OBJECT(UTestDateFormatParsers, TNotAParser)
};

// Wraps one record's cells for the column-detection tests.
TStringList Row(const QStringList &cells)
{
    return TStringList(cells);
}

// Switches the default locale, from which the parser takes its words, for one scope.
class TLocaleScope
{
public:
    explicit TLocaleScope(const QLocale &locale) { QLocale::setDefault(locale); }
    // Restores the same default that initTestCase sets, so tests after a scope see English words
    // again.
    ~TLocaleScope() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
};
} // namespace

class TestDateFormatParser : public QObject
{
    Q_OBJECT

private slots:
    // Fixes the default locale so month and AM/PM words do not depend on the machine's settings.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void initRunsSubclassOverrides()
    {
        const std::unique_ptr<TKindDateFormatParser> parser =
            TDateFormatParser::Create<TKindDateFormatParser>();
        const TStringList &formats = parser->GetFormatList();
        QCOMPARE(formats[0], QStringLiteral("Auto Detect"));
        // Entry 1 is the detector's first mask "dd/mon/yyyy:hh24:mi:ss TZR" run through
        // ToDBFormat.
        QCOMPARE(formats[1], QStringLiteral("DD-MON-YYYY:HH24:MI:SS TZR"));
        QCOMPARE(parser->GetDefaultDBFormat(), QStringLiteral("YYYY-MM-DD HH24:MI:SS"));
        // "yyyy/mm/dd" (row 13) and "yyyy-mm-dd" (row 41) meet in one database mask: it keeps
        // the first place and names the later canonical mask.
        QCOMPARE(formats.IndexOf(QStringLiteral("YYYY-MM-DD")),
                 formats.IndexOf(QStringLiteral("MON DD YYYY HH:MI:SS:FFFAM")) + 1);
        QCOMPARE(formats.IndexOf(QStringLiteral("YYYY-MM-DD")),
                 formats.IndexOf(QStringLiteral("YYYYMMDD")) - 1);
        // The merged database mask appears only once in the list.
        QCOMPARE(formats.ToQStringList().count(QStringLiteral("YYYY-MM-DD")), 1);
        parser->PrepareValue(QStringLiteral("2020-10-15"), QStringLiteral("YYYY-MM-DD"));
        // A database mask resolves to the canonical mask named by the later row, not to
        // "yyyy/mm/dd".
        QCOMPARE(parser->Resolved(), QStringLiteral("yyyy-mm-dd"));
        // Special masks come from the subclass's InitSpecialFormats, reached by database mask.
        QCOMPARE(parser->PrepareValue(QStringLiteral("2020-10-15 13:45:12.1234567"),
                                      QStringLiteral("YYYY-MM-DD HH24:MI:SS.FFFFFFF")),
                 QStringLiteral("2020-10-15 13:45:12.123456"));
    }

    void baseFormatListIsCanonical()
    {
        const std::unique_ptr<TDateFormatParser> parser = TDateFormatParser::Create();
        const TStringList &formats = parser->GetFormatList();
        // The base class keeps canonical masks and merges none, so the list stays at 90 entries:
        // "Auto Detect" plus the 89 detector rows.
        QCOMPARE(formats.Count(), 90);
        QCOMPARE(formats[14], QStringLiteral("yyyymmdd"));
        QCOMPARE(formats[89], QStringLiteral("Excel DateTime"));
        QCOMPARE(parser->GetDefaultDBFormat(), QStringLiteral("yyyy-mm-dd hh24:mi:ss"));
        // Here the base class returns the mask unchanged.
        QCOMPARE(parser->GetConvertExpression(QStringLiteral("dd.mm.yyyy"), 11),
                 QStringLiteral("dd.mm.yyyy"));
    }

    void createByClassName()
    {
        // Both classes must be registered before CreateByClassName can find them by unit and class
        // name.
        TRttiUtil::RegisterClass<TKindDateFormatParser>();
        TRttiUtil::RegisterClass<TNotAParser>();
        const std::unique_ptr<TDateFormatParser> parser = TDateFormatParser::CreateByClassName(
            QStringLiteral("UTestDateFormatParsers.TKindDateFormatParser"));
        QCOMPARE(parser->ClassName(), QStringLiteral("TKindDateFormatParser"));
        QCOMPARE(parser->GetFormatList()[1], QStringLiteral("DD-MON-YYYY:HH24:MI:SS TZR"));
        QVERIFY_THROWS_EXCEPTION(EInvalidCast, TDateFormatParser::CreateByClassName(
                                                   QStringLiteral("UTestDateFormatParsers.TNotAParser")));
    }

    void detectDBFormat()
    {
        const std::unique_ptr<TKindDateFormatParser> parser =
            TDateFormatParser::Create<TKindDateFormatParser>();
        // The text is detected first and the mask then converted: "15/03/2020" gives dd/mm/yyyy
        // and then DD-MM-YYYY. Undetectable text gives the default database format.
        QCOMPARE(parser->DetectDBFormat(QStringLiteral("15/03/2020")), QStringLiteral("DD-MM-YYYY"));
        QCOMPARE(parser->DetectDBFormat(QStringLiteral("no date")), QStringLiteral("YYYY-MM-DD HH24:MI:SS"));
        // The named mask ISODate is expanded to its pattern before ToDBFormat upper-cases it.
        QCOMPARE(parser->MaskToDBFormat(QStringLiteral("ISODate")),
                 QStringLiteral("YYYY-MM-DDTHH24:MI:SS.FFFTZR"));
        QCOMPARE(parser->MaskToDBFormat(QStringLiteral("dd/mm/yyyy")), QStringLiteral("DD-MM-YYYY"));
    }

    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("value");
        // Each row is parsed by a base parser with ParseTimeStamp and printed with nine fraction
        // digits, so fractions can be compared to the nanosecond.
        QTest::newRow("dd-mm-yyyy") << "15-03-2020"
                                    << "dd-mm-yyyy"
                                    << "2020-03-15 00:00:00.000000000";
        // A two-digit year 20 becomes 2020.
        QTest::newRow("two-digit year") << "3/15/20"
                                        << "mm/dd/yy"
                                        << "2020-03-15 00:00:00.000000000";
        QTest::newRow("month word") << "15 MAR 2020"
                                    << "dd mon yyyy"
                                    << "2020-03-15 00:00:00.000000000";
        QTest::newRow("month word in small letters") << "15-mar-20"
                                                     << "dd-mon-yy"
                                                     << "2020-03-15 00:00:00.000000000";
        QTest::newRow("mask in capitals") << "2020-10-15"
                                          << "YYYY-MM-DD"
                                          << "2020-10-15 00:00:00.000000000";
        // A mask with no date part gives the date 1900-01-01.
        QTest::newRow("time only") << "13:45:12"
                                   << "hh24:mi:ss"
                                   << "1900-01-01 13:45:12.000000000";
        // The zone offset is read past but not applied: +05:30 leaves 10:11:12 unchanged.
        QTest::newRow("zone hour and minute ignored") << "15/Mar/2020:10:11:12 +05:30"
                                                      << "dd/mon/yyyy:hh24:mi:ss TZR"
                                                      << "2020-03-15 10:11:12.000000000";
        QTest::newRow("year after zone") << "Thu Oct 15 13:45:12 +02:00 2020"
                                         << "dy mon dd hh24:mi:ss TZR yyyy"
                                         << "2020-10-15 13:45:12.000000000";
        QTest::newRow("week day") << "Thu, 15 Oct 2020 13:45:12 +0200"
                                  << "dy, dd mon yyyy hh24:mi:ss TZR"
                                  << "2020-10-15 13:45:12.000000000";
        QTest::newRow("century 19") << "19991231"
                                    << "yyyymmdd"
                                    << "1999-12-31 00:00:00.000000000";
        QTest::newRow("century 20") << "20201015"
                                    << "yyyymmdd"
                                    << "2020-10-15 00:00:00.000000000";
        QTest::newRow("one fraction digit") << "2020-10-15 13:45:12.5"
                                            << "yyyy-mm-dd hh24:mi:ss.f"
                                            << "2020-10-15 13:45:12.500000000";
        // ".12" is a fraction of a second and becomes .120000000; the year is unaffected.
        QTest::newRow("two fraction digits keep the year") << "2020-10-15 13:45:12.12"
                                                           << "yyyy-mm-dd hh24:mi:ss.ff"
                                                           << "2020-10-15 13:45:12.120000000";
        QTest::newRow("three fraction digits") << "2020-10-15 13:45:12.123"
                                               << "yyyy-mm-dd hh24:mi:ss.fff"
                                               << "2020-10-15 13:45:12.123000000";
        QTest::newRow("six fraction digits") << "2020-10-15-13.45.12.123456"
                                             << "yyyy-mm-dd-hh24.mi.ss.ffffff"
                                             << "2020-10-15 13:45:12.123456000";
        // Seven digits are padded on the right to nine: .1234567 becomes .123456700.
        QTest::newRow("seven fraction digits and zone") << "2020-10-15 13:45:12.1234567 +02:00"
                                                        << "yyyy-mm-dd hh24:mi:ss.fffffff TZR"
                                                        << "2020-10-15 13:45:12.123456700";
        QTest::newRow("nine fraction digits and zone") << "2020-10-15 13:45:12.123456789 -03:30"
                                                       << "yyyy-mm-dd hh24:mi:ss.fffffffff TZR"
                                                       << "2020-10-15 13:45:12.123456789";
        QTest::newRow("nine fraction digits") << "2020-10-15 13:45:12.123456789"
                                              << "yyyy-mm-dd hh24:mi:ss.fffffffff"
                                              << "2020-10-15 13:45:12.123456789";
        QTest::newRow("fraction after colon") << "13:45:12:042"
                                              << "hh24:mi:ss:fff"
                                              << "1900-01-01 13:45:12.042000000";
        // Hour 12 counts as 0 before PM adds 12, so 12 PM is 12, 12 AM is 00, and 1 PM is 13.
        QTest::newRow("12 PM is noon") << "Mar 15 2020 12:30PM"
                                       << "mon dd yyyy hh:miAM"
                                       << "2020-03-15 12:30:00.000000000";
        QTest::newRow("12 AM is midnight") << "Mar 15 2020 12:30AM"
                                           << "mon dd yyyy hh:miAM"
                                           << "2020-03-15 00:30:00.000000000";
        QTest::newRow("1 PM") << "Mar 15 2020 1:30PM"
                              << "mon dd yyyy hh:miAM"
                              << "2020-03-15 13:30:00.000000000";
        QTest::newRow("11 AM") << "10/15/20 11:05:00 AM"
                               << "mm/dd/yy hh:mi:ss AM"
                               << "2020-10-15 11:05:00.000000000";
        // The AM/PM word may come before the time.
        QTest::newRow("AM word before the time") << "2020/10/15 PM 03:04:05"
                                                 << "yyyy/mm/dd AM hh:mi:ss"
                                                 << "2020-10-15 15:04:05.000000000";
        QTest::newRow("day first with time") << "15-03-20 10:30"
                                             << "dd-mm-yy hh24:mi"
                                             << "2020-03-15 10:30:00.000000000";
        // Serial day 43831 is 2020-01-01, and the fraction is a share of 24 hours: .5 is 12:00.
        // With no day part, 0.75 × 24 = 18 gives 18:00 on 1899-12-30, which is serial day 0.
        QTest::newRow("excel date") << "43831"
                                    << "Excel Date"
                                    << "2020-01-01 00:00:00.000000000";
        QTest::newRow("excel date time") << "43831.5"
                                         << "Excel DateTime"
                                         << "2020-01-01 12:00:00.000000000";
        QTest::newRow("excel time") << "0.75"
                                    << "Excel Time"
                                    << "1899-12-30 18:00:00.000000000";
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(QString, mask);
        QFETCH(QString, value);
        const std::unique_ptr<TDateFormatParser> parser = TDateFormatParser::Create();
        QCOMPARE(UTimeUtil::SQLTimeStampToText(parser->ParseTimeStamp(text, mask)), value);
    }

    void parseDateTimeKeepsMilliseconds()
    {
        const std::unique_ptr<TDateFormatParser> parser = TDateFormatParser::Create();
        // The result is a QDateTime, which keeps only milliseconds: .123456 becomes 123 ms.
        QCOMPARE(parser->ParseDateTime(QStringLiteral("2020-10-15 13:45:12.123456"),
                                       QStringLiteral("yyyy-mm-dd hh24:mi:ss.ffffff")),
                 QDateTime(QDate(2020, 10, 15), QTime(13, 45, 12, 123)));
    }

    void parseErrors_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("message");
        // Month 13 fails the pattern itself, while "31-02-2020" below fits the pattern but is no
        // real date, so the two give different messages.
        QTest::newRow("no match") << "2020-13-45"
                                  << "yyyy-mm-dd"
                                  << "'2020-13-45' does not match the date format 'yyyy-mm-dd'";
        QTest::newRow("unknown mask") << "2020-10-15"
                                      << "Cannot Detect"
                                      << "Unknown date format 'Cannot Detect' for the value '2020-10-15'";
        QTest::newRow("31 February") << "31-02-2020"
                                     << "dd-mm-yyyy"
                                     << "'31-02-2020' is not a valid date for the date format 'dd-mm-yyyy'";
        // Hour 24 fits the pattern but is rejected as a time.
        QTest::newRow("hour 24") << "24:00:00"
                                 << "hh24:mi:ss"
                                 << "'24:00:00' is not a valid time for the date format 'hh24:mi:ss'";
        QTest::newRow("13 PM")
            << "Mar 15 2020 13:30PM"
            << "mon dd yyyy hh:miAM"
            << "'Mar 15 2020 13:30PM' is not a valid time for the date format 'mon dd yyyy hh:miAM'";
        // With this text the failure is an integer conversion on an empty string, not a
        // date-format message.
        QTest::newRow("PM without hour") << "PMX, 15 Mar 2020"
                                         << "dy, dd mon yyyy"
                                         << "'' is not a valid integer value";
        // Only a month abbreviation matches mon; the full word "March" is rejected by name.
        QTest::newRow("not a month") << "15 March 2020"
                                     << "dd mon yyyy"
                                     << "'March' is not a month name, in '15 March 2020' as 'dd mon yyyy'";
        QTest::newRow("no parts")
            << "ISODATE(\"2020-10-15\")"
            << "ISODate"
            << "'ISODATE(\"2020-10-15\")' holds no date or time parts for the date format 'ISODate'";
    }
    void parseErrors()
    {
        QFETCH(QString, text);
        QFETCH(QString, mask);
        QFETCH(QString, message);
        const std::unique_ptr<TDateFormatParser> parser = TDateFormatParser::Create();
        try {
            parser->ParseDateTime(text, mask);
            QFAIL("no exception");
        } catch (const EConvertError &error) {
            // The whole message must match exactly.
            QCOMPARE(error.Message(), message);
        }
    }

    // Where the parser says a mask keeps every value, the value must come back as it is.
    void prepareValue_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("result");
        // kept is what KeepsValues reports for the mask, checked alongside the prepared value.
        QTest::addColumn<bool>("kept");
        // An empty value stays empty, yet the Excel mask is still reported as not kept.
        QTest::newRow("empty") << "" << "Excel Date" << "" << false;
        QTest::newRow("excel date") << "43831" << "Excel Date" << "2020-01-01" << false;
        QTest::newRow("excel date time") << "43831.5" << "Excel DateTime" << "2020-01-01 12:00:00" << false;
        QTest::newRow("excel time") << "0.75" << "Excel Time" << "18:00:00" << false;
        // The mask is matched in any case, and each value is converted by its own form: a whole
        // number becomes a date, a fraction a time.
        QTest::newRow("detect per record, date") << "43831" << "detect per record" << "2020-01-01" << false;
        QTest::newRow("detect per record, time") << "0.75" << "Detect Per Record" << "18:00:00" << false;
        QTest::newRow("other mask unchanged") << "2020-10-15" << "yyyy-mm-dd" << "2020-10-15" << true;
        QTest::newRow("no mask") << "2020-10-15 01:02:03.000000000" << "" << "2020-10-15 01:02:03.000000000"
                                 << true;
        // The base parser leaves the ISODate wrapper in place; the subclass removes it in
        // isoDateWrapperStripped.
        QTest::newRow("base translates nothing") << "ISODate(\"2020-10-15\")" << "ISODate"
                                                 << "ISODate(\"2020-10-15\")" << true;
    }
    void prepareValue()
    {
        QFETCH(QString, value);
        QFETCH(QString, mask);
        QFETCH(QString, result);
        QFETCH(bool, kept);
        const std::unique_ptr<TDateFormatParser> parser = TDateFormatParser::Create();
        QCOMPARE(parser->PrepareValue(value, mask), result);
        QCOMPARE(parser->KeepsValues(mask), kept);
    }

    // A parser that normalizes values is never left out.
    void subclassValuesAreNotKept()
    {
        const auto parser = TDateFormatParser::Create<TKindDateFormatParser>();
        QVERIFY(!parser->KeepsValues(QStringLiteral("yyyy-mm-dd")));
    }

    void serialNumbersIgnoreCommaLocale()
    {
        // German uses a decimal comma, yet "43831.5" is still read with a point.
        const TLocaleScope german(QLocale(QLocale::German, QLocale::Germany));
        const std::unique_ptr<TDateFormatParser> parser = TDateFormatParser::Create();
        QCOMPARE(parser->PrepareValue(QStringLiteral("43831.5"), QStringLiteral("Excel DateTime")),
                 QStringLiteral("2020-01-01 12:00:00"));
    }

    void serialNumberOutOfRange()
    {
        const std::unique_ptr<TDateFormatParser> parser = TDateFormatParser::Create();
        try {
            // A serial number this large is rejected with a conversion error.
            parser->PrepareValue(QStringLiteral("3000000"), QStringLiteral("Excel Date"));
            QFAIL("no exception");
        } catch (const EConvertError &error) {
            QCOMPARE(error.Message(), QStringLiteral("'3000000' is not a valid date and time"));
        }
    }

    void detectColumnFormat()
    {
        const std::unique_ptr<TDateFormatParser> parser = TDateFormatParser::Create();
        // Column 0 holds "2020-10-15" and "15/03/2020" between empty cells; column 1 holds only
        // undetectable text; no row reaches column 2. The case of the result tells these apart:
        // undetectable cells give "Cannot Detect", while no cell at all, as with an empty row
        // list, gives "CANNOT DETECT".
        const std::vector<TStringList> rows = {Row({"2020-10-15", "no date"}), Row({"", "x"}),
                                               Row({"15/03/2020", ""}), Row({""})};
        QCOMPARE(parser->DetectColumnFormat(rows, 0), QStringLiteral("dd/mm/yyyy"));
        QCOMPARE(parser->DetectColumnFormat(rows, 1), QStringLiteral("Cannot Detect"));
        QCOMPARE(parser->DetectColumnFormat(rows, 2), QStringLiteral("CANNOT DETECT"));
        QCOMPARE(parser->DetectColumnFormat({}, 0), QStringLiteral("CANNOT DETECT"));
    }

    void detectColumnDBFormat()
    {
        const std::unique_ptr<TKindDateFormatParser> parser =
            TDateFormatParser::Create<TKindDateFormatParser>();
        const QString defaultFormat = QStringLiteral("YYYY-MM-DD HH24:MI:SS");
        // Columns by index: 0 mixes a date with "n/a" and an empty cell; 1 holds only empty cells
        // and "N/A"; 2 has a date, an empty cell and one row too short; 3 holds only words; 4
        // exists in no row. The database version never returns a Cannot Detect marker and falls
        // back to the default format instead.
        const std::vector<TStringList> rows = {Row({"15/03/2020", "", "2020-10-15", "x"}),
                                               Row({"n/a", "N/A", "", "no date"}), Row({"", ""})};
        QCOMPARE(parser->DetectColumnDBFormat(rows, 0), QStringLiteral("DD-MM-YYYY"));
        QCOMPARE(parser->DetectColumnDBFormat(rows, 1), defaultFormat);
        QCOMPARE(parser->DetectColumnDBFormat(rows, 2), QStringLiteral("YYYY-MM-DD"));
        QCOMPARE(parser->DetectColumnDBFormat(rows, 3), defaultFormat);
        QCOMPARE(parser->DetectColumnDBFormat(rows, 4), defaultFormat);
    }

    void germanMonthNamesTranslated()
    {
        const TLocaleScope german(QLocale(QLocale::German, QLocale::Germany));
        const TDateLocaleTranslator translator;
        // The German abbreviation for March is taken from the locale itself rather than written
        // out.
        const QString march = QLocale().toString(QDate(2014, 3, 1), QStringLiteral("MMM"));
        const QString value = QStringLiteral("15 ") + march + QStringLiteral(" 2020");
        QVERIFY(translator.HasLocalMonth(value));
        // The local month word becomes the lower-case English abbreviation.
        QCOMPARE(translator.TranslateMonthNames(value), QStringLiteral("15 mar 2020"));
        QCOMPARE(translator.MonthWordToNumber(march), QStringLiteral("3"));
        QCOMPARE(translator.MonthWordToNumber(QStringLiteral("MAR")), QStringLiteral("3"));

        const std::unique_ptr<TKindDateFormatParser> parser =
            TDateFormatParser::Create<TKindDateFormatParser>();
        // The month word is translated only when the mask has MON; with a numeric mask the value
        // comes back unchanged.
        QCOMPARE(parser->PrepareValue(value, QStringLiteral("DD MON YYYY")), QStringLiteral("15 mar 2020"));
        QCOMPARE(parser->PrepareValue(value, QStringLiteral("YYYY-MM-DD")), value);
        QCOMPARE(parser->ParseDateTime(value, QStringLiteral("dd mon yyyy")).date(), QDate(2020, 3, 15));
    }

    void localAmPmWordsTranslated()
    {
        const TLocaleScope chinese(QLocale(QLocale::Chinese, QLocale::China));
        // The afternoon word comes from the Chinese locale and becomes "PM" only when the mask has
        // AM.
        const QString afternoon = QLocale().pmText();
        const QString value = QStringLiteral("2020/10/15 ") + afternoon + QStringLiteral(" 03:04:05");
        const std::unique_ptr<TKindDateFormatParser> parser =
            TDateFormatParser::Create<TKindDateFormatParser>();
        QCOMPARE(parser->PrepareValue(value, QStringLiteral("yyyy/mm/dd AM hh:mi:ss")),
                 QStringLiteral("2020/10/15 PM 03:04:05"));
        // Without "AM" in the mask the words stay.
        QCOMPARE(parser->PrepareValue(value, QStringLiteral("yyyy/mm/dd hh24:mi:ss")), value);
    }

    void isoDateWrapperStripped()
    {
        const std::unique_ptr<TKindDateFormatParser> parser =
            TDateFormatParser::Create<TKindDateFormatParser>();
        // The subclass removes the ISODate("...") wrapper and keeps the inner ISO text.
        QCOMPARE(parser->PrepareValue(QStringLiteral("ISODate(\"2020-10-15T13:45:12.123Z\")"),
                                      QStringLiteral("ISODate")),
                 QStringLiteral("2020-10-15T13:45:12.123Z"));
    }
};

QTEST_GUILESS_MAIN(TestDateFormatParser)
#include "tst_UDateFormatParser.moc"
