// Session files of the table-to-table and query-to-table kinds, loaded through the session
// object factory and run by the session executor from one SQLite database into another.

#include "engine/io/UUniDBReader.h"
#include "engine/model/UConvertSession.h"
#include "engine/model/UOutputer.h"
#include "engine/run/UConvertSessionExecutor.h"
#include "tests/support/TPartsSession.h"
#include "tests/wizard/TPartsFixture.h"
#include "wizard/parts/UTableDestOptions.h"

#include <QSettings>
#include <QTest>

class TestPartSessions : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TPartsFixture> m_parts;
    std::unique_ptr<TPartsSessionFactory> m_factory;

    // These are the base keys of a table-to-table session that copies ORDERS to ORDERS_COPY in
    // schema main. Each DestFields entry has its parts split by ";", and entries are split by "|".
    // Each test adds LoadType.
    const QStringList TableSession = {
        QStringLiteral("ConvertType=TableToTable"),
        QStringLiteral("SourceType=Table"),
        QStringLiteral("DestType=Table"),
        QStringLiteral("SourceSchema=main"),
        QStringLiteral("SourceTable=ORDERS"),
        QStringLiteral("DestSchema=main"),
        QStringLiteral("DestTable=ORDERS_COPY"),
        QStringLiteral("DestFields=ID;integer;;|CODE;varchar(10);;|PRICE;real;;|BORN;date;;"),
        QStringLiteral("LoadRowsType=All"),
        QStringLiteral("ErrorsToAllow=0")};

    // Runs the session file as the command line does; answers the failed items.
    int Run(const QString &path)
    {
        // The executor gets the session and the outputer as raw pointers. The three unique_ptrs
        // keep them alive until Execute returns.
        std::unique_ptr<TConvertSession> session = m_factory->NewConvertSession(path);
        std::unique_ptr<TSessionExecutor> executor = m_factory->NewSessionExecutor(QString());
        std::unique_ptr<TOutputer> outputer =
            m_factory->NewOutputer(path, m_parts->FilePath(QStringLiteral("run.log")));
        executor->SetSession(session.get());
        executor->SetOutputer(outputer.get());
        // A failed Execute returns -1 rather than a count of failed items, so a comparison with 0
        // catches both kinds of failure.
        if (!executor->Execute())
            return -1;
        return TRttiUtil::Cast<TConvertSessionExecutor>(executor.get())->FailedItemCount();
    }

    std::vector<QStringList> Copied()
    {
        // Rows come back ordered by ID, so comparisons do not depend on the insert order. Nulls
        // appear as "<null>", as the expected rows show.
        return m_parts->Target->Rows(
            QStringLiteral("select ID, CODE, PRICE, BORN from ORDERS_COPY order by ID"));
    }

    // ids count from 1, so Expected({1, 3}) picks the first and third source rows. at() throws on
    // any other number.
    static std::vector<QStringList> Expected(const QList<int> &ids)
    {
        const std::vector<QStringList> all = {
            {QStringLiteral("1"), QStringLiteral("A1"), QStringLiteral("2.5"), QStringLiteral("2024-01-31")},
            {QStringLiteral("2"), QStringLiteral("B'2"), QStringLiteral("4"), QStringLiteral("<null>")},
            {QStringLiteral("3"), QStringLiteral(""), QStringLiteral("<null>"),
             QStringLiteral("1999-12-01")}};
        std::vector<QStringList> rows;
        for (const int id : ids)
            rows.push_back(all.at(id - 1));
        return rows;
    }

private slots:
    void initTestCase()
    {
        m_parts = std::make_unique<TPartsFixture>();
        // During the run, user-scope native settings go to a file in the fixture's folder.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           m_parts->FilePath(QStringLiteral("registry")));
        // As the application object switches it on: dates cross as fixed texts.
        FixedDateTimeText = true;
        m_factory = TConvertSessionObjectFactory::Create<TPartsSessionFactory>();
        TPartsDatabase &source = *m_parts->Source;
        source.Exec(QStringLiteral("create table ORDERS (ID integer, CODE varchar(10), PRICE real, "
                                   "BORN date)"));
        // Nulls only where the text is not empty: a text column's null crosses as the empty text,
        // which Oracle stores as null and SQLite as the empty text.
        source.Exec(
            QStringLiteral("insert into ORDERS values (1, 'A1', 2.5, '2024-01-31'), (2, 'B''2', 4, null), "
                           "(3, '', null, '1999-12-01')"));
        m_parts->Target->Exec(
            QStringLiteral("create table ORDERS_COPY (ID integer primary key, CODE varchar(10), "
                           "PRICE real, BORN date)"));
    }

    void cleanupTestCase()
    {
        m_factory.reset();
        m_parts.reset();
        // The flag is global, so it is switched back off for whatever runs after these tests.
        FixedDateTimeText = false;
    }

    void init()
    {
        // init runs before every test function and every data row, so each starts from the same
        // two target rows. ID 2 clashes with a source row, and ID 9 exists only in the target.
        m_parts->Target->Exec(QStringLiteral("delete from ORDERS_COPY"));
        m_parts->Target->Exec(
            QStringLiteral("insert into ORDERS_COPY values (2, 'OLD', 0, null), (9, 'KEEP', 1, null)"));
    }

    void tableSessionCopiesEveryRow_data()
    {
        QTest::addColumn<QString>("loadType");
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<std::vector<QStringList>>("rows");
        std::vector<QStringList> replaced = Expected({1, 2, 3});
        // LoadType 1 replaces the table's rows: 9 KEEP is gone, and 2 OLD becomes the source's row
        // 2.
        QTest::newRow("Replace") << "1" << QStringList() << replaced;
        std::vector<QStringList> upserted = replaced;
        upserted.push_back(
            {QStringLiteral("9"), QStringLiteral("KEEP"), QStringLiteral("1"), QStringLiteral("<null>")});
        // LoadType 3 with key ID updates row 2 in place and keeps 9 KEEP, which sorts after the
        // three source rows.
        QTest::newRow("Upsert") << "3" << QStringList({"UpdateKey=ID"}) << upserted;
        // The chosen columns travel by name; the others keep their defaults.
        QTest::newRow("Replace, two columns")
            << "1"
            << QStringList({"Columns=3|1", "SelectedColumnNames=PRICE|ID", "DestFields=PRICE;;;|ID;;;"})
            << std::vector<QStringList>({{"1", "<null>", "2.5", "<null>"},
                                         {"2", "<null>", "4", "<null>"},
                                         {"3", "<null>", "<null>", "<null>"}});
    }
    void tableSessionCopiesEveryRow()
    {
        QFETCH(QString, loadType);
        QFETCH(QStringList, extra);
        QFETCH(std::vector<QStringList>, rows);
        QStringList lines = TableSession;
        lines << QStringLiteral("LoadType=") + loadType;
        // A later key of the same name would be ignored: the file's first one wins.
        for (const QString &line : extra) {
            // The key is the text before the first '='; for example, "DestFields" here replaces
            // the entry in the base list.
            const QString key = line.section(QLatin1Char('='), 0, 0);
            lines.erase(
                std::remove_if(lines.begin(), lines.end(),
                               [&](const QString &l) { return l.startsWith(key + QLatin1Char('=')); }),
                lines.end());
            lines << line;
        }
        const QString path = m_parts->WriteIni(QStringLiteral("orders.uld"), QStringLiteral("Load"), lines);
        // This requires both a successful Execute and zero failed items.
        QCOMPARE(Run(path), 0);
        QCOMPARE(Copied(), rows);
    }

    void querySessionCopiesTheResult()
    {
        const QString path = m_parts->WriteIni(
            QStringLiteral("orders.ulq"), QStringLiteral("Load"),
            {QStringLiteral("ConvertType=QueryToTable"), QStringLiteral("SourceType=Query"),
             QStringLiteral("DestType=Table"),
             QStringLiteral(
                 "Sql=select ID, CODE, PRICE, BORN{<br>}from ORDERS{<br>}where ID <> 2{<br>}order by ID;"),
             QStringLiteral("DestTable=ORDERS_COPY"), QStringLiteral("LoadType=0"),
             QStringLiteral("DestFields=ID;;;|CODE;;;|PRICE;;;|BORN;;;")});
        // LoadType 0 leaves the existing rows in place and adds the query's rows, so 2 OLD and 9
        // KEEP remain beside rows 1 and 3.
        QCOMPARE(Run(path), 0);
        std::vector<QStringList> rows = Expected({1, 3});
        // The row is inserted at position 1 to keep ID order: 1, then 2 OLD, then 3, then 9.
        rows.insert(rows.begin() + 1, {QStringLiteral("2"), QStringLiteral("OLD"), QStringLiteral("0"),
                                       QStringLiteral("<null>")});
        rows.push_back(
            {QStringLiteral("9"), QStringLiteral("KEEP"), QStringLiteral("1"), QStringLiteral("<null>")});
        QCOMPARE(Copied(), rows);
    }

    void sqlFileSessionLeavesTheTable()
    {
        const QString script = m_parts->FilePath(QStringLiteral("orders.sql"));
        QStringList lines = TableSession;
        lines << QStringLiteral("LoadType=1") << QStringLiteral("SaveToSqlFile=") + script;
        const QString path = m_parts->WriteIni(QStringLiteral("script.uld"), QStringLiteral("Load"), lines);
        // Writing the script must leave the target exactly as init filled it.
        const std::vector<QStringList> before = Copied();
        QCOMPARE(Run(path), 0);
        QCOMPARE(Copied(), before);

        // The script does to a copy of the target what the run would have done.
        QFile file(script);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // Every statement in the script ends with ";\r\n", and there are four of them.
        QCOMPARE(text.count(QStringLiteral(";\r\n")), 4);
        for (const QString &statement : text.split(QStringLiteral(";\r\n"), Qt::SkipEmptyParts))
            m_parts->Target->Exec(statement);
        // Running the statements gives the Replace result, including the removal of 9 KEEP.
        QCOMPARE(Copied(), Expected({1, 2, 3}));
    }
};

QTEST_GUILESS_MAIN(TestPartSessions)
#include "tst_UPartSessions.moc"
