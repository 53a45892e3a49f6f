// The query source: its query text on one session-file line, the text that is run, the
// structure of the result and the reader, on a SQLite database.

#include "engine/io/UDataReader.h"
#include "foundation/UException.h"
#include "tests/wizard/TPartsFixture.h"
#include "wizard/parts/UDBTableStruct.h"
#include "wizard/parts/UQuerySourceOptions.h"
#include "wizard/parts/USourceQueryOptions.h"

#include <QTest>

// Each slot builds its own options object, but all share one fixture whose source database gets
// the ORDERS table and its two rows once, before the first slot runs.
class TestQuerySourceOptions : public QObject
{
    Q_OBJECT

private:
    // Created in initTestCase and dropped in cleanupTestCase; the Source connection and its
    // Statements record used below come from it.
    std::unique_ptr<TPartsFixture> m_parts;

    // Each call goes through the TSourceOptions::Create factory and returns a separate object, so
    // the SameAs checks always compare two independent instances.
    static std::unique_ptr<TQuerySourceOptions> WithSql(const QString &sql)
    {
        auto options = TSourceOptions::Create<TQuerySourceOptions>();
        options->SetSql(sql);
        return options;
    }

private slots:
    void initTestCase()
    {
        m_parts = std::make_unique<TPartsFixture>();
        m_parts->Source->Exec(QStringLiteral("create table ORDERS (ID integer, CODE text, PRICE real)"));
        // Two rows, (1, 'A1', 2.5) and (2, 'B2', 4.0): later slots expect two sample rows, 'B2'
        // from the join on ID 2 and '2.5' as the first PRICE in ID order.
        m_parts->Source->Exec(QStringLiteral("insert into ORDERS values (1, 'A1', 2.5), (2, 'B2', 4.0)"));
    }

    void cleanupTestCase() { m_parts.reset(); }

    // The stored column expects the {<br>} marker wherever a break was typed. The read-back column
    // expects every break as CR LF, which is why the LF row's trailing "\n" comes back as "\r\n".
    void sqlLineRoundTrip_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("readBack");
        QTest::newRow("one line") << "select 1"
                                  << "select 1"
                                  << "select 1";
        QTest::newRow("CR LF") << "select ID\r\nfrom ORDERS"
                               << "select ID{<br>}from ORDERS"
                               << "select ID\r\nfrom ORDERS";
        // An ini line cannot hold a lone break either; the editors type LF.
        QTest::newRow("LF") << "select ID\nfrom ORDERS\n"
                            << "select ID{<br>}from ORDERS{<br>}"
                            << "select ID\r\nfrom ORDERS\r\n";
    }
    void sqlLineRoundTrip()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, readBack);
        const auto options = WithSql(typed);
        // The one selected column, at index 0, is expected in the file as Columns=1.
        options->AddSelectedColumn(0, QStringLiteral("ID"));
        const QString path = m_parts->FilePath(QStringLiteral("query.ulq"));
        // Removed first so the compared keys hold only what this row's save wrote.
        QFile::remove(path);
        options->SaveToFile(path, QStringLiteral("Load"));
        QCOMPARE(TPartsFixture::Read(path, QStringLiteral("Load"), QStringLiteral("Sql")), stored);
        QCOMPARE(TPartsFixture::Read(path, QStringLiteral("Load"), QStringLiteral("Columns")),
                 QStringLiteral("1"));

        auto loaded = TSourceOptions::Create<TQuerySourceOptions>();
        loaded->LoadFromFile(path, QStringLiteral("Load"));
        // For the LF row the loaded text differs from the typed one at every break, yet the SameAs
        // check below still expects a match, so the comparison must not tell LF from CR LF.
        QCOMPARE(loaded->GetSql(), readBack);
        // Loading a saved session does not make it look changed.
        QVERIFY(loaded->SameAs(*options));
    }

    void sameAsIgnoresOuterBlanksOnly()
    {
        const auto options = WithSql(QStringLiteral("select 1"));
        // Leading blanks and a trailing CR LF are ignored, but the case of the text counts, and so
        // does a selected column added to otherwise equal text.
        QVERIFY(WithSql(QStringLiteral("  select 1 \r\n"))->SameAs(*options));
        QVERIFY(!WithSql(QStringLiteral("SELECT 1"))->SameAs(*options));
        auto columns = WithSql(QStringLiteral("select 1"));
        columns->AddSelectedColumn(0, QStringLiteral("1"));
        QVERIFY(!columns->SameAs(*options));
    }

    // The semicolon rows show the order of the steps. Blanks are trimmed from both ends first,
    // then one trailing ";" is dropped, and nothing is trimmed after that. So "ORDERS ;  \r\n"
    // keeps the blank before the semicolon, and ";;" keeps one semicolon.
    void readSql_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("read");
        QTest::newRow("plain") << " select ID from ORDERS "
                               << "select ID from ORDERS";
        QTest::newRow("one semicolon") << "select ID from ORDERS;"
                                       << "select ID from ORDERS";
        QTest::newRow("two semicolons") << "select ID from ORDERS;;"
                                        << "select ID from ORDERS;";
        QTest::newRow("semicolon then blanks") << "select ID from ORDERS ;  \r\n"
                                               << "select ID from ORDERS ";
    }
    void readSql()
    {
        QFETCH(QString, sql);
        QFETCH(QString, read);
        const auto options = WithSql(sql);
        QCOMPARE(options->GetReadSql(), read);
        // ConfigReader hands the same trimmed text to the database reader and marks it as a query.
        options->ConfigReader();
        QCOMPARE(options->DBReader()->SqlText, read);
        QCOMPARE(options->DBReader()->Kind, QStringLiteral("Query"));
    }

    void trailingSemicolonReachesNoStatement()
    {
        // Oracle refuses the ";": neither the rows nor the structure may be read with it.
        const auto options = WithSql(QStringLiteral("select ID, CODE\r\nfrom ORDERS\r\norder by ID;\r\n"));
        // The fixture records each statement the source runs; clearing it leaves only what
        // PrepareConvert sends.
        QStringList &statements = m_parts->Source->Statements;
        statements.clear();
        options->PrepareConvert();
        // Without this the loop below would pass on an empty list.
        QVERIFY(!statements.isEmpty());
        for (const QString &statement : statements)
            QVERIFY2(!statement.trimmed().endsWith(QLatin1Char(';')), qPrintable(statement));

        const TDBTableStruct &structure = *options->DBTableStruct();
        QCOMPARE(structure.FieldNames->ToQStringList(),
                 QStringList({QStringLiteral("ID"), QStringLiteral("CODE")}));
        QCOMPARE(structure.AllFieldNames->ToQStringList(), structure.FieldNames->ToQStringList());
        QCOMPARE(structure.FieldType(QStringLiteral("CODE")), ftString);
        // SQLite's integer column is read as ftLargeint and text as ftString; for a query the
        // selected names and all names are the same two.
        QCOMPARE(structure.FieldType(QStringLiteral("ID")), ftLargeint);
        // A query has no column types.
        QVERIFY(structure.FieldDBTypes->IsEmpty());
        QCOMPARE(options->OriginColumnNames().ToQStringList(), structure.FieldNames->ToQStringList());
        // Both ORDERS rows come back as samples.
        QCOMPARE(static_cast<int>(options->SampleRows().size()), 2);
        QVERIFY(options->Description().contains(QStringLiteral("Source Field Data Type:\r\nID=")));
    }

    void scriptGivesTheStructureOfItsLastStatement()
    {
        // Only the last statement's result shapes the structure. The temp table and the insert run
        // first, so the join keeps just ID 2 and the reader's first value is 'B2'. "if not exists"
        // lets the script run again on the same connection without failing on the existing table.
        const auto options =
            WithSql(QStringLiteral("create temp table if not exists PICKED (ID integer);\r\n"
                                   "insert into PICKED values (2);\r\n"
                                   "select O.CODE, O.PRICE from ORDERS O join PICKED P on P.ID = O.ID;"));
        options->PrepareConvert();
        const TDBTableStruct &structure = *options->DBTableStruct();
        QCOMPARE(structure.FieldNames->ToQStringList(),
                 QStringList({QStringLiteral("CODE"), QStringLiteral("PRICE")}));
        // PRICE is declared real, which comes out as ftFloat.
        QCOMPARE(structure.FieldType(QStringLiteral("PRICE")), ftFloat);
        TDataReader *reader = options->DataReader();
        reader->Open();
        QCOMPARE(reader->Value(0), QStringLiteral("B2"));
        reader->Close();
    }

    void selectedColumnsComeThroughTheDecorator()
    {
        const auto options = WithSql(QStringLiteral("select ID, CODE, PRICE from ORDERS order by ID"));
        // Selection order, not column order, decides the output: index 2 first, then index 0.
        options->AddSelectedColumn(2, QStringLiteral("PRICE"));
        options->AddSelectedColumn(0, QStringLiteral("ID"));
        options->PrepareConvert();
        TDataReader *reader = options->DataReader();
        // With columns selected, DataReader returns a wrapper around the plain reader rather than
        // the reader itself.
        QVERIFY(reader != options->Reader());
        reader->Open();
        QCOMPARE(reader->FieldCount(), 2);
        // First row in ID order: PRICE 2.5, then ID 1.
        QCOMPARE(reader->Value(0), QStringLiteral("2.5"));
        QCOMPARE(reader->Value(1), QStringLiteral("1"));
        reader->Close();
    }

    void rejectedQueryFailsThePreparation()
    {
        const auto options = WithSql(QStringLiteral("select NOTHING from ORDERS"));
        // NOTHING is not a column of ORDERS, so SQLite rejects the query and PrepareConvert raises
        // an Exception.
        QVERIFY_THROWS_EXCEPTION(Exception, options->PrepareConvert());
    }

    void sourceTextIsTheQueryOrItsStart()
    {
        // "select " is 7 characters; adding 77 gives 84, the longest text kept whole. At 85 the
        // text is cut to its first 80 characters followed by " ...".
        const QString sql84 = QStringLiteral("select ") + QString(77, QLatin1Char('x'));
        QCOMPARE(sql84.size(), 84);
        QCOMPARE(WithSql(sql84)->GetSourceText(), sql84);
        const QString sql85 = sql84 + QLatin1Char('y');
        QCOMPARE(WithSql(sql85)->GetSourceText(), sql85.left(80) + QStringLiteral(" ..."));
    }

    void nameIsAlwaysData()
    {
        const auto options = WithSql(QStringLiteral("select 1"));
        QCOMPARE(options->SourceName(), QStringLiteral("Data"));
        QCOMPARE(options->SourceTitle(), QStringLiteral("Data"));
        // Setting a name changes neither the source name nor the item name; a query source is
        // always called "Data".
        options->SetSourceName(QStringLiteral("ORDERS"));
        QCOMPARE(options->GetItemName(), QStringLiteral("Data"));
        QCOMPARE(options->SourceName(), QStringLiteral("Data"));
    }
};

QTEST_GUILESS_MAIN(TestQuerySourceOptions)
#include "tst_UQuerySourceOptions.moc"
