// The double against Oracle's rules for the types, functions and comparisons that real
// schemas and users' query sources hold, and for a fetch that fails at a row. Each row names
// the place in Oracle's SQL Language Reference, Error Messages or OCI Programmer's Guide that
// says so.

#include "tests/doubles/oci/OciDoubleSupport.h"
#include "tests/doubles/oci/OciRawSession.h"

#include <cmath>
#include <limits>

using namespace OciTest;

namespace {

// Both the driver connection and the raw OCI session open this name. Rows committed by either one
// are therefore seen by the other.
const char *const Database = "TYPERULES";

// On a mismatch, the statement, both row lists joined by '/' and the reference are printed.
// QVERIFY2 returns only from this helper, so the calling test goes on to its next check.
void CompareRows(const QString &sql, const QStringList &answer, const QStringList &expected, const QString &reference)
{
    QVERIFY2(answer == expected,
             qPrintable(QStringLiteral("%1\n   got: %2\n  want: %3\n  per: %4")
                            .arg(sql, answer.join(QLatin1Char('/')), expected.join(QLatin1Char('/')), reference)));
}

} // namespace

// Fixture with two sessions on one database. m_connection goes through the driver interface, and
// m_raw makes OCI calls directly for fetch steps, defines and binds. A statement run on one
// session is committed before the other reads its rows.
class TestOracleTypeRules : public QObject
{
    Q_OBJECT

    std::unique_ptr<IDacDriverConnection> m_connection;
    // Raw session used where a test needs the individual OCI fetch steps, a define of a chosen
    // external type, or a bound interval descriptor.
    std::unique_ptr<TRawSession> m_raw;

private slots:
    void initTestCase()
    {
        // Without this variable the whole test case stops here, before any session is opened.
        QVERIFY2(!qEnvironmentVariable("QUILLMERE_OCI_LIBRARY").isEmpty(),
                 "QUILLMERE_OCI_LIBRARY must name the test double");
        m_connection = Open(QString::fromLatin1(Database));
        m_raw = std::make_unique<TRawSession>(Database);
        // Run returns an empty text on success and the error text otherwise. Comparing with an
        // empty QString stops at the first statement that fails.
        QCOMPARE(QString::fromStdString(m_raw->Run("CREATE TABLE NUMBERED (ID NUMBER(9), B NUMBER(9))")), QString());
        // Fills NUMBERED with IDs 1 to 2000 and B = 2 × ID, for example row 1500 has B = 3000.
        // This is more rows than the bad row 1501 and more than several arrays of 100 or 1000
        // need.
        for (int id = 1; id <= 2000; ++id)
            QCOMPARE(QString::fromStdString(m_raw->Run("INSERT INTO NUMBERED VALUES (" + std::to_string(id) + ", " +
                                                       std::to_string(id * 2) + ")")),
                     QString());
        // Commit on the raw session so that m_connection, a separate session, sees all 2000 rows.
        m_raw->Run("COMMIT");
        // CHARS holds 'ab' in a CHAR(3), a CHAR(5) and a VARCHAR2(5) for the comparison rows. LOBS
        // holds empty LOBs in C and B, and contents in T and R for the DBMS_LOB rows.
        for (const char *sql : {"CREATE TABLE CHARS (C3 CHAR(3), C5 CHAR(5), V VARCHAR2(5))",
                                "INSERT INTO CHARS VALUES ('ab', 'ab', 'ab')",
                                "CREATE TABLE LOBS (ID NUMBER(3), C CLOB, B BLOB, T CLOB, R BLOB)",
                                "INSERT INTO LOBS VALUES (1, EMPTY_CLOB(), EMPTY_BLOB(), 'grüße', HEXTORAW('010203'))"})
            Exec(*m_connection, QString::fromUtf8(sql));
        // Commits the driver session's tables so that the raw session's reads see them.
        Exec(*m_connection, QStringLiteral("COMMIT"));
    }

    void cleanupTestCase()
    {
        m_raw.reset();
        m_connection.reset();
    }

    // A row the server cannot produce fails the fetch that reaches it; the rows before it
    // arrive first, those of the failing array fetch included, counted by
    // OCI_ATTR_ROWS_FETCHED. A first row that fails fails the execution, whose round trip
    // fetches it.
    // Prefetching brings rows up to the count only while they take no more than the prefetch
    // memory; a row past it comes with a fetch's round trip of its own. Rows of two integers
    // take 16 bytes each here.
    void prefetchStopsAtItsMemory_data()
    {
        // memory is the prefetch memory in bytes handed to FetchSteps; 0 sets no limit.
        QTest::addColumn<int>("memory");
        QTest::addColumn<int>("roundTrips");
        QTest::addColumn<QString>("reference");
        // With no limit, the execution's own round trip prefetches all three rows, since the count
        // of 10 covers them. No further trip is counted.
        QTest::newRow("no memory limit") << 0 << 1 << "OCI Programmer's Guide, OCI_ATTR_PREFETCH_ROWS";
        // 40 bytes hold two rows of 16 bytes (32) but not a third (48), so the third row costs one
        // more round trip.
        QTest::newRow("room for two rows")
            << 40 << 2 << "OCI Programmer's Guide, OCI_ATTR_PREFETCH_MEMORY: rows up to the count while they fit";
        // 8 bytes hold no whole row, so rows stop riding along with other trips; four round trips
        // in all are expected.
        QTest::newRow("room for no row")
            << 8 << 4 << "OCI Programmer's Guide, OCI_ATTR_PREFETCH_MEMORY: rows up to the count while they fit";
    }
    void prefetchStopsAtItsMemory()
    {
        QFETCH(int, memory);
        QFETCH(int, roundTrips);
        QFETCH(QString, reference);
        // Reads the double's own round-trip counter. Taking it before and after FetchSteps counts
        // only this query's trips, the execution included.
        const auto trips = [] { return DoubleFunction<int (*)()>("QmOciDoubleRoundTrips")(); };
        const int before = trips();
        // Array size 1, prefetch count 10, and the memory under test, over the first three rows in
        // ID order.
        const std::vector<TFetchStep> steps =
            m_raw->FetchSteps("SELECT ID, B FROM NUMBERED WHERE ID <= 3 ORDER BY ID", 1, 10, static_cast<ub4>(memory));
        QVERIFY2(trips() - before == roundTrips, qPrintable(reference + QStringLiteral(": %1").arg(trips() - before)));
        std::vector<int> delivered;
        for (const TFetchStep &step : steps)
            delivered.insert(delivered.end(), step.Values.begin(), step.Values.end());
        // Whatever the memory, all three rows must arrive, in order and none twice; only the
        // number of trips may differ.
        QCOMPARE(delivered, (std::vector<int>{1, 2, 3}));
    }

    void failsTheFetchThatReachesABadRow_data()
    {
        QTest::addColumn<int>("arraySize");
        QTest::addColumn<int>("prefetch");
        QTest::addColumn<int>("badRow");
        QTest::addColumn<QString>("reference");
        // Bad row 1500 with arrays of 100: 14 full arrays bring rows 1 to 1400, and the failing
        // fetch brings 1499 % 100 = 99 rows together with the error.
        QTest::newRow("arrays of 100") << 100 << 1 << 1500
                                       << "OCI Programmer's Guide, OCIStmtFetch2; OCI_ATTR_ROWS_FETCHED";
        // Arrays of 1000: one full array, then the failing fetch with 1499 % 1000 = 499 rows.
        QTest::newRow("arrays of 1000") << 1000 << 1 << 1500 << "OCI Programmer's Guide, OCIStmtFetch2";
        // Bad row 1501: 15 full arrays bring rows 1 to 1500, and the next fetch returns 1500 % 100
        // = 0 rows with the error.
        QTest::newRow("bad row just after a full array")
            << 100 << 1 << 1501 << "OCI Programmer's Guide, OCI_ATTR_ROWS_FETCHED: 0 rows with the error";
        // Prefetch 5000 reaches the bad row during the execution, yet rows already prefetched are
        // handed out first: 214 full arrays of 7 (1498 rows), then 1 row with the error.
        QTest::newRow("prefetch past the bad row")
            << 7 << 5000 << 1500
            << "OCI Programmer's Guide, Prefetching of Rows: prefetched rows are handed out first";
        // Bad row 1 fails the execution itself, so FetchSteps returns only that one step.
        QTest::newRow("first row") << 100 << 1 << 1
                                   << "OCI Programmer's Guide, OCIStmtExecute: the execution fetches the first rows";
    }
    void failsTheFetchThatReachesABadRow()
    {
        QFETCH(int, arraySize);
        QFETCH(int, prefetch);
        QFETCH(int, badRow);
        QFETCH(QString, reference);
        // Error Messages, ORA-01722: TO_NUMBER of a text that is no number.
        const std::string sql = "SELECT ID, TO_NUMBER(CASE WHEN ID = " + std::to_string(badRow) +
                                " THEN 'x' ELSE TO_CHAR(B) END) B FROM NUMBERED";
        // No memory argument is given here, so only the array size and the prefetch count steer
        // the fetches.
        const std::vector<TFetchStep> steps =
            m_raw->FetchSteps(sql, static_cast<ub4>(arraySize), static_cast<ub4>(prefetch));
        const TFetchStep &last = steps.back();
        // Whichever step fails, it must be the last one, and it must carry the conversion error.
        QVERIFY2(last.Status == UOci::OCI_ERROR, qPrintable(reference));
        QCOMPARE(QString::fromStdString(last.Error), QStringLiteral("ORA-01722: invalid number"));
        if (badRow == 1) {
            QCOMPARE(steps.size(), std::size_t(1));
            return;
        }
        std::vector<int> delivered;
        // Starts at 1, so the first step is neither counted nor checked. All badRow - 1 rows are
        // expected from the fetches after it.
        for (std::size_t i = 1; i < steps.size(); ++i) {
            const bool failing = i + 1 == steps.size();
            // Each fetch before the failing one returns a full array. The failing one returns what
            // is left of badRow - 1 rows, as traced in the data rows.
            QCOMPARE(steps[i].Rows, failing ? ub4((badRow - 1) % arraySize) : ub4(arraySize));
            delivered.insert(delivered.end(), steps[i].Values.begin(), steps[i].Values.end());
        }
        // The rows before the bad one arrive exactly once and in ID order, 1 to badRow - 1, even
        // though the query has no ORDER BY.
        QCOMPARE(int(delivered.size()), badRow - 1);
        for (int i = 0; i < badRow - 1; ++i)
            QCOMPARE(delivered[std::size_t(i)], i + 1);
    }

    // Each function's rule and, where it gives one, an example of the reference's own.
    void functionsOfQuerySources_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("reference");
        // Expressions are read as UTF-8 because some hold non-ASCII letters; names and references
        // are ASCII.
        const auto row = [](const char *name, const char *expression, const char *expected, const char *reference) {
            QTest::newRow(name) << QString::fromUtf8(expression) << QString::fromUtf8(expected)
                                << QString::fromLatin1(reference);
        };
        row("RPAD", "RPAD('ab', 5, '*')", "ab***", "SQL Language Reference, RPAD");
        row("LPAD with a blank", "LPAD('ab', 5)", "   ab", "SQL Language Reference, LPAD: a single blank by default");
        // n counts characters, so 'äb' takes 2 of the 5 and three fill characters are needed:
        // "xyx".
        row("LPAD of characters", "LPAD('äb', 5, 'xy')", "xyxäb", "SQL Language Reference, LPAD: n counts characters");
        row("RPAD cuts", "RPAD('abcdef', 3)", "abc", "SQL Language Reference, RPAD: the portion that fits in n");
        row("LPAD to nothing", "LPAD('x', 0)", "<NULL>", "SQL Language Reference, LPAD: n less than 1 gives NULL");
        // 'OR' occurs at positions 2, 5 and 14. Searching from 3, the second match is 14;
        // searching backwards from the third character from the end, it is 2.
        row("INSTR occurrence", "INSTR('CORPORATE FLOOR', 'OR', 3, 2)", "14", "SQL Language Reference, INSTR, example");
        row("INSTR backwards", "INSTR('CORPORATE FLOOR', 'OR', -3, 2)", "2", "SQL Language Reference, INSTR, example");
        row("INSTR not found", "INSTR('abc', 'z')", "0", "SQL Language Reference, INSTR");
        // An occurrence of 0 is an error, not a result of 0.
        row("INSTR occurrence 0", "INSTR('abc', 'a', 1, 0)", "ORA-01428: argument '0' is out of range",
            "SQL Language Reference, INSTR: occurrence must be greater than 0");
        row("LENGTH counts characters", "LENGTH('äbc')", "3", "SQL Language Reference, LENGTH");
        // In AL32UTF8 'ä' takes two bytes, so three characters are four bytes.
        row("LENGTHB counts bytes", "LENGTHB('äbc')", "4", "SQL Language Reference, LENGTH: LENGTHB uses bytes (AL32UTF8)");
        row("HEXTORAW and back", "RAWTOHEX(HEXTORAW('7d0a'))", "7D0A", "SQL Language Reference, HEXTORAW, RAWTOHEX");
        row("HEXTORAW of no hex", "HEXTORAW('XY')", "ORA-01465: invalid hex number", "Error Messages, ORA-01465");
        row("RAWTOHEX of a text", "RAWTOHEX('AB')", "4142",
            "SQL Language Reference, RAWTOHEX: another type is recast to RAW with its bytes");
        row("TRUNC to decimals", "TRUNC(15.79, 1)", "15.7", "SQL Language Reference, TRUNC (number), example");
        row("TRUNC left of the point", "TRUNC(15.79, -1)", "10", "SQL Language Reference, TRUNC (number), example");
        row("TRUNC toward zero", "TRUNC(-1.5)", "-1", "SQL Language Reference, TRUNC (number)");
        // All 38 significant digits must survive. After truncating to 5 decimals, 28 + 5 = 33
        // digits remain.
        row("TRUNC of 38 digits", "TRUNC(1234567890123456789012345678.9012345678, 5)",
            "1234567890123456789012345678.90123", "SQL Language Reference, TRUNC (number); NUMBER keeps 38 digits");
        row("ROUND to decimals", "ROUND(15.193, 1)", "15.2", "SQL Language Reference, ROUND (number), example");
        row("ROUND left of the point", "ROUND(15.193, -1)", "20", "SQL Language Reference, ROUND (number), example");
        // -2.5 lies exactly halfway, and NUMBER rounds it away from zero to -3, not to the even
        // -2.
        row("ROUND half away from zero", "ROUND(-2.5)", "-3", "SQL Language Reference, ROUND (number): NUMBER rounds away from 0");
        row("MOD", "MOD(11, 4)", "3", "SQL Language Reference, MOD, example");
        // -11 - 4 × TRUNC(-2.75) = -11 - 4 × (-2) = -3, which takes the sign of the dividend.
        row("MOD with the sign of the dividend", "MOD(-11, 4)", "-3", "SQL Language Reference, MOD: n2 - n1 * TRUNC(n2/n1)");
        // A zero divisor returns the dividend unchanged instead of raising an error.
        row("MOD by zero", "MOD(11, 0)", "11", "SQL Language Reference, MOD: n2 if n1 is 0");
        row("MOD of decimals", "MOD(5.5, 2)", "1.5", "SQL Language Reference, MOD");
        row("TRUNC to the day", "TO_CHAR(TRUNC(TO_DATE('2024-08-27 13:45:10', 'YYYY-MM-DD HH24:MI:SS')), 'YYYY-MM-DD HH24:MI:SS')",
            "2024-08-27 00:00:00", "SQL Language Reference, TRUNC (date): DD without a format");
        row("TRUNC to the year", "TO_CHAR(TRUNC(DATE '2024-08-27', 'YEAR'), 'YYYY-MM-DD')", "2024-01-01",
            "SQL Language Reference, ROUND and TRUNC Date Functions: YEAR");
        row("TRUNC to the quarter", "TO_CHAR(TRUNC(DATE '2024-08-27', 'Q'), 'YYYY-MM-DD')", "2024-07-01",
            "SQL Language Reference, ROUND and TRUNC Date Functions: Q");
        row("TRUNC to the month", "TO_CHAR(TRUNC(DATE '2024-08-27', 'MM'), 'YYYY-MM-DD')", "2024-08-01",
            "SQL Language Reference, ROUND and TRUNC Date Functions: MM");
        row("TRUNC to the week day", "TO_CHAR(TRUNC(DATE '2024-08-27', 'D'), 'YYYY-MM-DD')", "2024-08-25",
            "SQL Language Reference, ROUND and TRUNC Date Functions: D, the territory's first day (AMERICA: Sunday)");
        row("TRUNC to the ISO week", "TO_CHAR(TRUNC(DATE '2024-08-27', 'IW'), 'YYYY-MM-DD')", "2024-08-26",
            "SQL Language Reference, ROUND and TRUNC Date Functions: IW, Monday");
        row("TRUNC to the century", "TO_CHAR(TRUNC(DATE '2024-08-27', 'CC'), 'YYYY-MM-DD')", "2001-01-01",
            "SQL Language Reference, ROUND and TRUNC Date Functions: CC");
        row("TRUNC to the hour", "TO_CHAR(TRUNC(TO_DATE('2024-08-27 13:45:10', 'YYYY-MM-DD HH24:MI:SS'), 'HH'), 'HH24:MI:SS')",
            "13:00:00", "SQL Language Reference, ROUND and TRUNC Date Functions: HH");
        // SS is not among TRUNC's date formats, so it fails with an error instead of truncating to
        // the second.
        row("TRUNC to seconds", "TRUNC(DATE '2024-08-27', 'SS')", "ORA-01899: bad precision specifier",
            "Error Messages, ORA-01899: SS is no format of TRUNC");
        row("ROUND up on the 16th", "TO_CHAR(ROUND(DATE '2024-08-16', 'MM'), 'YYYY-MM-DD')", "2024-09-01",
            "SQL Language Reference, ROUND and TRUNC Date Functions: MM rounds up on the sixteenth day");
        row("ROUND down before the 16th", "TO_CHAR(ROUND(DATE '2024-08-15', 'MM'), 'YYYY-MM-DD')", "2024-08-01",
            "SQL Language Reference, ROUND and TRUNC Date Functions: MM");
        row("ROUND up on 1 July", "TO_CHAR(ROUND(DATE '2024-07-01', 'YEAR'), 'YYYY-MM-DD')", "2025-01-01",
            "SQL Language Reference, ROUND and TRUNC Date Functions: YEAR rounds up on July 1");
        row("ADD_MONTHS to a shorter month", "TO_CHAR(ADD_MONTHS(DATE '2024-01-31', 1), 'YYYY-MM-DD')", "2024-02-29",
            "SQL Language Reference, ADD_MONTHS: the last day of the resulting month");
        row("ADD_MONTHS from a last day", "TO_CHAR(ADD_MONTHS(DATE '2024-04-30', 1), 'YYYY-MM-DD')", "2024-05-31",
            "SQL Language Reference, ADD_MONTHS: a last day gives the last day");
        row("a date plus days", "TO_CHAR(DATE '2024-02-28' + 2, 'YYYY-MM-DD HH24:MI:SS')", "2024-03-01 00:00:00",
            "SQL Language Reference, Datetime/Interval Arithmetic: DATE + number adds days");
        row("a date plus a fraction of a day", "TO_CHAR(DATE '2024-01-01' + 1/24, 'YYYY-MM-DD HH24:MI:SS')",
            "2024-01-01 01:00:00", "SQL Language Reference, Datetime/Interval Arithmetic: fractions of a day");
        row("a date before Christ plus days", "TO_CHAR(TO_DATE('-4712-01-01', 'SYYYY-MM-DD') + 31, 'SYYYY-MM-DD')", "-4712-02-01",
            "SQL Language Reference, Datetime Data Types: DATE from January 1, 4712 BC");
        row("a date minus days into the year before", "TO_CHAR(DATE '0001-01-01' - 1, 'SYYYY-MM-DD')", "-0001-12-31",
            "SQL Language Reference, Datetime Data Types: the year before 1 AD is 1 BC");
        row("days between dates before Christ", "TO_DATE('-4712-02-01', 'SYYYY-MM-DD') - TO_DATE('-4712-01-01', 'SYYYY-MM-DD')", "31",
            "SQL Language Reference, Datetime/Interval Arithmetic: DATE - DATE is a number of days");
        row("days and a fraction between dates", "(DATE '2024-01-02' - DATE '2024-01-01') * 24", "24",
            "SQL Language Reference, Datetime/Interval Arithmetic");
        row("past the last DATE", "DATE '9999-12-31' + 1",
            "ORA-01841: (full) year must be between -4713 and +9999, and not be 0", "Error Messages, ORA-01841");
        row("ADD_MONTHS back", "TO_CHAR(ADD_MONTHS(DATE '2024-03-15', -3), 'YYYY-MM-DD')", "2023-12-15",
            "SQL Language Reference, ADD_MONTHS");
        // One whole month plus one day out of a 31-day month: 1 + 1/31 = 1.0322580645…, rounded to
        // 8 places.
        row("MONTHS_BETWEEN in 31-day months", "ROUND(MONTHS_BETWEEN(DATE '1995-02-02', DATE '1995-01-01'), 8)",
            "1.03225806", "SQL Language Reference, MONTHS_BETWEEN, example");
        row("MONTHS_BETWEEN of last days", "MONTHS_BETWEEN(DATE '2024-03-31', DATE '2024-02-29')", "1",
            "SQL Language Reference, MONTHS_BETWEEN: both last days give a whole number");
        row("LAST_DAY", "TO_CHAR(LAST_DAY(DATE '2024-02-10'), 'YYYY-MM-DD')", "2024-02-29",
            "SQL Language Reference, LAST_DAY");
        row("NVL2 of NULL", "NVL2(NULL, 'a', 'b')", "b", "SQL Language Reference, NVL2");
        row("NVL2 of a value", "NVL2(1, 'a', 'b')", "a", "SQL Language Reference, NVL2");
        row("DECODE of NULL", "DECODE(NULL, NULL, 'n', 'x')", "n", "SQL Language Reference, DECODE: two nulls are equal");
        row("DECODE", "DECODE(2, 1, 'one', 2, 'two', 'other')", "two", "SQL Language Reference, DECODE");
        row("COALESCE", "COALESCE(NULL, NULL, 3)", "3", "SQL Language Reference, COALESCE");
        row("CASE", "CASE WHEN 1 = 2 THEN 'a' ELSE 'b' END", "b", "SQL Language Reference, CASE Expressions");
        row("TO_CLOB", "TO_CLOB('abc')", "abc", "SQL Language Reference, TO_CLOB (character)");
        // SYS_GUID gives 16 bytes, which RAWTOHEX writes as 32 hex digits.
        row("SYS_GUID is 16 bytes", "LENGTH(RAWTOHEX(SYS_GUID()))", "32", "SQL Language Reference, SYS_GUID: RAW of 16 bytes");
        // Two calls in one row must give two different values.
        row("SYS_GUID differs", "CASE WHEN SYS_GUID() = SYS_GUID() THEN 'same' ELSE 'differ' END", "differ",
            "SQL Language Reference, SYS_GUID: a globally unique identifier");
        row("REPLACE", "REPLACE('JACK and JUE', 'J', 'BL')", "BLACK and BLUE", "SQL Language Reference, REPLACE, example");
        row("REPLACE removing", "REPLACE('abc', 'b')", "ac", "SQL Language Reference, REPLACE: no replacement removes");
    }
    void functionsOfQuerySources()
    {
        QFETCH(QString, expression);
        QFETCH(QString, expected);
        QFETCH(QString, reference);
        // Each expression is selected from DUAL, so exactly one row is expected: the value, or an
        // error message in its place.
        const QString sql = QStringLiteral("SELECT %1 FROM DUAL").arg(expression);
        CompareRows(sql, RowTexts(*m_connection, sql), QStringList{expected}, reference);
    }

    // SQL Language Reference, SELECT, row_limiting_clause.
    void limitsRowsAsTheRowLimitingClause()
    {
        // FETCH FIRST keeps IDs 1 and 2 of the ordered rows.
        const QString first = QStringLiteral("SELECT ID FROM NUMBERED ORDER BY ID FETCH FIRST 2 ROWS ONLY");
        CompareRows(first, RowTexts(*m_connection, first), QStringList{"1", "2"},
                    QStringLiteral("FETCH FIRST"));
        // OFFSET 3 skips IDs 1 to 3, and FETCH NEXT 2 then keeps 4 and 5.
        const QString next = QStringLiteral("SELECT ID FROM NUMBERED ORDER BY ID OFFSET 3 ROWS FETCH NEXT 2 ROWS ONLY");
        CompareRows(next, RowTexts(*m_connection, next), QStringList{"4", "5"},
                    QStringLiteral("OFFSET, FETCH NEXT"));
    }
    // SQL Language Reference, Data Types: the catalog's DATA_TYPE, DATA_PRECISION and
    // DATA_SCALE of each declared type.
    void catalogsEachType()
    {
        IDacDriverConnection &db = *m_connection;
        // Declares each interval with default and with given precisions, the two ANSI float types,
        // BINARY_DOUBLE and BOOLEAN.
        Exec(db, QStringLiteral("CREATE TABLE TYPED (YM INTERVAL YEAR TO MONTH, DS INTERVAL DAY TO SECOND, YM4 "
                                "INTERVAL YEAR(4) TO MONTH, DS32 INTERVAL DAY(3) TO SECOND(2), DP DOUBLE PRECISION, "
                                "RL REAL, BD BINARY_DOUBLE, FLAG BOOLEAN)"));
        const QString sql = QStringLiteral("SELECT COLUMN_NAME, DATA_TYPE, DATA_PRECISION, DATA_SCALE FROM "
                                           "USER_TAB_COLUMNS WHERE TABLE_NAME = 'TYPED' ORDER BY COLUMN_ID");
        // Defaults appear with their values filled in, for example DAY(2) TO SECOND(6). The ANSI
        // types are listed as FLOAT with a binary precision and no scale.
        CompareRows(sql, RowTexts(db, sql),
                    QStringList{"YM|INTERVAL YEAR(2) TO MONTH|2|0", "DS|INTERVAL DAY(2) TO SECOND(6)|2|6",
                                "YM4|INTERVAL YEAR(4) TO MONTH|4|0", "DS32|INTERVAL DAY(3) TO SECOND(2)|3|2",
                                "DP|FLOAT|126|<NULL>", "RL|FLOAT|63|<NULL>", "BD|BINARY_DOUBLE|<NULL>|<NULL>",
                                "FLAG|BOOLEAN|<NULL>|<NULL>"},
                    QStringLiteral("SQL Language Reference, Data Types: INTERVAL defaults YEAR(2), DAY(2) TO "
                                   "SECOND(6); ANSI types: DOUBLE PRECISION is FLOAT(126), REAL FLOAT(63)"));
    }

    void valuesAsTheServerWritesThem_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("reference");
        const auto row = [](const char *name, const char *expression, const char *expected, const char *reference) {
            QTest::newRow(name) << QString::fromUtf8(expression) << QString::fromUtf8(expected)
                                << QString::fromLatin1(reference);
        };
        row("year to month", "TO_CHAR(INTERVAL '1-2' YEAR TO MONTH)", "+01-02",
            "SQL Language Reference, Interval Literals: INTERVAL YEAR TO MONTH");
        row("negative year to month", "TO_CHAR(INTERVAL '-1-6' YEAR TO MONTH)", "-01-06",
            "SQL Language Reference, Interval Literals");
        // The literal gives one fractional digit, but TO_CHAR writes the default six: .7 becomes
        // .700000.
        row("day to second", "TO_CHAR(INTERVAL '3 04:05:06.7' DAY TO SECOND)", "+03 04:05:06.700000",
            "SQL Language Reference, Interval Literals: fractional precision 6 by default");
        row("years of three digits", "TO_CHAR(INTERVAL '123' YEAR(3))", "+123-00",
            "SQL Language Reference, Interval Literals: leading precision");
        // '123' has three digits, more than YEAR's default leading precision of 2.
        row("leading precision too small", "INTERVAL '123' YEAR", "ORA-01873: the leading precision of the interval is too small",
            "Error Messages, ORA-01873: the leading precision 2 by default");
        // Behind the year, months run 0 to 11, so 13 makes the literal invalid.
        row("no interval", "INTERVAL '1-13' YEAR TO MONTH", "ORA-01867: the interval is invalid",
            "Error Messages, ORA-01867: MONTH is 0 to 11 behind YEAR");
        // Exactly 38 digits, the most a NUMBER holds, come back unchanged.
        row("38 digits", "12345678901234567890123456789012345678", "12345678901234567890123456789012345678",
            "SQL Language Reference, Numeric Literals: NUMBER holds 38 digits");
        row("TO_CHAR of 25 digits", "TO_CHAR(1234567890.123456789012345)", "1234567890.123456789012345",
            "SQL Language Reference, TO_CHAR (number): without a format, every significant digit");
        row("TO_CHAR of 18 digits", "TO_CHAR(123456789012345678)", "123456789012345678",
            "SQL Language Reference, TO_CHAR (number)");
        // TO_CHAR without a format writes no zero before the decimal point.
        row("TO_CHAR of a fraction", "TO_CHAR(0.5)", ".5", "SQL Language Reference, TO_CHAR (number): no leading zero");
        // The expected spelling "Nan" has this exact case.
        row("NaN", "TO_CHAR(TO_BINARY_DOUBLE('NaN'))", "Nan", "SQL Language Reference, TO_BINARY_DOUBLE: 'NaN'");
        row("infinity", "TO_CHAR(BINARY_DOUBLE_INFINITY)", "Inf", "SQL Language Reference, Floating-Point Numbers");
        row("minus infinity", "TO_CHAR(TO_BINARY_DOUBLE('-INF'))", "-Inf", "SQL Language Reference, TO_BINARY_DOUBLE");
        row("IS NAN", "CASE WHEN TO_BINARY_DOUBLE('nan') IS NAN THEN 'y' ELSE 'n' END", "y",
            "SQL Language Reference, Floating-Point Conditions");
        row("IS NOT NAN", "CASE WHEN TO_BINARY_DOUBLE(1.5) IS NOT NAN THEN 'y' ELSE 'n' END", "y",
            "SQL Language Reference, Floating-Point Conditions");
        row("IS INFINITE", "CASE WHEN BINARY_DOUBLE_INFINITY IS INFINITE THEN 'y' ELSE 'n' END", "y",
            "SQL Language Reference, Floating-Point Conditions");
        row("NaN is not infinite", "CASE WHEN BINARY_DOUBLE_NAN IS INFINITE THEN 'y' ELSE 'n' END", "n",
            "SQL Language Reference, Floating-Point Conditions");
        row("TO_BINARY_DOUBLE of no number", "TO_BINARY_DOUBLE('abc')", "ORA-01722: invalid number",
            "SQL Language Reference, TO_BINARY_DOUBLE");
        row("TRUE", "TO_CHAR(TRUE)", "TRUE", "SQL Language Reference, TO_CHAR (boolean)");
        row("FALSE", "TO_CHAR(FALSE)", "FALSE", "SQL Language Reference, TO_CHAR (boolean)");
    }
    void valuesAsTheServerWritesThem()
    {
        QFETCH(QString, expression);
        QFETCH(QString, expected);
        QFETCH(QString, reference);
        const QString sql = QStringLiteral("SELECT %1 FROM DUAL").arg(expression);
        CompareRows(sql, RowTexts(*m_connection, sql), QStringList{expected}, reference);
    }

    // SQL Language Reference, Boolean Data Type: TRUE and FALSE, the numbers (0 is FALSE, any
    // other TRUE) and the texts 'true', 'yes', 'on', '1', 't', 'y' and their opposites in any
    // case; NULL. OCI Programmer's Guide, External Data Types: SQLT_BOL, and a BOOLEAN read as
    // text is 'TRUE' or 'FALSE'.
    void booleanColumnsHoldTruthValues()
    {
        IDacDriverConnection &db = *m_connection;
        Exec(db, QStringLiteral("CREATE TABLE FLAGS (ID NUMBER(3), F BOOLEAN)"));
        // The values go in as IDs 1 to 9, in this order, as literals of each accepted kind:
        // boolean keywords, NULL, texts in mixed case, and numbers.
        const char *const values[] = {"TRUE", "FALSE", "NULL", "'yes'", "'OFF'", "0", "5", "'t'", "'N'"};
        int id = 0;
        for (const char *value : values)
            Exec(db, QStringLiteral("INSERT INTO FLAGS VALUES (%1, %2)").arg(++id).arg(QString::fromLatin1(value)));
        // IDs 20 and 21 bind the truth value as text, once upper case and once lower case.
        Exec(db, QStringLiteral("INSERT INTO FLAGS VALUES (:ID, :F)"),
             {Param(QStringLiteral("ID"), ftInteger, TDacValue::FromInteger(20)),
              Param(QStringLiteral("F"), ftString, TDacValue::FromString(QStringLiteral("TRUE")))});
        Exec(db, QStringLiteral("INSERT INTO FLAGS VALUES (:ID, :F)"),
             {Param(QStringLiteral("ID"), ftInteger, TDacValue::FromInteger(21)),
              Param(QStringLiteral("F"), ftString, TDacValue::FromString(QStringLiteral("false")))});
        // A text outside the accepted words is refused, and no row 30 is left behind.
        QCOMPARE(Outcome(db, QStringLiteral("INSERT INTO FLAGS VALUES (30, 'maybe')")),
                 QStringLiteral("ORA-61800: invalid boolean value"));
        const TResult result = Query(db, QStringLiteral("SELECT ID, F FROM FLAGS ORDER BY ID"));
        // The driver reports the column's native type as BOOLEAN, not as a number or a text.
        QCOMPARE(result.Columns.at(1).NativeType, QStringLiteral("BOOLEAN"));
        QStringList read;
        for (const std::vector<TDacValue> &row : result.Rows)
            read << row[0].AsString() + QLatin1Char('|') + (row[1].IsNull() ? QStringLiteral("<NULL>") : row[1].AsString());
        // 0 reads FALSE and 5 reads TRUE. 'yes', 't' and the bound 'TRUE' read TRUE, while 'OFF',
        // 'N' and 'false' read FALSE.
        QCOMPARE(read, (QStringList{"1|TRUE", "2|FALSE", "3|<NULL>", "4|TRUE", "5|FALSE", "6|FALSE", "7|TRUE",
                                    "8|TRUE", "9|FALSE", "20|TRUE", "21|FALSE"}));
        // Commit so the raw session sees FLAGS and its rows.
        Exec(db, QStringLiteral("COMMIT"));
        QCOMPARE(QString::fromStdString(m_raw->FirstText("SELECT F FROM FLAGS WHERE ID = 1")), QStringLiteral("TRUE"));
        // A SQLT_BOL define is expected to fill a native int with 1 for TRUE, compared byte for
        // byte.
        const int truth = 1;
        QCOMPARE(QByteArray::fromStdString(m_raw->FirstDefined("SELECT F FROM FLAGS WHERE ID = 4", UOci::SQLT_BOL)),
                 QByteArray(reinterpret_cast<const char *>(&truth), sizeof(truth)));
        // TRUE rows are IDs 1, 4, 7, 8 and 20, so the count is 5.
        CompareRows(QStringLiteral("WHERE F = TRUE"),
                    RowTexts(db, QStringLiteral("SELECT COUNT(*) FROM FLAGS WHERE F = TRUE")),
                    QStringList{"5"},
                    QStringLiteral("SQL Language Reference, Boolean Data Type: comparisons"));
    }

    // SQL Language Reference, Floating-Point Numbers: BINARY_DOUBLE holds NaN and the
    // infinities, which binds and defines of SQLT_BDOUBLE carry as they are; a -0 is kept as +0.
    void binaryDoublesKeepTheirSpecialValues()
    {
        IDacDriverConnection &db = *m_connection;
        Exec(db, QStringLiteral("CREATE TABLE BINS (ID NUMBER(3), BD BINARY_DOUBLE)"));
        Exec(db, QStringLiteral("INSERT INTO BINS VALUES (1, TO_BINARY_DOUBLE('NaN'))"));
        Exec(db, QStringLiteral("INSERT INTO BINS VALUES (2, BINARY_DOUBLE_INFINITY)"));
        Exec(db, QStringLiteral("INSERT INTO BINS VALUES (3, TO_BINARY_DOUBLE('-INF'))"));
        // Bound as IDs 4, 5 and 6: a NaN, a negative zero and 1.5.
        const double bound[] = {std::numeric_limits<double>::quiet_NaN(), -0.0, 1.5};
        for (int i = 0; i < 3; ++i)
            Exec(db, QStringLiteral("INSERT INTO BINS VALUES (:ID, :BD)"),
                 {Param(QStringLiteral("ID"), ftInteger, TDacValue::FromInteger(4 + i)),
                  Param(QStringLiteral("BD"), ftFloat, TDacValue::FromFloat(bound[i]))});
        const TResult result = Query(db, QStringLiteral("SELECT ID, BD FROM BINS ORDER BY ID"));
        QCOMPARE(result.Rows.size(), std::size_t(6));
        // Row index, not ID: index 3 is ID 4, the bound NaN.
        const auto value = [&](std::size_t row) { return result.Rows[row][1].AsFloat(); };
        QVERIFY(std::isnan(value(0)));
        QVERIFY(std::isinf(value(1)) && value(1) > 0);
        QVERIFY(std::isinf(value(2)) && value(2) < 0);
        QVERIFY(std::isnan(value(3)));
        // Application Developer's Guide - Fundamentals, Behavior of Special Values for Native
        // Floating-Point Datatypes: "-0 is converted to +0".
        QVERIFY2(value(4) == 0 && !std::signbit(value(4)), "-0 is stored as +0");
        QCOMPARE(value(5), 1.5);
        // The NaNs are the one from TO_BINARY_DOUBLE (ID 1) and the bound one (ID 4).
        CompareRows(QStringLiteral("IS NAN"),
                    RowTexts(db, QStringLiteral("SELECT ID FROM BINS WHERE BD IS NAN ORDER BY ID")),
                    QStringList{"1", "4"},
                    QStringLiteral("SQL Language Reference, Floating-Point Conditions"));
        // Both signs of infinity count as infinite, and NaN does not.
        CompareRows(QStringLiteral("IS INFINITE"),
                    RowTexts(db, QStringLiteral("SELECT ID FROM BINS WHERE BD IS INFINITE ORDER BY ID")),
                    QStringList{"2", "3"},
                    QStringLiteral("SQL Language Reference, Floating-Point Conditions"));
    }

    // SQL Language Reference, Interval Literals and Datetime and Interval Data Types; OCI
    // Programmer's Guide, External Data Types: an interval bound or defined as text has the
    // literal's form, fractions rounded to the column's digits.
    void intervalColumnsTakeAndGiveText()
    {
        IDacDriverConnection &db = *m_connection;
        // DS keeps three day digits but only two fraction digits.
        Exec(db, QStringLiteral("CREATE TABLE SPANS (ID NUMBER(3), YM INTERVAL YEAR TO MONTH, DS INTERVAL DAY(3) TO "
                                "SECOND(2))"));
        // The literal .891 seconds is stored as .89 in SECOND(2).
        Exec(db, QStringLiteral("INSERT INTO SPANS VALUES (1, INTERVAL '2-11' YEAR TO MONTH, INTERVAL '4 05:06:07.891' "
                                "DAY TO SECOND)"));
        // Intervals bound as text in the literal's form. .999 rounded to two digits carries into
        // the whole value: 23:59:59.999 becomes 124 days 00:00:00.00.
        Exec(db, QStringLiteral("INSERT INTO SPANS VALUES (:ID, :YM, :DS)"),
             {Param(QStringLiteral("ID"), ftInteger, TDacValue::FromInteger(2)),
              Param(QStringLiteral("YM"), ftString, TDacValue::FromString(QStringLiteral("-01-02"))),
              Param(QStringLiteral("DS"), ftString, TDacValue::FromString(QStringLiteral("+123 23:59:59.999")))});
        // '123' does not fit YEAR's default 2 digits, so the insert is refused and row 3 never
        // exists.
        QCOMPARE(Outcome(db, QStringLiteral("INSERT INTO SPANS (ID, YM) VALUES (3, '123-0')")),
                 QStringLiteral("ORA-01873: the leading precision of the interval is too small"));
        const QString sql = QStringLiteral("SELECT ID, YM, DS FROM SPANS ORDER BY ID");
        // Without TO_CHAR, the driver reads days with the column's three digits and fractions with
        // its two.
        CompareRows(sql, RowTexts(db, sql),
                    QStringList{"1|+02-11|+004 05:06:07.89", "2|-01-02|+124 00:00:00.00"},
                    QStringLiteral("SQL Language Reference, INTERVAL DAY TO SECOND: rounded to SECOND(2)"));
        const TResult result = Query(db, sql);
        QCOMPARE(result.Columns.at(2).NativeType, QStringLiteral("INTERVAL DAY TO SECOND"));
        // Commit before the raw session reads SPANS, since it is another session.
        Exec(db, QStringLiteral("COMMIT"));
        QCOMPARE(QString::fromStdString(m_raw->FirstText("SELECT DS FROM SPANS WHERE ID = 1")),
                 QStringLiteral("+004 05:06:07.89"));
    }

    // OCI Programmer's Guide, External Data Types: SQLT_INTERVAL_YM and SQLT_INTERVAL_DS are
    // defined into OCIInterval descriptors, and OCI Interval Functions: OCIIntervalGetYearMonth
    // and OCIIntervalGetDaySecond give the fields, the fraction in nanoseconds. Every field of
    // a negative interval is negative (ODPI-C, Oracle's own layer over OCI: dpiIntervalYM and
    // dpiIntervalDS take the fields as they come). A text converts as a literal would; a
    // value of another type is ORA-00932.
    void intervalsAreDefinedIntoDescriptors_data()
    {
        using namespace UOci;
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("type");
        // fields holds the descriptor's fields separated by spaces (years and months, or days,
        // hours, minutes, seconds and nanoseconds), or an error text.
        QTest::addColumn<QString>("fields");
        const auto row = [](const char *name, const char *sql, ub2 type, const char *fields) {
            QTest::newRow(name) << QString::fromLatin1(sql) << int(type) << QString::fromLatin1(fields);
        };
        row("year to month", "SELECT INTERVAL '2-11' YEAR TO MONTH FROM DUAL", SQLT_INTERVAL_YM, "2 11");
        row("negative year to month", "SELECT INTERVAL '-1-6' YEAR TO MONTH FROM DUAL", SQLT_INTERVAL_YM, "-1 -6");
        // .891 seconds is 891000000 nanoseconds.
        row("day to second", "SELECT INTERVAL '4 05:06:07.891' DAY TO SECOND FROM DUAL", SQLT_INTERVAL_DS,
            "4 5 6 7 891000000");
        row("negative day to second", "SELECT INTERVAL '-123 23:59:59.99' DAY(3) TO SECOND FROM DUAL",
            SQLT_INTERVAL_DS, "-123 -23 -59 -59 -990000000");
        // The widest precisions allowed, 9 and 9, come through as they are.
        row("nine digits each side",
            "SELECT INTERVAL '999999999 23:59:59.999999999' DAY(9) TO SECOND(9) FROM DUAL", SQLT_INTERVAL_DS,
            "999999999 23 59 59 999999999");
        // A text column defined as SQLT_INTERVAL_YM converts as a literal would, so '-1-2' gives
        // two negative fields.
        row("a text", "SELECT '-1-2' FROM DUAL", SQLT_INTERVAL_YM, "-1 -2");
        row("a text that is none", "SELECT '1-13' FROM DUAL", SQLT_INTERVAL_YM, "ORA-01867: the interval is invalid");
        row("the other kind", "SELECT INTERVAL '1-2' YEAR TO MONTH FROM DUAL", SQLT_INTERVAL_DS, "ORA-00932");
        row("a number", "SELECT 1 FROM DUAL", SQLT_INTERVAL_YM, "ORA-00932");
    }
    void intervalsAreDefinedIntoDescriptors()
    {
        QFETCH(QString, sql);
        QFETCH(int, type);
        QFETCH(QString, fields);
        const QString got =
            QString::fromStdString(m_raw->FirstInterval(sql.toStdString(), static_cast<ub2>(type)));
        // For ORA-00932 only the error code, its first 9 characters, is compared; the other rows
        // must match in full.
        QCOMPARE(fields == QLatin1String("ORA-00932") ? got.left(9) : got, fields);
    }

    // OCI Programmer's Guide, External Data Types and OCI Interval Functions: an interval set
    // by OCIIntervalSetYearMonth or OCIIntervalSetDaySecond binds as SQLT_INTERVAL_YM or
    // SQLT_INTERVAL_DS; the column keeps it as an interval value is kept (SQL Language
    // Reference, INTERVAL DAY TO SECOND: the fraction rounded to the column's digits,
    // ORA-01873 for more days than its precision), and the other kind is ORA-00932.
    void intervalsAreBoundFromDescriptors()
    {
        // YM and DS take 9 leading digits, and DS with 9 fraction digits too. DS2 keeps the
        // defaults DAY(2) TO SECOND(6) so that rounding and overflow can be seen.
        QCOMPARE(QString::fromStdString(m_raw->Run("CREATE TABLE BOUND_SPANS (ID NUMBER(3), YM INTERVAL YEAR(9) TO "
                                                   "MONTH, DS INTERVAL DAY(9) TO SECOND(9), DS2 INTERVAL DAY TO "
                                                   "SECOND)")),
                 QString());
        // fields are passed as sb4. Two of them set a year-to-month descriptor and five a
        // day-to-second one. The answer is cut to 9 characters: empty on success, the error code
        // otherwise.
        const auto run = [this](const char *sql, const std::vector<sb4> &fields) {
            return QString::fromStdString(m_raw->RunWithInterval(sql, fields)).left(9);
        };
        // The most negative year-to-month value the column's precision allows; every field carries
        // the sign.
        QCOMPARE(run("INSERT INTO BOUND_SPANS (ID, YM) VALUES (1, :V)", {-999999999, -11}), QString());
        QCOMPARE(run("INSERT INTO BOUND_SPANS (ID, DS) VALUES (2, :V)", {-999999999, -23, -59, -59, -999999999}),
                 QString());
        // 5 nanoseconds fit SECOND(9) and are kept: .000000005.
        QCOMPARE(run("INSERT INTO BOUND_SPANS (ID, DS) VALUES (3, :V)", {1, 0, 0, 0, 5}), QString());
        // 123456789 nanoseconds in SECOND(6) round to .123457.
        QCOMPARE(run("INSERT INTO BOUND_SPANS (ID, DS2) VALUES (4, :V)", {1, 2, 3, 4, 123456789}), QString());
        // 123 days exceed DS2's two day digits.
        QCOMPARE(run("INSERT INTO BOUND_SPANS (ID, DS2) VALUES (5, :V)", {123, 0, 0, 0, 0}), QStringLiteral("ORA-01873"));
        // Five fields build a day-to-second descriptor, which a year-to-month column refuses.
        QCOMPARE(run("INSERT INTO BOUND_SPANS (ID, YM) VALUES (6, :V)", {1, 0, 0, 0, 0}), QStringLiteral("ORA-00932"));
        // Commit the raw inserts so that m_connection, a separate session, reads them.
        m_raw->Run("COMMIT");
        const QString sql =
            QStringLiteral("SELECT ID, TO_CHAR(YM), TO_CHAR(DS), TO_CHAR(DS2) FROM BOUND_SPANS ORDER BY ID");
        CompareRows(sql, RowTexts(*m_connection, sql),
                    QStringList{"1|-999999999-11|<NULL>|<NULL>",
                                "2|<NULL>|-999999999 23:59:59.999999999|<NULL>",
                                "3|<NULL>|+000000001 00:00:00.000000005|<NULL>",
                                "4|<NULL>|<NULL>|+01 02:03:04.123457"},
                    QStringLiteral("OCI Programmer's Guide, OCIIntervalSetDaySecond; SQL Language Reference, "
                                   "INTERVAL DAY TO SECOND"));
    }
    // SQL Language Reference, Blank-Padded and Nonpadded Comparison Semantics: two CHAR
    // values, or a CHAR and a text literal, compare as if the shorter had blanks added; a
    // VARCHAR2 value or a bind on either side compares as it is.
    void comparesCharValuesBlankPadded_data()
    {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("expected");
        // C5 holds 'ab' padded to 5 characters, which equals the literal once the literal is
        // padded too.
        QTest::newRow("CHAR and a literal") << "C5 = 'ab'" << "1";
        QTest::newRow("CHAR and a literal with blanks") << "C5 = 'ab '" << "1";
        // C3 holds 'ab ' and C5 holds 'ab   '. Padding the shorter makes them equal.
        QTest::newRow("two CHARs of other lengths") << "C3 = C5" << "1";
        QTest::newRow("two literals") << "'ab' = 'ab  '" << "1";
        QTest::newRow("CHAR in a list of literals") << "C5 IN ('x', 'ab')" << "1";
        // V holds 'ab' without blanks. With a VARCHAR2 on one side nothing is padded, so 'ab   '
        // differs from 'ab'.
        QTest::newRow("CHAR and VARCHAR2") << "C5 = V" << "0";
        QTest::newRow("VARCHAR2 and a literal with blanks") << "V = 'ab '" << "0";
        // The bind 'ab' is compared as it is against the padded 'ab   ', so no row matches.
        QTest::newRow("CHAR and a bind") << "C5 = :B" << "0";
        // After padding, C5 and 'ab' are equal, so neither is greater.
        QTest::newRow("CHAR ordered padded") << "C5 > 'ab'" << "0";
    }
    void comparesCharValuesBlankPadded()
    {
        QFETCH(QString, condition);
        QFETCH(QString, expected);
        IDacDriverConnection &db = *m_connection;
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM CHARS WHERE ") + condition;
        std::vector<TDacBindValue> binds;
        // Only the bind row has a ':' in its condition. It gets B = 'ab'; the other rows pass no
        // binds.
        if (condition.contains(QLatin1Char(':')))
            binds.push_back(Param(QStringLiteral("B"), ftString, TDacValue::FromString(QStringLiteral("ab"))));
        const TResult result = Query(db, sql, binds);
        // The single COUNT(*) value, 0 or 1, since CHARS has one row.
        CompareRows(sql, QStringList{result.Rows.at(0).at(0).AsString()}, QStringList{expected},
                    QStringLiteral("SQL Language Reference, Blank-Padded and Nonpadded Comparison Semantics"));
    }

    // SQL Language Reference, EMPTY_BLOB, EMPTY_CLOB: an empty LOB is no NULL; PL/SQL
    // Packages and Types Reference, DBMS_LOB.GETLENGTH and DBMS_LOB.SUBSTR (amount, then
    // offset; characters of a CLOB, bytes of a BLOB).
    void largeObjectsAsTheServerHasThem_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty CLOB is no NULL") << "CASE WHEN C IS NULL THEN 'null' ELSE 'empty' END" << "empty";
        QTest::newRow("empty CLOB's length") << "DBMS_LOB.GETLENGTH(C)" << "0";
        QTest::newRow("empty BLOB's length") << "DBMS_LOB.GETLENGTH(B)" << "0";
        // 'grüße' is 5 characters, though some of them take more than one byte.
        QTest::newRow("CLOB length in characters") << "DBMS_LOB.GETLENGTH(T)" << "5";
        QTest::newRow("BLOB length in bytes") << "DBMS_LOB.GETLENGTH(R)" << "3";
        // Amount 2 from offset 3 gives the third and fourth characters of 'grüße'.
        QTest::newRow("SUBSTR of a CLOB") << "DBMS_LOB.SUBSTR(T, 2, 3)" << "üß";
        // Amount 2 from offset 2 gives the second and third bytes of R's three.
        QTest::newRow("SUBSTR of a BLOB") << "RAWTOHEX(DBMS_LOB.SUBSTR(R, 2, 2))" << "0203";
        // Offset 9 lies past the 5 characters, so the result is NULL, not an empty text.
        QTest::newRow("SUBSTR past the end") << "DBMS_LOB.SUBSTR(T, 2, 9)" << "<NULL>";
        // With no amount or offset, the whole CLOB comes back.
        QTest::newRow("SUBSTR without an amount") << "DBMS_LOB.SUBSTR(T)" << "grüße";
    }
    void largeObjectsAsTheServerHasThem()
    {
        QFETCH(QString, expression);
        QFETCH(QString, expected);
        IDacDriverConnection &db = *m_connection;
        const QString sql = QStringLiteral("SELECT %1 FROM LOBS").arg(expression);
        CompareRows(sql, RowTexts(db, sql), QStringList{expected},
                    QStringLiteral("SQL Language Reference, EMPTY_CLOB; DBMS_LOB"));
    }

    // OCI Programmer's Guide, External Data Types: a LONG defined as SQLT_LNG, and RAW and
    // BLOB as SQLT_LBI, in a buffer as SQLT_CHR and SQLT_BIN; SQLT_LBI takes no text.
    void definesLongAndBinaryAsOciAllows()
    {
        IDacDriverConnection &db = *m_connection;
        // One column of each kind: LONG, RAW, BLOB, and a VARCHAR2 that SQLT_LBI must refuse.
        Exec(db, QStringLiteral("CREATE TABLE LONGS (L LONG, RW RAW(4), BL BLOB, V VARCHAR2(4))"));
        Exec(db, QStringLiteral("INSERT INTO LONGS VALUES ('long text', HEXTORAW('41424344'), HEXTORAW('4546'), 'v')"));
        // Commit before the raw session reads LONGS.
        Exec(db, QStringLiteral("COMMIT"));
        QCOMPARE(QString::fromStdString(m_raw->FirstDefined("SELECT L FROM LONGS", UOci::SQLT_LNG)),
                 QStringLiteral("long text"));
        QCOMPARE(QString::fromStdString(m_raw->FirstDefined("SELECT RW FROM LONGS", UOci::SQLT_LBI)),
                 QStringLiteral("ABCD"));
        QCOMPARE(QString::fromStdString(m_raw->FirstDefined("SELECT BL FROM LONGS", UOci::SQLT_LBI)),
                 QStringLiteral("EF"));
        // SQLT_LBI takes only binary sources, so a VARCHAR2 column is an inconsistent datatype.
        QCOMPARE(QString::fromStdString(m_raw->FirstDefined("SELECT V FROM LONGS", UOci::SQLT_LBI)),
                 QStringLiteral("ORA-00932: inconsistent datatypes: expected BINARY got VARCHAR2"));
    }
};

QTEST_GUILESS_MAIN(TestOracleTypeRules)
#include "tst_OracleTypeRules.moc"
