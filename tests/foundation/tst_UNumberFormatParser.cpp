/*
 * Table-driven QTest cases check how TNumberFormatParser classifies a number's text and rewrites
 * it for a target. Each *_data slot fills rows of input text, a one-character decimal separator
 * and the expected result. The matching slot then builds a fresh parser from that separator, so
 * every row runs against its own separator setting. In normalize(), Normalize is fed whatever
 * DetectFormat returns, so a wrong detection shows up in both tests. Two single cases cover hex
 * text past the signed 64-bit range, which raises, and the separator a default-constructed parser
 * takes from the default QLocale.
 */
#include "foundation/UException.h"
#include "foundation/UNumberFormatParser.h"

#include <QTest>

// Registers the enum with Qt's meta-type system, which addColumn and QFETCH need in order to carry
// it through the data table.
Q_DECLARE_METATYPE(TNumberFormat)

class TestNumberFormatParser : public QObject
{
    Q_OBJECT

private slots:
    void detectFormat_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<TNumberFormat>("format");
        // A trailing minus, with a point before the comma, marks the comma-decimal style even
        // though the separator column says point.
        QTest::newRow("comma and trailing minus") << "1.234,56-"
                                                  << "." << nfNethedland;
        // A leading 0 cannot start a thousands group, so the comma is taken as decimal even with a
        // point separator.
        QTest::newRow("0, then three digits") << "0,125"
                                              << "." << nfNethedland;
        // Exactly three digits after a single comma are ambiguous. Here the point separator makes
        // the comma a thousands mark, while the next row's comma separator makes it decimal.
        QTest::newRow("three after comma, point locale") << "1,234"
                                                         << "." << nfNormal;
        QTest::newRow("three after comma, comma locale") << "1,234"
                                                         << "," << nfNethedland;
        QTest::newRow("one after comma") << "12,5"
                                         << "." << nfNethedland;
        QTest::newRow("thousands groups") << "9,876,543"
                                          << "," << nfNormal;
        // A comma with no digits after it is not read as a decimal comma.
        QTest::newRow("comma at the end") << "12,"
                                          << "." << nfNormal;
        QTest::newRow("thousands comma, decimal point") << "1,234.56"
                                                        << "," << nfNormal;
        QTest::newRow("leading minus") << "-5"
                                       << "." << nfNormal;
        // Yes/no words count as boolean, including ones with surrounding blanks and a non-Latin
        // yes.
        QTest::newRow("Y") << "Y"
                           << "." << nfBoolean;
        QTest::newRow("No, with blanks") << " No "
                                         << "." << nfBoolean;
        QTest::newRow("chinese yes") << "是"
                                     << "." << nfBoolean;
        // Only upper-case hex letters count: the lower-case 'ff' in the next row falls back to
        // normal.
        QTest::newRow("FF") << "FF"
                            << "." << nfHex;
        QTest::newRow("small ff") << "ff"
                                  << "." << nfNormal;
        QTest::newRow("digits only") << "123"
                                     << "." << nfNormal;
        // An E followed by digits reads as an exponent, while a trailing E with nothing after it
        // makes the text hex.
        QTest::newRow("scientific 1E5") << "1E5"
                                        << "." << nfNormal;
        QTest::newRow("scientific 25E10") << "25E10"
                                          << "." << nfNormal;
        QTest::newRow("E alone is hex") << "1E"
                                        << "." << nfHex;
        QTest::newRow("dollar") << "$12.50"
                                << "." << nfDollar;
        QTest::newRow("US dollar") << " US$12.50"
                                   << "." << nfDollar;
        QTest::newRow("NumberInt") << "NumberInt(42)"
                                   << "." << nfNumberInt;
        QTest::newRow("NumberLong") << "NumberLong(1234567890123)"
                                    << "." << nfNumberLong;
        // Empty text gets the normal format rather than an error.
        QTest::newRow("empty") << ""
                               << "." << nfNormal;
    }
    void detectFormat()
    {
        QFETCH(QString, text);
        QFETCH(QString, separator);
        QFETCH(TNumberFormat, format);
        // Every row's separator column holds exactly one character; at(0) on an empty string would
        // not be valid.
        const TNumberFormatParser parser(separator.at(0));
        // Comparing names instead of raw enum values lets a failure print readable format names.
        QCOMPARE(NumberFormatName(parser.DetectFormat(text)), NumberFormatName(format));
    }

    void normalize_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("result");
        // The two targets differ. SQL output always uses a point and no grouping, while DB output
        // follows the parser's separator.
        QTest::newRow("nethedland neutral") << "1.234,56-"
                                            << "."
                                            << "SQL"
                                            << "-1234.56";
        QTest::newRow("nethedland neutral, comma locale") << "1.234,56-"
                                                          << ","
                                                          << "SQL"
                                                          << "-1234.56";
        QTest::newRow("nethedland DB, point locale") << "1.234,56"
                                                     << "."
                                                     << "DB"
                                                     << "1234.56";
        // With a comma separator, DB output keeps comma-decimal text as it came, grouping points
        // included.
        QTest::newRow("nethedland DB, comma locale stays") << "1.234,56"
                                                           << ","
                                                           << "DB"
                                                           << "1.234,56";
        QTest::newRow("thousands neutral") << "9,876,543"
                                           << "."
                                           << "SQL"
                                           << "9876543";
        QTest::newRow("1,234 neutral, point locale") << "1,234"
                                                     << "."
                                                     << "SQL"
                                                     << "1234";
        // A normal number gets its point swapped for the comma separator when the target is DB.
        QTest::newRow("normal DB, comma locale") << "12.5"
                                                 << ","
                                                 << "DB"
                                                 << "12,5";
        QTest::newRow("normal DB, point locale") << "1,234.5"
                                                 << "."
                                                 << "DB"
                                                 << "1234.5";
        // The target is matched case-sensitively. Lower-case 'db' is not taken as DB, so the comma
        // separator is not applied and the neutral form comes out.
        QTest::newRow("target name is exact") << "1,234.5"
                                              << ","
                                              << "db"
                                              << "1234.5";
        // Boolean words become 1 and 0 for either target.
        QTest::newRow("yes") << "Yes"
                             << "."
                             << "SQL"
                             << "1";
        QTest::newRow("no") << "No"
                            << "."
                            << "DB"
                            << "0";
        QTest::newRow("hex FF") << "FF"
                                << "."
                                << "SQL"
                                << "255";
        // 7FFFFFFFFFFFFFFF is the largest signed 64-bit value and must come out digit for digit,
        // which a conversion through a double could not do.
        QTest::newRow("hex beyond 15 digits stays exact") << "7FFFFFFFFFFFFFFF"
                                                          << "."
                                                          << "SQL"
                                                          << "9223372036854775807";
        // Scientific text passes through unchanged.
        QTest::newRow("scientific kept") << "1E5"
                                         << "."
                                         << "DB"
                                         << "1E5";
        QTest::newRow("dollar") << "US$12.50"
                                << "."
                                << "SQL"
                                << "12.50";
        // Currency text drops its prefix but does not take the comma separator, unlike the normal
        // DB row with a comma separator.
        QTest::newRow("dollar DB, comma locale") << "$12.50"
                                                 << ","
                                                 << "DB"
                                                 << "12.50";
        QTest::newRow("NumberLong") << "NumberLong(1234567890123)"
                                    << "."
                                    << "SQL"
                                    << "1234567890123";
        QTest::newRow("NumberInt") << "NumberInt(42)"
                                   << "."
                                   << "DB"
                                   << "42";
        // Both the single and the double quotes around the digits are stripped.
        QTest::newRow("quoted") << "'\"12\"'"
                                << "."
                                << "SQL"
                                << "12";
        // Quotes are only stripped when they are the outermost characters. Here the blanks shield
        // them, and the trimming that follows leaves them in place.
        QTest::newRow("quotes removed before trimming") << " '12' "
                                                        << "."
                                                        << "SQL"
                                                        << "'12'";
    }
    void normalize()
    {
        QFETCH(QString, text);
        QFETCH(QString, separator);
        QFETCH(QString, target);
        QFETCH(QString, result);
        const TNumberFormatParser parser(separator.at(0));
        QCOMPARE(parser.Normalize(text, parser.DetectFormat(text), target), result);
    }

    // One past the signed 64-bit maximum is rejected, and the message shows the text with a '$' in
    // front.
    void hexBeyondRangeRaises()
    {
        const TNumberFormatParser parser(QLatin1Char('.'));
        const QString text = QStringLiteral("8000000000000000");
        try {
            // The format is passed in rather than detected, so the call goes straight to the hex
            // conversion.
            parser.Normalize(text, nfHex, QStringLiteral("SQL"));
            QFAIL("no exception");
        } catch (const EConvertError &error) {
            QCOMPARE(error.Message(), QStringLiteral("'$8000000000000000' is not a valid integer value"));
        }
    }

    void separatorFromLocale()
    {
        // A parser reads its separator from the default locale when it is constructed, so each
        // parser is built right after its locale is set.
        const QLocale saved;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const TNumberFormatParser german;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const TNumberFormatParser english;
        // The default locale is restored before any QCOMPARE, because a failing compare returns
        // early and would otherwise leave a changed locale for later tests.
        QLocale::setDefault(saved);
        QCOMPARE(german.GetDecimalSeparator(), QLatin1Char(','));
        QCOMPARE(english.GetDecimalSeparator(), QLatin1Char('.'));
    }
};

// Runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestNumberFormatParser)
#include "tst_UNumberFormatParser.moc"
