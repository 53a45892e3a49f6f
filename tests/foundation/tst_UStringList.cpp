/*
 * Tests TStringList: lookups, name=value access, comma and delimited text, line text, sorting and
 * duplicate rules. The first test checks IndexOf and IndexOfName against a brute-force scan after
 * every kind of change (appends, deletes, overwrites, a switch of case rule, a copy and Clear), so
 * any faster lookup path has to stay in step with edits. Data-driven slots then fix exactly how
 * comma text is read and written, and the remaining tests cover strict delimiters, values by name,
 * line breaks and sorted insertion.
 */
#include "foundation/UException.h"
#include "foundation/UStringList.h"

#include <QTest>

class TestStringList : public QObject
{
    Q_OBJECT

private slots:
    // Long lists are searched by hash once searched repeatedly; every answer stays the one a
    // search from the front gives, through appends, changes and a change of letter-case rule.
    void longListsAnswerAsASearchWould()
    {
        // Case pairs that are hard for case folding, including one outside the Basic Multilingual
        // Plane, plus two name=value entries that differ only in case, so a lookup that folds case
        // unlike QString::compare would give a different answer.
        const QStringList words{
            QStringLiteral("Stra\u00DFe"), QStringLiteral("STRASSE"), QStringLiteral("\u03A3"),
            QStringLiteral("\u03C2"),      QStringLiteral("\u00C4"),  QStringLiteral("\u00E4"),
            QStringLiteral("\u0130"),      QStringLiteral("i"),       QStringLiteral("\U00010400"),
            QStringLiteral("\U00010428"),  QStringLiteral("a=1"),     QStringLiteral("A=2")};
        TStringList list;
        // Forty filler entries make the list long before the hard words are appended after them.
        for (int i = 0; i < 40; ++i)
            list.Add(QStringLiteral("n%1=v%1").arg(i));
        for (const QString &word : words)
            list.Add(word);
        const auto check = [&list, &words](const char *when) {
            // Six rounds repeat the same searches, so lookups made after many earlier searches are
            // checked as well as the first ones.
            for (int round = 0; round < 6; ++round) {
                for (const QString &word : words + QStringList{QStringLiteral("N7"), QStringLiteral("n7=V7"),
                                                               QStringLiteral("missing")}) {
                    int expected = -1;
                    // The expected index is the first match scanning from the front, under
                    // whichever case rule the list has at that moment.
                    for (int i = 0; i < list.Count() && expected < 0; ++i)
                        if (QString::compare(list[i], word,
                                             list.CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive) ==
                            0)
                            expected = i;
                    QVERIFY2(list.IndexOf(word) == expected, when);
                    int expectedName = -1;
                    // Lines without a name are skipped, so a line with no separator never counts
                    // as a name match.
                    for (int i = 0; i < list.Count() && expectedName < 0; ++i)
                        if (!list.Names(i).isEmpty() &&
                            QString::compare(list.Names(i), word,
                                             list.CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive) ==
                                0)
                            expectedName = i;
                    QVERIFY2(list.IndexOfName(word) == expectedName, when);
                }
            }
        };
        check("made");
        list.Add(QStringLiteral("n7=again"));
        list.Add(QStringLiteral("late=1"));
        check("appended");
        // Deleting the first entry shifts every index down by one, and SetStrings overwrites index
        // 3 with a word that is searched for later.
        list.Delete(0);
        list.SetStrings(3, QStringLiteral("missing"));
        check("changed");
        // Switching to case-sensitive after many searches must change the answers for the case
        // pairs, with no result kept from before.
        list.CaseSensitive = true;
        check("case-sensitive");
        // The copy keeps its entries after the original is cleared; in the copy 'missing' still
        // sits at index 3.
        const TStringList copy = list;
        list.Clear();
        QCOMPARE(list.IndexOf(QStringLiteral("missing")), -1);
        QCOMPARE(copy.IndexOf(QStringLiteral("missing")), 3);
    }

    void commaTextReads_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("plain") << "a,b,c" << QStringList{"a", "b", "c"};
        // Outside quotes, a blank splits items just as a comma does.
        QTest::newRow("blank splits outside quotes") << "a b,c" << QStringList{"a", "b", "c"};
        QTest::newRow("quoted keeps blanks and commas") << "\"a b\",\"c,d\"" << QStringList{"a b", "c,d"};
        // Inside quotes, a doubled quote stands for one quote character.
        QTest::newRow("doubled quote") << "\"say \"\"hi\"\"\"" << QStringList{"say \"hi\""};
        // A trailing comma yields a final empty item, yet wholly empty text yields no items.
        QTest::newRow("trailing comma") << "a," << QStringList{"a", ""};
        QTest::newRow("empty middle") << "a,,b" << QStringList{"a", "", "b"};
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("two quotes") << "\"\"" << QStringList{""};
        const QString nul(QChar(u'\0'));
        // NUL acts as a separator that makes no item of its own: alone it gives nothing, and after
        // a comma it adds no empty item.
        QTest::newRow("NUL alone") << nul << QStringList{};
        QTest::newRow("NUL before the first item") << nul + QStringLiteral("a,b") << QStringList{"a", "b"};
        QTest::newRow("NUL splits like a blank")
            << QStringLiteral("a") + nul + QStringLiteral("b") << QStringList{"a", "b"};
        QTest::newRow("NUL after a comma")
            << QStringLiteral("a,") + nul + QStringLiteral("b") << QStringList{"a", "b"};
        QTest::newRow("NUL inside quotes stays") << QStringLiteral("\"a") + nul + QStringLiteral("b\"")
                                                 << QStringList{QStringLiteral("a") + nul + "b"};
        // Control characters act like blanks and vanish, while 0x7F stays as part of the item.
        QTest::newRow("control characters") << QStringLiteral("\x01"
                                                              "a\x1f,\tb\x7f")
                                            << QStringList{"a", "b\x7f"};
    }
    void commaTextReads()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, items);
        TStringList list;
        list.SetCommaText(text);
        QCOMPARE(list.ToQStringList(), items);
    }

    void commaTextRoundTrips_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::newRow("names") << QStringList{"EMP", "DEPT"};
        QTest::newRow("blanks and quotes") << QStringList{"My Table", "a\"b", "x,y"};
        QTest::newRow("single empty") << QStringList{""};
        QTest::newRow("quoted first and last") << QStringList{"\"A\"", "B", "\"C\""};
        QTest::newRow("NUL inside an item") << QStringList{QStringLiteral("a") + QChar(u'\0') + "b", "c"};
    }
    void commaTextRoundTrips()
    {
        QFETCH(QStringList, items);
        TStringList list(items);
        TStringList back;
        // Writing and reading back must restore the items exactly, including quotes at the ends
        // and NUL inside an item.
        back.SetCommaText(list.CommaText());
        QCOMPARE(back.ToQStringList(), items);
    }

    void commaTextWrites()
    {
        TStringList list(QStringList{"a", "b c", "d\"e", ""});
        // Items with a blank or quote are quoted with inner quotes doubled; an empty last item is
        // written bare after the comma, but a list holding one empty item is written as two quotes
        // so it reads back as one item and not none.
        QCOMPARE(list.CommaText(), QStringLiteral("a,\"b c\",\"d\"\"e\","));
        TStringList one(QStringList{""});
        QCOMPARE(one.CommaText(), QStringLiteral("\"\""));
    }

    void strictDelimiterKeepsBlanks()
    {
        TStringList list;
        list.Delimiter = QLatin1Char('|');
        // With StrictDelimiter only the chosen delimiter splits, so blanks at the ends stay and a
        // trailing delimiter adds an empty item; writing gives the same text back.
        list.StrictDelimiter = true;
        list.SetDelimitedText(QStringLiteral(" a b|c |"));
        QCOMPARE(list.ToQStringList(), QStringList({" a b", "c ", ""}));
        QCOMPARE(list.DelimitedText(), QStringLiteral(" a b|c |"));
    }

    void strictDelimiterKeepsNul()
    {
        const QString nul(QChar(u'\0'));
        TStringList list;
        list.Delimiter = QLatin1Char('|');
        list.StrictDelimiter = true;
        list.SetDelimitedText(nul + QStringLiteral("a|") + nul);
        // In strict mode NUL stays as ordinary text, unlike in comma text.
        QCOMPARE(list.ToQStringList(), QStringList({nul + "a", nul}));
    }

    void namesAndValuesIgnoreCase()
    {
        TStringList list;
        list.Add(QStringLiteral("Server=db1"));
        list.Add(QStringLiteral("noseparator"));
        // Only the first equals sign ends the name, so the value of Port is 1521=x.
        list.Add(QStringLiteral("Port=1521=x"));
        QCOMPARE(list.Values(QStringLiteral("SERVER")), QStringLiteral("db1"));
        QCOMPARE(list.Values(QStringLiteral("port")), QStringLiteral("1521=x"));
        QCOMPARE(list.Values(QStringLiteral("missing")), QString());
        QCOMPARE(list.Names(1), QString());
        QCOMPARE(list.ValueFromIndex(1), QString());
        // The name is matched ignoring case, but the line is rewritten with the name as given,
        // here lower-case server.
        list.SetValues(QStringLiteral("server"), QStringLiteral("db2"));
        QCOMPARE(list[0], QStringLiteral("server=db2"));
        // An empty value deletes the entry, leaving two lines.
        list.SetValues(QStringLiteral("SERVER"), QString());
        QCOMPARE(list.Count(), 2);
        // An unknown name is appended as a new line at the end.
        list.SetValues(QStringLiteral("User"), QStringLiteral("scott"));
        QCOMPARE(list[2], QStringLiteral("User=scott"));
        QCOMPARE(list.IndexOf(QStringLiteral("NOSEPARATOR")), 0);
    }

    void textSplitsEveryLineBreakKind()
    {
        TStringList list;
        // CR LF, LF and a lone CR all end a line; the final break starts no further item, so the
        // doubled CR LF at the end gives exactly one empty item.
        list.SetText(QStringLiteral("a\r\nb\nc\rd\r\n\r\n"));
        QCOMPARE(list.ToQStringList(), QStringList({"a", "b", "c", "d", ""}));
        // Text puts CR LF after every line, including the last.
        QCOMPARE(list.Text(), QStringLiteral("a\r\nb\r\nc\r\nd\r\n\r\n"));
    }

    void sortedListHonoursDuplicates()
    {
        TStringList list;
        // With the duplicate rule left unchanged, a sorted list drops an entry equal to one it
        // already holds ignoring case, so 'a' is not added after 'A'.
        list.SetSorted(true);
        list.Add(QStringLiteral("b"));
        list.Add(QStringLiteral("A"));
        list.Add(QStringLiteral("a"));
        QCOMPARE(list.ToQStringList(), QStringList({"A", "b"}));
        list.Duplicates = dupError;
        // With dupError an entry equal ignoring case raises EArgumentError and leaves the list
        // unchanged, so B still finds b at index 1.
        QVERIFY_THROWS_EXCEPTION(EArgumentError, list.Add(QStringLiteral("B")));
        QCOMPARE(list.IndexOf(QStringLiteral("B")), 1);
        // An index past the end raises EArgumentError.
        QVERIFY_THROWS_EXCEPTION(EArgumentError, list[5]);
    }
};

QTEST_GUILESS_MAIN(TestStringList)
#include "tst_UStringList.moc"
