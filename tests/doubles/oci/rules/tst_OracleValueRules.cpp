// The value rules of the client-library double, each as the server's documentation states
// it: the SQL on the left, the value or the error a server gives on the right, the rule's
// place in the SQL Language Reference or its message in Error Messages beside the row. Every
// row is Oracle SQL as a client sends it.

#include "tests/doubles/oci/OciRawSession.h"
#include "tests/doubles/oci/rules/TRuleDatabase.h"

#include <QDate>

using namespace OciTest;
using namespace OciRules;

namespace {

// A date read by a mask, written back in a fixed form.
QString DateRead(const QString &text, const QString &mask)
{
    const QString masked = mask.isEmpty() ? QString() : QStringLiteral(", '%1'").arg(mask);
    return QStringLiteral("TO_CHAR(TO_DATE('%1'%2), 'YYYY-MM-DD HH24:MI:SS')").arg(text, masked);
}

const QString Sample = QStringLiteral("TO_DATE('2024-02-29 13:05:09', 'YYYY-MM-DD HH24:MI:SS')");
const QString SampleStamp =
    QStringLiteral("TO_TIMESTAMP('2024-02-29 13:05:09.123456789', 'YYYY-MM-DD HH24:MI:SS.FF')");

// A value as a column of the type holds it: CAST converts as an insert into such a column does.
QString Stored(const QString &declared, const QString &value)
{
    return QStringLiteral("CAST(%1 AS %2)").arg(value, declared);
}

QString StoredNumber(const QString &declared, const QString &value)
{
    return QStringLiteral("TO_CHAR(%1)").arg(Stored(declared, value));
}

// Brackets show the blanks of a text.
QString Bracketed(const QString &expression)
{
    return QStringLiteral("'[' || %1 || ']'").arg(expression);
}

const QString NotMatching = QStringLiteral("ORA-01861: literal does not match format string");

} // namespace

class TestOracleValueRules : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<IDacDriverConnection> m_connection;

    void compareRow()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        QCOMPARE(Evaluate(*m_connection, sql), expected);
    }

    static void addColumns()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
    }

private slots:
    void initTestCase()
    {
        OpenDatabase(m_connection, QStringLiteral("VALUES"));
    }

    void cleanupTestCase() { m_connection.reset(); }

    void readsTextsIntoDates_data()
    {
        addColumns();
        const QDate today = QDate::currentDate();
        const QString thisMonth = today.toString(QStringLiteral("yyyy-MM"));
        // Datetime Format Models: the session's NLS_DATE_FORMAT of a client without NLS_LANG is
        // DD-MON-RR.
        QTest::newRow("NLS_DATE_FORMAT default DD-MON-RR") << DateRead("01-JAN-20", "") << "2020-01-01 00:00:00";
        // The RR Datetime Format Element: 00-49 in this half century, 50-99 in the last one.
        QTest::newRow("RR 49 is this century") << DateRead("01-JAN-49", "") << "2049-01-01 00:00:00";
        QTest::newRow("RR 50 is the last century") << DateRead("01-JAN-50", "") << "1950-01-01 00:00:00";
        // String-to-Date Conversion Rules: 'RR' may be written as 'RRRR', 'YY' as 'YYYY'.
        QTest::newRow("RR written with four digits") << DateRead("01-JAN-1875", "") << "1875-01-01 00:00:00";
        QTest::newRow("YY written with four digits")
            << DateRead("01-01-1875", "DD-MM-YY") << "1875-01-01 00:00:00";
        // String-to-Date Conversion Rules: 'MON' may be written as 'MONTH', 'MM' as 'MON'.
        QTest::newRow("MON written as MONTH") << DateRead("01-JANUARY-20", "") << "2020-01-01 00:00:00";
        QTest::newRow("MM written as MON") << DateRead("01-feb-2020", "DD-MM-YYYY") << "2020-02-01 00:00:00";
        // String-to-Date Conversion Rules: any non-alphanumeric character matches a punctuation.
        QTest::newRow("other punctuation") << DateRead("15/ JAN /1998", "DD-MON-YYYY") << "1998-01-15 00:00:00";
        // String-to-Date Conversion Rules: punctuation may be left out when all digits are given.
        QTest::newRow("punctuation left out") << DateRead("20240229", "YYYY-MM-DD") << "2024-02-29 00:00:00";
        // String-to-Date Conversion Rules: time fields at the end may be left out.
        QTest::newRow("time fields left out")
            << DateRead("2024-02-29", "YYYY-MM-DD HH24:MI:SS") << "2024-02-29 00:00:00";
        // Datetime Format Models, default values: the current year and month, day 1, midnight.
        QTest::newRow("year and month default to now")
            << DateRead("15", "DD") << thisMonth + QStringLiteral("-15 00:00:00");
        QTest::newRow("day defaults to 1")
            << DateRead("10:30", "HH24:MI") << thisMonth + QStringLiteral("-01 10:30:00");
        // Datetime Format Elements: AM/PM, HH12, SSSSS, J, DDD, quoted text.
        QTest::newRow("PM") << DateRead("2020-01-01 01:15 PM", "YYYY-MM-DD HH:MI AM") << "2020-01-01 13:15:00";
        QTest::newRow("12 AM is midnight")
            << DateRead("2020-01-01 12:15 A.M.", "YYYY-MM-DD HH12:MI P.M.") << "2020-01-01 00:15:00";
        QTest::newRow("seconds past midnight")
            << DateRead("2020-01-01 47109", "YYYY-MM-DD SSSSS") << "2020-01-01 13:05:09";
        QTest::newRow("Julian day") << DateRead("2451545", "J") << "2000-01-01 00:00:00";
        QTest::newRow("day of year") << DateRead("2024 060", "YYYY DDD") << "2024-02-29 00:00:00";
        QTest::newRow("quoted text")
            << DateRead("2024-02-29T13:05:09", "YYYY-MM-DD\"T\"HH24:MI:SS") << "2024-02-29 13:05:09";
        QTest::newRow("day name read") << DateRead("Thursday 2024-02-29", "DAY YYYY-MM-DD") << "2024-02-29 00:00:00";
        // Format Model Modifiers: FX needs the text to match exactly, FM then lets numbers be short.
        QTest::newRow("FX exact") << DateRead("15-JAN-1998", "FXDD-MON-YYYY") << "1998-01-15 00:00:00";
        QTest::newRow("FX FM short number")
            << DateRead("1-JAN-1998", "FXFMDD-MON-YYYY") << "1998-01-01 00:00:00";
        QTest::newRow("leading blanks") << DateRead("   01-JAN-20", "") << "2020-01-01 00:00:00";
    }
    void readsTextsIntoDates() { compareRow(); }

    void refusesWhatTheServerRefuses_data()
    {
        addColumns();
        // ORA-01861: a text in ISO form under the default DD-MON-RR.
        QTest::newRow("ISO text under DD-MON-RR") << DateRead("2020-01-01 10:00:00", "") << NotMatching;
        // Format Model Modifiers, FX: punctuation must match exactly.
        QTest::newRow("FX other punctuation") << DateRead("15/JAN/1998", "FXDD-MON-YYYY") << NotMatching;
        QTest::newRow("FX short number")
            << DateRead("1-JAN-1998", "FXDD-MON-YYYY")
            << "ORA-01862: the numeric value does not match the length of the format item";
        QTest::newRow("FX text too short")
            << DateRead("15-JAN", "FXDD-MON-YYYY") << "ORA-01840: input value not long enough for date format";
        QTest::newRow("literal differs") << DateRead("2024-02-29X13", "YYYY-MM-DD\"T\"HH24") << NotMatching;
        // ORA-01830
        QTest::newRow("text longer than mask")
            << DateRead("2020-01-01 10:00:00", "YYYY-MM-DD")
            << "ORA-01830: date format picture ends before converting entire input string";
        // ORA-01843
        QTest::newRow("no such month") << DateRead("01-XYZ-20", "") << "ORA-01843: not a valid month";
        QTest::newRow("month 13") << DateRead("13/25/2020", "MM/DD/YYYY") << "ORA-01843: not a valid month";
        QTest::newRow("number for MON") << DateRead("12/25/2015", "") << "ORA-01843: not a valid month";
        // ORA-01847, ORA-01839
        QTest::newRow("day 32")
            << DateRead("32-01-2020", "DD-MM-YYYY") << "ORA-01847: day of month must be between 1 and last day of month";
        QTest::newRow("30 February")
            << DateRead("30-02-2024", "DD-MM-YYYY") << "ORA-01839: date not valid for month specified";
        QTest::newRow("29 February of a common year")
            << DateRead("29-02-2023", "DD-MM-YYYY") << "ORA-01839: date not valid for month specified";
        // ORA-01858
        QTest::newRow("letters for a number")
            << DateRead("2020-01-AB", "YYYY-MM-DD")
            << "ORA-01858: a non-numeric character was found where a numeric was expected";
        // ORA-01821: unknown elements, and fractions or zones in a DATE mask.
        QTest::newRow("NN is no element")
            << DateRead("2020-01-01 10:00:00", "YYYY-MM-DD HH:NN:SS") << "ORA-01821: date format not recognized";
        QTest::newRow("FF in a DATE mask")
            << DateRead("2020-01-01 10:00:00.5", "YYYY-MM-DD HH24:MI:SS.FF") << "ORA-01821: date format not recognized";
        QTest::newRow("TZH in a TIMESTAMP mask")
            << "TO_TIMESTAMP('2020-01-01 +02', 'YYYY-MM-DD TZH')" << "ORA-01821: date format not recognized";
        // ORA-01810, ORA-01820, ORA-01818
        QTest::newRow("MM twice")
            << DateRead("2020-01-01 10:00:00", "yyyy-MM-dd HH:mm:ss") << "ORA-01810: format code appears twice";
        QTest::newRow("quarter in input")
            << DateRead("2020 1", "YYYY Q") << "ORA-01820: format code cannot appear in date input format";
        QTest::newRow("HH24 with AM")
            << DateRead("10:00 AM", "HH24:MI AM") << "ORA-01818: 'HH24' precludes use of meridian indicator";
        // ORA-01849 to ORA-01852, ORA-01855
        QTest::newRow("hour 25") << DateRead("25:00", "HH24:MI") << "ORA-01850: hour must be between 0 and 23";
        QTest::newRow("hour 13 of 12") << DateRead("13:00", "HH:MI") << "ORA-01849: hour must be between 1 and 12";
        QTest::newRow("minute 60") << DateRead("10:60", "HH24:MI") << "ORA-01851: minutes must be between 0 and 59";
        QTest::newRow("second 61")
            << DateRead("10:00:61", "HH24:MI:SS") << "ORA-01852: seconds must be between 0 and 59";
        QTest::newRow("no meridian") << DateRead("10:00 XM", "HH:MI AM") << "ORA-01855: AM/A.M. or PM/P.M. required";
        // ORA-01835, ORA-01841
        QTest::newRow("day of week against Julian day")
            << DateRead("2451545 MON", "J DY") << "ORA-01835: day of week conflicts with Julian date";
        QTest::newRow("year 0")
            << DateRead("0000-01-01", "YYYY-MM-DD") << "ORA-01841: (full) year must be between -4713 and +9999, and not be 0";
    }
    void refusesWhatTheServerRefuses() { compareRow(); }

    void writesDatesByMask_data()
    {
        addColumns();
        const auto written = [](const QString &value, const QString &mask) {
            return mask.isEmpty() ? QStringLiteral("TO_CHAR(%1)").arg(value)
                                  : QStringLiteral("TO_CHAR(%1, '%2')").arg(value, mask);
        };
        // Datetime Format Models: the NLS defaults of the AMERICA territory.
        QTest::newRow("DATE in NLS_DATE_FORMAT") << written(Sample, "") << "29-FEB-24";
        QTest::newRow("TIMESTAMP in NLS_TIMESTAMP_FORMAT")
            << written(SampleStamp, "") << "29-FEB-24 01.05.09.123456789 PM";
        QTest::newRow("TIMESTAMP WITH TIME ZONE in NLS_TIMESTAMP_TZ_FORMAT")
            << written("TO_TIMESTAMP_TZ('2024-02-29 13:05:09.5 -03:30', 'YYYY-MM-DD HH24:MI:SS.FF TZH:TZM')", "")
            << "29-FEB-24 01.05.09.500000000 PM -03:30";
        // Datetime Format Elements, and the case of names following the mask's.
        QTest::newRow("MONTH padded") << written(Sample, "Month DD, YYYY") << "February  29, 2024";
        QTest::newRow("FM unpadded") << written(Sample, "FMMonth DD, YYYY") << "February 29, 2024";
        QTest::newRow("lower case") << written(Sample, "mon dy") << "feb thu";
        QTest::newRow("day names and number") << written(Sample, "DY DAY D") << "THU THURSDAY  5";
        QTest::newRow("12-hour clock") << written(Sample, "HH:MI:SS AM") << "01:05:09 PM";
        QTest::newRow("Julian, day of year, seconds of day")
            << written(Sample, "J DDD SSSSS") << "2460370 060 47109";
        QTest::newRow("quarter, week, century") << written(Sample, "Q WW W CC") << "1 09 5 21";
        QTest::newRow("quoted text")
            << written(Sample, "YYYY-MM-DD\"T\"HH24:MI:SS") << "2024-02-29T13:05:09";
        QTest::newRow("FF3 cuts the fraction") << written(SampleStamp, "HH24:MI:SS.FF3") << "13:05:09.123";
        QTest::newRow("FF in a DATE mask")
            << written(Sample, "HH24:MI:SS.FF") << "ORA-01821: date format not recognized";
    }
    void writesDatesByMask() { compareRow(); }

    void storesNumbersAsTheColumnHolds_data()
    {
        addColumns();
        // Datatypes, NUMBER: a value is rounded to the scale; more digits than the precision
        // allows before the point is ORA-01438.
        const QString tooLarge = QStringLiteral("ORA-01438: value larger than specified precision allowed for this column");
        QTest::newRow("rounded to the scale") << StoredNumber("NUMBER(8,2)", "123.456") << "123.46";
        QTest::newRow("text rounded to the scale") << StoredNumber("NUMBER(8,2)", "'123.456'") << "123.46";
        QTest::newRow("half away from zero") << StoredNumber("NUMBER(10,2)", "-0.005") << "-.01";
        QTest::newRow("too many digits") << StoredNumber("NUMBER(5,2)", "1234.5") << tooLarge;
        QTest::newRow("rounding past the precision") << StoredNumber("NUMBER(4)", "9999.5") << tooLarge;
        QTest::newRow("rounding within the precision") << StoredNumber("NUMBER(4)", "9999.4") << "9999";
        QTest::newRow("negative scale") << StoredNumber("NUMBER(5,-2)", "1234567") << "1234600";
        QTest::newRow("negative scale too large") << StoredNumber("NUMBER(5,-2)", "12345678") << tooLarge;
        QTest::newRow("scale beyond precision") << StoredNumber("NUMBER(3,5)", "0.00123") << ".00123";
        QTest::newRow("scale beyond precision too large") << StoredNumber("NUMBER(3,5)", "0.0123") << tooLarge;
        QTest::newRow("INTEGER rounds") << StoredNumber("INTEGER", "2.5") << "3";
        QTest::newRow("FLOAT(10) keeps 4 digits") << StoredNumber("FLOAT(10)", "123456") << "123500";
        QTest::newRow("38 digits kept")
            << StoredNumber("NUMBER(38,10)", "'1234567890123456789012345678.9012345678'")
            << "1234567890123456789012345678.9012345678";
        // ORA-01722: a text that is no number, also one with the wrong decimal character.
        QTest::newRow("text that is no number") << StoredNumber("NUMBER", "'abc'") << "ORA-01722: invalid number";
        QTest::newRow("decimal comma under .,") << StoredNumber("NUMBER", "'1,5'") << "ORA-01722: invalid number";
        QTest::newRow("blanks and exponent") << StoredNumber("NUMBER", "'  -1.5e3 '") << "-1500";
        // ORA-00932: a date is no number.
        QTest::newRow("date into NUMBER")
            << StoredNumber("NUMBER", Sample) << "ORA-00932: inconsistent datatypes: expected NUMBER got DATE";
    }
    void storesNumbersAsTheColumnHolds() { compareRow(); }

    void convertsNumbersByMask_data()
    {
        addColumns();
        const auto written = [](const QString &value, const QString &mask) {
            return mask.isEmpty() ? QStringLiteral("TO_CHAR(%1)").arg(value)
                                  : QStringLiteral("TO_CHAR(%1, '%2')").arg(value, mask);
        };
        // Number Format Models: a blank for the sign of a positive number, # when too wide.
        QTest::newRow("no mask, no leading zero") << written("0.5", "") << ".5";
        QTest::newRow("no mask, negative") << written("-0.5", "") << "-.5";
        QTest::newRow("groups and decimals") << written("1234.5", "9,999.99") << " 1,234.50";
        QTest::newRow("negative") << written("-1234.5", "9,999.99") << "-1,234.50";
        QTest::newRow("G and D") << written("1234.5", "99G999D99") << "  1,234.50";
        QTest::newRow("no digit before the point") << written("0.5", "9.99") << "  .50";
        QTest::newRow("0 keeps the zero") << written("0.5", "0.99") << " 0.50";
        QTest::newRow("zero") << written("0", "999") << "   0";
        QTest::newRow("FM") << written("12", "FM999") << "12";
        QTest::newRow("FM drops trailing 9 zeros") << written("1", "FM9.99") << "1.";
        QTest::newRow("too wide") << written("12345", "999") << "####";
        QTest::newRow("S") << written("5", "S9") << "+5";
        QTest::newRow("MI") << written("-5", "9MI") << "5-";
        QTest::newRow("invalid model") << written("5", "9Z") << "ORA-01481: invalid number format model";
        // TO_NUMBER with a mask.
        QTest::newRow("TO_NUMBER by mask")
            << "TO_CHAR(TO_NUMBER('1,234.50', '9,999.99'))" << "1234.5";
        QTest::newRow("TO_NUMBER of no number") << "TO_NUMBER('x')" << "ORA-01722: invalid number";
    }
    void convertsNumbersByMask() { compareRow(); }

    void storesTextsAsTheServerDoes_data()
    {
        addColumns();
        // Nulls: a character value of length zero is NULL, when stored, compared or passed on.
        QTest::newRow("'' stored is NULL") << Stored("VARCHAR2(10)", "''") << "<NULL>";
        QTest::newRow("NVL of ''") << "NVL('', 'x')" << "x";
        // Concatenation Operator: 'a' || '' is 'a'; NULL only when both operands are.
        QTest::newRow("concatenation with ''") << "'a' || ''" << "a";
        QTest::newRow("concatenation of two NULLs") << "'' || NULL" << "<NULL>";
        QTest::newRow("concatenation of a number") << "'n' || 0.5" << "n.5";
        // Datatypes, CHAR: blank-padded to the column's length, in characters or bytes.
        QTest::newRow("CHAR padded") << Bracketed(Stored("CHAR(5)", "'ab'")) << "[ab   ]";
        QTest::newRow("CHAR of bytes padded by bytes")
            << Bracketed(Stored("CHAR(3)", "'\xC3\xA9'")) << QString::fromUtf8("[\xC3\xA9 ]");
        QTest::newRow("CHAR of characters padded by characters")
            << Bracketed(Stored("CHAR(3 CHAR)", "'\xC3\xA9'")) << QString::fromUtf8("[\xC3\xA9  ]");
        QTest::newRow("number into VARCHAR2") << Stored("VARCHAR2(10)", "0.25") << ".25";
        QTest::newRow("date into VARCHAR2") << Stored("VARCHAR2(20)", Sample) << "29-FEB-24";
        // SUBSTR, TRIM: characters, a negative position counts from the end, '' is NULL.
        QTest::newRow("SUBSTR from the end") << "SUBSTR('abcdef', -3, 2)" << "de";
        QTest::newRow("SUBSTR position 0") << "SUBSTR('abc', 0, 1)" << "a";
        QTest::newRow("SUBSTR of no length") << "SUBSTR('abc', 2, 0)" << "<NULL>";
        QTest::newRow("SUBSTR counts characters")
            << "SUBSTR('\xC3\xA4\xC3\xB6\xC3\xBC', 2)" << QString::fromUtf8("\xC3\xB6\xC3\xBC");
        QTest::newRow("TRIM") << "TRIM('  a  ')" << "a";
        QTest::newRow("TRIM to nothing is NULL") << "TRIM('   ')" << "<NULL>";
        QTest::newRow("RTRIM of a set") << "RTRIM('axxx', 'x')" << "a";
        // Datatypes, RAW: a text is read as hexadecimal digits.
        QTest::newRow("hex text into RAW") << "TO_CHAR(" + Stored("RAW(4)", "'abcd'") + ")" << "ABCD";
        QTest::newRow("no hex text into RAW") << Stored("RAW(4)", "'xyz'") << "ORA-01465: invalid hex number";
    }
    void storesTextsAsTheServerDoes() { compareRow(); }

    void storesDatesAsTheColumnHolds_data()
    {
        addColumns();
        const auto read = [](const QString &stored, const QString &mask) {
            return QStringLiteral("TO_CHAR(%1, '%2')").arg(stored, mask);
        };
        // Datetime Data Types: a text becomes a DATE by NLS_DATE_FORMAT.
        QTest::newRow("text into DATE by NLS")
            << read(Stored("DATE", "'01-JAN-20'"), "YYYY-MM-DD HH24:MI:SS") << "2020-01-01 00:00:00";
        QTest::newRow("ISO text into DATE") << Stored("DATE", "'2020-01-01 10:00:00'") << NotMatching;
        QTest::newRow("text into TIMESTAMP by NLS")
            << read(Stored("TIMESTAMP(6)", "'01-JAN-20 10.00.00.5 PM'"), "YYYY-MM-DD HH24:MI:SS.FF6")
            << "2020-01-01 22:00:00.500000";
        QTest::newRow("text into TIMESTAMP WITH TIME ZONE by NLS")
            << read(Stored("TIMESTAMP(6) WITH TIME ZONE", "'01-JAN-20 10.00.00.5 AM +02:00'"), "YYYY-MM-DD HH24:MI:SS.FF3 TZH:TZM")
            << "2020-01-01 10:00:00.500 +02:00";
        // Datetime Data Types: fractional seconds are rounded to the column's precision.
        QTest::newRow("fraction rounded to TIMESTAMP(3)")
            << read(Stored("TIMESTAMP(3)", SampleStamp), "HH24:MI:SS.FF9") << "13:05:09.123000000";
        QTest::newRow("fraction rounded into the next second")
            << read(Stored("TIMESTAMP(0)", "TO_TIMESTAMP('2024-12-31 23:59:59.7', 'YYYY-MM-DD HH24:MI:SS.FF')"),
                    "YYYY-MM-DD HH24:MI:SS")
            << "2025-01-01 00:00:00";
        QTest::newRow("number into DATE")
            << Stored("DATE", "5") << "ORA-00932: inconsistent datatypes: expected DATE got NUMBER";
    }
    void storesDatesAsTheColumnHolds() { compareRow(); }

    void sessionNlsSettingsChangeTheConversions()
    {
        std::unique_ptr<IDacDriverConnection> german = Open(QStringLiteral("VALUES"));
        QCOMPARE(Evaluate(*german, DateRead("2020-01-31 10:00:00", "")), NotMatching);
        Exec(*german, QStringLiteral("ALTER SESSION SET NLS_DATE_FORMAT = 'YYYY-MM-DD HH24:MI:SS' "
                                     "NLS_NUMERIC_CHARACTERS = ',.'"));
        QCOMPARE(Evaluate(*german, DateRead("2020-01-31 10:00:00", "")), QStringLiteral("2020-01-31 10:00:00"));
        QCOMPARE(Evaluate(*german, QStringLiteral("TO_CHAR(TO_DATE('2020-01-31 10:00:00'))")),
                 QStringLiteral("2020-01-31 10:00:00"));
        QCOMPARE(Evaluate(*german, QStringLiteral("TO_CHAR(TO_NUMBER('1,5'))")), QStringLiteral("1,5"));
        QCOMPARE(Evaluate(*german, QStringLiteral("TO_CHAR(1234.5, '9G999D9')")), QStringLiteral(" 1.234,5"));
        // Another session keeps its own settings.
        QCOMPARE(Evaluate(*m_connection, DateRead("2020-01-31 10:00:00", "")), NotMatching);
        QCOMPARE(ErrorOf(*german, QStringLiteral("ALTER SESSION SET NLS_DATE_FORMAT = 'YYYY-NN'")),
                 QStringLiteral("ORA-01821: date format not recognized"));
        QCOMPARE(ErrorOf(*german, QStringLiteral("ALTER SESSION SET NO_SUCH_OPTION = 1")),
                 QStringLiteral("ORA-02248: invalid option for ALTER SESSION"));
        // A refused setting leaves the session as it was.
        QCOMPARE(Evaluate(*german, DateRead("2020-01-31 10:00:00", "")), QStringLiteral("2020-01-31 10:00:00"));
    }

    void clientTerritoryGivesTheSessionDefaults()
    {
        qputenv("NLS_LANG", "GERMAN_GERMANY.AL32UTF8");
        std::unique_ptr<IDacDriverConnection> german = Open(QStringLiteral("VALUES"));
        qunsetenv("NLS_LANG");
        QCOMPARE(Evaluate(*german, QStringLiteral("TO_CHAR(%1)").arg(Sample)), QStringLiteral("29.02.24"));
        QCOMPARE(Evaluate(*german, DateRead("31.01.20", "")), QStringLiteral("2020-01-31 00:00:00"));
    }

    // Datetime Format Models: a date-time column fetched into a character buffer comes in the
    // session's NLS_DATE_FORMAT, NLS_TIMESTAMP_FORMAT or NLS_TIMESTAMP_TZ_FORMAT.
    void fetchesDatesAsTextInTheSessionFormats()
    {
        TRawSession session("FETCHED");
        QCOMPARE(session.Run("CREATE TABLE STAMPS (D DATE, T TIMESTAMP(3), Z TIMESTAMP(2) WITH TIME ZONE)"),
                 std::string());
        // Texts in the form the session reads them in.
        QCOMPARE(session.Run("ALTER SESSION SET NLS_DATE_FORMAT = 'YYYY-MM-DD HH24:MI:SS' NLS_TIMESTAMP_FORMAT = "
                             "'YYYY-MM-DD HH24:MI:SS.FF' NLS_TIMESTAMP_TZ_FORMAT = 'YYYY-MM-DD HH24:MI:SS.FF TZH:TZM'"),
                 std::string());
        QCOMPARE(session.Run("INSERT INTO STAMPS (D, T, Z) VALUES ('2024-02-29 13:05:09', '2024-02-29 13:05:09.123', "
                             "'2024-02-29 13:05:09.50 -03:30')"),
                 std::string());
        QCOMPARE(session.FirstText("SELECT D FROM STAMPS"), std::string("2024-02-29 13:05:09"));
        QCOMPARE(session.Run("ALTER SESSION SET NLS_TERRITORY = AMERICA"), std::string());
        QCOMPARE(session.FirstText("SELECT D FROM STAMPS"), std::string("29-FEB-24"));
        QCOMPARE(session.FirstText("SELECT T FROM STAMPS"), std::string("29-FEB-24 01.05.09.123 PM"));
        QCOMPARE(session.FirstText("SELECT Z FROM STAMPS"), std::string("29-FEB-24 01.05.09.50 PM -03:30"));
        QCOMPARE(session.Run("ALTER SESSION SET NLS_DATE_FORMAT = 'DD.MM.YYYY HH24:MI'"), std::string());
        QCOMPARE(session.FirstText("SELECT D FROM STAMPS"), std::string("29.02.2024 13:05"));
    }

    void sysdateIsNow()
    {
        QCOMPARE(Evaluate(*m_connection, QStringLiteral("TO_CHAR(SYSDATE, 'YYYY-MM-DD')")),
                 QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        QVERIFY(Evaluate(*m_connection, QStringLiteral("TO_CHAR(SYSTIMESTAMP, 'TZH:TZM')"))
                    .contains(QLatin1Char(':')));
    }
};

QTEST_GUILESS_MAIN(TestOracleValueRules)
#include "tst_OracleValueRules.moc"
