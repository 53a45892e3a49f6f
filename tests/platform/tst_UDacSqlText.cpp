/*
 * Data-driven Qt tests for three SQL text scanners: parameter names through UDacSql::ParamNames,
 * statement splitting through TDacScript::SplitStatements, and macro names and substitution
 * through UDacSqlText. Each _data slot lists rows of input and expected output, and the slot of
 * the same name fetches those columns and compares them in order. The expected lists pin down
 * which parts of the text the scanners must skip: literals, quoted identifiers and comments.
 */
#include "foundation/UStringList.h"
#include "platform/dac/UDacQuery.h"
#include "platform/dac/UDacScript.h"
#include "platform/dac/UDacSqlText.h"

#include <QTest>

class TestDacSqlText : public QObject
{
    Q_OBJECT

private slots:
    // Names compare without case and keep their first spelling, so in the first row ":A" repeats
    // "a" and is dropped. The other rows mark what hides a colon (plain, doubled-quote and q
    // literals with paired delimiters, quoted identifiers, comments) and what is no parameter at
    // all ("::" casts, the colon of ":=", a colon followed by a blank).
    void paramNamesSkipLiteralsAndComments_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("repeated, first spelling kept")
            << "select * from t where a = :a and b = :B and c = :A" << QStringList{"a", "B"};
        QTest::newRow("string literal") << "select ':x' from t where y = :y" << QStringList{"y"};
        QTest::newRow("doubled quote in literal") << "select 'it''s :x' from t where y = :y" << QStringList{"y"};
        QTest::newRow("oracle q literal") << "select q'[it's :x]' from t where y = :y" << QStringList{"y"};
        QTest::newRow("national q literal, other delimiter")
            << "select nq'{:x}' from t where y = :y_1$#" << QStringList{"y_1$#"};
        QTest::newRow("quoted identifier") << "select \"a:b\" from t where y = :y" << QStringList{"y"};
        QTest::newRow("line comment") << "select 1 -- :x\nfrom t where y = :y" << QStringList{"y"};
        QTest::newRow("block comment") << "select /* :x\n:z */ 1 from t where y = :y" << QStringList{"y"};
        QTest::newRow("cast") << "select a::int from t where y = :y" << QStringList{"y"};
        QTest::newRow("assignment") << "begin :r := 1; x := :v; end;" << QStringList{"r", "v"};
        QTest::newRow("positional") << "insert into t values (:1, :2)" << QStringList{"1", "2"};
        QTest::newRow("concatenated") << "select :a||:b from dual" << QStringList{"a", "b"};
        QTest::newRow("merge repeats names")
            << "merge into t using dual on (t.id = :id) when matched then update set v = :v "
               "when not matched then insert (id, v) values (:id, :v)"
            << QStringList{"id", "v"};
        // A literal with no closing quote runs to the end of the text, so ":x" is never reached.
        QTest::newRow("unterminated literal") << "select 'abc :x" << QStringList{};
        QTest::newRow("lone colon") << "select x from t where y = : y" << QStringList{};
        QTest::newRow("time literal") << "select time '10:20:30' from t" << QStringList{};
        QTest::newRow("name ending in q before literal") << "select aq':x' from t" << QStringList{};
    }
    void paramNamesSkipLiteralsAndComments()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, names);
        // ParamNames yields a std::vector, copied into a QStringList so that QCOMPARE also checks
        // the order of first appearance.
        const std::vector<QString> found = UDacSql::ParamNames(sql);
        QCOMPARE(QStringList(found.begin(), found.end()), names);
    }

    // A ';' outside literals and comments ends an ordinary statement. A block (begin, declare,
    // create procedure, package, type or trigger) runs on past its own semicolons until a line
    // holding only '/', with blanks allowed around it, and keeps its final "end;". Leading
    // comments and blanks are dropped, and comments inside or after a statement stay with it.
    void splitsStatements_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("statements");
        QTest::newRow("semicolons") << "select 1 from dual; select 2 from dual;"
                                    << QStringList{"select 1 from dual", "select 2 from dual"};
        QTest::newRow("semicolons in literals and comments")
            << "/* a; */ select ';' from dual /* ; */ ; select \"a;b\" from t -- x;\n"
            << QStringList{"select ';' from dual /* ; */", "select \"a;b\" from t -- x;"};
        QTest::newRow("q literal") << "select q'[it's;]' from dual; select 2"
                                   << QStringList{"select q'[it's;]' from dual", "select 2"};
        QTest::newRow("anonymous block ends at slash")
            << "begin\n  null;\nend;\n/\nselect 1 from dual"
            << QStringList{"begin\n  null;\nend;", "select 1 from dual"};
        QTest::newRow("declare block with semicolon literal")
            << "declare\n  v varchar2(10) := ';';\nbegin\n  null;\nend;\n  /  \n"
            << QStringList{"declare\n  v varchar2(10) := ';';\nbegin\n  null;\nend;"};
        QTest::newRow("procedure")
            << "create or replace procedure p is\nbegin\n  x := 'a;b';\nend;\n/\ndrop table t;"
            << QStringList{"create or replace procedure p is\nbegin\n  x := 'a;b';\nend;", "drop table t"};
        QTest::newRow("package body and type")
            << "CREATE OR REPLACE PACKAGE BODY pk AS\n PROCEDURE a IS BEGIN NULL; END;\nEND;\n/\n"
               "create type tt as object (a number);\n/\n"
            << QStringList{"CREATE OR REPLACE PACKAGE BODY pk AS\n PROCEDURE a IS BEGIN NULL; END;\nEND;",
                           "create type tt as object (a number);"};
        // The table ends at its ';' like any statement, and only the trigger after it is read as a
        // block.
        QTest::newRow("trigger after a table")
            << "create table t (x int);\ncreate trigger tr after insert on t begin\n  update t set x = 1;\nend;\n/\n"
            << QStringList{"create table t (x int)",
                           "create trigger tr after insert on t begin\n  update t set x = 1;\nend;"};
        QTest::newRow("block without slash runs to the end")
            << "begin\n  a;\n  b;\nend;" << QStringList{"begin\n  a;\n  b;\nend;"};
        QTest::newRow("slash ends an ordinary statement")
            << "select 1\n/\nselect 2" << QStringList{"select 1", "select 2"};
        QTest::newRow("slash after a semicolon") << "select 1;\n/\n" << QStringList{"select 1"};
        // A '/' with more text on its line is division, so the whole text stays one statement.
        QTest::newRow("division is no terminator") << "select 4\n/ 2 from dual" << QStringList{"select 4\n/ 2 from dual"};
        // BEGIN TRANSACTION and a bare "begin;" end at ';' and do not open a block.
        QTest::newRow("begin transaction is a statement")
            << "BEGIN TRANSACTION; insert into t values (1); COMMIT;\nbegin;"
            << QStringList{"BEGIN TRANSACTION", "insert into t values (1)", "COMMIT", "begin"};
        // The DEFINE line is dropped, while the "&&x" reference stays untouched in the statement.
        QTest::newRow("define lines are not sent")
            << "DEFINE x = 1\nselect &&x from dual;" << QStringList{"select &&x from dual"};
        // Empty statements between separators, and comment-only text, produce no entries.
        QTest::newRow("nothing but gaps") << " ;\n; -- c\n/* d */\n" << QStringList{};
    }
    void splitsStatements()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, statements);
        QCOMPARE(TDacScript::SplitStatements(text), statements);
    }

    // Both "&" and "&&" start a macro name, names are deduplicated without case ("Col" repeats
    // "col"), and references inside literals or comments are ignored. ReplaceMacros takes
    // name=value pairs and matches them without case, so "TBL=emp" replaces "&&tbl". Every
    // spelling of "col" becomes "a", and "&other", which has no value, stays as written.
    void findsAndReplacesMacros()
    {
        const QString text = QStringLiteral("select &col, &Col from &&tbl where x = '&lit' -- &comment\n and y = &other");
        QCOMPARE(UDacSqlText::MacroNames(text), (QStringList{"col", "tbl", "other"}));
        TStringList macros;
        macros.Add(QStringLiteral("col=a"));
        macros.Add(QStringLiteral("TBL=emp"));
        QCOMPARE(UDacSqlText::ReplaceMacros(text, macros),
                 QStringLiteral("select a, a from emp where x = '&lit' -- &comment\n and y = &other"));
    }
};

QTEST_GUILESS_MAIN(TestDacSqlText)
#include "tst_UDacSqlText.moc"
