// A copy from one Oracle table into another through the engine's reader and the Oracle
// writer, on the client-library double: NULL and empty large objects stay apart, and a
// DATE keeps its time of day.

#include "../TEngineFixture.h"
#include "OracleUniProvider.h"
#include "UOracleWriter.h"
#include "UUniDBReader.h"

#include <QTest>

namespace {
std::unique_ptr<TDacConnection> Connect(const QString &database)
{
    OracleUniProvider::RegisterProvider();
    auto connection = std::make_unique<TDacConnection>();
    connection->ProviderName = QStringLiteral("Oracle");
    connection->Server = database;
    connection->Username = QStringLiteral("scott");
    connection->Password = QStringLiteral("tiger");
    connection->SpecificOptions.SetValues(QStringLiteral("UseUnicode"), QStringLiteral("True"));
    connection->Connect();
    return connection;
}

// Copies every row the query selects into the target table the way a session does: the
// writer's structure is the target's own described columns, loaded by Append.
void CopyInto(TDacConnection *source, const QString &query, TDacConnection *target,
              const QString &targetTable)
{
    TUniDBReader reader;
    reader.SetConnection(source);
    reader.Kind = QStringLiteral("Table");
    reader.SqlText = query;
    TTableStruct table;
    table.SetDBKind(QStringLiteral("Oracle"));
    table.TableName = targetTable;
    TDacQuery described(target);
    described.SetSQL(QStringLiteral("SELECT * FROM ") + targetTable + QStringLiteral(" WHERE 1=0"));
    described.Open();
    for (int i = 0; i < described.FieldCount(); ++i) {
        const TDacField &field = described.Fields(i);
        table.AllFieldNames->Add(field.FieldName());
        table.FieldNames->Add(field.FieldName());
        table.FieldTypes.insert(field.FieldName(), field.DataType());
        table.FieldDBTypes->Add(field.FieldName() + QLatin1Char('=') + field.Info().NativeType);
    }
    described.Close();
    table.LoadType = QStringLiteral("Append");
    TOracleWriter writer;
    writer.SetConnection(target);
    writer.SetTableStruct(&table);
    QCOMPARE(CopyRows(reader, writer), QStringList());
}

const char *const Columns = "(ID NUMBER(9) PRIMARY KEY, NOTE CLOB, PICTURE BLOB, TAKEN DATE)";
} // namespace

class TestOracleCopiedValues : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("QUILLMERE_OCI_LIBRARY"))
            QSKIP("the client-library double is not configured");
        RegisterEngineKinds();
        FixedDateTimeText = true;
    }

    void nullAndEmptyLobsStayApartAndDatesKeepTheirTime()
    {
        std::unique_ptr<TDacConnection> source = Connect(QStringLiteral("COPYSOURCE"));
        std::unique_ptr<TDacConnection> target = Connect(QStringLiteral("COPYTARGET"));
        source->ExecSQL(QStringLiteral("CREATE TABLE PHOTOS ") + QLatin1String(Columns));
        target->ExecSQL(QStringLiteral("CREATE TABLE PHOTOS_COPY ") + QLatin1String(Columns));
        TDacQuery insert(source.get());
        insert.SetSQL(QStringLiteral("INSERT INTO PHOTOS VALUES (:ID, :NOTE, :PICTURE, :TAKEN)"));
        insert.ParamByName(QStringLiteral("ID")).AsInteger(1);
        insert.ParamByName(QStringLiteral("NOTE")).SetNull(ftOraClob);
        insert.ParamByName(QStringLiteral("PICTURE")).SetNull(ftOraBlob);
        insert.ParamByName(QStringLiteral("TAKEN"))
            .AsDateTime(QDateTime(QDate(2024, 2, 29), QTime(10, 11, 12)));
        insert.ExecSQL();
        insert.ParamByName(QStringLiteral("ID")).AsInteger(2);
        insert.ParamByName(QStringLiteral("NOTE")).AsMemo(QString(), ftOraClob);
        insert.ParamByName(QStringLiteral("PICTURE")).DataType = ftOraBlob;
        insert.ParamByName(QStringLiteral("PICTURE")).AsBytes(QByteArray());
        insert.ParamByName(QStringLiteral("TAKEN")).AsDateTime(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
        insert.ExecSQL();
        insert.ParamByName(QStringLiteral("ID")).AsInteger(3);
        insert.ParamByName(QStringLiteral("NOTE")).AsMemo(QStringLiteral("é€"), ftOraClob);
        insert.ParamByName(QStringLiteral("PICTURE")).AsBytes(QByteArray("\x00\xFF\x80", 3));
        insert.ParamByName(QStringLiteral("TAKEN")).SetNull(ftDateTime);
        insert.ExecSQL();

        CopyInto(source.get(), QStringLiteral("SELECT ID, NOTE, PICTURE, TAKEN FROM PHOTOS ORDER BY ID"),
                 target.get(), QStringLiteral("PHOTOS_COPY"));
        if (QTest::currentTestFailed())
            return;

        TDacQuery copied(target.get());
        copied.SetSQL(QStringLiteral("SELECT ID, NOTE, PICTURE, TAKEN FROM PHOTOS_COPY ORDER BY ID"));
        copied.Open();
        QVERIFY(copied.Fields(1).IsNull());
        QVERIFY(copied.Fields(2).IsNull());
        QCOMPARE(copied.Fields(3).AsDateTime(), QDateTime(QDate(2024, 2, 29), QTime(10, 11, 12)));
        copied.Next();
        QVERIFY(!copied.Fields(1).IsNull());
        QCOMPARE(copied.Fields(1).AsString(), QString());
        QVERIFY(!copied.Fields(2).IsNull());
        QCOMPARE(copied.Fields(2).AsBytes(), QByteArray());
        QCOMPARE(copied.Fields(3).AsDateTime(), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
        copied.Next();
        QCOMPARE(copied.Fields(1).AsString(), QStringLiteral("é€"));
        QCOMPARE(copied.Fields(2).AsBytes(), QByteArray("\x00\xFF\x80", 3));
        QVERIFY(copied.Fields(3).IsNull());
    }

    void nationalTextSurvivesADatabaseThatIsNotUnicode()
    {
        // Both databases WE8MSWIN1252: NVARCHAR2, NCHAR and NCLOB hold what that set lacks
        // only when the writer binds and the reader reads them in the national form.
        std::unique_ptr<TDacConnection> source = Connect(QStringLiteral("NATIONALSOURCE_WE8"));
        std::unique_ptr<TDacConnection> target = Connect(QStringLiteral("NATIONALTARGET_WE8"));
        const QString columns =
            QStringLiteral("(ID NUMBER(9), NAME NVARCHAR2(20), CODE NCHAR(3), BIO NCLOB)");
        source->ExecSQL(QStringLiteral("CREATE TABLE PEOPLE ") + columns);
        target->ExecSQL(QStringLiteral("CREATE TABLE PEOPLE_COPY ") + columns);
        const QString name = QStringLiteral("Ἀθηνᾶ 日本");
        TDacQuery insert(source.get());
        insert.SetSQL(QStringLiteral("INSERT INTO PEOPLE VALUES (1, :NAME, :CODE, :BIO)"));
        for (const char *parameter : {"NAME", "CODE", "BIO"})
            insert.ParamByName(QLatin1String(parameter)).National = true;
        insert.ParamByName(QStringLiteral("NAME")).AsWideString(name);
        insert.ParamByName(QStringLiteral("CODE")).AsWideString(QStringLiteral("日本語"));
        insert.ParamByName(QStringLiteral("BIO")).AsMemo(name + name, ftOraClob);
        insert.ExecSQL();

        CopyInto(source.get(), QStringLiteral("SELECT ID, NAME, CODE, BIO FROM PEOPLE"), target.get(),
                 QStringLiteral("PEOPLE_COPY"));
        if (QTest::currentTestFailed())
            return;

        TDacQuery copied(target.get());
        copied.SetSQL(QStringLiteral("SELECT NAME, CODE, BIO FROM PEOPLE_COPY"));
        copied.Open();
        QCOMPARE(copied.Fields(0).AsString(), name);
        QCOMPARE(copied.Fields(1).AsString(), QStringLiteral("日本語"));
        QCOMPARE(copied.Fields(2).AsString(), name + name);
    }
};

QTEST_GUILESS_MAIN(TestOracleCopiedValues)
#include "tst_OracleCopiedValues.moc"
