// The base dictionary's metadata reads, on the SQLite provider's catalog rows.

#include "database/UUniDBDictionary.h"
#include "foundation/UException.h"
#include "tests/testkind/TSqliteFixture.h"
#include "tests/testkind/USqliteDBHelper.h"

#include <QTest>

namespace {
// Answers only what the base leaves abstract, so every read goes through the metadata.
class TMetaDataDictionary : public TUniDBDictionary
{
    QM_OBJECT(UTestDictionaries, TMetaDataDictionary)
public:
    // Only the schema main is listed, so a read for any other schema, such as "nosuch" below,
    // finds nothing.
    TStringList GetSchemas() override { return TStringList(QStringList{"main"}); }
    QString GetCurrentSchema() override { return QStringLiteral("main"); }
};

// Each index has a role in the checks below: ux_name is a single-column unique index, ux_pair is
// unique but spans two columns, and ix_code is not unique. The view lets the listing test tell
// views apart from tables.
const char *const Schema[] = {
    "create table t (id integer primary key, name varchar(20) not null default 'x', amount decimal(10,2), "
    "code char(3), wide nvarchar2(5), other varchar2(7), note text)",
    "create unique index ux_name on t(name)",
    "create unique index ux_pair on t(amount, code)",
    "create index ix_code on t(code)",
    "create view v as select id from t",
};
} // namespace

class TestDBDictionary : public QObject
{
    Q_OBJECT

private:
    // The fixture and the dictionary are shared by every slot; the slots only read, so their order
    // does not matter once initTestCase has run.
    TSqliteFixture m_fixture;
    TMetaDataDictionary m_dictionary;

private slots:
    void initTestCase()
    {
        m_fixture.Open();
        for (const char *statement : Schema)
            m_fixture.Connection.ExecSQL(QString::fromLatin1(statement));
        // Binding comes after the schema statements, and every later read goes through this
        // connection and the SQLite helper.
        m_dictionary.Bind(&m_fixture.Connection, std::make_unique<TSqliteDBHelper>());
    }

    void readsTableDefinitionFromMetaData()
    {
        const auto info = m_dictionary.GetTableInfo(QStringLiteral("main"), QStringLiteral("t"));
        // Declared sizes are kept here, nvarchar2(5) and varchar2(7) included, and fields come in
        // column order.
        QCOMPARE(info->FieldTypes.ToQStringList(),
                 QStringList({"id=integer", "name=varchar(20)", "amount=decimal(10,2)", "code=char(3)",
                              "wide=nvarchar2(5)", "other=varchar2(7)", "note=text"}));
        // A not-null column reads "-1" and a nullable one reads "0".
        QCOMPARE(info->NotNullFields.Values(QStringLiteral("name")), QStringLiteral("-1"));
        QCOMPARE(info->NotNullFields.Values(QStringLiteral("note")), QStringLiteral("0"));
        // Only columns with a default are listed, and the literal keeps its quotes.
        QCOMPARE(info->DefaultValues.ToQStringList(), QStringList{"name='x'"});
        // The columns of an index are joined by commas in index order.
        QCOMPARE(info->IndexFields.Values(QStringLiteral("ux_pair")), QStringLiteral("amount,code"));
        QCOMPARE(info->IndexTypes.Values(QStringLiteral("ux_pair")), QStringLiteral("UNIQUE"));
        QCOMPARE(info->IndexTypes.Values(QStringLiteral("ix_code")), QStringLiteral("NON_UNIQUE"));
        QCOMPARE(info->IndexTypes.Values(QStringLiteral("code")), QStringLiteral("No"));
        // The metadata knows no primary keys; only kinds with their own catalog reads fill them.
        QVERIFY(info->PrimaryKeyFields.IsEmpty());
    }

    void plainTypeListSizesFewerTypes()
    {
        // Unlike GetTableInfo, this list drops the size from nvarchar2 and varchar2, for example
        // nvarchar2(5) becomes nvarchar2, while varchar(20) and decimal(10,2) keep theirs.
        const TStringList types = m_dictionary.GetDBFieldTypes(QString(), QStringLiteral("t"));
        QCOMPARE(types.ToQStringList(),
                 QStringList({"id=integer", "name=varchar(20)", "amount=decimal(10,2)", "code=char(3)",
                              "wide=nvarchar2", "other=varchar2", "note=text"}));
    }

    void uniqueColumnsComeFromSingleColumnUniqueIndexes()
    {
        // Only name qualifies: ux_pair spans two columns and ix_code is not unique.
        QCOMPARE(m_dictionary.GetUniqueColumns(QString(), QStringLiteral("t")).ToQStringList(),
                 QStringList{"name"});
    }

    void listsTablesAndViewsOfTheDatabase()
    {
        // An empty schema name still finds t, and the view v is kept out of the table list.
        QCOMPARE(m_dictionary.GetTableNames(QString()).ToQStringList(), QStringList{"t"});
        QCOMPARE(m_dictionary.GetViewNames(QStringLiteral("main")).ToQStringList(), QStringList{"v"});
        // An unknown schema gives an empty list rather than an exception.
        QVERIFY(m_dictionary.GetTableNames(QStringLiteral("nosuch")).IsEmpty());
    }

    void unknownMetaDataFailureReachesCaller()
    {
        // The connection is never opened; only ProviderName is set, so Bind can pick the SQLite
        // helper while every metadata read fails.
        TMetaDataDictionary closed;
        TDacConnection connection;
        connection.ProviderName = QStringLiteral("SQLite");
        closed.Bind(&connection, std::make_unique<TSqliteDBHelper>());
        QVERIFY_THROWS_EXCEPTION(Exception, closed.GetTableNames(QString()));
        // Names come back empty rather than failing.
        QVERIFY(closed.GetFieldNames(QString(), QStringLiteral("t")).IsEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDBDictionary)
#include "tst_UDBDictionary.moc"
