/*
 * Tests the mapping of one database's table description to another's, run on an SQLite fixture.
 * SimplifyDefaultValue, which reduces a catalog default to its plain value, and SequenceOfDefault,
 * which finds the sequence a default draws from, are checked on their own. Map is then run from
 * SQLite to SQLite and from SQLite to Oracle, and its result is fed to a table creator.
 * initTestCase must run first because it builds the schema and the dictionary that the mapping
 * tests share.
 */
#include "database/UDBDictionary.h"
#include "database/UDBObjectFactory.h"
#include "database/UDatabaseClassInit.h"
#include "database/USqlExecutor.h"
#include "database/UTableCreator.h"
#include "database/UTableInfo.h"
#include "database/UTableInfoMapper.h"
#include "database/oracle/UOracleTableCreator.h"
#include "platform/dac/UDacQuery.h"
#include "tests/testkind/TSqliteFixture.h"

#include <QTest>

namespace {
// src has a default holding a doubled quote, a function default and an index; lob puts its primary
// key on a clob column and gives other columns defaults of several types, including an explicit
// null.
const char *const Schema[] = {
    "create table src (id integer primary key, code varchar(10) default 'it''s', made text default "
    "CURRENT_TIMESTAMP, flag char(1) default 'N', note text)",
    "create index ix_code on src(code)",
    "create table lob (note clob primary key, name varchar(300) default 'x', code varchar(10) default 'N', "
    "flag boolean default 'true', qty integer default 5, born date default null)",
    "create index ix_note on lob(note)",
    "create index ix_lob_code on lob(code)",
};

// Returns the first column of the query's first row as text; every caller queries a table that
// holds a row.
QString FirstRow(TDacConnection &connection, const QString &sql)
{
    TDacQuery query(&connection);
    query.SetSQL(sql);
    query.Open();
    return query.Fields(0).AsString();
}
} // namespace

class TestTableInfoMapper : public QObject
{
    Q_OBJECT

private:
    TSqliteFixture m_fixture;
    std::unique_ptr<TDBDictionary> m_dictionary;

private slots:
    void initTestCase()
    {
        // Classes are registered before the factory is asked for a dictionary, creator or
        // executor.
        UDatabaseClassInit::RegisterClasses();
        m_fixture.Open();
        for (const char *statement : Schema)
            m_fixture.Connection.ExecSQL(QString::fromLatin1(statement));
        // The dictionary reads the catalog of the fixture connection, so it is made after the
        // schema exists.
        m_dictionary = TDBObjectFactory::CreateDBDictionary(m_fixture.Connection);
    }

    void simplifiesDefaultsOfOtherKinds_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("parenthesised literal") << "('abc')"
                                               << "abc";
        QTest::newRow("national literal") << "N'abc'"
                                          << "abc";
        // A default that calls a sequence has no plain value and reduces to an empty text.
        QTest::newRow("sequence") << "nextval('t_id_seq'::regclass)"
                                  << "";
        QTest::newRow("cast") << "'a'::character varying"
                              << "a";
        QTest::newRow("double parentheses") << "((0))"
                                            << "0";
        QTest::newRow("parenthesised national") << "(N'x')"
                                                << "x";
        // A quoted N, or a literal containing N, is data and not a national-literal prefix.
        QTest::newRow("letter N is data") << "'N'"
                                          << "N";
        QTest::newRow("N inside is data") << "'OPEN'"
                                          << "OPEN";
        QTest::newRow("doubled quote") << "'it''s'"
                                       << "it's";
        // Text after the closing quote is dropped; a quote that never closes leaves the value
        // untouched.
        QTest::newRow("after closing quote") << "'a' "
                                             << "a";
        QTest::newRow("unclosed quote") << "'abc"
                                        << "'abc";
        QTest::newRow("plain") << "0"
                               << "0";
    }

    void simplifiesDefaultsOfOtherKinds()
    {
        QFETCH(QString, value);
        QFETCH(QString, expected);
        QCOMPARE(TTableInfoMapper::SimplifyDefaultValue(value), expected);
    }

    void findsTheSequenceADefaultDrawsFrom_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        // The sequence is whatever comes before the final NEXTVAL or CURRVAL part, in any case,
        // with quotes and spaces kept. A value without such a part gives an empty text, even a
        // name that begins with NEXTVAL.
        QTest::newRow("as the catalog shows it") << "\"SCOTT\".\"H4_SQ\".\"NEXTVAL\"" << "\"SCOTT\".\"H4_SQ\"";
        QTest::newRow("as typed") << "h4_sq.nextval " << "h4_sq";
        QTest::newRow("with its schema, CURRVAL") << "scott . h4_sq . CURRVAL" << "scott . h4_sq";
        QTest::newRow("an identity's") << "\"SCOTT\".\"ISEQ$$_73\".nextval" << "\"SCOTT\".\"ISEQ$$_73\"";
        QTest::newRow("a function") << "sysdate" << "";
        QTest::newRow("a column named like it") << "NEXTVAL_AT" << "";
        QTest::newRow("a literal") << "'x'" << "";
    }

    void findsTheSequenceADefaultDrawsFrom()
    {
        QFETCH(QString, value);
        QFETCH(QString, expected);
        QCOMPARE(TTableInfoMapper::SequenceOfDefault(value), expected);
    }

    void sameKindKeepsTypesAndDefaultExpressions()
    {
        TTableInfoMapper mapper;
        // Mapping to the same kind keeps declared types and default expressions verbatim and only
        // swaps in the target schema and table name.
        const std::unique_ptr<TTableInfo> info =
            mapper.Map(*m_dictionary, QStringLiteral("Sqlite"), QStringLiteral("main"), QStringLiteral("src"),
                       QStringLiteral("Sqlite"), QStringLiteral("main"), QStringLiteral("copy"));
        QCOMPARE(info->Schema, QStringLiteral("main"));
        QCOMPARE(info->TableName, QStringLiteral("copy"));
        QVERIFY(info->DefaultsAreExpressions);
        QCOMPARE(info->FieldTypes.ToQStringList(),
                 QStringList({"id=integer", "code=varchar(10)", "made=text", "flag=char(1)", "note=text"}));
        // id and note have no default, so they have no entry.
        QCOMPARE(info->DefaultValues.ToQStringList(),
                 QStringList({"code='it''s'", "made=CURRENT_TIMESTAMP", "flag='N'"}));

        // The copy made from the mapped definition has the source's defaults.
        std::unique_ptr<TTableCreator> creator =
            TDBObjectFactory::CreateTableCreator(QStringLiteral("Sqlite"));
        const std::unique_ptr<TUniSqlExecutor> executor =
            TDBObjectFactory::CreateSqlExecutor(m_fixture.Connection);
        creator->SetSqlExecutor(executor.get());
        creator->SetTableInfo(info.get());
        // The copy is created through the same connection; inserting only id lets the defaults
        // fill the other columns.
        QVERIFY(creator->CreateTable());
        m_fixture.Connection.ExecSQL(QStringLiteral("insert into copy (id) values (1)"));
        QCOMPARE(FirstRow(m_fixture.Connection, QStringLiteral("select code || '|' || flag from copy")),
                 QStringLiteral("it's|N"));
        // made holds the CURRENT_TIMESTAMP taken at insert, so only its leading digits are
        // checked.
        QVERIFY(FirstRow(m_fixture.Connection, QStringLiteral("select made from copy"))
                    .startsWith(QStringLiteral("20")));
        // The source index is recreated with the new table's name appended to its name.
        QCOMPARE(FirstRow(m_fixture.Connection, QStringLiteral("select name from pragma_index_list('copy')")),
                 QStringLiteral("ix_code_copy"));
    }

    void otherKindGetsMappedTypesPlainDefaultsAndNoLobKeys()
    {
        TTableInfoMapper mapper;
        const std::unique_ptr<TTableInfo> info =
            mapper.Map(*m_dictionary, QStringLiteral("Sqlite"), QString(), QStringLiteral("lob"),
                       QStringLiteral("Oracle"), QStringLiteral("SCOTT"), QStringLiteral("LOB2"));
        QVERIFY(!info->DefaultsAreExpressions);
        // For Oracle, varchar(300) becomes clob while varchar(10) becomes varchar2(10), boolean
        // becomes number(1) and integer becomes number.
        QCOMPARE(info->FieldTypes.ToQStringList(),
                 QStringList({"note=clob", "name=clob", "code=varchar2(10)", "flag=number(1)", "qty=number",
                              "born=date"}));
        // Defaults are reduced to plain values: quotes go, the boolean true becomes 1, and the
        // null default leaves no entry.
        QCOMPARE(info->DefaultValues.ToQStringList(), QStringList({"name=x", "code=N", "flag=1", "qty=5"}));
        // The key's own index and the plain index on the large-object column go; the key flag too.
        QCOMPARE(info->IndexFields.ToQStringList(), QStringList{"ix_lob_code=code"});
        // The clob column keeps no primary key flag, and its index keeps no kind entry.
        QVERIFY(!info->IsPrimaryKey(QStringLiteral("note")));
        QCOMPARE(info->IndexTypes.Values(QStringLiteral("ix_note")), QString());

        TOracleTableCreator creator;
        creator.SetTableInfo(info.get());
        creator.Build();
        // The Oracle creator quotes every name, upper-cases the index name and suffixes it, and
        // ends each line with CR LF.
        QCOMPARE(creator.GetSqlText(),
                 QStringLiteral("create table \"SCOTT\".\"LOB2\" (\r\n"
                                "\"note\" clob,\r\n"
                                "\"name\" clob DEFAULT 'x' ,\r\n"
                                "\"code\" varchar2(10) DEFAULT 'N' ,\r\n"
                                "\"flag\" number(1) DEFAULT 1 ,\r\n"
                                "\"qty\" number DEFAULT '5' ,\r\n"
                                "\"born\" date\r\n"
                                ")\r\n"
                                "create index \"IX_LOB_CODE_LOB2\" on \"SCOTT\".\"LOB2\" (\"code\")\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestTableInfoMapper)
#include "tst_UTableInfoMapper.moc"
