// What each kind of boolean text reads as, case by case: the same text may read differently
// by the place that holds it, never by the unit that reads it.

#include "foundation/UBoolText.h"
#include "foundation/UException.h"
#include "foundation/UMyIniFile.h"

#include <QTemporaryDir>
#include <QTest>

namespace {
// What a reading gives: true, false, or "refused" (no boolean, for the callers to decide).
enum class TReading
{
    False,
    True,
    Refused
};
} // namespace
// Registers TReading with Qt's meta-type system so that QTest::addColumn<TReading> and QFETCH can
// store and fetch it in data rows.
Q_DECLARE_METATYPE(TReading)

class TestBoolText : public QObject
{
    Q_OBJECT

private:
    // Holds the flags.ini that iniBooleanTakesWholeNumbers writes and reads back; the directory
    // lasts as long as the test object, so every row and both defaults reuse the same file name.
    QTemporaryDir m_dir;

    // One table is shared by the TryRead/ReadOr slot and the Read/ReadListPart slot, so both
    // families must agree on every text. The rows show the rules: true and false in any case,
    // blanks and tabs around the text trimmed, any decimal number read as true unless its value is
    // zero, and everything else refused.
    static void addValueRows()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<TReading>("reading");
        QTest::newRow("True") << "True" << TReading::True;
        QTest::newRow("false") << "false" << TReading::False;
        QTest::newRow("TRUE with blanks") << "  TRUE \t" << TReading::True;
        // "-1" reads as true only because it is a nonzero number; it is also the text ListPart
        // writes for true, so list parts read back through the same rule.
        QTest::newRow("minus one") << "-1" << TReading::True;
        QTest::newRow("zero") << "0" << TReading::False;
        QTest::newRow("one") << "1" << TReading::True;
        QTest::newRow("other whole number") << "7" << TReading::True;
        // "0.0" reads false, so zero is judged by numeric value and not by matching the text "0".
        QTest::newRow("decimal zero") << "0.0" << TReading::False;
        QTest::newRow("fraction") << "0.5" << TReading::True;
        QTest::newRow("exponent") << "1e3" << TReading::True;
        QTest::newRow("empty") << "" << TReading::Refused;
        QTest::newRow("blanks") << "  " << TReading::Refused;
        QTest::newRow("yes") << "yes" << TReading::Refused;
        QTest::newRow("truth in a word") << "trueish" << TReading::Refused;
        // Number-like words ("nan", "inf") and the "0x" prefix are refused, so only plain decimal
        // notation counts as a number here.
        QTest::newRow("not a number") << "nan" << TReading::Refused;
        QTest::newRow("infinity") << "inf" << TReading::Refused;
        QTest::newRow("hexadecimal") << "0x1" << TReading::Refused;
    }

private slots:
    void tryReadTakesWordsAndNumbers_data() { addValueRows(); }
    void tryReadTakesWordsAndNumbers()
    {
        QFETCH(QString, text);
        QFETCH(TReading, reading);
        // Each text runs twice, with the value preset to false and then true. A refused text must
        // leave whichever value was there: "yes" with before = true returns false from TryRead,
        // keeps value true, and ReadOr also gives true.
        for (const bool before : {false, true}) {
            bool value = before;
            const bool read = UBoolText::TryRead(text, value);
            QCOMPARE(read, reading != TReading::Refused);
            // A text it refuses leaves the value as it was.
            QCOMPARE(value, reading == TReading::Refused ? before : reading == TReading::True);
            // ReadOr must match TryRead exactly, using its second argument as the result for
            // refused text.
            QCOMPARE(UBoolText::ReadOr(text, before),
                     reading == TReading::Refused ? before : reading == TReading::True);
        }
    }

    void readRefusesWhatIsNoBoolean_data() { addValueRows(); }
    void readRefusesWhatIsNoBoolean()
    {
        QFETCH(QString, text);
        QFETCH(TReading, reading);
        // Both functions are taken by address in one list, so they share one signature; each must
        // give the table's reading or raise EConvertError, never a fallback value.
        for (const auto &read : {&UBoolText::Read, &UBoolText::ReadListPart}) {
            if (reading != TReading::Refused) {
                QCOMPARE(read(text), reading == TReading::True);
                continue;
            }
            try {
                read(text);
                // Reached only if read returned normally for a text the table refuses.
                QFAIL("no error");
            } catch (const EConvertError &error) {
                // The message quotes the text exactly as given, untrimmed; the "blanks" row
                // expects "'  ' is not a valid boolean value".
                QCOMPARE(error.Message(), QStringLiteral("'%1' is not a valid boolean value").arg(text));
            }
        }
    }

    // Both writers use -1 for true and 0 for false, and each writer's output must read back to the
    // value that produced it.
    void listPartsAndCatalogFlagsAreWrittenMinusOneOrZero()
    {
        QCOMPARE(UBoolText::ListPart(true), QStringLiteral("-1"));
        QCOMPARE(UBoolText::ListPart(false), QStringLiteral("0"));
        QCOMPARE(UBoolText::CatalogFlag(true), QStringLiteral("-1"));
        QCOMPARE(UBoolText::CatalogFlag(false), QStringLiteral("0"));
        for (const bool value : {false, true}) {
            QCOMPARE(UBoolText::ReadListPart(UBoolText::ListPart(value)), value);
            QCOMPARE(UBoolText::ReadCatalogFlag(UBoolText::CatalogFlag(value)), value);
        }
    }

    // ReadCatalogFlag is stricter than Read and never refuses: only the exact text "-1" or the
    // word true in any case gives true. "1", " -1" with a leading blank, an empty text and any
    // other word all give false.
    void catalogFlagTakesMinusOneOrTrueOnly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("flag");
        QTest::newRow("minus one") << "-1" << true;
        QTest::newRow("true") << "true" << true;
        QTest::newRow("TRUE") << "TRUE" << true;
        QTest::newRow("zero") << "0" << false;
        QTest::newRow("False") << "False" << false;
        QTest::newRow("missing") << "" << false;
        QTest::newRow("one") << "1" << false;
        QTest::newRow("blank around") << " -1" << false;
        QTest::newRow("other word") << "yes" << false;
    }
    void catalogFlagTakesMinusOneOrTrueOnly()
    {
        QFETCH(QString, text);
        QFETCH(bool, flag);
        QCOMPARE(UBoolText::ReadCatalogFlag(text), flag);
    }

    // TMyIniFile::ReadBool follows different rules from UBoolText: whole numbers in decimal or hex
    // ("0x" or "$" prefix) are accepted, while "True" and fractions are refused. So "0x10" reads
    // true here, although UBoolText refuses "0x1".
    void iniBooleanTakesWholeNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<TReading>("reading");
        QTest::newRow("one") << "1" << TReading::True;
        QTest::newRow("zero") << "0" << TReading::False;
        QTest::newRow("minus one") << "-1" << TReading::True;
        QTest::newRow("other whole number") << "12" << TReading::True;
        QTest::newRow("hexadecimal") << "0x10" << TReading::True;
        QTest::newRow("hexadecimal zero") << "$0" << TReading::False;
        QTest::newRow("empty") << "" << TReading::Refused;
        QTest::newRow("True") << "True" << TReading::Refused;
        QTest::newRow("fraction") << "0.5" << TReading::Refused;
    }
    void iniBooleanTakesWholeNumbers()
    {
        QFETCH(QString, text);
        QFETCH(TReading, reading);
        const QString fileName = m_dir.filePath(QStringLiteral("flags.ini"));
        for (const bool defaultValue : {false, true}) {
            {
                TMyIniFile ini(fileName);
                ini.WriteString(QStringLiteral("Load"), QStringLiteral("Flag"), text);
                ini.UpdateFile();
            }
            const TMyIniFile ini(fileName);
            // A text that is no whole number reads as the default, as a missing key does.
            QCOMPARE(ini.ReadBool(QStringLiteral("Load"), QStringLiteral("Flag"), defaultValue),
                     reading == TReading::Refused ? defaultValue : reading == TReading::True);
        }
    }
};

// Builds a main() that runs the tests without a GUI application; the .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestBoolText)
#include "tst_UBoolText.moc"
