// The first rows of a table source on the client-library double: the limited statement is
// one Oracle runs, whatever the source statement ends with or its table is named.

#include "tests/engine/oracle/TOracleDoubleFixture.h"

#include <QTest>

class TestOracleUniDBReader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("QUILLMERE_OCI_LIBRARY"))
            QSKIP("the client-library double is not configured");
        RegisterEngineKinds();
        m_connection = ConnectDouble(QStringLiteral("FIRSTROWS"));
        m_connection->ExecSQL(QStringLiteral("CREATE TABLE NOWHERE (ID NUMBER(9), NAME VARCHAR2(10))"));
        for (int id = 1; id <= 5; ++id)
            m_connection->ExecSQL(QStringLiteral("INSERT INTO NOWHERE VALUES (%1, 'n%1')").arg(id));
        m_connection->Commit();
    }

    void readsTheFirstRowsOfAnyTableStatement_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("a table whose name holds WHERE") << "select ID from NOWHERE" << QStringList{"1", "2"};
        QTest::newRow("after a where clause") << "select ID from NOWHERE where ID > 2" << QStringList{"3", "4"};
        // The rows are counted in the statement's own order: the last two, highest first.
        QTest::newRow("after an order by") << "select ID from NOWHERE order by ID desc" << QStringList{"5", "4"};
    }
    void readsTheFirstRowsOfAnyTableStatement()
    {
        QFETCH(QString, statement);
        QFETCH(QStringList, ids);
        TUniDBReader reader;
        reader.SetConnection(m_connection.get());
        reader.Kind = QStringLiteral("Table");
        reader.SqlText = statement;
        reader.OpenFirst(2);
        QStringList read;
        for (; reader.HasNext(); reader.Next())
            read << reader.Value(0);
        QCOMPARE(read, ids);
    }

private:
    std::unique_ptr<TDacConnection> m_connection;
};

QTEST_GUILESS_MAIN(TestOracleUniDBReader)
#include "tst_OracleUniDBReader.moc"
