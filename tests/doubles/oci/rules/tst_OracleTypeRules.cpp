// The double against Oracle's rules for the types, functions and comparisons that real
// schemas and users' query sources hold, and for a fetch that fails at a row. Each row names
// the place in Oracle's SQL Language Reference, Error Messages or OCI Programmer's Guide that
// says so.

#include "tests/doubles/oci/OciDoubleSupport.h"
#include "tests/doubles/oci/OciRawSession.h"

using namespace OciTest;

namespace {

const char *const Database = "TYPERULES";

// Every row of a query, its columns joined by "|", or the error.
QStringList Rows(IDacDriverConnection &connection, const QString &sql)
{
    try {
        QStringList rows;
        for (const std::vector<TDacValue> &row : Query(connection, sql).Rows) {
            QStringList values;
            for (const TDacValue &value : row)
                values << (value.IsNull() ? QStringLiteral("<NULL>") : value.AsString());
            rows << values.join(QLatin1Char('|'));
        }
        return rows;
    } catch (const EDatabaseError &error) {
        return {error.Message()};
    }
}

QString Outcome(IDacDriverConnection &connection, const QString &sql)
{
    try {
        return QString::number(Exec(connection, sql));
    } catch (const EDatabaseError &error) {
        return error.Message();
    }
}

void CompareRows(const QString &sql, const QStringList &answer, const QStringList &expected, const QString &reference)
{
    QVERIFY2(answer == expected,
             qPrintable(QStringLiteral("%1\n   got: %2\n  want: %3\n  per: %4")
                            .arg(sql, answer.join(QLatin1Char('/')), expected.join(QLatin1Char('/')), reference)));
}

} // namespace

class TestOracleTypeRules : public QObject
{
    Q_OBJECT

    std::unique_ptr<IDacDriverConnection> m_connection;
    std::unique_ptr<TRawSession> m_raw;

private slots:
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariable("QUILLMERE_OCI_LIBRARY").isEmpty(),
                 "QUILLMERE_OCI_LIBRARY must name the test double");
        m_connection = Open(QString::fromLatin1(Database));
        m_raw = std::make_unique<TRawSession>(Database);
        QCOMPARE(QString::fromStdString(m_raw->Run("CREATE TABLE NUMBERED (ID NUMBER(9), B NUMBER(9))")), QString());
        for (int id = 1; id <= 2000; ++id)
            QCOMPARE(QString::fromStdString(m_raw->Run("INSERT INTO NUMBERED VALUES (" + std::to_string(id) + ", " +
                                                       std::to_string(id * 2) + ")")),
                     QString());
        m_raw->Run("COMMIT");
    }

    void cleanupTestCase()
    {
        m_raw.reset();
        m_connection.reset();
    }

    // A row the server cannot produce fails the fetch that reaches it; the rows before it
    // arrive first, those of the failing array fetch included, counted by
    // OCI_ATTR_ROWS_FETCHED. A first row that fails fails the execution, whose round trip
    // fetches it.
    void failsTheFetchThatReachesABadRow_data()
    {
        QTest::addColumn<int>("arraySize");
        QTest::addColumn<int>("prefetch");
        QTest::addColumn<int>("badRow");
        QTest::addColumn<QString>("reference");
        QTest::newRow("arrays of 100") << 100 << 1 << 1500
                                       << "OCI Programmer's Guide, OCIStmtFetch2; OCI_ATTR_ROWS_FETCHED";
        QTest::newRow("arrays of 1000") << 1000 << 1 << 1500 << "OCI Programmer's Guide, OCIStmtFetch2";
        QTest::newRow("bad row just after a full array")
            << 100 << 1 << 1501 << "OCI Programmer's Guide, OCI_ATTR_ROWS_FETCHED: 0 rows with the error";
        QTest::newRow("prefetch past the bad row")
            << 7 << 5000 << 1500
            << "OCI Programmer's Guide, Prefetching of Rows: prefetched rows are handed out first";
        QTest::newRow("first row") << 100 << 1 << 1
                                   << "OCI Programmer's Guide, OCIStmtExecute: the execution fetches the first rows";
    }
    void failsTheFetchThatReachesABadRow()
    {
        QFETCH(int, arraySize);
        QFETCH(int, prefetch);
        QFETCH(int, badRow);
        QFETCH(QString, reference);
        // Error Messages, ORA-01722: TO_NUMBER of a text that is no number.
        const std::string sql = "SELECT ID, TO_NUMBER(CASE WHEN ID = " + std::to_string(badRow) +
                                " THEN 'x' ELSE TO_CHAR(B) END) B FROM NUMBERED";
        const std::vector<TFetchStep> steps =
            m_raw->FetchSteps(sql, static_cast<ub4>(arraySize), static_cast<ub4>(prefetch));
        const TFetchStep &last = steps.back();
        QVERIFY2(last.Status == UOci::OCI_ERROR, qPrintable(reference));
        QCOMPARE(QString::fromStdString(last.Error), QStringLiteral("ORA-01722: invalid number"));
        if (badRow == 1) {
            QCOMPARE(steps.size(), std::size_t(1));
            return;
        }
        std::vector<int> delivered;
        for (std::size_t i = 1; i < steps.size(); ++i) {
            const bool failing = i + 1 == steps.size();
            QCOMPARE(steps[i].Rows, failing ? ub4((badRow - 1) % arraySize) : ub4(arraySize));
            delivered.insert(delivered.end(), steps[i].Values.begin(), steps[i].Values.end());
        }
        QCOMPARE(int(delivered.size()), badRow - 1);
        for (int i = 0; i < badRow - 1; ++i)
            QCOMPARE(delivered[std::size_t(i)], i + 1);
    }
};

QTEST_GUILESS_MAIN(TestOracleTypeRules)
#include "tst_OracleTypeRules.moc"
