#include "engine/io/UDBConvertObjectFactory.h"
#include "engine/io/UDBReadSettings.h"
#include "engine/io/UUniDBReader.h"
#include "engine/oracle/UOracleDateFormatParser.h"
#include "foundation/UException.h"
#include "foundation/URttiUtil.h"
#include "tests/engine/TEngineFixture.h"
#include "tests/testkind/engine/USqliteWriter.h"

#include <QTest>

class TestDBConvertObjectFactory : public QObject
{
    Q_OBJECT

private:
    TSqliteFixture m_database;

private slots:
    void initTestCase()
    {
        RegisterEngineKinds();
        m_database.Open();
    }

    void makesTheKindsWriterOnItsConnection()
    {
        TDBConvertObjectFactory factory;
        factory.SetConnection(&m_database.Connection);
        QCOMPARE(factory.GetDBKind(), QStringLiteral("Sqlite"));
        const std::unique_ptr<TDBWriter> writer = factory.NewDataWriter();
        auto *sqlite = dynamic_cast<TSqliteWriter *>(writer.get());
        QVERIFY(sqlite != nullptr);
        QCOMPARE(sqlite->Query()->Connection(), &m_database.Connection);
    }

    void readerFetchRows_data()
    {
        QTest::addColumn<int>("buffer");
        QTest::addColumn<int>("rows");
        QTest::newRow("zero") << 0 << 50;
        QTest::newRow("negative") << -5 << 50;
        QTest::newRow("too many") << 70000 << 50;
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("most") << 65535 << 65535;
    }
    void readerFetchRows()
    {
        QFETCH(int, buffer);
        QFETCH(int, rows);
        TDBReadSettings::SetReadBuffer(buffer);
        TDBConvertObjectFactory factory;
        factory.SetConnection(&m_database.Connection);
        const std::unique_ptr<TDBReader> reader = factory.NewDataReader();
        QCOMPARE(reader->ClassName(), QStringLiteral("TUniDBReader"));
        QCOMPARE(reader->FetchRows(), rows);
        TDBReadSettings::SetReadBuffer(50);
    }

    void oracleClassesResolveByTheKindRule()
    {
        QVERIFY(TRttiUtil::IsRegistered(QStringLiteral("UOracleWriter.TOracleWriter")));
        const auto parser = TDBConvertObjectFactory::NewDateFormatParser(QStringLiteral("Oracle"));
        QVERIFY(dynamic_cast<TOracleDateFormatParser *>(parser.get()) != nullptr);
        // Made in two phases: the Oracle masks are in its format list.
        QVERIFY(parser->GetFormatList().Contains(QStringLiteral("YYYY-MM-DD HH24:MI:SS.FF6")));
    }

    void creationFailures()
    {
        TDacConnection connection;
        connection.ProviderName = QStringLiteral("MySQL");
        TDBConvertObjectFactory factory;
        factory.SetConnection(&connection);
        try {
            factory.NewDataWriter();
            QFAIL("made a writer of an unregistered kind");
        } catch (const Exception &e) {
            QCOMPARE(e.Message(), QStringLiteral("Can not find class type: UMysqlWriter.TMysqlWriter"));
        }

        TRttiUtil::RegisterObjectFactory(QStringLiteral("UPostgresWriter.TPostgresWriter"),
                                         [] { return static_cast<TObject *>(new TDateFormatParser()); });
        connection.ProviderName = QStringLiteral("PostgreSQL");
        try {
            factory.NewDataWriter();
            QFAIL("took a parser for a writer");
        } catch (const EInvalidCast &e) {
            QCOMPARE(e.Message(),
                     QStringLiteral("Cast Error: TObject to TDBWriter, Real type: TDateFormatParser"));
        }

        connection.ProviderName = QStringLiteral("DB2");
        QVERIFY_THROWS_EXCEPTION(Exception, factory.NewDataReader());
    }
};

QTEST_GUILESS_MAIN(TestDBConvertObjectFactory)
#include "tst_UDBConvertObjectFactory.moc"
