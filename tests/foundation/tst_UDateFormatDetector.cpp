/*
 * Checks TDateFormatDetector, which tests a text against a fixed table of format rows and gives
 * back a mask name or "Cannot Detect". The first slot checks the table itself: its size and both
 * ends, that each regular expression compiles, that no named placeholder is left in an expression,
 * that the parenthesised pieces equal the capture groups, and that masks (ignoring case) and
 * expressions are unique. The data rows then pin down which mask wins for ambiguous, quoted,
 * padded or numeric texts.
 */
#include "foundation/UDateFormatDetector.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

class TestDateFormatDetector : public QObject
{
    Q_OBJECT

private slots:
    void tableCompilesWithUniqueMasksAndExpressions()
    {
        const TDateFormatDetector detector;
        const std::vector<TDateFormatRow> &formats = detector.GetFormats();
        // 89 rows; TDateFormatParser's list holds 90 entries, "Auto Detect" followed by these
        // rows.
        QCOMPARE(formats.size(), std::size_t(89));
        QCOMPARE(formats.front().Mask, QStringLiteral("dd/mon/yyyy:hh24:mi:ss TZR"));
        QCOMPARE(formats.back().Mask, QStringLiteral("Excel DateTime"));
        QSet<QString> masks;
        QSet<QString> expressions;
        for (const TDateFormatRow &row : formats) {
            QVERIFY2(row.Regex.isValid(),
                     qPrintable(row.Mask + QStringLiteral(": ") + row.Regex.errorString()));
            // Every named piece was put in.
            QVERIFY2(!row.Expression.contains(QRegularExpression(QStringLiteral("\\{[A-Z]"))),
                     qPrintable(row.Expression));
            // The parser pairs the i-th parenthesised piece with the i-th group.
            QCOMPARE(row.Expression.count(QRegularExpression(QStringLiteral("\\([^\\(]*\\)"))),
                     row.Regex.captureCount());
            // Masks are compared in lower case, so two masks that differ only in case count as
            // duplicates.
            QVERIFY2(!masks.contains(row.Mask.toLower()), qPrintable(row.Mask));
            QVERIFY2(!expressions.contains(row.Expression), qPrintable(row.Expression));
            masks.insert(row.Mask.toLower());
            expressions.insert(row.Expression);
        }
    }

    void detect_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("mask");
        QTest::newRow("empty") << ""
                               << "Cannot Detect";
        QTest::newRow("blanks") << "   "
                                << "Cannot Detect";
        QTest::newRow("a word") << "hello"
                                << "Cannot Detect";
        QTest::newRow("date and time") << "2020-10-15 13:45:12"
                                       << "yyyy-mm-dd hh24:mi:ss";
        QTest::newRow("date") << "2020-10-15"
                              << "yyyy-mm-dd";
        // Blanks and control characters around the text are dropped before matching.
        QTest::newRow("blanks and control characters around") << " \t2020-10-15\r\n"
                                                              << "yyyy-mm-dd";
        QTest::newRow("double quotes") << "\"2020-10-15\""
                                       << "yyyy-mm-dd";
        QTest::newRow("single quotes") << "'2020-10-15'"
                                       << "yyyy-mm-dd";
        // Quotes are removed only in this nesting: a single-quoted text inside double quotes is
        // detected, while the reverse nesting below is not.
        QTest::newRow("single inside double") << "\"'2020-10-15'\""
                                              << "yyyy-mm-dd";
        QTest::newRow("double inside single") << "'\"2020-10-15\"'"
                                              << "Cannot Detect";
        QTest::newRow("month first wins") << "01/02/2020"
                                          << "mm/dd/yyyy";
        // 25 cannot be a month, so the day-first mask is chosen; with 01/02/2020 both readings fit
        // and month-first is expected.
        QTest::newRow("day first when month impossible") << "25/02/2020"
                                                         << "dd/mm/yyyy";
        QTest::newRow("month word in small letters") << "15-mar-20"
                                                     << "dd-mon-yy";
        QTest::newRow("yyyymmdd 20th century") << "19991231"
                                               << "yyyymmdd";
        QTest::newRow("yyyymmdd") << "20201015"
                                  << "yyyymmdd";
        // Six digits are split by value: 201015 gives year 20, month 10, day 15, so it is yymmdd.
        // In 202010 the middle pair 20 is no month, so it reads as yyyymm with year 2020 and month
        // 10.
        QTest::newRow("yymmdd") << "201015"
                                << "yymmdd";
        QTest::newRow("yyyymm") << "202010"
                                << "yyyymm";
        // A bare whole number is an Excel date, a bare fraction an Excel time, and both together
        // an Excel date-time.
        QTest::newRow("excel date") << "43831"
                                    << "Excel Date";
        QTest::newRow("excel time") << "0.5"
                                    << "Excel Time";
        QTest::newRow("excel date time") << "43831.5"
                                         << "Excel DateTime";
        QTest::newRow("iso with Z") << "2020-10-15T13:45:12.123Z"
                                    << "yyyy-mm-ddThh24:mi:ss.fffZ";
        QTest::newRow("iso wrapper") << "ISODate(\"2020-10-15T13:45:12.123Z\")"
                                     << "ISODate";
        QTest::newRow("day first with time") << "15-03-20 10:30"
                                             << "dd-mm-yy hh24:mi";
        // A point in a mask stands for any separator, so slashes in the date part still match
        // yyyy.mm.dd.
        QTest::newRow("points match any separator") << "2020/10/15 13:45:12.123"
                                                    << "yyyy.mm.dd hh24:mi:ss.fff";
        QTest::newRow("zone") << "15/Mar/2020:10:11:12 +01:00"
                              << "dd/mon/yyyy:hh24:mi:ss TZR";
        QTest::newRow("am pm word") << "Mar 15 2020 10:30PM"
                                    << "mon dd yyyy hh:miAM";
        QTest::newRow("nine fraction digits") << "2020-10-15 13:45:12.123456789"
                                              << "yyyy-mm-dd hh24:mi:ss.fffffffff";
        QTest::newRow("seven digits and zone") << "2020-10-15 13:45:12.1234567 +02:00"
                                               << "yyyy-mm-dd hh24:mi:ss.fffffff TZR";
        QTest::newRow("week day") << "Thu, 15 Oct 2020 13:45:12 +0200"
                                  << "dy, dd mon yyyy hh24:mi:ss TZR";
        // Arabic-Indic digits are not taken as digits, so the text is not detected.
        QTest::newRow("only ASCII digits are digits") << "٢٠٢٠-10-15" << "Cannot Detect";
        QTest::newRow("utc") << "2020-10-15 13:45:12 UTC"
                             << "yyyy-mm-dd hh24:mi:ss UTC";
    }
    void detect()
    {
        QFETCH(QString, text);
        QFETCH(QString, mask);
        const TDateFormatDetector detector;
        // A fresh detector is built for each row.
        QCOMPARE(detector.Detect(text), mask);
    }
};

QTEST_GUILESS_MAIN(TestDateFormatDetector)
#include "tst_UDateFormatDetector.moc"
