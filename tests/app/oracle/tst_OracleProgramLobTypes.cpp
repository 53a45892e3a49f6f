// Copies between RAW, BLOB, CLOB, NCLOB and text columns through the program on the
// client-library double, as Oracle's INSERT ... SELECT between the same two columns does:
// RAW and BLOB take each other's bytes unchanged, RAW into text is its hexadecimal, a BLOB
// longer than its RAW column is a rejected row, and a pair Oracle has no conversion for is
// refused before any row, the target left as it was.

#include "tests/app/oracle/TOracleProgramSession.h"
#include "tests/engine/oracle/TOracleDoubleFixture.h"

#include <QTest>

namespace {
const QString SourceDatabase = QStringLiteral("LOBTYPESOURCE");
const QString TargetDatabase = QStringLiteral("LOBTYPETARGET");

// Every byte value once, longer than the RAW(16) columns below.
QByteArray EveryByte()
{
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(static_cast<char>(i));
    return bytes;
}

// The rows of a source column of the type: row 2 is NULL in every one.
void FillSource(TDacConnection &connection, const QString &table, const QString &type)
{
    connection.ExecSQL(QStringLiteral("CREATE TABLE %1 (ID NUMBER(9) PRIMARY KEY, X %2)").arg(table, type));
    TDacQuery insert(&connection);
    insert.SetSQL(QStringLiteral("INSERT INTO %1 (ID, X) VALUES (:ID, :X)").arg(table));
    TDacParam &value = insert.ParamByName(QStringLiteral("X"));
    const bool raw = type.startsWith(QLatin1String("RAW"));
    const bool blob = type == QLatin1String("BLOB");
    const bool national = type == QLatin1String("NCLOB");
    value.National = national;
    for (int id = 1; id <= 3; ++id) {
        insert.ParamByName(QStringLiteral("ID")).AsInteger(id);
        if (id == 2) {
            value.SetNull(raw ? ftVarBytes : blob ? ftOraBlob : ftOraClob);
        } else if (raw) {
            value.AsBytes(id == 1 ? QByteArray("\x00\xAB\x10", 3) : EveryByte().right(16));
        } else if (blob) {
            value.DataType = ftOraBlob;
            value.AsBytes(id == 1 ? QByteArray("\x00\xFF\x80\x41", 4) : EveryByte());
        } else {
            value.AsMemo(id == 1 ? QStringLiteral("text é€") : QStringLiteral("0A0B"), ftOraClob);
        }
        insert.ExecSQL();
    }
    connection.Commit();
}
} // namespace

class TestOracleProgramLobTypes : public QObject
{
    Q_OBJECT

    std::unique_ptr<TOracleProgramSession> m_session;

    // Copies S_<name> (ID, X of the source type) into T_<name> (ID, X of the target type),
    // which holds the row 99 beforehand, by Replace.
    TOracleProgramSession::TRun Copy(const QString &name, const QString &sourceType, const QString &targetType)
    {
        std::unique_ptr<TDacConnection> source = ConnectDouble(SourceDatabase);
        std::unique_ptr<TDacConnection> target = ConnectDouble(TargetDatabase);
        FillSource(*source, QStringLiteral("S_") + name, sourceType);
        target->ExecSQL(QStringLiteral("CREATE TABLE T_%1 (ID NUMBER(9) PRIMARY KEY, X %2)").arg(name, targetType));
        target->ExecSQL(QStringLiteral("INSERT INTO T_%1 (ID) VALUES (99)").arg(name));
        target->Commit();
        return m_session->Run(m_session->Write(
            name + QStringLiteral(".uld"),
            {QStringLiteral("ConvertType=TableToTable"), QStringLiteral("SourceType=Table"),
             QStringLiteral("DestType=Table"), QStringLiteral("SourceSchema=SCOTT"),
             QStringLiteral("SourceTable=S_") + name, QStringLiteral("DestSchema=SCOTT"),
             QStringLiteral("DestTable=T_") + name, QStringLiteral("LoadType=Replace"),
             QStringLiteral("LoadRowsType=All"), QStringLiteral("ErrorsToAllow=0")},
            SourceDatabase, TargetDatabase));
    }

    // The case's tables are named by its data tag: "RAW into BLOB" copies S_RAW_INTO_BLOB.
    static QString TableName()
    {
        return QString::fromLatin1(QTest::currentDataTag()).section(QLatin1Char(' '), 0, 2).toUpper().replace(
            QLatin1Char(' '), QLatin1Char('_'));
    }

    static QStringList Cells(const QString &database, const QString &table)
    {
        return ProgramCells(*ConnectDouble(database), QStringLiteral("SELECT ID, X FROM %1 ORDER BY ID").arg(table));
    }

private slots:
    void initTestCase()
    {
        if (!TOracleProgramSession::DoubleConfigured())
            QSKIP("the client-library double is not configured");
        m_session = std::make_unique<TOracleProgramSession>();
    }

    void cleanupTestCase() { m_session.reset(); }

    // The target's rows as the source's, compared byte for byte (bytes shown in hex).
    void bytesArriveUnchanged_data()
    {
        QTest::addColumn<QString>("sourceType");
        QTest::addColumn<QString>("targetType");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("RAW into BLOB") << "RAW(16)" << "BLOB"
                                       << QStringList{"1|00AB10", "2|<null>", "3|F0F1F2F3F4F5F6F7F8F9FAFBFCFDFEFF"};
        QTest::newRow("RAW into LONG RAW")
            << "RAW(16)" << "LONG RAW" << QStringList{"1|00AB10", "2|<null>", "3|F0F1F2F3F4F5F6F7F8F9FAFBFCFDFEFF"};
        QTest::newRow("BLOB into RAW") << "BLOB" << "RAW(2000)"
                                       << QStringList{"1|00FF8041", "2|<null>",
                                                      "3|" + QString::fromLatin1(EveryByte().toHex().toUpper())};
        QTest::newRow("RAW into VARCHAR2 is its hexadecimal")
            << "RAW(16)" << "VARCHAR2(64)" << QStringList{"1|00AB10", "2|<null>", "3|F0F1F2F3F4F5F6F7F8F9FAFBFCFDFEFF"};
    }
    void bytesArriveUnchanged()
    {
        QFETCH(QString, sourceType);
        QFETCH(QString, targetType);
        QFETCH(QStringList, expected);
        const QString name = TableName();
        const TOracleProgramSession::TRun run = Copy(name, sourceType, targetType);
        QVERIFY2(run.ExitCode == 0, qPrintable(run.Log));
        QCOMPARE(Cells(TargetDatabase, QStringLiteral("T_") + name), expected);
    }

    // Oracle refuses the value for the column (ORA-12899): the row goes to the bad-row file,
    // the others are copied.
    void blobLongerThanItsRawColumnIsARejectedRow()
    {
        const TOracleProgramSession::TRun run =
            Copy(QStringLiteral("LONGBLOB"), QStringLiteral("BLOB"), QStringLiteral("RAW(16)"));
        QVERIFY2(run.ExitCode != 0, qPrintable(run.Log));
        QVERIFY2(run.Log.contains(QStringLiteral("ORA-12899")), qPrintable(run.Log));
        QCOMPARE(Cells(TargetDatabase, QStringLiteral("T_LONGBLOB")), (QStringList{"1|00FF8041", "2|<null>"}));
        const QStringList bad = m_session->Fixture().BadRows(QStringLiteral("S_LONGBLOB"));
        QCOMPARE(bad.size(), 1);
        QVERIFY2(bad[0].startsWith(QStringLiteral("\"3\",\"000102")), qPrintable(bad[0]));
    }

    // No implicit conversion in Oracle: refused before the first row, naming both columns and
    // their types; the Replace did not even empty the target.
    void pairsOracleDoesNotConvertAreRefusedBeforeAnyRow_data()
    {
        QTest::addColumn<QString>("sourceType");
        QTest::addColumn<QString>("targetType");
        QTest::newRow("BLOB into VARCHAR2") << "BLOB" << "VARCHAR2(100)";
        QTest::newRow("BLOB into NVARCHAR2") << "BLOB" << "NVARCHAR2(100)";
        QTest::newRow("BLOB into CHAR") << "BLOB" << "CHAR(10)";
        QTest::newRow("BLOB into CLOB") << "BLOB" << "CLOB";
        QTest::newRow("CLOB into BLOB") << "CLOB" << "BLOB";
        QTest::newRow("CLOB into RAW") << "CLOB" << "RAW(16)";
        QTest::newRow("NCLOB into BLOB") << "NCLOB" << "BLOB";
        QTest::newRow("RAW into NCLOB") << "RAW(16)" << "NCLOB";
    }
    void pairsOracleDoesNotConvertAreRefusedBeforeAnyRow()
    {
        QFETCH(QString, sourceType);
        QFETCH(QString, targetType);
        const QString name = TableName();
        const TOracleProgramSession::TRun run = Copy(name, sourceType, targetType);
        QVERIFY2(run.ExitCode != 0, qPrintable(run.Log));
        const QString plainSource = sourceType.section(QLatin1Char('('), 0, 0);
        QVERIFY2(run.Log.contains(QStringLiteral("The source column X (%1) can not be copied into the column X (")
                                      .arg(plainSource)),
                 qPrintable(run.Log));
        QVERIFY2(run.Log.contains(targetType.section(QLatin1Char('('), 0, 0), Qt::CaseInsensitive), qPrintable(run.Log));
        QVERIFY2(run.Log.contains(QStringLiteral("ORA-00932")), qPrintable(run.Log));
        QCOMPARE(Cells(TargetDatabase, QStringLiteral("T_") + name), QStringList{"99|<null>"});
    }
};

QTEST_GUILESS_MAIN(TestOracleProgramLobTypes)
#include "tst_OracleProgramLobTypes.moc"
