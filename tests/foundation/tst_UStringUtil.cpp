/*
 * Tests string, list, time and naming helpers. Pairs of *_data and test slots fix exact outputs
 * for splitting, dequoting, replacement with flags, elapsed-time formatting, date macros in file
 * names, timestamp texts and unique names. CharsOf writes a timestamp through its fixed-size
 * character form, so each timestamp test checks that form and the QString form give the same text.
 */
#include "foundation/StrUtilsEx.h"
#include "foundation/UDataStructUtil.h"
#include "foundation/UStringList.h"
#include "foundation/UStringUtil.h"
#include "foundation/UTimeUtil.h"

#include <QTest>

namespace {
// The character form of a timestamp's text, as a string to compare.
QString CharsOf(const TSQLTimeStamp &stamp)
{
    // SQLTimeStampToChars fills the buffer and returns how many characters it wrote, and only that
    // many are read back, so no terminating NUL is needed.
    char text[UTimeUtil::SQLTimeStampMaxChars];
    return QString::fromLatin1(text, UTimeUtil::SQLTimeStampToChars(stamp, text));
}
} // namespace

class TestStringUtil : public QObject
{
    Q_OBJECT

private slots:
    void split_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("trailing delimiter") << "a;b;" << QStringList{"a", "b", ""};
        // Empty text still yields one empty item, unlike TStringList comma text.
        QTest::newRow("empty") << "" << QStringList{""};
        // Blanks and tabs around the whole text are trimmed, but the blank after the delimiter
        // stays, giving ' b'.
        QTest::newRow("outer blanks dropped") << "  a; b \t" << QStringList{"a", " b"};
        QTest::newRow("no delimiter") << "abc" << QStringList{"abc"};
        QTest::newRow("empty middle") << "a;;b" << QStringList{"a", "", "b"};
    }
    void split()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, items);
        TStringList list;
        // The stale entry shows that Split clears the target list before filling it.
        list.Add(QStringLiteral("stale"));
        UStringUtil::Split(text, QLatin1Char(';'), list);
        QCOMPARE(list.ToQStringList(), items);
    }

    void dequote_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("quote");
        QTest::addColumn<QString>("result");
        QTest::newRow("quoted") << "\"abc\"" << "\"" << "abc";
        QTest::newRow("doubled inside") << "\"a\"\"b\"" << "\"" << "a\"b";
        // Dequoting stops at the closing quote; anything after it is dropped.
        QTest::newRow("text after close dropped") << "\"ab\"cd" << "\"" << "ab";
        // A quote missing on either side is tolerated, and the quote that is there is still
        // removed.
        QTest::newRow("start only") << "\"abc" << "\"" << "abc";
        QTest::newRow("end only") << "abc\"" << "\"" << "abc";
        QTest::newRow("two quotes") << "\"\"" << "\"" << "";
        QTest::newRow("lone quote") << "\"" << "\"" << "";
        QTest::newRow("plain") << "abc" << "\"" << "abc";
        QTest::newRow("single quotes") << "'x'" << "'" << "x";
        QTest::newRow("two single quotes") << "''" << "'" << "";
        // Only the given quote character is stripped.
        QTest::newRow("other quote kept") << "'x'" << "\"" << "'x'";
    }
    void dequote()
    {
        QFETCH(QString, text);
        QFETCH(QString, quote);
        QFETCH(QString, result);
        QCOMPARE(UStringUtil::Dequote(text, quote.at(0)), result);
    }

    void textHelpers()
    {
        // Counting does not overlap: 'aa' fits twice in five a's, not four times.
        QCOMPARE(UStringUtil::CountOccurrences(QStringLiteral("aa"), QStringLiteral("aaaaa")), 2);
        QCOMPARE(UStringUtil::CountOccurrences(QString(), QStringLiteral("abc")), 0);
        // Each byte becomes two upper-case hex digits.
        QCOMPARE(UStringUtil::BytesToHex(QByteArray("\x01\xab\xff", 3)), QStringLiteral("01ABFF"));
        QCOMPARE(UStringUtil::BytesToHex(QByteArray()), QString());
        // TextAfter and TextBefore split at the first separator, and give an empty string, not the
        // whole text, when the separator is missing.
        QCOMPARE(UStringUtil::TextAfter(QStringLiteral("a=b=c"), QStringLiteral("=")), QStringLiteral("b=c"));
        QCOMPARE(UStringUtil::TextAfter(QStringLiteral("abc"), QStringLiteral("=")), QString());
        QCOMPARE(UStringUtil::TextBefore(QStringLiteral("a=b=c"), QStringLiteral("=")), QStringLiteral("a"));
        QCOMPARE(UStringUtil::TextBefore(QStringLiteral("abc"), QStringLiteral("=")), QString());
        QCOMPARE(UStringUtil::TextBetween(QStringLiteral("x(ab)y"), QStringLiteral("("), QStringLiteral(")")),
                 QStringLiteral("ab"));
        QCOMPARE(UStringUtil::TextBetween(QStringLiteral("x(ab"), QStringLiteral("("), QStringLiteral(")")), QString());
        // PadLeft never truncates: a longer text is returned as is.
        QCOMPARE(UStringUtil::PadLeft(QStringLiteral("7"), 3, QLatin1Char('0')), QStringLiteral("007"));
        QCOMPARE(UStringUtil::PadLeft(QStringLiteral("1234"), 3, QLatin1Char('0')), QStringLiteral("1234"));
        // CR and LF each become their own space, so CR LF turns into two spaces.
        QCOMPARE(UStringUtil::LineBreaksToSpaces(QStringLiteral("a\r\nb\nc")), QStringLiteral("a  b c"));
        QCOMPARE(UStringUtil::DropLastChars(QStringLiteral("abcd"), 2), QStringLiteral("ab"));
        // Dropping more characters than the text has gives an empty string instead of failing.
        QCOMPARE(UStringUtil::DropLastChars(QStringLiteral("ab"), 5), QString());
        // Only one trailing character is removed, not the whole run.
        QCOMPARE(UStringUtil::TrimTrailingChar(QStringLiteral("a;;"), QLatin1Char(';')), QStringLiteral("a;"));
        QCOMPARE(UStringUtil::TrimTrailingChar(QStringLiteral("a"), QLatin1Char(';')), QStringLiteral("a"));
        // Trim removes control characters as well as blanks at both ends.
        QCOMPARE(UStringUtil::Trim(QStringLiteral("\t\x01 a b \r\n")), QStringLiteral("a b"));
    }

    void abbreviate()
    {
        QCOMPARE(UStringUtil::Abbreviate(QStringLiteral("abcdef"), 6, 2, 2), QStringLiteral("abcdef"));
        // At length 6 the text is kept whole; at 7 it is over the limit, so the first 2 and last 2
        // characters are kept around a fixed filler.
        QCOMPARE(UStringUtil::Abbreviate(QStringLiteral("abcdefg"), 6, 2, 2), QStringLiteral("ab   ......   fg"));
    }

    void fastStringReplace_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("oldText");
        QTest::addColumn<QString>("newText");
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("result");
        using namespace StrUtilsEx;
        // Without rfReplaceAll only the first hit is replaced.
        QTest::newRow("first only") << "aXbXc" << "X" << "--" << 0 << "a--bXc";
        QTest::newRow("all") << "aXbXc" << "X" << "--" << int(rfReplaceAll) << "a--b--c";
        QTest::newRow("all ignore case") << "axbXc" << "X" << "y" << int(rfReplaceAll | rfIgnoreCase) << "aybyc";
        // With rfIgnoreCase the pattern's own case does not matter, and still only the first hit
        // changes.
        QTest::newRow("ignore case first") << "Name name NAME" << "nAmE" << "v" << int(rfIgnoreCase) << "v name NAME";
        QTest::newRow("case counts") << "axbXc" << "X" << "y" << int(rfReplaceAll) << "axbyc";
        QTest::newRow("same length") << "abab" << "ab" << "cd" << int(rfReplaceAll) << "cdcd";
        // A replacement may shrink the text; here both parameter names vanish, leaving ', '.
        QTest::newRow("shrinks") << ":p1, :p1" << ":p1" << "" << int(rfReplaceAll) << ", ";
        // After a hit the search resumes past it, so 'aaaa' gives two replacements, not three.
        QTest::newRow("no overlap") << "aaaa" << "aa" << "b" << int(rfReplaceAll) << "bb";
        QTest::newRow("no hit") << "abc" << "z" << "y" << int(rfReplaceAll) << "abc";
        // An empty pattern leaves the text unchanged.
        QTest::newRow("empty old") << "abc" << "" << "y" << int(rfReplaceAll) << "abc";
        QTest::newRow("empty text") << "" << "a" << "y" << int(rfReplaceAll) << "";
        // Characters without case still match under rfIgnoreCase.
        QTest::newRow("digits ignore case") << "1,2,3" << "," << ";" << int(rfReplaceAll | rfIgnoreCase) << "1;2;3";
    }
    void fastStringReplace()
    {
        QFETCH(QString, text);
        QFETCH(QString, oldText);
        QFETCH(QString, newText);
        QFETCH(int, flags);
        QFETCH(QString, result);
        QCOMPARE(StrUtilsEx::FastStringReplace(text, oldText, newText, flags), result);
    }

    void manyHitsGrowPastInitialRoom()
    {
        // One hundred hits each turn one character into two, so the output reaches 200 characters,
        // twice the input; QString::replace supplies the expected result.
        const QString text = QString(100, QLatin1Char('x'));
        QCOMPARE(StrUtilsEx::FastStringReplace(text, QStringLiteral("x"), QStringLiteral("yz"),
                                               StrUtilsEx::rfReplaceAll),
                 QString(text).replace(QLatin1Char('x'), QStringLiteral("yz")));
    }

    void formatElapsed_data()
    {
        QTest::addColumn<double>("milliseconds");
        QTest::addColumn<QString>("text");
        // 3725400 ms is 3725.4 s, which rounds to 3725 s: 1 h, 2 min, 5 s.
        QTest::newRow("hour minutes seconds") << 3725400.0 << "01:02:05";
        // Hours do not wrap at 24: 90000 s gives 25 hours.
        QTest::newRow("past a day") << 90000000.0 << "25:00:00";
        // Minutes come from the unrounded value, so 59.6 s stays at zero minutes and the seconds
        // then round up to 60.
        QTest::newRow("rounded after minutes") << 59600.0 << "00:00:60";
        // Seconds round half to even: 2.5 s gives 2 and 3.5 s gives 4.
        QTest::newRow("half to even down") << 2500.0 << "00:00:02";
        QTest::newRow("half to even up") << 3500.0 << "00:00:04";
        QTest::newRow("zero") << 0.0 << "00:00:00";
    }
    void formatElapsed()
    {
        QFETCH(double, milliseconds);
        QFETCH(QString, text);
        QCOMPARE(UTimeUtil::FormatElapsed(milliseconds), text);
    }

    void estimateRemaining()
    {
        // The estimate scales the elapsed time to the work left: 10 s for 25 of 100 leaves 75 at
        // 0.4 s each, which is 30 s.
        QCOMPARE(UTimeUtil::EstimateRemaining(10.0, 25.0, 100.0), 30.0);
        // Zero done or zero total gives 0 instead of dividing by zero.
        QCOMPARE(UTimeUtil::EstimateRemaining(10.0, 0.0, 100.0), 0.0);
        QCOMPARE(UTimeUtil::EstimateRemaining(10.0, 5.0, 0.0), 0.0);
    }

    void expandDateMacros_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        // Each #..# token is replaced by that part of the given time, with two digits except for
        // the year.
        QTest::newRow("all") << "log_#yyyy##mm##dd#_#hh##mi##ss#.txt" << "log_20240305_070809.txt";
        // Tokens match ignoring case.
        QTest::newRow("capitals") << "#MI#-#YYYY#" << "08-2024";
        // Text between hashes that is no known token keeps its hashes.
        QTest::newRow("unknown kept") << "a#b#c" << "a#b#c";
        QTest::newRow("no hash") << "plain" << "plain";
    }
    void expandDateMacros()
    {
        QFETCH(QString, text);
        QFETCH(QString, result);
        // A fixed time makes the expected names independent of the clock.
        const QDateTime now(QDate(2024, 3, 5), QTime(7, 8, 9));
        QCOMPARE(UTimeUtil::ExpandDateMacros(text, now), result);
    }

    void fixedDateTexts()
    {
        const QDateTime value(QDate(2023, 12, 31), QTime(23, 5, 9, 120));
        QCOMPARE(UTimeUtil::DateToText(value), QStringLiteral("2023-12-31"));
        QCOMPARE(UTimeUtil::TimeToText(value), QStringLiteral("23:05:09"));
        // Milliseconds are dropped from these fixed texts.
        QCOMPARE(UTimeUtil::DateTimeToText(value), QStringLiteral("2023-12-31 23:05:09"));
    }

    void timestampTexts_data()
    {
        QTest::addColumn<int>("fractions");
        QTest::addColumn<int>("zoneHour");
        QTest::addColumn<int>("zoneMinute");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("withZone");
        // The fraction is in nanoseconds, padded to nine digits, so 5000000 becomes .005000000;
        // the zone adds a sign and a two-digit hour and minute.
        QTest::newRow("5 ms keeps its place")
            << 5000000 << 2 << 0 << "2024-01-02 03:04:05.005000000" << "2024-01-02 03:04:05.005000000 +02:00";
        // Hour and minute both carry the sign, yet the text shows a single sign in front.
        QTest::newRow("negative zone has one sign")
            << 123456789 << -3 << -30 << "2024-01-02 03:04:05.123456789" << "2024-01-02 03:04:05.123456789 -03:30";
        // A zero hour with negative minutes still shows a minus sign, taken from the minutes.
        QTest::newRow("negative minutes only")
            << 0 << 0 << -30 << "2024-01-02 03:04:05.000000000" << "2024-01-02 03:04:05.000000000 -00:30";
    }
    void timestampTexts()
    {
        QFETCH(int, fractions);
        QFETCH(int, zoneHour);
        QFETCH(int, zoneMinute);
        QFETCH(QString, plain);
        QFETCH(QString, withZone);
        TSQLTimeStamp stamp{2024, 1, 2, 3, 4, 5, static_cast<std::uint32_t>(fractions)};
        QCOMPARE(UTimeUtil::SQLTimeStampToText(stamp), plain);
        QCOMPARE(CharsOf(stamp), plain);
        TSQLTimeStampOffset offset{2024, 1, 2, 3, 4, 5, static_cast<std::uint32_t>(fractions),
                                   static_cast<std::int16_t>(zoneHour), static_cast<std::int16_t>(zoneMinute)};
        QCOMPARE(UTimeUtil::SQLTimeStampOffsetToText(offset), withZone);
    }

    void timestampTextsPadEveryPart()
    {
        // Years pad to four digits with any minus sign in front, longer years print in full, and
        // the fraction always fills nine digits.
        const std::vector<std::pair<TSQLTimeStamp, QString>> texts{
            {{7, 1, 2, 0, 0, 9, 7}, QStringLiteral("0007-01-02 00:00:09.000000007")},
            {{-44, 3, 15, 23, 59, 59, 999999999}, QStringLiteral("-0044-03-15 23:59:59.999999999")},
            {{12345, 12, 31, 23, 59, 59, 10}, QStringLiteral("12345-12-31 23:59:59.000000010")},
            // Every part at its widest still fits the room the character form asks for.
            {{-32768, 65535, 65535, 65535, 65535, 65535, 4294967295u},
             QStringLiteral("-32768-65535-65535 65535:65535:65535.4294967295")}};
        for (const auto &[stamp, text] : texts) {
            QCOMPARE(UTimeUtil::SQLTimeStampToText(stamp), text);
            QCOMPARE(CharsOf(stamp), text);
        }
    }

    void makeUniqueName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("result");
        // The suffix is an underscore and a two-digit counter starting at 01; the width of 3 is
        // the room the whole suffix takes.
        QTest::newRow("short name") << "ABC" << 30 << 3 << "ABC_01";
        // A name that already ends in a suffix at the cut point has its counter raised instead of
        // getting a second suffix.
        QTest::newRow("suffix at cut point counts on") << "ABCDEFG_01" << 10 << 3 << "ABCDEFG_02";
        // A long name is cut to maximum minus width, 10 - 3 = 7 characters, before the suffix.
        QTest::newRow("long name cut") << "ABCDEFGHIJKL" << 10 << 3 << "ABCDEFG_01";
        // Counter 99 becomes 100 even though the result is 11 characters, over the maximum of 10.
        QTest::newRow("counter wider than room") << "ABCDEFG_99" << 10 << 3 << "ABCDEFG_100";
    }
    void makeUniqueName()
    {
        QFETCH(QString, name);
        QFETCH(int, maximum);
        QFETCH(int, width);
        QFETCH(QString, result);
        QCOMPARE(UDataStructUtil::MakeUniqueName(name, maximum, width), result);
    }

    void listHelpers()
    {
        TStringList list(QStringList{"a", "B", "a", "b"});
        // IndexOfText compares case-sensitively and returns the last match: 'a' is at 0 and 2,
        // giving 2.
        QCOMPARE(UDataStructUtil::IndexOfText(QStringLiteral("a"), list), 2);
        QCOMPARE(UDataStructUtil::IndexOfText(QStringLiteral("b"), list), 3);
        QCOMPARE(UDataStructUtil::IndexOfText(QStringLiteral("A"), list), -1);
        TStringList quoted(QStringList{"\"x\"", "'y'", "z\""});
        // DequoteAll dequotes each entry with the one quote given, so the single-quoted 'y' stays
        // and z loses its trailing quote.
        UDataStructUtil::DequoteAll(quoted, QLatin1Char('"'));
        QCOMPARE(quoted.ToQStringList(), QStringList({"x", "'y'", "z"}));
    }
};

QTEST_GUILESS_MAIN(TestStringUtil)
#include "tst_UStringUtil.moc"
