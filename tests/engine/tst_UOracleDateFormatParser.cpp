/*
 * Tests TOracleDateFormatParser on three entry points, each driven by a data table of inputs and
 * expected strings. ToDBFormat rewrites a user mask into Oracle format syntax,
 * GetConvertExpression picks the SQL expression for a mask and a target field type, and
 * PrepareValue adjusts an input value for a mask: it cuts seven fraction digits to six and turns
 * SysDate into the current time. One parser, made through TDateFormatParser::Create, serves every
 * slot.
 */
#include "engine/oracle/UOracleDateFormatParser.h"
#include "platform/dac/UDacTypes.h"

#include <QDate>
#include <QRegularExpression>
#include <QTest>

class TestOracleDateFormatParser : public QObject
{
    Q_OBJECT

private:
    // Created once with the test object and reused by every row of every slot.
    std::unique_ptr<TOracleDateFormatParser> m_parser = TDateFormatParser::Create<TOracleDateFormatParser>();

private slots:
    void masksInOracleSyntax_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("oracle");
        // A run of lowercase f becomes FFn with n the run length; runs longer than 12 split, so 15
        // gives FF12FF3. Uppercase F is already Oracle syntax and stays, so "FFf" gives FFFF1. A
        // bare T is quoted, one already quoted is not quoted again, TZR becomes TZH:TZM, a
        // trailing Z is quoted, Excel masks are only uppercased, and an Oracle mask comes back
        // unchanged.
        QTest::newRow("six fractions") << "yyyy-mm-dd hh24:mi:ss.ffffff"
                                       << "YYYY-MM-DD HH24:MI:SS.FF6";
        QTest::newRow("three fractions") << "hh24:mi:ss.fff"
                                         << "HH24:MI:SS.FF3";
        QTest::newRow("literal T") << "yyyy-mm-ddThh24:mi:ss"
                                   << "YYYY-MM-DD\"T\"HH24:MI:SS";
        QTest::newRow("already quoted T") << "yyyy-mm-dd\"T\"hh24"
                                          << "YYYY-MM-DD\"T\"HH24";
        QTest::newRow("one fraction") << "ss.f"
                                      << "SS.FF1";
        QTest::newRow("nine fractions and a lone f") << "ss.fffffffff f"
                                                     << "SS.FF9 FF1";
        QTest::newRow("twelve fractions") << "ss.ffffffffffff"
                                          << "SS.FF12";
        QTest::newRow("longer than twelve") << "ss.fffffffffffffff"
                                            << "SS.FF12FF3";
        QTest::newRow("capital F kept") << "ss.FFf"
                                        << "SS.FFFF1";
        QTest::newRow("zone") << "yyyy-mm-dd hh24:mi:ss.fff TZR"
                              << "YYYY-MM-DD HH24:MI:SS.FF3 TZH:TZM";
        QTest::newRow("trailing Z") << "yyyy-mm-ddThh24:mi:ssZ"
                                    << "YYYY-MM-DD\"T\"HH24:MI:SS\"Z\"";
        QTest::newRow("excel time") << "Excel Time"
                                    << "EXCEL TIME";
        QTest::newRow("idempotent") << "YYYY-MM-DD\"T\"HH24:MI:SS.FF6 TZH:TZM"
                                    << "YYYY-MM-DD\"T\"HH24:MI:SS.FF6 TZH:TZM";
    }
    void masksInOracleSyntax()
    {
        QFETCH(QString, mask);
        QFETCH(QString, oracle);
        QCOMPARE(m_parser->ToDBFormat(mask), oracle);
    }

    void conversionExpressions_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("expression");
        // A mask that fits the type comes back as it is. Otherwise the value is parsed with the
        // mask's own function and printed again through to_char: fractions into a date drop to
        // seconds, and a zone into a timestamp passes through TO_TIMESTAMP_TZ and is printed with
        // FF6, losing the zone. ParamName stays literally in the expression. Excel masks map to
        // plain masks.
        QTest::newRow("plain date") << "YYYY-MM-DD" << int(ftDate) << "YYYY-MM-DD";
        QTest::newRow("fractions into a date")
            << "YYYY-MM-DD HH24:MI:SS.FF6" << int(ftDateTime)
            << "TO_DATE(to_char(TO_TIMESTAMP(ParamName,'YYYY-MM-DD HH24:MI:SS.FF6'),'YYYY-MM-DD HH24:MI:SS'),"
               "'YYYY-MM-DD HH24:MI:SS')";
        QTest::newRow("fractions into a timestamp")
            << "YYYY-MM-DD HH24:MI:SS.FF6" << int(ftTimeStamp) << "YYYY-MM-DD HH24:MI:SS.FF6";
        QTest::newRow("zone into an offset")
            << "YYYY-MM-DD HH24:MI:SS TZH:TZM" << int(ftTimeStampOffset) << "YYYY-MM-DD HH24:MI:SS TZH:TZM";
        QTest::newRow("zone into a timestamp")
            << "YYYY-MM-DD HH24:MI:SS TZH:TZM" << int(ftTimeStamp)
            << "TO_TIMESTAMP(to_char(TO_TIMESTAMP_TZ(ParamName,'YYYY-MM-DD HH24:MI:SS TZH:TZM'),"
               "'YYYY-MM-DD HH24:MI:SS.FF6'),'YYYY-MM-DD HH24:MI:SS.FF6')";
        QTest::newRow("zone into a date")
            << "YYYY-MM-DD HH24:MI:SS TZH:TZM" << int(ftDate)
            << "TO_DATE(to_char(TO_TIMESTAMP_TZ(ParamName,'YYYY-MM-DD HH24:MI:SS TZH:TZM'),"
               "'YYYY-MM-DD HH24:MI:SS'),'YYYY-MM-DD HH24:MI:SS')";
        QTest::newRow("excel date time") << "EXCEL DATETIME" << int(ftDate) << "YYYY-MM-DD HH24:MI:SS";
        QTest::newRow("excel date") << "EXCEL DATE" << int(ftDate) << "YYYY-MM-DD";
    }
    void conversionExpressions()
    {
        QFETCH(QString, mask);
        QFETCH(int, type);
        QFETCH(QString, expression);
        QCOMPARE(m_parser->GetConvertExpression(mask, type), expression);
    }

    void sevenFractionDigitsAreCut_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("prepared");
        // The seventh digit is dropped, not rounded: .1234567 becomes .123456, not .123457. Text
        // after the fraction, such as a zone, is kept. Both the lowercase mask and its Oracle form
        // FF7 are recognised; other masks leave the value as it is.
        QTest::newRow("no zone") << "2020-01-05 10:11:12.1234567"
                                 << "yyyy-mm-dd hh24:mi:ss.fffffff"
                                 << "2020-01-05 10:11:12.123456";
        QTest::newRow("zone") << "2020-01-05 10:11:12.1234567 +02:00"
                              << "yyyy-mm-dd hh24:mi:ss.fffffff TZR"
                              << "2020-01-05 10:11:12.123456 +02:00";
        QTest::newRow("oracle form of the mask") << "2020-01-05 10:11:12.7654321"
                                                 << "YYYY-MM-DD HH24:MI:SS.FF7"
                                                 << "2020-01-05 10:11:12.765432";
        QTest::newRow("other masks untouched") << "2020-01-05"
                                               << "YYYY-MM-DD"
                                               << "2020-01-05";
    }
    void sevenFractionDigitsAreCut()
    {
        QFETCH(QString, value);
        QFETCH(QString, mask);
        QFETCH(QString, prepared);
        QCOMPARE(m_parser->PrepareValue(value, mask), prepared);
    }

    void sysdateBecomesTheCurrentTime_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("pattern");
        // SysDate is replaced by the current time written in the mask's layout; no mask gives a
        // year-first layout with seconds, and a fraction mask gets six zeros, so fractions never
        // come from the clock.
        QTest::newRow("no mask") << ""
                                 << "^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$";
        QTest::newRow("oracle mask") << "DD.MM.YYYY HH24:MI:SS"
                                     << "^\\d{2}\\.\\d{2}\\.\\d{4} \\d{2}:\\d{2}:\\d{2}$";
        QTest::newRow("fractions") << "YYYY-MM-DD HH24:MI:SS.FF6"
                                   << "^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\\.000000$";
    }
    void sysdateBecomesTheCurrentTime()
    {
        QFETCH(QString, mask);
        QFETCH(QString, pattern);
        const QString value = m_parser->PrepareValue(QStringLiteral("SysDate"), mask);
        QVERIFY2(QRegularExpression(pattern).match(value).hasMatch(), qPrintable(value));
        // The pattern alone would accept any digits; the year check ties the value to today's
        // date.
        QVERIFY(value.contains(QString::number(QDate::currentDate().year())));
    }
};

QTEST_GUILESS_MAIN(TestOracleDateFormatParser)
#include "tst_UOracleDateFormatParser.moc"
