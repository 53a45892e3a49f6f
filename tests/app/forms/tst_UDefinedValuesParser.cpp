// Substitution variables of the SQL window and the command-line tokenizer under them: which
// lines define what, and which "&&name" take a value.

#include "app/forms/UDefinedValuesParser.h"
#include "foundation/UParameterUtil.h"

#include <QTest>

// Each _data slot fills rows that the slot of the same name reads back with QFETCH, once per row.
class TestDefinedValuesParser : public QObject
{
    Q_OBJECT

private slots:
    // Rows pair a command line with the tokens expected from it. Blanks and tabs split tokens
    // except inside double quotes, and the quotes themselves are dropped.
    void splitsTokensAsACommandLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("tokens");
        QTest::newRow("blanks between") << "DEFINE  a=1\tb=2" << QStringList({"DEFINE", "a=1", "b=2"});
        QTest::newRow("quoted part keeps blanks, loses quotes")
            << "DEFINE name=\"New York\" x" << QStringList({"DEFINE", "name=New York", "x"});
        // An empty quoted pair yields no token, so token indexes count only the non-empty ones.
        QTest::newRow("empty quote pairs skipped") << "\"\" DEFINE \"\" a" << QStringList({"DEFINE", "a"});
        QTest::newRow("unclosed quote runs to the end")
            << "DEFINE a=\"b c" << QStringList({"DEFINE", "a=b c"});
        // Blanks alone give no token, so the expected list is empty and the count checked below is
        // zero.
        QTest::newRow("nothing") << "   " << QStringList();
    }

    void splitsTokensAsACommandLine()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, tokens);
        QStringList read;
        // Reads tokens by index until ParamStr returns an empty string. An empty token would end
        // this loop early, which is why empty quote pairs must be skipped rather than returned.
        for (int i = 0; !UParameterUtil::ParamStr(text, i).isEmpty(); ++i)
            read << UParameterUtil::ParamStr(text, i);
        QCOMPARE(read, tokens);
        // ParamCount counts the tokens after the first: "DEFINE a=1 b=2" has three tokens and
        // gives 2. std::max keeps the all-blank row at 0 instead of -1.
        QCOMPARE(UParameterUtil::ParamCount(text), std::max<int>(0, tokens.size() - 1));
    }

    // Rows hold a script and the same script after substitution. Define lines stay as written
    // except where a name inside them is itself substituted.
    void substitutesDefinedWholeNames_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("substituted");
        QTest::newRow("blanks around =") << "DEFINE a = 1 b=2\nselect &&a, &&b from t"
                                         << "DEFINE a = 1 b=2\nselect 1, 2 from t";
        // Only whole names match: &&ab and &&a_x are left alone although both begin with the
        // defined name a.
        QTest::newRow("a does not rewrite ab") << "DEFINE a=1\nselect &&ab, &&a, &&a_x from t"
                                               << "DEFINE a=1\nselect &&ab, 1, &&a_x from t";
        // With both a and ab defined, &&ab takes 2 and is not read as a's 1 followed by b.
        QTest::newRow("longer name beside a shorter one") << "DEFINE a=1 ab=2\nselect &&ab, &&a from t"
                                                          << "DEFINE a=1 ab=2\nselect 2, 1 from t";
        QTest::newRow("X and x are different names") << "DEFINE X=upper\nselect '&&X', '&&x' from t"
                                                     << "DEFINE X=upper\nselect 'upper', '&&x' from t";
        // Only the upper-case keyword DEFINE starts a definition.
        QTest::newRow("lower-case define line defines nothing") << "define a=1\nselect &&a from t"
                                                                << "define a=1\nselect &&a from t";
        QTest::newRow("unknown name left") << "DEFINE a=1\nselect &&zz from t where x=&&a"
                                           << "DEFINE a=1\nselect &&zz from t where x=1";
        // The keyword need not start its line, and the quotes around the value are not part of the
        // value.
        QTest::newRow("DEFINE anywhere in its line, value in quotes")
            << "-- DEFINE city=\"New York\"\nselect '&&city'"
            << "-- DEFINE city=\"New York\"\nselect 'New York'";
        // The define line is rewritten as well: the &&b in a's value becomes 2. Meanwhile &&a in
        // the query takes a's raw value &&b, and that result is not substituted a second time.
        QTest::newRow("a value holding && is not read again") << "DEFINE a=&&b b=2\nselect &&a"
                                                              << "DEFINE a=2 b=2\nselect &&b";
    }

    void substitutesDefinedWholeNames()
    {
        QFETCH(QString, script);
        QFETCH(QString, substituted);
        // The parser edits the script through the pointer it holds, so the QString itself is
        // compared afterwards.
        TDefinedValuesParser parser(&script);
        parser.ParseDefines();
        parser.SubstituteDefines();
        QCOMPARE(script, substituted);
    }

    // Each ParseDefines call replaces the earlier definitions with those found in the script's
    // current text.
    void definesAreReadAgainEachTime()
    {
        QString script = QStringLiteral("DEFINE a=1\nselect &&a");
        TDefinedValuesParser parser(&script);
        parser.ParseDefines();
        QCOMPARE(parser.DefinedValues().Values(QStringLiteral("a")), QStringLiteral("1"));
        // The text is changed through the same object the parser points to, so no new parser is
        // needed.
        script = QStringLiteral("select &&a");
        parser.ParseDefines();
        // With no define line left, the earlier a=1 is forgotten, and &&a stays as written after
        // substitution.
        QVERIFY(parser.DefinedValues().IsEmpty());
        parser.SubstituteDefines();
        QCOMPARE(script, QStringLiteral("select &&a"));
    }
};

QTEST_MAIN(TestDefinedValuesParser)
#include "tst_UDefinedValuesParser.moc"
