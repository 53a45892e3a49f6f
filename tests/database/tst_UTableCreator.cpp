/*
 * Tests the Oracle table creator by building a TTableInfo definition, giving it to a
 * TOracleTableCreator, calling Build and comparing the generated SQL, index statements or column
 * names with exact expected text. The Definition helper fills the definition's field lists from
 * TColumn rows, and single cases then add keys, indexes, identity or virtual entries by hand.
 * Every creator gets SetTableInfo, and SetRandomSource where used, before Build, and its getters
 * are read only afterwards. Other cases call the name normalisers, name checks, the name-length
 * rule and the settings directly. HOME is redirected to a temporary directory for the run, and the
 * default field type setting is cleared after each test.
 */
#include "database/UDBImportSettings.h"
#include "database/UDBObjectFactory.h"
#include "database/UDatabaseClassInit.h"
#include "database/UTableInfo.h"
#include "database/oracle/UOracleTableCreator.h"
#include "foundation/UException.h"
#include "foundation/USystemUtil.h"
#include "tests/support/TLogCapture.h"
#include "tests/support/TTestFiles.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Every expected statement uses this separator between lines and also ends with it, so comparisons
// append one more CrLf after the joined lines.
const QString CrLf = QStringLiteral("\r\n");

// One column of a test definition; an empty Type or Default means the entry is left unset, so the
// creator must pick or inherit it.
struct TColumn
{
    QString Name;
    QString Type;
    QString Default;
    bool PrimaryKey = false;
};

// Columns are added in the given order, and FieldNames keeps that order for the generated
// statement; the caller owns the result and must keep it alive while a creator built from it is
// used.
std::unique_ptr<TTableInfo> Definition(const QString &schema, const QString &table,
                                       const std::vector<TColumn> &columns)
{
    auto result = std::make_unique<TTableInfo>(schema, table);
    TTableInfo &info = *result;
    for (const TColumn &column : columns) {
        info.FieldNames.Add(column.Name);
        // An empty value would remove an entry of a name differing only in case.
        if (!column.Type.isEmpty())
            info.FieldTypes.SetValues(column.Name, column.Type);
        // Defaults are stored as given, so leading blanks or a trailing newline reach the creator
        // untouched and are trimmed there, as the default cases expect.
        if (!column.Default.isEmpty())
            info.DefaultValues.SetValues(column.Name, column.Default);
        // Only membership in PrimaryKeyFields is set here; the key's column order follows the
        // order of these calls, which keyKeepsTheDefinitionsKeyOrder relies on.
        if (column.PrimaryKey)
            info.PrimaryKeyFields.SetValues(column.Name, QStringLiteral("-1"));
    }
    return result;
}

// Joins the expected lines with CrLf but adds no separator after the last line, so callers append
// the final CrLf themselves.
QString Lines(const QStringList &lines)
{
    return lines.join(CrLf);
}
} // namespace

// Each slot runs as its own QtTest case; the _data slots feed rows to the slot of the same name
// without the suffix.
class TestTableCreator : public QObject
{
    Q_OBJECT

private:
    // Becomes HOME for the whole run, so any config.ini written or read lands in a directory that
    // is deleted with the test object.
    QTemporaryDir m_home;

    // The creator keeps only a pointer to info, so info must outlive the call; GetSqlText holds
    // the create statement followed by any index or afterwards statements.
    static QString Build(TTableInfo &info)
    {
        TOracleTableCreator creator;
        creator.SetTableInfo(&info);
        creator.Build();
        return creator.GetSqlText();
    }

private slots:
    // HOME must be set before the first application data path is resolved, and test mode keeps
    // standard paths apart from the user's own; clearing the default field type makes a creator
    // fall back to its own default.
    void initTestCase()
    {
        qputenv("HOME", QFile::encodeName(m_home.path()));
        QStandardPaths::setTestModeEnabled(true);
        TDBImportSettings::SetDefaultFieldType(QString());
    }

    // Runs after every test, so the varchar2(4000) set through config.ini cannot leak into later
    // cases that expect nvarchar2(255).
    void cleanup() { TDBImportSettings::SetDefaultFieldType(QString()); }

    // The key column gets not null in the statement and the constraint is named PK_ plus the table
    // name, standing last before the closing parenthesis.
    void createsTableWithPrimaryKeyConstraint()
    {
        const std::unique_ptr<TTableInfo> definition =
            Definition(QStringLiteral("SCOTT"), QStringLiteral("EMP2"),
                       {{"EMPNO", "number(4,0)", "", true}, {"ENAME", "varchar2(10)", ""}});
        TTableInfo &info = *definition;
        QCOMPARE(Build(info),
                 Lines({"create table \"SCOTT\".\"EMP2\" (", "\"EMPNO\" number(4,0) not null ,",
                        "\"ENAME\" varchar2(10),", "CONSTRAINT \"PK_EMP2\" PRIMARY KEY(\"EMPNO\")", ")"}) +
                     CrLf);
        // The caller's definition is not changed by building.
        QCOMPARE(info.NotNullFields.Count(), 0);
    }

    // With an empty schema the table name stands alone, and the last column line has no trailing
    // comma because no constraint follows.
    void createsTableWithoutKey()
    {
        const std::unique_ptr<TTableInfo> definition =
            Definition(QString(), QStringLiteral("T"), {{"A", "number", ""}, {"B", "date", ""}});
        TTableInfo &info = *definition;
        info.NotNullFields.SetValues(QStringLiteral("B"), QStringLiteral("-1"));
        QCOMPARE(Build(info),
                 Lines({"create table \"T\" (", "\"A\" number,", "\"B\" date not null ", ")"}) + CrLf);
    }

    // The expected name is traced as: uppercase, hyphen to underscore, blank removed, giving
    // MY_TABLENAME plus the digits, then cut so PK_ and the rest total 30 characters, which leaves
    // PK_MY_TABLENAME012345678901234.
    void keyNameLosesBlanksAndHyphensAndIsCut()
    {
        const std::unique_ptr<TTableInfo> definition =
            Definition(QString(), QStringLiteral("my-table name 0123456789012345678901234"),
                       {{"ID", "number", "", true}, {"K", "number", "", true}});
        TTableInfo &info = *definition;
        const QString sql = Build(info);
        QVERIFY2(sql.contains(QStringLiteral(
                     "CONSTRAINT \"PK_MY_TABLENAME012345678901234\" PRIMARY KEY(\"ID\",\"K\")")),
                 qPrintable(sql));
    }

    // In the create statement the embedded quote is doubled inside the quoted table name; in the
    // key name the quote, blank and parentheses are dropped and each of ; and the two hyphens
    // turns into an underscore, giving PK_TX___.
    void keyNameOfHostileTableNameIsCleanedAndQuoted()
    {
        const std::unique_ptr<TTableInfo> definition =
            Definition(QString(), QStringLiteral("T\" (x);--"), {{"ID", "number", "", true}});
        TTableInfo &info = *definition;
        const QString sql = Build(info);
        QVERIFY2(sql.startsWith(QStringLiteral("create table \"T\"\" (x);--\" (")), qPrintable(sql));
        QVERIFY2(sql.contains(QStringLiteral("CONSTRAINT \"PK_TX___\" PRIMARY KEY(\"ID\")")),
                 qPrintable(sql));
    }

    // Length qualifiers of char or byte must pass through unchanged as part of the type text.
    void characterLengthsStayInTheColumnType()
    {
        const std::unique_ptr<TTableInfo> definition = Definition(QString(), QStringLiteral("NAMES"),
                                                                  {{"SHORT_NAME", "varchar2(10 char)", ""},
                                                                   {"CODE", "char(3 char)", ""},
                                                                   {"RAW_NAME", "varchar2(40 byte)", ""}});
        TTableInfo &info = *definition;
        QCOMPARE(Build(info), Lines({"create table \"NAMES\" (", "\"SHORT_NAME\" varchar2(10 char),",
                                     "\"CODE\" char(3 char),", "\"RAW_NAME\" varchar2(40 byte)", ")"}) +
                                  CrLf);
    }

    void keyKeepsTheDefinitionsKeyOrder()
    {
        // The dictionary lists a key in its own order; the second key column stands first.
        const std::unique_ptr<TTableInfo> definition = Definition(
            QString(), QStringLiteral("LINES"),
            {{"LINE_NO", "number(4,0)", ""}, {"ORDER_ID", "number(9,0)", ""}, {"QTY", "number", ""}});
        TTableInfo &info = *definition;
        info.PrimaryKeyFields.SetValues(QStringLiteral("ORDER_ID"), QStringLiteral("-1"));
        info.PrimaryKeyFields.SetValues(QStringLiteral("LINE_NO"), QStringLiteral("-1"));
        const QString sql = Build(info);
        QVERIFY2(sql.contains(QStringLiteral("PRIMARY KEY(\"ORDER_ID\",\"LINE_NO\")")), qPrintable(sql));
    }

    // A column whose name reads like a key clause must still yield the constraint line with that
    // name quoted.
    void columnNamedPrimaryKeyKeepsTheConstraint()
    {
        const std::unique_ptr<TTableInfo> definition =
            Definition(QString(), QStringLiteral("T"), {{"Primary Key", "number", "", true}});
        TTableInfo &info = *definition;
        QVERIFY(Build(info).contains(QStringLiteral("CONSTRAINT \"PK_T\" PRIMARY KEY(\"Primary Key\")")));
    }

    // Rows give a column type, the plain default value and the exact column line; the line ends
    // with a blank after the DEFAULT clause.
    void plainDefaultsBecomeOracleClauses_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("line");
        // For a date column a default reading as a current time function becomes sysdate;
        // renamedColumnsKeepTheirDefinition shows the plain value x on a date column turning into
        // sysdate too.
        QTest::newRow("date means now") << "date"
                                        << "getdate()"
                                        << "\"C\" date DEFAULT sysdate ";
        QTest::newRow("timestamp means now") << "timestamp(6)"
                                             << "now()"
                                             << "\"C\" timestamp(6) DEFAULT CURRENT_TIMESTAMP ";
        QTest::newRow("text literal") << "varchar2(10)"
                                      << "OPEN"
                                      << "\"C\" varchar2(10) DEFAULT 'OPEN' ";
        // A quote inside a text default is doubled, as SQL string literals require.
        QTest::newRow("quote inside literal") << "varchar2(10)"
                                              << "it's"
                                              << "\"C\" varchar2(10) DEFAULT 'it''s' ";
        // A word that names a server function is still quoted as text, because plain defaults are
        // not treated as expressions.
        QTest::newRow("keyword stays a text") << "varchar2(30)"
                                              << "USER"
                                              << "\"C\" varchar2(30) DEFAULT 'USER' ";
        // Number columns with a non-boolean value also get a quoted literal; only the number(1)
        // cases below are written without quotes.
        QTest::newRow("number literal") << "number(10,2)"
                                        << "0"
                                        << "\"C\" number(10,2) DEFAULT '0' ";
        // On number(1), True and false in any letter case, as well as 1, turn into the bare
        // numbers 1 and 0.
        QTest::newRow("boolean true") << "number(1)"
                                      << "True"
                                      << "\"C\" number(1) DEFAULT 1 ";
        QTest::newRow("boolean false") << "number(1)"
                                       << "false"
                                       << "\"C\" number(1) DEFAULT 0 ";
        QTest::newRow("boolean number") << "number(1)"
                                        << "1"
                                        << "\"C\" number(1) DEFAULT 1 ";
        QTest::newRow("default is trimmed") << "char(1)"
                                            << " N "
                                            << "\"C\" char(1) DEFAULT 'N' ";
    }

    void plainDefaultsBecomeOracleClauses()
    {
        QFETCH(QString, type);
        QFETCH(QString, value);
        QFETCH(QString, line);
        const std::unique_ptr<TTableInfo> definition =
            Definition(QString(), QStringLiteral("T"), {{"C", type, value}});
        TTableInfo &info = *definition;
        QCOMPARE(Build(info), Lines({"create table \"T\" (", line, ")"}) + CrLf);
    }

    // Each expression must stand in the statement exactly as the catalog gives it, with no quoting
    // or doubling.
    void catalogDefaultExpressionsStandAsTheyAre_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("expression");
        QTest::newRow("quoted literal") << "varchar2(10)"
                                        << "'it''s'";
        QTest::newRow("single letter") << "char(1)"
                                       << "'N'";
        QTest::newRow("function") << "varchar2(30)"
                                  << "USER";
        QTest::newRow("date expression") << "date"
                                         << "trunc(sysdate)";
        QTest::newRow("number") << "number(1)"
                                << "0";
    }

    void catalogDefaultExpressionsStandAsTheyAre()
    {
        QFETCH(QString, type);
        QFETCH(QString, expression);
        const std::unique_ptr<TTableInfo> definition =
            Definition(QString(), QStringLiteral("T"), {{"C", type, expression + QStringLiteral("\n")}});
        TTableInfo &info = *definition;
        // Switches the creator from the quoting rules of plain defaults to copying defaults as
        // written.
        info.DefaultsAreExpressions = true;
        QCOMPARE(Build(info),
                 Lines({"create table \"T\" (", "\"C\" " + type + " DEFAULT " + expression + " ", ")"}) +
                     CrLf);
    }

    // Columns whose values the database makes: their catalog defaults (an identity's
    // sequence, the expression) never reach the statement; an identity is made BY DEFAULT and
    // its sequence moved past the copied rows afterwards.
    void generatedAndInvisibleColumnsKeepWhatMakesTheirValues_data()
    {
        QTest::addColumn<QString>("identity");
        QTest::addColumn<QString>("expression");
        QTest::addColumn<bool>("invisible");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("afterRows");
        // ALWAYS is written as BY DEFAULT so copied rows can carry their own values; the
        // afterwards statement then sets the identity to start past the highest value present.
        QTest::newRow("identity always") << "ALWAYS" << "" << false
                                         << "\"C\" number(9,0) GENERATED BY DEFAULT AS IDENTITY "
                                         << "alter table \"T\" modify \"C\" generated by default as identity (start "
                                            "with limit value)";
        // The ON NULL part is kept in both the column line and the afterwards alter statement.
        QTest::newRow("identity on null") << "BY DEFAULT ON NULL" << "" << false
                                          << "\"C\" number(9,0) GENERATED BY DEFAULT ON NULL AS IDENTITY "
                                          << "alter table \"T\" modify \"C\" generated by default on null as "
                                             "identity (start with limit value)";
        // A virtual column gets its expression in GENERATED ALWAYS AS, and with an empty afterRows
        // no extra statement follows the create statement.
        QTest::newRow("virtual") << "" << "\"QTY\"*\"PRICE\"" << false
                                 << "\"C\" number(9,0) GENERATED ALWAYS AS (\"QTY\"*\"PRICE\") VIRTUAL " << "";
        // INVISIBLE stands before the identity clause, and the identity still gets its afterwards
        // statement.
        QTest::newRow("invisible identity") << "BY DEFAULT" << "" << true
                                            << "\"C\" number(9,0) INVISIBLE GENERATED BY DEFAULT AS IDENTITY "
                                            << "alter table \"T\" modify \"C\" generated by default as identity "
                                               "(start with limit value)";
    }
    void generatedAndInvisibleColumnsKeepWhatMakesTheirValues()
    {
        QFETCH(QString, identity);
        QFETCH(QString, expression);
        QFETCH(bool, invisible);
        QFETCH(QString, column);
        QFETCH(QString, afterRows);
        const std::unique_ptr<TTableInfo> definition =
            Definition(QString(), QStringLiteral("T"), {{"C", "number(9,0)", "\"SCOTT\".\"ISEQ$$_1\".nextval"}});
        TTableInfo &info = *definition;
        info.DefaultsAreExpressions = true;
        info.IdentityFields.SetValues(QStringLiteral("C"), identity);
        info.VirtualFields.SetValues(QStringLiteral("C"), expression);
        if (invisible)
            info.InvisibleFields.SetValues(QStringLiteral("C"), QStringLiteral("-1"));
        // The afterwards statement, when present, follows the create statement on its own line
        // ending in CrLf.
        QCOMPARE(Build(info), Lines({"create table \"T\" (", column, ")"}) + CrLf +
                                  (afterRows.isEmpty() ? QString() : afterRows + CrLf));
    }

    // With the setting cleared in initTestCase and cleanup, an untyped column gets the creator's
    // own default type nvarchar2(255).
    void columnWithoutTypeGetsDefaultType()
    {
        const std::unique_ptr<TTableInfo> definition =
            Definition(QString(), QStringLiteral("T"), {{"C", "", ""}});
        TTableInfo &info = *definition;
        QVERIFY(Build(info).contains(QStringLiteral("\"C\" nvarchar2(255)")));
    }

    void configuredDefaultTypeFromConfigIni()
    {
        // The path lies below the temporary HOME set in initTestCase, so writing here leaves the
        // user's settings untouched.
        const QString config =
            USystemUtil::GetAppDataDir(QStringLiteral("Quillmere")) + QStringLiteral("config.ini");
        TTestFiles::Write(config, "[DBImport]\r\nDefaultFieldType=varchar2(4000)\r\n");
        // Load must run after the file is written; the setting is read from the DBImport section
        // of the ini file.
        TDBImportSettings::Load();
        QCOMPARE(TDBImportSettings::DefaultFieldType(), QStringLiteral("varchar2(4000)"));
        const std::unique_ptr<TTableInfo> definition =
            Definition(QString(), QStringLiteral("T"), {{"C", "", ""}});
        TTableInfo &info = *definition;
        QVERIFY(Build(info).contains(QStringLiteral("\"C\" varchar2(4000)")));
        // The configured type changes what untyped columns get, but the list of text types still
        // starts with the creator's built-in default.
        TOracleTableCreator creator;
        // The text-type choices keep the kind's own default type.
        QCOMPARE(creator.GetTextTypes().ToQStringList(), QStringList({"nvarchar2(255)", "clob"}));

        // Loading without the file clears the setting again, and a fresh creator then reports its
        // own default type.
        QVERIFY(QFile::remove(config));
        TDBImportSettings::Load();
        QCOMPARE(TDBImportSettings::DefaultFieldType(), QString());
        QCOMPARE(TOracleTableCreator().GetDefaultFieldType(), QStringLiteral("nvarchar2(255)"));
    }

    // NAME clashes with Name in a different letter case, so it is renamed NAME_2 and shares the
    // type, key and not null of Name, since the definition's lists find it by name without regard
    // to case.
    void renamedColumnsKeepTheirDefinition()
    {
        const QString longName = QStringLiteral("A_COLUMN_NAME_OF_FORTY_CHARACTERS_XXXXX");
        const std::unique_ptr<TTableInfo> definition =
            Definition(QString(), QStringLiteral("T"),
                       {{"Name", "varchar2(10)", "", true}, {"NAME", "", ""}, {longName, "date", "x"}});
        TTableInfo &info = *definition;
        info.NotNullFields.SetValues(longName, QStringLiteral("-1"));
        // The index names the long column by its full name and must follow it to the name cut to
        // 30 characters, and the index is named IX_T after its table.
        info.IndexFields.SetValues(QStringLiteral("IX"), longName);
        const QString sql = Build(info);
        QCOMPARE(sql, Lines({"create table \"T\" (", "\"Name\" varchar2(10) not null ,",
                             "\"NAME_2\" varchar2(10) not null ,",
                             "\"" + longName.left(30) + "\" date DEFAULT sysdate  not null ,",
                             "CONSTRAINT \"PK_T\" PRIMARY KEY(\"Name\",\"NAME_2\")", ")",
                             "create index \"IX_T\" on \"T\" (\"" + longName.left(30) + "\")"}) +
                          CrLf);
    }

    // Eleven copies of a 29-character name: the first stays as is, and each later one is shortened
    // so name plus suffix fits 30, for example 28 letters plus _2 and 27 letters plus _11.
    void duplicateSuffixesStayWithinTheLimit()
    {
        std::vector<TColumn> columns;
        const QString name = QStringLiteral("C").repeated(29);
        for (int i = 0; i < 11; ++i)
            columns.push_back({name, "number", ""});
        const std::unique_ptr<TTableInfo> definition = Definition(QString(), QStringLiteral("T"), columns);
        TTableInfo &info = *definition;
        TOracleTableCreator creator;
        creator.SetTableInfo(&info);
        creator.Build();
        const TStringList &made = creator.GetColumnNames();
        QCOMPARE(made[0], name);
        QCOMPARE(made[1], QStringLiteral("C").repeated(28) + QStringLiteral("_2"));
        QCOMPARE(made[10], QStringLiteral("C").repeated(27) + QStringLiteral("_11"));
        for (const QString &column : made)
            QVERIFY(column.size() <= 30);
    }

    // Rows give an index name, its comma list of columns and the single expected index statement
    // on table EMP.
    void indexNamingRules_data()
    {
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("columns");
        QTest::addColumn<QString>("statement");
        // The table name is appended after an underscore unless the index name already ends with
        // it, which is checked without regard to case.
        QTest::newRow("table name appended") << "IDX1"
                                             << "ENAME"
                                             << "create index \"IDX1_EMP\" on \"EMP\" (\"ENAME\")";
        QTest::newRow("ending in table name") << "EMP_IDX_EMP"
                                              << "ENAME"
                                              << "create index \"EMP_IDX_EMP\" on \"EMP\" (\"ENAME\")";
        QTest::newRow("ending ignores case") << "ix_emp"
                                             << "ENAME"
                                             << "create index \"IX_EMP\" on \"EMP\" (\"ENAME\")";
        // Blanks are dropped and points become underscores, and the blank after the comma in the
        // column list is dropped too.
        QTest::newRow("blanks and points") << "my ix.1"
                                           << "ENAME, SAL"
                                           << "create index \"MYIX_1_EMP\" on \"EMP\" (\"ENAME\",\"SAL\")";
        // The uppercased name is cut to 30 characters: IX_THAT_IS_MUCH_TOO_LONG_FOR_O.
        QTest::newRow("cut to 30") << "IX_THAT_IS_MUCH_TOO_LONG_FOR_ORACLE"
                                   << "SAL"
                                   << "create index \"IX_THAT_IS_MUCH_TOO_LONG_FOR_O\" on \"EMP\" (\"SAL\")";
        // Traced as: quote dropped, each ; and - turned into an underscore, blanks dropped,
        // uppercased, then _EMP appended, giving IX_DROPTABLEX____EMP.
        QTest::newRow("hostile text stays one name")
            << "ix\"; drop table X; --"
            << "ENAME"
            << "create index \"IX_DROPTABLEX____EMP\" on \"EMP\" (\"ENAME\")";
        QTest::newRow("unique") << "UX"
                                << "ENAME"
                                << "create unique index \"UX_EMP\" on \"EMP\" (\"ENAME\")";
    }

    void indexNamingRules()
    {
        QFETCH(QString, index);
        QFETCH(QString, columns);
        QFETCH(QString, statement);
        const std::unique_ptr<TTableInfo> definition = Definition(
            QString(), QStringLiteral("EMP"), {{"ENAME", "varchar2(10)", ""}, {"SAL", "number", ""}});
        TTableInfo &info = *definition;
        info.IndexFields.SetValues(index, columns);
        // Only the UX row is marked unique, which also decides below whether ENAME must be not
        // null.
        info.IndexTypes.SetValues(index, index == QStringLiteral("UX") ? QStringLiteral("UNIQUE")
                                                                       : QStringLiteral("NON_UNIQUE"));
        TOracleTableCreator creator;
        creator.SetTableInfo(&info);
        creator.Build();
        QCOMPARE(creator.GetIndexSqls().ToQStringList(), QStringList{statement});
        // A single-column unique index makes its column not null.
        QCOMPARE(creator.GetCreateTableSql().contains(QStringLiteral("\"ENAME\" varchar2(10) not null")),
                 index == QStringLiteral("UX"));
    }

    // PK_EMP and IX_PAIR both include the key column EMPNO, and the expected list keeps neither;
    // only IX_NAME is created.
    void indexOnKeyColumnIsLeftOut()
    {
        const std::unique_ptr<TTableInfo> definition = Definition(
            QString(), QStringLiteral("EMP"), {{"EMPNO", "number", "", true}, {"ENAME", "varchar2(10)", ""}});
        TTableInfo &info = *definition;
        info.IndexFields.SetValues(QStringLiteral("PK_EMP"), QStringLiteral("EMPNO"));
        info.IndexFields.SetValues(QStringLiteral("IX_PAIR"), QStringLiteral("ENAME,EMPNO"));
        info.IndexFields.SetValues(QStringLiteral("IX_NAME"), QStringLiteral("ENAME"));
        TOracleTableCreator creator;
        creator.SetTableInfo(&info);
        creator.Build();
        QCOMPARE(creator.GetIndexSqls().ToQStringList(),
                 QStringList{"create index \"IX_NAME_EMP\" on \"EMP\" (\"ENAME\")"});
    }

    void indexOnAHiddenColumnIsLeftOutAndLogged()
    {
        // The catalog names an expression index (UPPER(ENAME)) and a descending one by their
        // hidden columns, which the definition's plain columns never hold.
        const std::unique_ptr<TTableInfo> definition =
            Definition(QString(), QStringLiteral("EMP"),
                       {{"EMPNO", "number", "", true}, {"ENAME", "varchar2(10)", ""}, {"SAL", "number", ""}});
        TTableInfo &info = *definition;
        info.IndexFields.SetValues(QStringLiteral("IX_UPPER_NAME"), QStringLiteral("SYS_NC00004$"));
        info.IndexFields.SetValues(QStringLiteral("IX_SAL_DESC"), QStringLiteral("ENAME,SYS_NC00005$"));
        info.IndexFields.SetValues(QStringLiteral("IX_SAL"), QStringLiteral("SAL"));
        // Collects log messages emitted while it lives, so it must exist before Build to see the
        // skipped indexes.
        TLogCapture log;
        TOracleTableCreator creator;
        creator.SetTableInfo(&info);
        creator.Build();
        QCOMPARE(creator.GetIndexSqls().ToQStringList(),
                 QStringList{"create index \"IX_SAL_EMP\" on \"EMP\" (\"SAL\")"});
        QVERIFY(creator.GetSqlText().contains(QStringLiteral("create table \"EMP\"")));
        QVERIFY(!creator.GetSqlText().contains(QStringLiteral("SYS_NC")));
        // One message per skipped index is expected, naming the index and table and, for the mixed
        // index, the hidden column.
        const QStringList logged = log.Matching(QStringLiteral("is not created"));
        QCOMPARE(logged.size(), 2);
        QVERIFY2(logged.filter(QStringLiteral("IX_UPPER_NAME of EMP")).size() == 1, qPrintable(logged.join('\n')));
        QVERIFY2(logged.filter(QStringLiteral("IX_SAL_DESC of EMP")).size() == 1, qPrintable(logged.join('\n')));
        QVERIFY(logged.filter(QStringLiteral("SYS_NC00005$")).size() == 1);
    }

    void repeatedIndexNameGetsNumberFromRandomSource()
    {
        const std::unique_ptr<TTableInfo> definition =
            Definition(QString(), QStringLiteral("EMP"), {{"A", "number", ""}, {"B", "number", ""}});
        TTableInfo &info = *definition;
        // IX.1 and IX_1 both normalise to IX_1_EMP, and IX_1_EMP already ends with the table name,
        // so all three clash.
        info.IndexFields.SetValues(QStringLiteral("IX.1"), QStringLiteral("A"));
        info.IndexFields.SetValues(QStringLiteral("IX_1"), QStringLiteral("B"));
        info.IndexFields.SetValues(QStringLiteral("IX_1_EMP"), QStringLiteral("A,B"));
        TOracleTableCreator creator;
        // Draws are taken in order: 42 names the second index, the repeated 42 clashes with it and
        // is drawn again, and 7 names the third.
        QList<int> draws{42, 42, 7};
        creator.SetRandomSource([&draws] { return draws.takeFirst(); });
        creator.SetTableInfo(&info);
        creator.Build();
        QCOMPARE(creator.GetIndexSqls().ToQStringList(),
                 QStringList({"create index \"IX_1_EMP\" on \"EMP\" (\"A\")",
                              "create index \"IX_1__42\" on \"EMP\" (\"B\")",
                              "create index \"IX_1__7\" on \"EMP\" (\"A\",\"B\")"}));
    }

    // Build with no definition set must throw instead of producing text.
    void buildWithoutDefinitionRaises()
    {
        TOracleTableCreator creator;
        QVERIFY_THROWS_EXCEPTION(Exception, creator.Build());
    }

    // Rows give a raw name and the expected table and field forms; table and field normalising
    // differ only where a point splits the name.
    void normalisesNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        QTest::newRow("removed and replaced") << " order date(utc)# "
                                              << "ORDER_DATEUTC"
                                              << "ORDER_DATEUTC";
        QTest::newRow("quote characters") << "\"[Emp]\""
                                          << "EMP"
                                          << "EMP";
        QTest::newRow("full-width parentheses") << QString::fromUtf8("a\uff08b\uff09") << "A_B_"
                                                << "A_B_";
        // For a field the part before the point is dropped here, while the table form keeps both
        // parts joined by an underscore.
        QTest::newRow("plural table prefix") << "orders.order"
                                             << "ORDERS_ORDER"
                                             << "ORDER";
        QTest::newRow("hyphen part") << "a.b-c.cd"
                                     << "A_B_C_CD"
                                     << "A_B_CD";
        // A 40-character name is cut to 30 characters and then uppercased, so both forms are ten
        // letters and twenty X.
        QTest::newRow("cut before case")
            << "abcdefghij" + QString(30, QLatin1Char('x')) << "ABCDEFGHIJ" + QString(20, QLatin1Char('X'))
            << "ABCDEFGHIJ" + QString(20, QLatin1Char('X'));
    }

    void normalisesNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, table);
        QFETCH(QString, field);
        TOracleTableCreator creator;
        QCOMPARE(creator.NormalizeTableName(name), table);
        QCOMPARE(creator.NormalizeFieldName(name), field);
    }

    // Rows give a name and the table message; an empty message means the name is accepted.
    void checksNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("acceptable") << "EMP_1"
                                    << "";
        QTest::newRow("blank") << "a b"
                               << "Table Name can not contain char \"    \".";
        // Offending characters are reported in a fixed list order, not in the order they appear in
        // the name.
        QTest::newRow("in list order") << "x-(a)#"
                                       << "Table Name can not contain char \" ( ) # -  \".";
        // Quote and bracket characters are not reported, matching the normalisers, which simply
        // drop them.
        QTest::newRow("quotes not reported") << "\"[a]\""
                                             << "";
        QTest::newRow("too long") << QString(31, QLatin1Char('a')) << "Table Name length can not > 30.";
    }

    void checksNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        TOracleTableCreator creator;
        QCOMPARE(creator.CheckTableName(name), message);
        // QString::replace changes its object, so a copy is needed for the field message; message
        // itself may then be changed for the index case since it is not needed again.
        QString fieldMessage = message;
        QCOMPARE(creator.CheckFieldName(name),
                 fieldMessage.replace(QStringLiteral("Table"), QStringLiteral("Field")));
        QCOMPARE(creator.CheckIndexName(name),
                 message.replace(QStringLiteral("Table"), QStringLiteral("Index")));
    }

    // Names of 128 bytes from release 12.2 on, when COMPATIBLE is at 12.2 or higher too;
    // what can not be read counts as the short names every server takes.
    void nameLengthFollowsReleaseAndCompatible_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("compatible");
        QTest::addColumn<int>("length");
        QTest::newRow("19c") << "19.0.0.0.0" << "19.0.0" << 128;
        QTest::newRow("12.2") << "12.2.0.1.0" << "12.2.0" << 128;
        QTest::newRow("23ai") << "23.0.0.0.0" << "23.0.0" << 128;
        QTest::newRow("19c kept at 12.1") << "19.0.0.0.0" << "12.1.0.2" << 30;
        QTest::newRow("12.1") << "12.1.0.2.0" << "12.1.0" << 30;
        QTest::newRow("11.2") << "11.2.0.4.0" << "11.2.0" << 30;
        QTest::newRow("COMPATIBLE unreadable") << "19.0.0.0.0" << "" << 30;
        QTest::newRow("release unreadable") << "" << "19.0.0" << 30;
        QTest::newRow("no numbers") << "unknown" << "19.0.0" << 30;
    }
    // MaxNameLength is static and gives 128 only when both version strings can be read and both
    // are at 12.2 or above; otherwise 30.
    void nameLengthFollowsReleaseAndCompatible()
    {
        QFETCH(QString, version);
        QFETCH(QString, compatible);
        QFETCH(int, length);
        QCOMPARE(TOracleTableCreator::MaxNameLength(version, compatible), length);
    }

    void offersOracleTypesAndCapabilities()
    {
        // Classes must be registered before the factory can map the name Oracle to a creator
        // class.
        UDatabaseClassInit::RegisterClasses();
        const std::unique_ptr<TTableCreator> made =
            TDBObjectFactory::CreateTableCreator(QStringLiteral("Oracle"));
        QCOMPARE(made->ClassName(), QStringLiteral("TOracleTableCreator"));
        TOracleTableCreator creator;
        // The type list has 18 entries; the checks pin the first entry and three others to fixed
        // positions.
        QCOMPARE(creator.GetDataTypes().Count(), 18);
        QCOMPARE(creator.GetDataTypes()[0], QStringLiteral("binary_double"));
        QCOMPARE(creator.GetDataTypes()[16], QStringLiteral("varchar2(255)"));
        QCOMPARE(creator.GetDataTypes()[17], QStringLiteral("varchar2(255 char)"));
        QCOMPARE(creator.GetDataTypes()[5], QStringLiteral("char(255 char)"));
        // long raw is reported as a type that cannot be a key, while raw(2000) can be.
        QVERIFY(creator.IsNoKeyType(QStringLiteral("long raw")));
        QVERIFY(!creator.IsNoKeyType(QStringLiteral("raw(2000)")));
        QVERIFY(!creator.SupportsAutoIncrement());
        QVERIFY(creator.SupportsDefaultValue() && creator.SupportsNotNull() && creator.SupportsIndexes());
    }
};

// Runs the tests without a GUI application; the moc file supplies the meta-object code for the
// Q_OBJECT class defined in this source file.
QTEST_GUILESS_MAIN(TestTableCreator)
#include "tst_UTableCreator.moc"
