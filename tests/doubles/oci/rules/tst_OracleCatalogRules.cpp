// The client-library double's catalog and its databases as a server has them: the catalog
// views show what the definitions made, with the server's own columns and types, and a
// database kept in a file is shared by separate processes as one server's data is.
// Each row names the page of the Database Reference (or the SQL Language Reference) that
// says what the server shows.

#include "tests/doubles/oci/OciDoubleSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

using namespace OciTest;

namespace {

// Checks a client-library double against what a server's catalog shows. initTestCase builds one
// CATALOG database from table, index and view definitions. The data-driven slots query its catalog
// views and compare either the rows Lines renders or the column types a query describes. Other
// slots check that a rollback leaves the views as they were, and that generated constraint names
// survive later definitions. The file tests set QUILLMERE_OCI_DOUBLE_DIR to a temporary folder so
// that a database lands in a file there, then unset it; main can rerun this same executable as a
// second process that shares such a file.
const char *const FolderVariable = "QUILLMERE_OCI_DOUBLE_DIR";
// Given as the first of exactly two arguments, it makes main run RunSecondSession on the server
// named by the second argument instead of running the tests.
const char *const SecondSession = "--second-session";

// A result as text: one line a row, its values between "|", NULL as nothing.
QStringList Lines(const TResult &result)
{
    QStringList lines;
    for (const std::vector<TDacValue> &row : result.Rows) {
        QStringList values;
        // A NULL and an empty string both become an empty field. For example, the DEPTNO row
        // "DEPTNO|1|NUMBER|22|0||2|0|N|" carries a NULL CHAR_USED between its two bars and a NULL
        // DATA_DEFAULT at its end.
        for (const TDacValue &value : row)
            values.append(value.IsNull() ? QString() : value.AsString());
        lines.append(values.join(QLatin1Char('|')));
    }
    return lines;
}

// The data-driven slots use this to compare a query against a QStringList of expected rows.
QStringList LinesOf(IDacDriverConnection &connection, const QString &sql)
{
    return Lines(Query(connection, sql));
}

// The other process of the shared-file tests: it reports the rows it sees, inserts one
// without committing, and commits or rolls back as it is told.
int RunSecondSession(const QString &server)
{
    QTextStream out(stdout);
    QTextStream in(stdin);
    try {
        // Opens the server name the parent passed. Because the folder variable comes from the
        // parent's environment, this reaches the database file the parent made.
        std::unique_ptr<IDacDriverConnection> connection = Open(server);
        // The first line the parent waits for is the count of rows already visible to this
        // process, which the parent expects to be 1.
        out << "seen " << Count(*connection, QStringLiteral("SHARED_ROWS")) << Qt::endl;
        // Opens an explicit transaction so the inserted row stays uncommitted while the parent
        // counts the table.
        connection->StartTransaction();
        Exec(*connection, QStringLiteral("INSERT INTO SHARED_ROWS (ID) VALUES (2)"));
        // Tells the parent the row is in but not committed; the parent then checks that it still
        // sees one row before it answers.
        out << "inserted" << Qt::endl;
        // Blocks on stdin for the parent's answer. Anything other than exactly "commit" rolls
        // back, including an empty line or end of input.
        if (in.readLine() == QLatin1String("commit"))
            connection->Commit();
        else
            connection->Rollback();
        // This third line is sent only after the commit or rollback has returned, so the parent
        // can read the table once it arrives.
        out << "done" << Qt::endl;
        connection->Disconnect();
    } catch (const EDatabaseError &error) {
        // The error text takes the place of the line the parent expects, so its comparison fails
        // showing the message, and exit code 1 fails its exit-code check.
        out << error.Message() << Qt::endl;
        return 1;
    }
    return 0;
}

QString ReadLine(QProcess &process)
{
    // Waits until a whole line is buffered, allowing up to 30 seconds for each wait. A timeout
    // returns a marker carrying the child's stderr instead of hanging, so the caller's comparison
    // fails and shows why.
    while (!process.canReadLine())
        if (!process.waitForReadyRead(30000))
            return QStringLiteral("(no answer: %1)").arg(QString::fromUtf8(process.readAllStandardError()));
    // Strips the line ending so the line compares equal to a plain literal such as "inserted".
    return QString::fromUtf8(process.readLine()).trimmed();
}

} // namespace

// Slots run in declaration order against m_catalog, one connection opened once. Slots that change
// CATALOG remove what they add, so the rows the data-driven checks expect stay as initTestCase
// made them.
class TestOracleCatalogRules : public QObject
{
    Q_OBJECT

private:
    // The CATALOG connection that the catalog checks read; it is opened in initTestCase and
    // disconnected in cleanupTestCase.
    std::unique_ptr<IDacDriverConnection> m_catalog;
    // Folder for databases kept in files; it reaches the double only through the folder variable
    // that the file tests set.
    QTemporaryDir m_folder;

private slots:
    void initTestCase()
    {
        // Without a named double no connection can be opened, so the whole case stops here.
        QVERIFY2(!qEnvironmentVariable("QUILLMERE_OCI_LIBRARY").isEmpty(),
                 "QUILLMERE_OCI_LIBRARY must name the test double");
        QVERIFY(m_folder.isValid());
        m_catalog = Open(QStringLiteral("CATALOG"));
        // These definitions give the views their content: a named and an unnamed primary key, a
        // foreign key with ON DELETE CASCADE, a CHECK, three NOT NULL columns, a two-column
        // UNIQUE, an expression index, a descending-key index, a view, and a quoted mixed-case
        // table. The expected rows below count on exactly these.
        for (const char *statement : {
                 "CREATE TABLE DEPT (DEPTNO NUMBER(2) CONSTRAINT DEPT_PK PRIMARY KEY, DNAME VARCHAR2(14 "
                 "CHAR) "
                 "NOT NULL, LOC VARCHAR2(13) DEFAULT 'HQ')",
                 "CREATE TABLE EMP (EMPNO NUMBER(4) NOT NULL, ENAME VARCHAR2(10), SAL NUMBER(7,2) CHECK (SAL "
                 "> "
                 "0), COMM NUMBER(7,2) DEFAULT 0, DEPTNO NUMBER(2) REFERENCES DEPT (DEPTNO) ON DELETE "
                 "CASCADE, "
                 "HIREDATE DATE DEFAULT SYSDATE NOT NULL, NOTE NCLOB, CONSTRAINT EMP_PK PRIMARY KEY (EMPNO), "
                 "UNIQUE (ENAME, DEPTNO))",
                 "CREATE INDEX EMP_UPPER_NAME ON EMP (UPPER(ENAME))",
                 "CREATE INDEX EMP_SAL_DESC ON EMP (DEPTNO, SAL DESC)",
                 "CREATE VIEW RICH AS SELECT ENAME, SAL FROM EMP WHERE SAL > 5000",
                 "CREATE TABLE \"Mixed\" (\"Id\" NUMBER(9) CONSTRAINT \"Mixed_pk\" PRIMARY KEY)",
             })
            Exec(*m_catalog, QString::fromLatin1(statement));
    }

    void showsWhatTheDefinitionsMade_data()
    {
        // Each row pairs a catalog query with the lines Lines renders for it, in the order the
        // query's ORDER BY gives.
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("rows");
        // Database Reference, ALL_USERS; SQL Language Reference, SYS_CONTEXT (USERENV).
        QTest::newRow("ALL_USERS") << "SELECT USERNAME, COMMON FROM SYS.ALL_USERS ORDER BY USER_ID"
                                   << QStringList{"SYS|NO", "SYSTEM|NO", "SCOTT|NO"};
        // The unqualified ALL_USERS must resolve to the same view as SYS.ALL_USERS; here the rows
        // are sorted by name instead of by USER_ID.
        QTest::newRow("ALL_USERS as a public name")
            << "SELECT USERNAME FROM ALL_USERS ORDER BY USERNAME" << QStringList{"SCOTT", "SYS", "SYSTEM"};
        // The session's schema is SCOTT, which is the owner every catalog row below shows.
        QTest::newRow("SYS_CONTEXT current schema")
            << "SELECT SYS_CONTEXT('USERENV', 'CURRENT_SCHEMA') FROM DUAL" << QStringList{"SCOTT"};
        // Database Reference, PRODUCT_COMPONENT_VERSION (VERSION of a 19c release is
        // 19.0.0.0.0), V$PARAMETER and the COMPATIBLE parameter (19.0.0 unless set lower).
        QTest::newRow("PRODUCT_COMPONENT_VERSION")
            << "SELECT VERSION, VERSION_FULL FROM PRODUCT_COMPONENT_VERSION WHERE PRODUCT LIKE 'Oracle Database%'"
            << QStringList{"19.0.0.0.0|19.3.0.0.0"};
        // The filter names the parameter in lower case. ISDEFAULT is TRUE because nothing here
        // sets it.
        QTest::newRow("V$PARAMETER compatible")
            << "SELECT VALUE, ISDEFAULT FROM V$PARAMETER WHERE NAME = 'compatible'" << QStringList{"19.0.0|TRUE"};
        // Database Reference, ALL_TABLES and USER_TABLES.
        QTest::newRow("ALL_TABLES") << "SELECT OWNER, TABLE_NAME, STATUS, DROPPED FROM ALL_TABLES ORDER BY 2"
                                    << QStringList{"SCOTT|DEPT|VALID|NO", "SCOTT|EMP|VALID|NO",
                                                   "SCOTT|Mixed|VALID|NO"};
        // USER_TABLES holds the same three tables as ALL_TABLES, since all of them belong to the
        // session's own schema.
        QTest::newRow("USER_TABLES") << "SELECT TABLE_NAME FROM USER_TABLES ORDER BY 1"
                                     << QStringList{"DEPT", "EMP", "Mixed"};
        // Database Reference, ALL_VIEWS: TEXT is the view's query.
        QTest::newRow("ALL_VIEWS") << "SELECT OWNER, VIEW_NAME, TEXT, TEXT_LENGTH FROM ALL_VIEWS"
                                   << QStringList{
                                          "SCOTT|RICH|SELECT ENAME, SAL FROM EMP WHERE SAL > 5000|43"};
        // Database Reference, ALL_TAB_COLUMNS: lengths in bytes of an AL32UTF8 database,
        // DATA_DEFAULT as the definition wrote it.
        QTest::newRow("ALL_TAB_COLUMNS")
            << "SELECT COLUMN_NAME, COLUMN_ID, DATA_TYPE, DATA_LENGTH, CHAR_LENGTH, CHAR_USED, "
               "DATA_PRECISION, "
               "DATA_SCALE, NULLABLE, DATA_DEFAULT FROM ALL_TAB_COLUMNS WHERE TABLE_NAME = 'DEPT' ORDER BY "
               "COLUMN_ID"
            << QStringList{"DEPTNO|1|NUMBER|22|0||2|0|N|", "DNAME|2|VARCHAR2|56|14|C|||N|",
                           "LOC|3|VARCHAR2|13|13|B|||Y|'HQ'"};
        // DEFAULT_LENGTH counts the default's text as written. COMM's "0" gives 1, and HIREDATE's
        // "SYSDATE " keeps the space before NOT NULL, giving 8. COMM comes first because its
        // COLUMN_ID is 4 against HIREDATE's 6.
        QTest::newRow("ALL_TAB_COLUMNS default as written")
            << "SELECT DATA_DEFAULT, DEFAULT_LENGTH FROM ALL_TAB_COLUMNS WHERE TABLE_NAME = 'EMP' AND "
               "COLUMN_NAME IN ('HIREDATE', 'COMM') ORDER BY COLUMN_ID"
            << QStringList{"0|1", "SYSDATE |8"};
        // An NCLOB uses the national character set, shown as NCHAR_CS, and without NOT NULL the
        // column is nullable.
        QTest::newRow("ALL_TAB_COLUMNS of a national LOB")
            << "SELECT DATA_TYPE, CHARACTER_SET_NAME, NULLABLE FROM ALL_TAB_COLUMNS WHERE TABLE_NAME = 'EMP' "
               "AND COLUMN_NAME = 'NOTE'"
            << QStringList{"NCLOB|NCHAR_CS|Y"};
        // Database Reference, ALL_TAB_COLUMNS: system-generated hidden columns are left out.
        QTest::newRow("USER_TAB_COLUMNS without hidden columns")
            << "SELECT COUNT(*) FROM USER_TAB_COLUMNS WHERE TABLE_NAME = 'EMP'" << QStringList{"7"};
        // A view's columns take the types of the columns they select. SAL keeps the precision 7 of
        // NUMBER(7,2), while ENAME, a VARCHAR2, has no precision.
        QTest::newRow("ALL_TAB_COLUMNS of a view")
            << "SELECT COLUMN_NAME, DATA_TYPE, DATA_PRECISION FROM ALL_TAB_COLUMNS WHERE TABLE_NAME = 'RICH' "
               "ORDER BY COLUMN_ID"
            << QStringList{"ENAME|VARCHAR2|", "SAL|NUMBER|7"};
        // Database Reference, ALL_CONSTRAINTS: NOT NULL is a check constraint; a constraint
        // given no name gets one of the server's (GENERATED NAME).
        QTest::newRow("ALL_CONSTRAINTS checks")
            << "SELECT CONSTRAINT_TYPE, GENERATED, SEARCH_CONDITION FROM ALL_CONSTRAINTS WHERE TABLE_NAME = "
               "'EMP' AND CONSTRAINT_TYPE = 'C' ORDER BY SEARCH_CONDITION_VC"
            << QStringList{"C|GENERATED NAME|\"EMPNO\" IS NOT NULL",
                           "C|GENERATED NAME|\"HIREDATE\" IS NOT NULL", "C|GENERATED NAME|SAL > 0"};
        // Each named primary key shows USER NAME, and its index takes the constraint's name, so
        // INDEX_NAME equals CONSTRAINT_NAME, case included, for "Mixed_pk".
        QTest::newRow("ALL_CONSTRAINTS primary keys")
            << "SELECT CONSTRAINT_NAME, GENERATED, STATUS, INDEX_NAME FROM ALL_CONSTRAINTS WHERE "
               "CONSTRAINT_TYPE = 'P' ORDER BY 1"
            << QStringList{"DEPT_PK|USER NAME|ENABLED|DEPT_PK", "EMP_PK|USER NAME|ENABLED|EMP_PK",
                           "Mixed_pk|USER NAME|ENABLED|Mixed_pk"};
        // The unnamed REFERENCES on EMP.DEPTNO points at DEPT_PK in the same schema, and ON DELETE
        // CASCADE shows as its DELETE_RULE.
        QTest::newRow("USER_CONSTRAINTS reference")
            << "SELECT OWNER, R_OWNER, R_CONSTRAINT_NAME, DELETE_RULE FROM USER_CONSTRAINTS WHERE "
               "CONSTRAINT_TYPE = 'R'"
            << QStringList{"SCOTT|SCOTT|DEPT_PK|CASCADE"};
        // initTestCase makes six unnamed constraints: the NOT NULLs on DNAME, EMPNO and HIREDATE,
        // the CHECK on SAL, the REFERENCES and the UNIQUE. Each generated name must be SYS_C
        // followed by seven more characters, twelve in all.
        QTest::newRow("generated constraint names")
            << "SELECT COUNT(*) FROM ALL_CONSTRAINTS WHERE GENERATED = 'GENERATED NAME' AND "
               "SUBSTR(CONSTRAINT_NAME, 1, 5) = 'SYS_C' AND LENGTH(CONSTRAINT_NAME) = 12"
            << QStringList{"6"};
        // Database Reference, ALL_CONS_COLUMNS: POSITION is the column's place in the key.
        QTest::newRow("ALL_CONS_COLUMNS")
            << "SELECT cc.COLUMN_NAME, cc.POSITION FROM ALL_CONSTRAINTS c, ALL_CONS_COLUMNS cc WHERE "
               "c.CONSTRAINT_NAME = cc.CONSTRAINT_NAME AND c.TABLE_NAME = 'EMP' AND c.CONSTRAINT_TYPE = 'U' "
               "ORDER BY cc.POSITION"
            << QStringList{"ENAME|1", "DEPTNO|2"};
        // SQL Language Reference, Database Object Names and Qualifiers: a quoted name keeps its
        // case.
        QTest::newRow("quoted names")
            << "SELECT c.CONSTRAINT_NAME, cc.COLUMN_NAME, cc.POSITION FROM ALL_CONSTRAINTS c, "
               "ALL_CONS_COLUMNS "
               "cc WHERE c.TABLE_NAME = 'Mixed' AND cc.CONSTRAINT_NAME = c.CONSTRAINT_NAME"
            << QStringList{"Mixed_pk|Id|1"};
        // Database Reference, ALL_INDEXES: a descending key makes an index function-based.
        QTest::newRow("ALL_INDEXES") << "SELECT INDEX_NAME, INDEX_TYPE, UNIQUENESS, FUNCIDX_STATUS FROM "
                                        "ALL_INDEXES WHERE TABLE_NAME = "
                                        "'EMP' AND GENERATED = 'N' ORDER BY 1"
                                     << QStringList{"EMP_PK|NORMAL|UNIQUE|",
                                                    "EMP_SAL_DESC|FUNCTION-BASED NORMAL|NONUNIQUE|ENABLED",
                                                    "EMP_UPPER_NAME|FUNCTION-BASED NORMAL|NONUNIQUE|ENABLED"};
        // The index behind the unnamed UNIQUE constraint is named by the server, so GENERATED is
        // Y, and the constraint's uniqueness carries over to the index.
        QTest::newRow("USER_INDEXES of a unique constraint")
            << "SELECT i.UNIQUENESS, i.GENERATED FROM USER_INDEXES i, USER_CONSTRAINTS c WHERE i.INDEX_NAME "
               "= "
               "c.INDEX_NAME AND c.CONSTRAINT_TYPE = 'U'"
            << QStringList{"UNIQUE|Y"};
        // Database Reference, ALL_IND_COLUMNS: an expression or descending key is the hidden
        // column the server adds, numbered after the table's columns.
        QTest::newRow("ALL_IND_COLUMNS")
            << "SELECT INDEX_NAME, COLUMN_NAME, COLUMN_POSITION, DESCEND FROM ALL_IND_COLUMNS WHERE "
               "TABLE_NAME "
               "= 'EMP' AND INDEX_NAME LIKE 'EMP%' ORDER BY 1, 3"
            << QStringList{"EMP_PK|EMPNO|1|ASC", "EMP_SAL_DESC|DEPTNO|1|ASC",
                           "EMP_SAL_DESC|SYS_NC00009$|2|DESC", "EMP_UPPER_NAME|SYS_NC00008$|1|ASC"};
        // Hidden columns are numbered after EMP's seven columns in the order the indexes were
        // made. UPPER(ENAME) became the eighth column, SYS_NC00008$, and the descending SAL the
        // ninth, SYS_NC00009$. Here that ninth column's COLUMN_LENGTH is 22, the same as DEPTNO's.
        QTest::newRow("USER_IND_COLUMNS")
            << "SELECT c.COLUMN_NAME, c.COLUMN_LENGTH FROM USER_IND_COLUMNS c, USER_INDEXES i WHERE "
               "c.INDEX_NAME = i.INDEX_NAME AND c.TABLE_NAME = i.TABLE_NAME AND i.TABLE_OWNER = 'SCOTT' AND "
               "i.INDEX_NAME = 'EMP_SAL_DESC' ORDER BY c.COLUMN_POSITION"
            << QStringList{"DEPTNO|22", "SYS_NC00009$|22"};
        // Database Reference, ALL_IND_EXPRESSIONS.
        QTest::newRow("ALL_IND_EXPRESSIONS")
            << "SELECT INDEX_NAME, COLUMN_EXPRESSION, COLUMN_POSITION FROM ALL_IND_EXPRESSIONS WHERE "
               "TABLE_NAME = 'EMP' ORDER BY 1"
            << QStringList{"EMP_SAL_DESC|\"SAL\"|2", "EMP_UPPER_NAME|UPPER(\"ENAME\")|1"};
        // The same expressions seen through the USER_ view. EMP_SAL_DESC's position is 2 because
        // SAL DESC is the second key of that index.
        QTest::newRow("USER_IND_EXPRESSIONS")
            << "SELECT INDEX_NAME, COLUMN_POSITION FROM USER_IND_EXPRESSIONS ORDER BY 1"
            << QStringList{"EMP_SAL_DESC|2", "EMP_UPPER_NAME|1"};
    }
    void showsWhatTheDefinitionsMade()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, rows);
        // These checks assume the rows exactly as initTestCase left them, which holds because each
        // slot that runs later and changes CATALOG undoes its change.
        QCOMPARE(LinesOf(*m_catalog, query), rows);
    }

    // The Database Reference gives each view column's type: a query describes it so.
    void describesColumnsWithTheServersTypes_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("type");
        // A size of 0 means the size is not checked; the LONG, NUMBER and DATE rows use this.
        QTest::addColumn<int>("size");
        QTest::newRow("ALL_TAB_COLUMNS.DATA_DEFAULT") << "ALL_TAB_COLUMNS"
                                                      << "DATA_DEFAULT"
                                                      << "LONG" << 0;
        QTest::newRow("USER_TAB_COLUMNS.DATA_DEFAULT") << "USER_TAB_COLUMNS"
                                                       << "DATA_DEFAULT"
                                                       << "LONG" << 0;
        QTest::newRow("ALL_TAB_COLUMNS.DATA_LENGTH") << "ALL_TAB_COLUMNS"
                                                     << "DATA_LENGTH"
                                                     << "NUMBER" << 0;
        QTest::newRow("ALL_TAB_COLUMNS.COLUMN_NAME") << "ALL_TAB_COLUMNS"
                                                     << "COLUMN_NAME"
                                                     << "VARCHAR2" << 128;
        QTest::newRow("ALL_IND_EXPRESSIONS.COLUMN_EXPRESSION") << "ALL_IND_EXPRESSIONS"
                                                               << "COLUMN_EXPRESSION"
                                                               << "LONG" << 0;
        QTest::newRow("ALL_IND_COLUMNS.DESCEND") << "ALL_IND_COLUMNS"
                                                 << "DESCEND"
                                                 << "VARCHAR2" << 4;
        QTest::newRow("ALL_CONSTRAINTS.SEARCH_CONDITION") << "ALL_CONSTRAINTS"
                                                          << "SEARCH_CONDITION"
                                                          << "LONG" << 0;
        QTest::newRow("ALL_CONS_COLUMNS.COLUMN_NAME") << "ALL_CONS_COLUMNS"
                                                      << "COLUMN_NAME"
                                                      << "VARCHAR2" << 4000;
        QTest::newRow("ALL_VIEWS.TEXT") << "ALL_VIEWS"
                                        << "TEXT"
                                        << "LONG" << 0;
        QTest::newRow("ALL_USERS.CREATED") << "ALL_USERS"
                                           << "CREATED"
                                           << "DATE" << 0;
    }
    void describesColumnsWithTheServersTypes()
    {
        QFETCH(QString, view);
        QFETCH(QString, column);
        QFETCH(QString, type);
        QFETCH(int, size);
        // Only the single selected column's description matters here, not the rows, so Columns[0]
        // is the column under test.
        const TResult result = Query(*m_catalog, QStringLiteral("SELECT %1 FROM %2").arg(column, view));
        QCOMPARE(result.Columns.size(), std::size_t(1));
        QCOMPARE(result.Columns[0].NativeType, type);
        if (size > 0)
            QCOMPARE(result.Columns[0].Size, size);
    }

    // A session's first look at a view may come inside a transaction; rolling that back
    // leaves the view as the server has it, rows and described types.
    void keepsItsViewsWhenATransactionRollsBack()
    {
        // A second session on CATALOG rather than m_catalog, so this session's first look at the
        // views happens inside its own transaction.
        const std::unique_ptr<IDacDriverConnection> session = Open(QStringLiteral("CATALOG"));
        const QString tables = QStringLiteral("SELECT TABLE_NAME FROM USER_TABLES WHERE TABLE_NAME = 'DEPT'");
        const QString types = QStringLiteral("SELECT DATA_DEFAULT FROM USER_TAB_COLUMNS");
        session->StartTransaction();
        // The insert gives the transaction a change to undo before the catalog is first read
        // within it.
        Exec(*session, QStringLiteral("INSERT INTO DEPT (DEPTNO, DNAME) VALUES (90, 'GONE')"));
        QCOMPARE(LinesOf(*session, tables), QStringList{QStringLiteral("DEPT")});
        // The described type of DATA_DEFAULT, LONG, is read inside the open transaction as well.
        QCOMPARE(Query(*session, types).Columns[0].NativeType, QStringLiteral("LONG"));
        // Only the insert may be undone: the two catalog queries must answer as they did before
        // the rollback.
        session->Rollback();
        QCOMPARE(LinesOf(*session, tables), QStringList{QStringLiteral("DEPT")});
        QCOMPARE(Query(*session, types).Columns[0].NativeType, QStringLiteral("LONG"));
        // An empty result shows that the insert of department 90 was rolled back.
        QVERIFY(LinesOf(*session, QStringLiteral("SELECT 1 FROM DEPT WHERE DEPTNO = 90")).isEmpty());
    }

    void keepsTheNamesItGaveAcrossDefinitions()
    {
        const QString names = QStringLiteral(
            "SELECT CONSTRAINT_NAME FROM ALL_CONSTRAINTS WHERE GENERATED = 'GENERATED NAME' ORDER BY 1");
        // The names the server gave to unnamed constraints, taken before a new definition adds one
        // and removes it again.
        const QStringList before = LinesOf(*m_catalog, names);
        // LATER's unnamed primary key receives a generated name of its own.
        Exec(*m_catalog, QStringLiteral("CREATE TABLE LATER (ID NUMBER(9) PRIMARY KEY)"));
        Exec(*m_catalog, QStringLiteral("DROP TABLE LATER"));
        // After LATER is dropped, the earlier generated names must be unchanged, neither
        // renumbered nor reassigned.
        QCOMPARE(LinesOf(*m_catalog, names), before);
        QVERIFY(
            LinesOf(*m_catalog, QStringLiteral("SELECT 1 FROM ALL_CONSTRAINTS WHERE TABLE_NAME = 'LATER'"))
                .isEmpty());
    }

    // Each database is a file of the folder, named after the database the connect string
    // names, in letters, digits and "_" only.
    void keepsADatabaseInAFileOfTheFolder_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("file");
        QTest::newRow("a name") << "FILED"
                                << "FILED.sqlite";
        // Letters are upper-cased and every other character outside letters, digits and "_"
        // becomes "_". So "//dbhost:1521/SALES.EXAMPLE" gives "__" for the slashes, then DBHOST,
        // "_" for the colon, 1521, "_", SALES, "_" for the dot, and EXAMPLE.
        QTest::newRow("easy connect") << "//dbhost:1521/SALES.EXAMPLE"
                                      << "__DBHOST_1521_SALES_EXAMPLE.sqlite";
        // From a descriptor only the SERVICE_NAME value, orders.example, names the file,
        // upper-cased with its dot replaced.
        QTest::newRow("a descriptor's service")
            << "(DESCRIPTION=(ADDRESS=(PROTOCOL=TCP)(HOST=dbhost)(PORT=1521))(CONNECT_DATA=(SERVICE_NAME="
               "orders.example)))"
            << "ORDERS_EXAMPLE.sqlite";
        // Each "." and "/" of "../../" becomes "_", six in all, so the name cannot climb out of
        // the folder.
        QTest::newRow("no way out of the folder") << "../../tmp/escape"
                                                  << "______TMP_ESCAPE.sqlite";
    }
    void keepsADatabaseInAFileOfTheFolder()
    {
        QFETCH(QString, server);
        QFETCH(QString, file);
        // Setting the variable before Open is what makes the double keep this database in the
        // folder.
        qputenv(FolderVariable, m_folder.path().toLocal8Bit());
        {
            // The connection lives only inside this block, so it is destroyed before the variable
            // is unset and the file is looked for.
            std::unique_ptr<IDacDriverConnection> connection = Open(server);
            Exec(*connection, QStringLiteral("CREATE TABLE KEPT (ID NUMBER(9))"));
            Exec(*connection, QStringLiteral("INSERT INTO KEPT (ID) VALUES (1)"));
        }
        qunsetenv(FolderVariable);
        // On failure the message lists the folder's files, which shows the name the double chose
        // instead.
        QVERIFY2(QFileInfo::exists(m_folder.filePath(file)),
                 qPrintable(QDir(m_folder.path()).entryList(QDir::Files).join(QLatin1Char(' '))));
    }

    void keepsDatabasesInMemoryWithoutTheFolder()
    {
        QTemporaryDir elsewhere;
        QVERIFY(elsewhere.isValid());
        // The current directory moves to an empty temporary one, so a file made at a relative path
        // would appear there.
        const QString before = QDir::currentPath();
        QDir::setCurrent(elsewhere.path());
        {
            // Opened without the folder variable that the file tests set only around their own
            // work.
            std::unique_ptr<IDacDriverConnection> connection = Open(QStringLiteral("UNFILED"));
            Exec(*connection, QStringLiteral("CREATE TABLE KEPT (ID NUMBER(9))"));
        }
        // The directory is restored before the checks so that a failing QVERIFY, which returns
        // early, does not leave the process inside the temporary directory.
        QDir::setCurrent(before);
        // Neither the temporary current directory nor the test folder may hold a file for UNFILED.
        QVERIFY(QDir(elsewhere.path()).isEmpty());
        QVERIFY(!QFileInfo::exists(m_folder.filePath(QStringLiteral("UNFILED.sqlite"))));
    }

    // Another process sees what this one committed, and this one sees the other's rows only
    // once it commits: the isolation of two clients of one server (Database Concepts, Data
    // Concurrency and Consistency: a query sees the data committed before it began).
    void anotherProcessSharesCommittedRowsOnly_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("rows");
        // The two rows also cover both ways of naming a server: an easy-connect string and a plain
        // name.
        QTest::newRow("committed") << "//dbhost:1521/SHARED.EXAMPLE"
                                   << "commit" << QStringList{"1", "2"};
        QTest::newRow("rolled back") << "UNDONE"
                                     << "rollback" << QStringList{"1"};
    }
    void anotherProcessSharesCommittedRowsOnly()
    {
        QFETCH(QString, server);
        QFETCH(QString, answer);
        QFETCH(QStringList, rows);
        // The variable is set before the child starts, so the child inherits it and opens the same
        // file.
        qputenv(FolderVariable, m_folder.path().toLocal8Bit());
        std::unique_ptr<IDacDriverConnection> connection = Open(server);
        // The child's first report must be "seen 1", so these statements must be visible to
        // another process as soon as they run, without a StartTransaction here.
        Exec(*connection, QStringLiteral("CREATE TABLE SHARED_ROWS (ID NUMBER(9))"));
        Exec(*connection, QStringLiteral("INSERT INTO SHARED_ROWS (ID) VALUES (1)"));

        QProcess other;
        // Starts this same test binary; main sees the two arguments and runs RunSecondSession
        // instead of the tests.
        other.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(SecondSession), server});
        QVERIFY(other.waitForStarted());
        // The order of these reads matches the child's output: "seen", then "inserted", then,
        // after the answer, "done".
        QCOMPARE(ReadLine(other), QStringLiteral("seen 1"));
        QCOMPARE(ReadLine(other), QStringLiteral("inserted"));
        // While the child's insert is uncommitted, this process must still count only one row.
        QCOMPARE(Count(*connection, QStringLiteral("SHARED_ROWS")), 1);
        // The child reads one line, "commit" or "rollback", and anything else also rolls back.
        other.write((answer + QLatin1Char('\n')).toLatin1());
        QCOMPARE(ReadLine(other), QStringLiteral("done"));
        // Waits for the exit after "done" so that exitCode reports the child's final result.
        QVERIFY(other.waitForFinished());
        QCOMPARE(other.exitCode(), 0);
        // A commit gives rows 1 and 2; a rollback leaves only row 1.
        QCOMPARE(LinesOf(*connection, QStringLiteral("SELECT ID FROM SHARED_ROWS ORDER BY ID")), rows);
        qunsetenv(FolderVariable);
    }

    void cleanupTestCase()
    {
        // Guarded because initTestCase may fail before the connection is opened.
        if (m_catalog)
            m_catalog->Disconnect();
    }
};

int main(int argc, char **argv)
{
    // The application object exists in both modes, so the child and the tests alike have
    // applicationFilePath and the environment QProcess passes on.
    QCoreApplication application(argc, argv);
    // Exactly three arguments, with --second-session as the first after the program name, select
    // the child mode. Any other command line runs the tests, and argc and argv are passed to
    // qExec.
    if (argc == 3 && qstrcmp(argv[1], SecondSession) == 0)
        return RunSecondSession(QString::fromLocal8Bit(argv[2]));
    TestOracleCatalogRules test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_OracleCatalogRules.moc"
