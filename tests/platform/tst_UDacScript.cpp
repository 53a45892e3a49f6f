/*
 * Runs multi-statement SQL scripts against a throwaway SQLite database and checks how the script
 * runner splits, places and reports them. A failing statement stops the run and reports the
 * server's message with the statement's number and starting line. An unclosed comment or quote
 * refuses the whole script before anything runs, and an error hook can let the run continue or
 * abort it without an exception. The last statement's rows go into a bound data set, a "/" line
 * keeps a block with inner semicolons whole, and "&" macros are replaced everywhere except inside
 * quoted text.
 */
#include "platform/dac/UDacScript.h"
#include "foundation/UException.h"
#include "tests/support/TSqliteFile.h"

#include <QTest>

class TestDacScript : public QObject
{
    Q_OBJECT

private slots:
    void failingStatementStopsTheScript()
    {
        TSQLiteTestDatabase db;
        TDacScript script(db.Connection.get());
        script.SetSQL(QStringLiteral("create table a (x integer);\ninsert into missing values (1);\n"
                                     "insert into a values (1);"));
        try {
            script.Execute();
            QFAIL("no error");
        } catch (const EDatabaseError &error) {
            QCOMPARE(error.Message(), QStringLiteral("no such table: missing"));
        }
        // Table a exists because the first statement ran, but the insert after the failure never
        // ran, so the table holds no rows.
        QCOMPARE(db.Count(QStringLiteral("a")), 0);
    }

    // The failing statement's number and the line it begins on go with the server's error.
    void failingStatementIsPlacedInItsScript_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("line");
        QTest::newRow("alone") << "insert into missing values (1)" << 1 << 1;
        QTest::newRow("first of two") << "insert into missing values (1);\ncreate table a (x integer);" << 1 << 1;
        QTest::newRow("third, after a blank line")
            << "create table a (x integer);\ninsert into a values (1);\n\n  insert into missing\nvalues (1);"
            << 3 << 4;
        QTest::newRow("two on one line") << "create table a (x integer); insert into missing values (1);" << 2 << 1;
    }
    void failingStatementIsPlacedInItsScript()
    {
        QFETCH(QString, sql);
        QFETCH(int, number);
        QFETCH(int, line);
        TSQLiteTestDatabase db;
        TDacScript script(db.Connection.get());
        script.SetSQL(sql);
        try {
            script.Execute();
            QFAIL("no error");
        } catch (const EDatabaseError &error) {
            QCOMPARE(error.Message(), QStringLiteral("no such table: missing"));
            QCOMPARE(error.Place().Number, number);
            QCOMPARE(error.Place().Line, line);
        }
    }

    // A comment or a literal left open would take every later statement into itself; the
    // script is refused whole, naming the line where the run begins.
    void unclosedRunRefusesTheWholeScript_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("message");
        QTest::newRow("comment") << "insert into a values (1);\n/* from here\ninsert into a values (2);"
                                 << "The script is not run: at line 2 a comment \"/*\" has no \"*/\".";
        QTest::newRow("literal") << "insert into a values (1);\n\ninsert into a values ('it''s);\n"
                                 << "The script is not run: at line 3 a quoted text has no closing quote.";
        QTest::newRow("quoted name") << "insert into \"a values (1);"
                                     << "The script is not run: at line 1 a quoted name has no closing '\"'.";
        QTest::newRow("q-quote") << "insert into a values (1);\ninsert into a values (q'[x');"
                                 << "The script is not run: at line 2 a quoted text has no closing quote.";
        // An empty message means no error is expected, and the count check below then expects both
        // rows.
        QTest::newRow("all closed at the end")
            << "insert into a values (1);\ninsert into a values ('it''s') /* c */ -- last" << "";
    }
    void unclosedRunRefusesTheWholeScript()
    {
        QFETCH(QString, sql);
        QFETCH(QString, message);
        TSQLiteTestDatabase db;
        db.Exec(QStringLiteral("create table a (x)"));
        TDacScript script(db.Connection.get());
        script.SetSQL(sql);
        QString error;
        try {
            script.Execute();
        } catch (const EDatabaseError &e) {
            error = e.Message();
        }
        QCOMPARE(error, message);
        // A refused script runs nothing, not even the statements before the open run, so the table
        // stays empty; otherwise each of the two inserts adds a row.
        QCOMPARE(db.Count(QStringLiteral("a")), qint64(message.isEmpty() ? 2 : 0));
    }

    void errorHookChoosesTheAction_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<qint64>("rows");
        // Abort stops after the failing statement and leaves only the first row, while continue
        // goes on to the third insert and leaves two rows.
        QTest::newRow("abort") << int(eaAbort) << qint64(1);
        QTest::newRow("continue") << int(eaContinue) << qint64(2);
    }
    void errorHookChoosesTheAction()
    {
        QFETCH(int, action);
        QFETCH(qint64, rows);
        TSQLiteTestDatabase db;
        db.Exec(QStringLiteral("create table a (x integer)"));
        TDacScript script(db.Connection.get());
        script.SetSQL(QStringLiteral("insert into a values (1); insert into missing values (2); insert into a values (3)"));
        QStringList seen;
        script.OnError = [&](const QString &statement, const QString &message, TErrorAction &chosen) {
            // The hook is offered eaFail first and replaces it with the chosen action; Execute is
            // not wrapped in a try here, so neither choice may throw.
            QCOMPARE(chosen, eaFail);
            seen << statement << message;
            chosen = static_cast<TErrorAction>(action);
        };
        script.Execute();
        // The hook gets the statement without its semicolon or the space around it, together with
        // the server's message.
        QCOMPARE(seen, (QStringList{"insert into missing values (2)", "no such table: missing"}));
        QCOMPARE(db.Count(QStringLiteral("a")), rows);
    }

    void lastStatementFillsTheDataSet()
    {
        TSQLiteTestDatabase db;
        TDacQuery result;
        TDacScript script(db.Connection.get());
        script.SetDataSet(&result);
        script.SetSQL(QStringLiteral("create table t (x integer, s text);\n"
                                     "insert into t values (1, 'a:b');\ninsert into t values (2, ':c');\n"
                                     "select * from t order by x"));
        QList<bool> results;
        QList<qint64> affected;
        script.AfterExecute = [&](const QString &, qint64 rowsAffected, bool hasResult) {
            results.append(hasResult);
            affected.append(rowsAffected);
        };
        script.Execute();
        // Each of the four statements reports once: only the select has a result, each insert
        // reports one row, and the create and the select report zero.
        QCOMPARE(results, (QList<bool>{false, false, false, true}));
        QCOMPARE(affected, (QList<qint64>{0, 1, 1, 0}));
        QVERIFY(result.Active());
        // The data set was built without a connection and takes the script's connection.
        QCOMPARE(result.Connection(), db.Connection.get());
        // The colon inside the literal comes back unchanged.
        QCOMPARE(result.Fields(1).AsString(), QStringLiteral("a:b"));
        result.Next();
        QCOMPARE(result.Fields(0).AsInteger(), 2);
    }

    void blocksRunWhole()
    {
        // SQLite's trigger body holds ";" as a PL/SQL block does; the "/" line ends it.
        TSQLiteTestDatabase db;
        TDacScript script(db.Connection.get());
        script.SetSQL(QStringLiteral("create table t (x integer);\ncreate table log (x integer);\n"
                                     "create trigger t_log after insert on t\nbegin\n"
                                     "  insert into log values (new.x);\n  insert into log values (-new.x);\nend;\n/\n"
                                     "insert into t values (5);"));
        // There are four statements: the two tables, the trigger with its body up to the slash,
        // and the insert, because the semicolons between begin and end do not split the trigger.
        QCOMPARE(script.Statements().size(), 4);
        script.Execute();
        // One insert into t fires the trigger once, and its two inner inserts give two log rows.
        QCOMPARE(db.Count(QStringLiteral("log")), 2);
    }

    void macrosAreReplacedBeforeRunning()
    {
        TSQLiteTestDatabase db;
        TDacQuery result;
        TDacScript script(db.Connection.get());
        script.SetDataSet(&result);
        script.SetSQL(QStringLiteral("create table &&tbl (x integer);\ninsert into &tbl values (&value);\n"
                                     "select x, '&value' as kept from &tbl"));
        // Each name is listed once, in order of first use, whether it is written with one
        // ampersand or two, and the quoted one adds no name.
        QCOMPARE(script.MacroNames(), (QStringList{"tbl", "value"}));
        // Macro values are given as name=value strings.
        script.Macros.Add(QStringLiteral("tbl=numbers"));
        script.Macros.Add(QStringLiteral("value=42"));
        script.Execute();
        QCOMPARE(result.Fields(0).AsInteger(), 42);
        // An ampersand inside a quoted literal is left as it is, so the second column keeps the
        // text &value.
        QCOMPARE(result.Fields(1).AsString(), QStringLiteral("&value"));
    }
};

QTEST_GUILESS_MAIN(TestDacScript)
#include "tst_UDacScript.moc"
