// The Oracle writer sends the rows up to each commit as one array execution; what the user
// sees stays exactly as row by row. Each session runs twice on the client-library double,
// once with blocks of one row (which is row by row) and once with the blocks as they come,
// and everything is compared: the target's rows, the bad-row file, the error texts and
// messages, the counts and the log.

#include "engine/io/UBadFileCreator.h"
#include "engine/io/UTableStruct.h"
#include "engine/model/UConvertItem.h"
#include "engine/model/UConvertMiscOptions.h"
#include "engine/model/UConvertRowsSelectOptions.h"
#include "engine/run/UConvertStatus.h"
#include "engine/run/UGridDataConverter.h"
#include "tests/engine/TRunFixture.h"
#include "tests/engine/oracle/TOracleDoubleFixture.h"
#include "tests/support/TLogCapture.h"

#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>
#include <QTest>

namespace {

int RoundTrips()
{
    static QLibrary library(qEnvironmentVariable("QUILLMERE_OCI_LIBRARY"));
    auto function = reinterpret_cast<int (*)()>(library.resolve("QmOciDoubleRoundTrips"));
    return function != nullptr ? function() : -1;
}

// An Oracle table of the double as the destination: the writer gets the table's own
// described columns.
class TOracleTableDestOptions : public TMemoryDestOptions
{
    QM_OBJECT(UOracleTableDestOptions, TOracleTableDestOptions)
public:
    std::unique_ptr<TDataWriter> CreateWriter() override { return std::make_unique<TOracleWriter>(); }
    void ConfigWriter() override
    {
        auto *writer = static_cast<TOracleWriter *>(DataWriter());
        writer->SetConnection(Connection);
        FillStructFromTable(m_table, *Connection, Table, QStringLiteral("Oracle"));
        m_table.LoadType = LoadType;
        m_table.UpdateKey = UpdateKey;
        writer->SetTableStruct(&m_table);
    }

    TDacConnection *Connection = nullptr;
    QString LoadType = QStringLiteral("Append");
    QString UpdateKey;

private:
    TTableStruct m_table;
};

// What one run showed.
struct TOutcome
{
    QStringList Target;
    QByteArray BadRows;
    QStringList Errors;
    QStringList Messages;
    QStringList Log;
    int Converted = 0;
    int ErrorCount = 0;
    int Unmatched = 0;
    int RoundTrips = 0;
};

// The source rows: ID, NAME, AMOUNT, with faults the target refuses (a name too long, a
// key twice, a NULL name) or the writer cannot set (an amount that is no number), and a
// value the reader cannot read.
TMemoryTable SourceRows(int count)
{
    TMemoryTable table;
    table.Names = QStringList{QStringLiteral("ID"), QStringLiteral("NAME"), QStringLiteral("AMOUNT")};
    for (int i = 1; i <= count; ++i) {
        QString id = QString::number(i);
        QString name = QStringLiteral("n%1").arg(i);
        QString amount = QStringLiteral("%1.25").arg(i);
        if (i % 97 == 0)
            name = QStringLiteral("a name far too long for its column");
        if (i % 89 == 0)
            id = QString::number(i - 1);
        if (i % 211 == 0)
            name = QStringLiteral("null");
        if (i % 157 == 0)
            amount = QStringLiteral("not a number");
        if (i % 503 == 0)
            amount = QStringLiteral("BAD_READ");
        table.Rows.push_back(QStringList{id, name, amount});
    }
    return table;
}

} // namespace

class TestOracleBlockWrites : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    TOutcome Run(const QString &database, const QString &loadType, int errorsToAllow, int blockRows)
    {
        if (blockRows > 0)
            qputenv("QUILLMERE_WRITE_BLOCK_ROWS", QByteArray::number(blockRows));
        else
            qunsetenv("QUILLMERE_WRITE_BLOCK_ROWS");
        std::unique_ptr<TDacConnection> target = ConnectDouble(database);
        target->ExecSQL(QStringLiteral("CREATE TABLE PAYMENTS (ID NUMBER(9) PRIMARY KEY, NAME VARCHAR2(10) NOT NULL, "
                                       "AMOUNT NUMBER(12,2))"));
        if (loadType == QLatin1String("Update"))
            for (int id = 2; id <= 2600; id += 3)
                target->ExecSQL(QStringLiteral("INSERT INTO PAYMENTS (ID, NAME) VALUES (%1, 'old')").arg(id));

        // Both runs name the same bad-row file, read after each.
        const QString badFile = m_dir.filePath(QStringLiteral("payments_bad.csv"));
        QFile::remove(badFile);
        MemoryTables().insert(QStringLiteral("SOURCE"), SourceRows(2500));
        auto source = TSourceOptions::Create<TFaultySourceOptions>();
        source->SetSourceName(QStringLiteral("SOURCE"));
        source->BadFile = badFile;
        auto dest = TDestOptions::Create<TOracleTableDestOptions>();
        dest->Table = QStringLiteral("PAYMENTS");
        dest->Connection = target.get();
        dest->LoadType = loadType;
        dest->UpdateKey = loadType == QLatin1String("Update") ? QStringLiteral("ID") : QString();
        TConvertRowsSelectOptions rows;
        TConvertMiscOptions misc;
        misc.ErrorsToAllow = errorsToAllow;
        TConvertItem item;
        item.SourceOptions = source.get();
        item.DestOptions = dest.get();
        item.RowsSelectOptions = &rows;
        item.MiscOptions = &misc;
        TGridDataConverter converter;
        converter.ConvertItem = &item;
        TOutcome outcome;
        converter.Status->OnError = [&outcome](TConvertStatus *status) { outcome.Errors << status->ErrorText; };
        converter.Status->OnMessage = [&outcome](TConvertStatus *status) { outcome.Messages << status->Message; };
        const int roundTripsBefore = RoundTrips();
        {
            TLogCapture log;
            converter.Execute();
            for (const QString &line : log.Lines())
                outcome.Log << line.section(QLatin1Char('\t'), 1);
        }
        outcome.RoundTrips = RoundTrips() - roundTripsBefore;
        qunsetenv("QUILLMERE_WRITE_BLOCK_ROWS");
        outcome.Converted = converter.Status->Converted;
        outcome.ErrorCount = converter.Status->ErrorCount;
        outcome.Unmatched = converter.Status->Unmatched;
        for (const QStringList &row : Rows(*target, QStringLiteral("SELECT ID, NAME, AMOUNT FROM PAYMENTS ORDER BY ID")))
            outcome.Target << row.join(QLatin1Char('|'));
        QFile bad(badFile);
        if (bad.open(QIODevice::ReadOnly))
            outcome.BadRows = bad.readAll();
        return outcome;
    }

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("QUILLMERE_OCI_LIBRARY"))
            QSKIP("the client-library double is not configured");
        RegisterEngineKinds();
    }

    void blocksShowWhatRowByRowShows_data()
    {
        QTest::addColumn<QString>("loadType");
        QTest::addColumn<int>("errorsToAllow");
        // 0: the rows of a commit are one block; else several blocks go between commits.
        QTest::addColumn<int>("blockRows");
        QTest::newRow("append, no error limit") << QStringLiteral("Append") << 0 << 0;
        QTest::newRow("append, the limit passes inside a block") << QStringLiteral("Append") << 30 << 0;
        QTest::newRow("update, rows that match no target row") << QStringLiteral("Update") << 0 << 0;
        // The 27th error is a row the target refuses (970), settled with rows after it sent:
        // those are undone and the rows settled since the commit written again.
        QTest::newRow("append, the limit passes at a refused row") << QStringLiteral("Append") << 26 << 0;
        QTest::newRow("append, blocks of 5 rows, the limit passes at a refused row")
            << QStringLiteral("Append") << 26 << 5;
    }

    void blocksShowWhatRowByRowShows()
    {
        QFETCH(QString, loadType);
        QFETCH(int, errorsToAllow);
        QFETCH(int, blockRows);
        const QString name = QString::fromLatin1(QTest::currentDataTag()).left(6).toUpper() +
                             QString::number(errorsToAllow) + QLatin1Char('_') + QString::number(blockRows);
        const TOutcome rowByRow = Run(name + QStringLiteral("ROWS"), loadType, errorsToAllow, 1);
        const TOutcome blocks = Run(name + QStringLiteral("BLOCKS"), loadType, errorsToAllow, blockRows);
        QVERIFY(rowByRow.ErrorCount > 0);
        QCOMPARE(blocks.Target, rowByRow.Target);
        QCOMPARE(blocks.BadRows, rowByRow.BadRows);
        QCOMPARE(blocks.Errors, rowByRow.Errors);
        QCOMPARE(blocks.Messages, rowByRow.Messages);
        QCOMPARE(blocks.Log, rowByRow.Log);
        QCOMPARE(blocks.Converted, rowByRow.Converted);
        QCOMPARE(blocks.ErrorCount, rowByRow.ErrorCount);
        QCOMPARE(blocks.Unmatched, rowByRow.Unmatched);
        if (errorsToAllow > 0)
            QVERIFY(blocks.Messages.contains(QStringLiteral("Maxinum error count (%1) exceeded. ").arg(errorsToAllow)));
        if (loadType == QLatin1String("Update"))
            QVERIFY(blocks.Unmatched > 0);
        // Row by row, a round trip per row; in blocks, a few per 1,000 rows (each refused
        // value sends the rows before it first), or one per block of 5 rows.
        QVERIFY2(blocks.RoundTrips * (blockRows > 0 ? 2 : 10) < rowByRow.RoundTrips,
                 qPrintable(QStringLiteral("%1 against %2").arg(blocks.RoundTrips).arg(rowByRow.RoundTrips)));
    }
};

QTEST_GUILESS_MAIN(TestOracleBlockWrites)
#include "tst_OracleBlockWrites.moc"
