// The double's SQL front end against Oracle's own rules: each row is a statement with what a
// server answers it with (a value, a column name, a row count or an ORA error with Oracle's
// message text), and the place in Oracle's SQL Language Reference or Error Messages that
// says so.

#include "tests/doubles/oci/rules/TRuleDatabase.h"

using namespace OciTest;
using namespace OciRules;

namespace {

// Every row of a one-column query, joined by commas, or the error.
QString Column(IDacDriverConnection &connection, const QString &sql)
{
    // Query and reading its rows both sit inside the try, so an EDatabaseError from either becomes
    // the whole answer. This lets a test row expect a value list or an ORA message in the same
    // string.
    try {
        QStringList values;
        // Only the first value of each row is kept, so a row with several columns adds just its
        // first. A query that returns no rows gives an empty list, and join turns that into an
        // empty string, which is what the 'ROWNUM > 1 is no row' row expects.
        for (const std::vector<TDacValue> &row : Query(connection, sql).Rows)
            values << (row.front().IsNull() ? QStringLiteral("(null)") : row.front().AsString());
        // Example: rows 1, 2 and 3 give "1,2,3". A NULL first value is printed as (null), so
        // 'NULLS LAST ascending' expects Quoted,(null),(null).
        return values.join(QLatin1Char(','));
    } catch (const EDatabaseError &error) {
        // The message takes the place of the values, so callers can tell an error from a value
        // only by its text, for example its ORA- prefix.
        return error.Message();
    }
}

// These are the three columns that every Run-driven _data function fills, in this order. Run
// fetches them by these exact names, so renaming one here makes every QFETCH of it fail.
void AddColumns()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("reference");
}

} // namespace

// Each test slot has a _data function whose rows Qt runs one at a time. All rows share the
// connection opened in initTestCase and its PEOPLE and ORDERS fixture: three people and orders 10
// to 12. Almost every expected value below is worked out from that fixture.
class TestOracleSqlRules : public QObject
{
    Q_OBJECT

    std::unique_ptr<IDacDriverConnection> m_connection;

    // This is the shared body of the slots whose data come from AddColumns. A statement that
    // starts with SELECT is run as a query and flattened by Column. Any other statement goes
    // through Outcome, whose text is compared in the same way, for example a row count or an ORA
    // message.
    void Run()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        QFETCH(QString, reference);
        // The test ignores case, so the lower-case 'select * from (...)' row still goes down the
        // query path. A statement that begins with spaces or with WITH would be sent to Outcome
        // instead.
        const QString answer = sql.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive)
                                   ? Column(*m_connection, sql)
                                   : Outcome(*m_connection, sql);
        CompareAnswer(sql, answer, expected, reference);
    }

private slots:
    // This runs once, before any row. The environment check comes first so that a missing library
    // fails with a readable message before Open is tried.
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariable("QUILLMERE_OCI_LIBRARY").isEmpty(),
                 "QUILLMERE_OCI_LIBRARY must name the test double");
        // The connection lasts until cleanupTestCase, and every slot uses it. The fixture rows are
        // inserted only once, so a statement that changed PEOPLE or ORDERS would shift later
        // expectations such as COUNT(*) = 3.
        m_connection = Open(QStringLiteral("SQLRULES"));
        // The tables are dropped first so that a rerun against the same database starts from the
        // same state. TARGET and SOURCE belong to mergesInOracleForms, which drops and recreates
        // them again for every row.
        for (const char *table : {"PEOPLE", "ORDERS", "TARGET", "SOURCE"})
            DropIfExists(*m_connection, QString::fromLatin1(table));
        // PEOPLE has one quoted mixed-case column for the identifier rows and one LONG column for
        // the LONG rows. A table may hold only one LONG, as the 'two LONG columns' row checks.
        Exec(*m_connection, QStringLiteral("CREATE TABLE PEOPLE (ID NUMBER(9) PRIMARY KEY, \"MixedCase\" "
                                           "VARCHAR2(20), NAME VARCHAR2(30), NOTES LONG)"));
        Exec(*m_connection, QStringLiteral("CREATE TABLE ORDERS (ID NUMBER(9), PERSON_ID NUMBER(9), "
                                           "AMOUNT NUMBER(10,2))"));
        // Only person 1 gets MixedCase and NOTES; persons 2 and 3 leave them NULL. The NULLS LAST
        // row and 'a LONG tested for NULL' (which answers just 1) both depend on this.
        Exec(*m_connection, QStringLiteral("INSERT INTO PEOPLE (ID, \"MixedCase\", NAME, NOTES) VALUES "
                                           "(1, 'Quoted', 'Ann', 'first')"));
        Exec(*m_connection, QStringLiteral("INSERT INTO PEOPLE (ID, NAME) VALUES (2, 'Bob')"));
        Exec(*m_connection, QStringLiteral("INSERT INTO PEOPLE (ID, NAME) VALUES (3, 'Cy')"));
        // Orders 10 and 11 belong to person 1 and order 12 to person 2, so person 3 has no orders.
        // From this, MINUS gives 3, INTERSECT gives 1,2, and SUM - MIN + MAX of 5, 7 and 9 is 21 -
        // 5 + 9 = 25.
        Exec(*m_connection, QStringLiteral("INSERT INTO ORDERS VALUES (10, 1, 5)"));
        Exec(*m_connection, QStringLiteral("INSERT INTO ORDERS VALUES (11, 1, 7)"));
        Exec(*m_connection, QStringLiteral("INSERT INTO ORDERS VALUES (12, 2, 9)"));
    }

    // Destroys the connection after the last row of every slot has run.
    void cleanupTestCase() { m_connection.reset(); }

    // An error message quotes each name as it was resolved. For example, MixedCase written without
    // quotes folds to "MIXEDCASE" and is not found, while "name" in quotes stays lower case and
    // misses the column NAME.
    void resolvesNamesAsOracle_data()
    {
        AddColumns();
        const QString names = QStringLiteral("SQL Language Reference, Database Object Names and Qualifiers");
        QTest::newRow("unquoted folds") << "SELECT name FROM people WHERE id = 1" << "Ann"
                                        << names + ": nonquoted identifiers are interpreted as uppercase";
        QTest::newRow("quoted keeps case") << "SELECT \"MixedCase\" FROM PEOPLE WHERE ID = 1" << "Quoted"
                                           << names + ": quoted identifiers are case sensitive";
        QTest::newRow("quoted name unquoted")
            << "SELECT MixedCase FROM PEOPLE" << "ORA-00904: \"MIXEDCASE\": invalid identifier"
            << "Error Messages, ORA-00904: %s: invalid identifier";
        QTest::newRow("unquoted name quoted lower")
            << "SELECT \"name\" FROM PEOPLE" << "ORA-00904: \"name\": invalid identifier"
            << "Error Messages, ORA-00904";
        // The qualifier is written as lower-case p but appears upper-cased in the message, the
        // same way the column name does.
        QTest::newRow("qualified unknown column")
            << "SELECT p.nosuch FROM PEOPLE p" << "ORA-00904: \"P\".\"NOSUCH\": invalid identifier"
            << "Error Messages, ORA-00904, the qualifier as written";
        // Once PEOPLE is given the alias p, the table name no longer qualifies a column, so
        // people.id fails even though the column exists.
        QTest::newRow("alias hides the table name")
            << "SELECT people.id FROM PEOPLE p" << "ORA-00904: \"PEOPLE\".\"ID\": invalid identifier"
            << "SQL Language Reference, SELECT, t_alias: the alias must be used to qualify references";
        QTest::newRow("unknown table") << "SELECT * FROM NOSUCH" << "ORA-00942: table or view does not exist"
                                       << "Error Messages, ORA-00942";
        QTest::newRow("table quoted lower") << "SELECT * FROM \"people\""
                                            << "ORA-00942: table or view does not exist" << names;
        // These rows treat the session's schema as SCOTT, the same name the storage test's
        // ORA-00001 message shows. The hr qualifier names another schema, so its PEOPLE is not
        // found.
        QTest::newRow("own schema unquoted") << "SELECT COUNT(*) FROM scott.people" << "3"
                                             << names + ": schema.object of the user's own schema";
        QTest::newRow("own schema quoted") << "SELECT COUNT(*) FROM \"SCOTT\".\"PEOPLE\"" << "3" << names;
        QTest::newRow("own schema column") << "SELECT scott.people.name FROM scott.people WHERE id = 2" << "Bob"
                                           << "SQL Language Reference, Referring to Objects in Your Own Schema";
        QTest::newRow("other schema") << "SELECT COUNT(*) FROM hr.people"
                                      << "ORA-00942: table or view does not exist" << "Error Messages, ORA-00942";
        // Tables the double keeps for itself must answer like any object that does not exist, so
        // they never show through a query.
        QTest::newRow("internal objects hidden")
            << "SELECT * FROM QM$VIEW_COLUMNS" << "ORA-00942: table or view does not exist"
            << "Error Messages, ORA-00942: the double's own tables are no objects of the schema";
        // Both PEOPLE and ORDERS have an ID column, so an unqualified id cannot be resolved.
        QTest::newRow("ambiguous column") << "SELECT id FROM people, orders"
                                          << "ORA-00918: column ambiguously defined" << "Error Messages, ORA-00918";
        // Only people 1 and 2 have orders, so the correlated EXISTS keeps Ann and Bob.
        QTest::newRow("correlated outer column")
            << "SELECT name FROM people p WHERE EXISTS (SELECT 1 FROM orders WHERE person_id = p.id) ORDER BY 1"
            << "Ann,Bob" << "SQL Language Reference, Using Correlated Subqueries";
        // SIZE is reserved, so the parser finds no expression where the select list should start.
        QTest::newRow("reserved word as column")
            << "SELECT size FROM people" << "ORA-00936: missing expression"
            << "SQL Language Reference, Oracle SQL Reserved Words: SIZE";
    }
    void resolvesNamesAsOracle() { Run(); }

    // These rows declare the same three columns as AddColumns. They are checked by
    // describesColumnsAsOracle against the name the query reports for its first column, not
    // against its values.
    void describesColumnsAsOracle_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("reference");
        const QString alias = QStringLiteral("SQL Language Reference, SELECT, c_alias");
        QTest::newRow("quoted alias") << "SELECT name \"Who\" FROM people" << "Who" << alias;
        QTest::newRow("quoted alias with AS") << "SELECT name AS \"a b\" FROM people" << "a b" << alias;
        // An unquoted alias folds to upper case like any other unquoted identifier, so who becomes
        // WHO.
        QTest::newRow("unquoted alias") << "SELECT name who FROM people" << "WHO" << alias;
        QTest::newRow("quoted column") << "SELECT \"MixedCase\" FROM people" << "MixedCase" << alias;
        // The expected name is upper case and drops the spaces written inside count( * ).
        QTest::newRow("expression") << "SELECT count( * ) FROM people" << "COUNT(*)"
                                    << "SQL Language Reference, SELECT: the expression's text names the column";
        // A name is read from its parameter descriptor, which the client frees after the
        // describe: every length a name can have comes back whole.
        for (const int bytes : {1, 15, 16, 30, 128}) {
            // Example: 16 bytes gives an N followed by 15 X, an ASCII name of exactly 16 bytes,
            // and 1 byte gives just N. The largest length, 128, is the upper limit the reference
            // names.
            const QString name = QStringLiteral("N") + QString(bytes - 1, QLatin1Char('X'));
            // addRow formats the row tag with the byte count, so each length shows up as its own
            // row in the test log.
            QTest::addRow("alias of %d bytes", bytes)
                << QStringLiteral("SELECT name \"%1\" FROM people").arg(name) << name
                << "SQL Language Reference, Database Object Names and Qualifiers: names are 1 to 128 bytes long";
        }
    }
    // This slot checks only what the query describes. Query must report at least one column, and
    // the first column's name must match the expectation exactly, case included. An EDatabaseError
    // from Query is not caught here, so it fails the row.
    void describesColumnsAsOracle()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        QFETCH(QString, reference);
        const TResult result = Query(*m_connection, sql);
        // This check comes first so that front() below is never called on an empty column list.
        QVERIFY2(!result.Columns.empty(), qPrintable(reference));
        QVERIFY2(result.Columns.front().Name == expected,
                 qPrintable(result.Columns.front().Name + QStringLiteral(" per ") + reference));
    }

    // Each statement here must be refused with exactly this ORA code and message text. Any value,
    // row count or other message fails the row.
    void refusesWhatOracleRefuses_data()
    {
        AddColumns();
        const QString ended = QStringLiteral("ORA-00933: SQL command not properly ended");
        QTest::newRow("LIMIT") << "SELECT id FROM people LIMIT 5" << ended
                               << "SQL Language Reference, SELECT: rows are limited by row_limiting_clause";
        QTest::newRow("WHERE after ORDER BY") << "SELECT id FROM people ORDER BY id WHERE ROWNUM <= 2" << ended
                                              << "SQL Language Reference, SELECT: order_by_clause ends the query";
        QTest::newRow("a name no function has")
            << "SELECT IFNULL(name, 'x') FROM people" << "ORA-00904: \"IFNULL\": invalid identifier"
            << "Error Messages, ORA-00904: a function name that is not valid";
        // A SELECT needs a FROM even for a constant; the function rows use DUAL for that.
        QTest::newRow("no FROM") << "SELECT 1" << "ORA-00923: FROM keyword not found where expected"
                                 << "Error Messages, ORA-00923";
        QTest::newRow("no table") << "SELECT id FROM" << "ORA-00903: invalid table name"
                                  << "Error Messages, ORA-00903";
        QTest::newRow("no expression") << "SELECT id, FROM people" << "ORA-00936: missing expression"
                                       << "Error Messages, ORA-00936";
        QTest::newRow("open parenthesis") << "SELECT COUNT(id FROM people" << "ORA-00907: missing right parenthesis"
                                          << "Error Messages, ORA-00907";
        QTest::newRow("open text") << "SELECT 'abc FROM dual" << "ORA-01756: quoted string not properly terminated"
                                   << "Error Messages, ORA-01756";
        // The statement does not begin with SELECT, so Run sends it through Outcome.
        QTest::newRow("no statement") << "SHOW TABLES" << "ORA-00900: invalid SQL statement"
                                      << "Error Messages, ORA-00900";
        // ORDERS has three columns. One named column given two values is too many, and two values
        // with no column list are too few.
        QTest::newRow("too many values") << "INSERT INTO orders (id) VALUES (1, 2)" << "ORA-00913: too many values"
                                         << "Error Messages, ORA-00913";
        QTest::newRow("not enough values") << "INSERT INTO orders VALUES (1, 2)" << "ORA-00947: not enough values"
                                           << "Error Messages, ORA-00947";
        QTest::newRow("set operators need equal columns")
            << "SELECT id, name FROM people UNION SELECT id FROM orders"
            << "ORA-01789: query block has incorrect number of result columns" << "Error Messages, ORA-01789";
        // NAME is VARCHAR2 and AMOUNT is NUMBER, so the two query blocks' columns do not match.
        QTest::newRow("set operators need equal types")
            << "SELECT name FROM people UNION SELECT amount FROM orders"
            << "ORA-01790: expression must have same datatype as corresponding expression"
            << "SQL Language Reference, The UNION [ALL], INTERSECT, MINUS Operators";
        QTest::newRow("size of VARCHAR2") << "CREATE TABLE SIZELESS (A VARCHAR2)"
                                          << "ORA-00906: missing left parenthesis"
                                          << "SQL Language Reference, Data Types: VARCHAR2(size [BYTE | CHAR])";
        // PEOPLE already exists from initTestCase, so creating it again collides.
        QTest::newRow("existing name") << "CREATE TABLE PEOPLE (A NUMBER)"
                                       << "ORA-00955: name is already used by an existing object"
                                       << "Error Messages, ORA-00955";
        QTest::newRow("duplicate column") << "CREATE TABLE TWICE (A NUMBER, A NUMBER)"
                                          << "ORA-00957: duplicate column name" << "Error Messages, ORA-00957";
        QTest::newRow("two LONG columns")
            << "CREATE TABLE LONGS (A LONG, B LONG)" << "ORA-01754: a table may contain only one column of type LONG"
            << "SQL Language Reference, Data Types, LONG: a table can contain only one LONG column";
        // id + 1 gives the view column no usable name, so a view needs an alias for it.
        QTest::newRow("view of an unnamed expression")
            << "CREATE VIEW UNNAMED AS SELECT id + 1 FROM people"
            << "ORA-00998: must name this expression with a column alias" << "Error Messages, ORA-00998";
        QTest::newRow("drop of no table") << "DROP TABLE NOSUCH" << "ORA-00942: table or view does not exist"
                                          << "Error Messages, ORA-00942";
        QTest::newRow("drop of no index") << "DROP INDEX NOSUCH" << "ORA-01418: specified index does not exist"
                                          << "Error Messages, ORA-01418";
    }
    void refusesWhatOracleRefuses() { Run(); }

    void runsOracleFunctionsAndRownum_data()
    {
        AddColumns();
        const QString functions = QStringLiteral("SQL Language Reference, Functions, ");
        QTest::newRow("NVL") << "SELECT NVL(NULL, 'x') FROM DUAL" << "x" << functions + "NVL";
        QTest::newRow("SUBSTR") << "SELECT SUBSTR('abcdef', 2, 3) FROM DUAL" << "bcd" << functions + "SUBSTR";
        QTest::newRow("UPPER and LOWER") << "SELECT UPPER('abc') || LOWER('DEF') FROM DUAL" << "ABCdef"
                                         << functions + "UPPER, LOWER";
        // The '|' is added so the expected text shows that the trailing spaces were removed too,
        // not just the leading ones.
        QTest::newRow("TRIM") << "SELECT TRIM('  a  ') || '|' FROM DUAL" << "a|" << functions + "TRIM";
        QTest::newRow("COUNT") << "SELECT COUNT(*) FROM people" << "3" << functions + "COUNT";
        QTest::newRow("SUM, MIN, MAX") << "SELECT SUM(amount) - MIN(amount) + MAX(amount) FROM orders" << "25"
                                       << functions + "SUM, MIN, MAX";
        // A NULL in a concatenation adds nothing, so the result is 'ab' and not NULL.
        QTest::newRow("concatenation with NULL") << "SELECT 'a' || NULL || 'b' FROM DUAL" << "ab"
                                                 << "SQL Language Reference, Concatenation Operator";
        // A zero-length string is NULL, so the WHERE holds and DUAL's single row counts as 1.
        QTest::newRow("empty text is NULL") << "SELECT COUNT(*) FROM DUAL WHERE '' IS NULL" << "1"
                                            << "SQL Language Reference, Nulls: a zero-length character value is null";
        QTest::newRow("SYSDATE") << "SELECT COUNT(*) FROM DUAL WHERE SYSDATE > DATE '2020-01-01'" << "1"
                                 << functions + "SYSDATE; Literals, Datetime Literals";
        // DUAL has one row with one column, DUMMY, holding X.
        QTest::newRow("DUAL") << "SELECT dummy FROM dual" << "X" << "SQL Language Reference, Selecting from the DUAL Table";
        // The ROWNUM filters are wrapped in COUNT(*) so the answer does not depend on which rows
        // come first.
        QTest::newRow("ROWNUM <=") << "SELECT COUNT(*) FROM (SELECT id FROM people WHERE ROWNUM <= 2)" << "2"
                                   << "SQL Language Reference, ROWNUM Pseudocolumn";
        QTest::newRow("ROWNUM <") << "SELECT COUNT(*) FROM (SELECT id FROM people WHERE ROWNUM < 2)" << "1"
                                  << "SQL Language Reference, ROWNUM Pseudocolumn";
        QTest::newRow("ROWNUM = 1") << "SELECT COUNT(*) FROM (SELECT id FROM people WHERE ROWNUM = 1)" << "1"
                                    << "SQL Language Reference, ROWNUM Pseudocolumn";
        // ROWNUM is assigned only to rows that pass the filter. The first candidate gets 1 and
        // fails = 2, so the next candidate gets 1 again and no row ever passes. COUNT(*) gives 0,
        // and the > 1 row gives an empty string from Column.
        QTest::newRow("ROWNUM = 2 is no row")
            << "SELECT COUNT(*) FROM (SELECT id FROM people WHERE ROWNUM = 2)" << "0"
            << "SQL Language Reference, ROWNUM Pseudocolumn: conditions testing for ROWNUM > 1 are false";
        QTest::newRow("ROWNUM > 1 is no row") << "SELECT id FROM people WHERE ROWNUM > 1" << ""
                                              << "SQL Language Reference, ROWNUM Pseudocolumn";
        // The subquery orders the ids 3, 2, 1 before they are numbered, so the first two are 3 and
        // 2.
        QTest::newRow("ROWNUM over a sorted subquery")
            << "SELECT id FROM (SELECT id FROM people ORDER BY id DESC) WHERE ROWNUM <= 2" << "3,2"
            << "SQL Language Reference, ROWNUM Pseudocolumn: ORDER BY in a subquery, ROWNUM outside";
        // Rows are numbered before they are sorted. The expected 11,10 assumes the first two rows
        // read are orders 10 and 11, the order they were inserted.
        QTest::newRow("ROWNUM before ORDER BY")
            << "SELECT id FROM orders WHERE ROWNUM <= 2 ORDER BY id DESC" << "11,10"
            << "SQL Language Reference, ROWNUM Pseudocolumn: rows are numbered before they are ordered";
        // The names Ann, Bob and Cy sorted descending put Cy first, and ROWNUM <= 1 keeps only
        // that row.
        QTest::newRow("row limit around a sorted statement")
            << "select * from (SELECT name FROM people ORDER BY name DESC) where ROWNUM <= 1" << "Cy"
            << "SQL Language Reference, ROWNUM Pseudocolumn";
        // Only person 1 has a MixedCase value, so ascending order puts Quoted first and the two
        // NULLs after it.
        QTest::newRow("NULLS LAST ascending") << "SELECT \"MixedCase\" FROM people ORDER BY 1" << "Quoted,(null),(null)"
                                              << "SQL Language Reference, SELECT, order_by_clause: NULLS LAST is the "
                                                 "default for ascending order";
        QTest::newRow("FETCH FIRST") << "SELECT id FROM people ORDER BY id FETCH FIRST 2 ROWS ONLY" << "1,2"
                                     << "SQL Language Reference, SELECT, row_limiting_clause";
    }
    void runsOracleFunctionsAndRownum() { Run(); }

    void runsOracleStatementForms_data()
    {
        AddColumns();
        const QString sets = QStringLiteral("SQL Language Reference, The UNION [ALL], INTERSECT, MINUS Operators");
        // People 1, 2 and 3 minus the person ids 1, 1 and 2 leave 3.
        QTest::newRow("MINUS") << "SELECT id FROM people MINUS SELECT person_id FROM orders" << "3" << sets;
        // UNION removes duplicates: the person ids 1, 1, 2 together with people whose id is above
        // 2 give 1,2,3.
        QTest::newRow("UNION") << "SELECT person_id FROM orders UNION SELECT id FROM people WHERE id > 2 ORDER BY 1"
                               << "1,2,3" << sets;
        // UNION ALL keeps duplicates: three order rows plus DUAL's one row make 4.
        QTest::newRow("UNION ALL") << "SELECT COUNT(*) FROM (SELECT person_id FROM orders UNION ALL SELECT 1 FROM dual)"
                                   << "4" << sets;
        QTest::newRow("INTERSECT") << "SELECT id FROM people INTERSECT SELECT person_id FROM orders ORDER BY 1"
                                   << "1,2" << sets;
        QTest::newRow("old-style join") << "SELECT p.name FROM people p, orders o WHERE p.id = o.person_id AND o.id = 12"
                                        << "Bob" << "SQL Language Reference, Joins";
        // The (+) keeps person 3 with a NULL order id. Concatenating that NULL adds nothing, so
        // the result is '3:'.
        QTest::newRow("old-style outer join")
            << "SELECT p.id || ':' || o.id FROM people p, orders o WHERE p.id = o.person_id(+) ORDER BY p.id, o.id"
            << "1:10,1:11,2:12,3:" << "SQL Language Reference, Joins, Outer Joins: the (+) operator";
        // Person 3 has no orders, so the outer join gives one row with a NULL o.id, and
        // COUNT(o.id) skips it, giving 0.
        QTest::newRow("ANSI left join")
            << "SELECT COUNT(o.id) FROM people p LEFT JOIN orders o ON o.person_id = p.id WHERE p.id = 3" << "0"
            << "SQL Language Reference, SELECT, outer_join_clause";
        // Only person 1 has more than one order.
        QTest::newRow("group by and having")
            << "SELECT person_id FROM orders GROUP BY person_id HAVING COUNT(*) > 1" << "1"
            << "SQL Language Reference, SELECT, group_by_clause";
        QTest::newRow("distinct") << "SELECT DISTINCT person_id FROM orders ORDER BY person_id" << "1,2"
                                  << "SQL Language Reference, SELECT, DISTINCT";
        QTest::newRow("a LONG selected") << "SELECT notes FROM people WHERE id = 1" << "first"
                                         << "SQL Language Reference, Data Types, LONG: in the select list";
        QTest::newRow("a LONG tested for NULL") << "SELECT id FROM people WHERE notes IS NOT NULL" << "1"
                                                << "SQL Language Reference, Data Types, LONG";
    }
    void runsOracleStatementForms() { Run(); }

    // Two different errors are expected. Using LONG in a function, a WHERE clause or an expression
    // gives ORA-00932, while ORDER BY, GROUP BY, DISTINCT and set operators give ORA-00997.
    void refusesLongWhereOracleDoes_data()
    {
        AddColumns();
        const QString restriction =
            QStringLiteral("SQL Language Reference, Data Types, Restrictions on LONG and LONG RAW Columns: ");
        const QString inconsistent = QStringLiteral("ORA-00932: inconsistent datatypes: expected CHAR got LONG");
        const QString illegal = QStringLiteral("ORA-00997: illegal use of LONG datatype");
        QTest::newRow("in a function") << "SELECT UPPER(notes) FROM people" << inconsistent
                                       << restriction + "not in SQL built-in functions";
        QTest::newRow("in a WHERE") << "SELECT id FROM people WHERE notes LIKE 'f%'" << inconsistent
                                    << restriction + "not in WHERE clauses";
        QTest::newRow("in an expression") << "SELECT notes || 'x' FROM people" << inconsistent
                                          << restriction + "not in expressions or conditions";
        QTest::newRow("in ORDER BY") << "SELECT id FROM people ORDER BY notes" << illegal
                                     << restriction + "not in ORDER BY clauses";
        QTest::newRow("in GROUP BY") << "SELECT COUNT(*) FROM people GROUP BY notes" << illegal
                                     << restriction + "not in GROUP BY clauses";
        QTest::newRow("with DISTINCT") << "SELECT DISTINCT notes FROM people" << illegal
                                       << restriction + "not in SELECT lists of queries with DISTINCT";
        QTest::newRow("with a set operator") << "SELECT notes FROM people UNION ALL SELECT notes FROM people"
                                             << illegal << restriction + "not in queries combined by set operators";
    }
    void refusesLongWhereOracleDoes() { Run(); }

    // Unlike the other tests, the first column is named merge, and each expected value is the
    // merge's row count and then TARGET's rows as ID:NAME, joined by '|'.
    void mergesInOracleForms_data()
    {
        QTest::addColumn<QString>("merge");
        QTest::addColumn<QString>("expected"); // the row count, then the target's rows
        QTest::addColumn<QString>("reference");
        const QString merge = QStringLiteral("SQL Language Reference, MERGE");
        // TARGET holds 1:one and 2:two; SOURCE holds 2:TWO and 3:THREE. ID 2 matches and is
        // updated and ID 3 is inserted, so the count is 2.
        QTest::newRow("table source, both clauses")
            << "MERGE INTO target t USING source s ON (t.id = s.id) WHEN MATCHED THEN UPDATE SET t.name = s.name "
               "WHEN NOT MATCHED THEN INSERT (id, name) VALUES (s.id, s.name)"
            << "2|1:one,2:TWO,3:THREE" << merge;
        // The subquery keeps only SOURCE's ID 2, so one matched row is updated and no row is
        // inserted.
        QTest::newRow("subquery source, update only")
            << "MERGE INTO target t USING (SELECT id, name FROM source WHERE id = 2) s ON (t.id = s.id) "
               "WHEN MATCHED THEN UPDATE SET name = s.name"
            << "1|1:one,2:TWO" << merge + ", merge_update_clause alone";
        // Only ID 3 fails to match, so one row is inserted and ID 2 stays 'two'.
        QTest::newRow("insert only")
            << "MERGE INTO target USING source ON (target.id = source.id) "
               "WHEN NOT MATCHED THEN INSERT VALUES (source.id, source.name)"
            << "1|1:one,2:two,3:THREE" << merge + ", merge_insert_clause alone";
        // The WHERE asks for s.id = 3, but only ID 2 matches, so no row is updated and the count
        // is 0.
        QTest::newRow("update with a condition")
            << "MERGE INTO target t USING source s ON (t.id = s.id) "
               "WHEN MATCHED THEN UPDATE SET name = s.name WHERE s.id = 3"
            << "0|1:one,2:two" << merge + ", merge_update_clause WHERE condition";
        // t.id appears in the ON condition, so it may not be set. The message quotes the column as
        // it was resolved, upper case.
        QTest::newRow("a column of ON updated")
            << "MERGE INTO target t USING source s ON (t.id = s.id) WHEN MATCHED THEN UPDATE SET t.id = s.id"
            << "ORA-38104: Columns referenced in the ON Clause cannot be updated: \"T\".\"ID\""
            << merge + ": you cannot update a column that is referenced in the ON condition clause";
        QTest::newRow("ON without parentheses")
            << "MERGE INTO target t USING source s ON t.id = s.id WHEN MATCHED THEN UPDATE SET name = s.name"
            << "ORA-00906: missing left parenthesis" << merge + ": ON ( condition )";
    }
    // TARGET and SOURCE are dropped and recreated before every row, because a merge changes TARGET
    // and each row starts from the same four source and target rows.
    void mergesInOracleForms()
    {
        QFETCH(QString, merge);
        QFETCH(QString, expected);
        QFETCH(QString, reference);
        for (const char *table : {"TARGET", "SOURCE"})
            DropIfExists(*m_connection, QString::fromLatin1(table));
        Exec(*m_connection, QStringLiteral("CREATE TABLE TARGET (ID NUMBER(9) PRIMARY KEY, NAME VARCHAR2(10))"));
        Exec(*m_connection, QStringLiteral("CREATE TABLE SOURCE (ID NUMBER(9), NAME VARCHAR2(10))"));
        Exec(*m_connection, QStringLiteral("INSERT INTO TARGET VALUES (1, 'one')"));
        Exec(*m_connection, QStringLiteral("INSERT INTO TARGET VALUES (2, 'two')"));
        Exec(*m_connection, QStringLiteral("INSERT INTO SOURCE VALUES (2, 'TWO')"));
        Exec(*m_connection, QStringLiteral("INSERT INTO SOURCE VALUES (3, 'THREE')"));
        // Outcome gives either the merge's row count as text or an ORA message.
        const QString count = Outcome(*m_connection, merge);
        // TARGET's rows as ID:NAME in ID order, flattened by Column.
        const QString rows =
            Column(*m_connection, QStringLiteral("SELECT id || ':' || name FROM target ORDER BY id"));
        // An ORA message is compared on its own, without TARGET's rows. Otherwise the count and
        // rows are joined, for example 2|1:one,2:TWO,3:THREE.
        const QString answer = count.startsWith(QLatin1String("ORA-")) ? count : count + QLatin1Char('|') + rows;
        QVERIFY2(answer == expected,
                 qPrintable(QStringLiteral("got %1, want %2 per %3").arg(answer, expected, reference)));
    }
};

QTEST_GUILESS_MAIN(TestOracleSqlRules)
#include "tst_OracleSqlRules.moc"
