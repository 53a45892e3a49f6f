/*
 * Checks that a grid model over a forward-only query reads rows only as a view asks for more. The
 * query fetches ten rows from the database at a time, and the model adds 25 rows per fetchMore,
 * with one rowsInserted signal for each call. The test also checks that blob cells show their
 * bytes as hex text, that vertical headers number rows from 1, and that detaching the query
 * empties the model.
 */
#include "platform/dac/UDacGridModel.h"
#include "foundation/UException.h"
#include "tests/support/TSqliteFile.h"

#include <QSignalSpy>
#include <QTest>

class TestDacGridModel : public QObject
{
    Q_OBJECT

private slots:
    void fetchesRowsInBlocksOnDemand()
    {
        TSQLiteTestDatabase db;
        db.Exec(QStringLiteral("create table t (n integer, b blob)"));
        db.Exec(QStringLiteral("with recursive c(n) as (select 1 union all select n + 1 from c where n < 60) "
                               "insert into t select n, x'0aff' from c"));
        TDacQuery query(db.Connection.get());
        query.UniDirectional = true;
        query.FetchRows = 10;
        query.SetSQL(QStringLiteral("select n, b from t order by n"));
        query.Open();

        TDacGridModel model;
        // The second argument is the number of rows each fetchMore adds, and no row is loaded
        // before the first fetchMore.
        model.SetQuery(&query, 25);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QCOMPARE(model.columnCount(), 2);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("n"));
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(model.canFetchMore());

        model.fetchMore();
        QCOMPARE(model.rowCount(), 25);
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(inserted.at(0).at(1).toInt(), 0);
        QCOMPARE(inserted.at(0).at(2).toInt(), 24);
        // Only the blocks the 25 rows needed were read from the database.
        QCOMPARE(query.RecordCount(), 30);
        QCOMPARE(model.data(model.index(24, 0)).toString(), QStringLiteral("25"));
        QCOMPARE(model.data(model.index(24, 1)).toString(), QStringLiteral("0AFF"));
        QCOMPARE(model.Value(0, 1), TDacValue::FromBytes(QByteArray("\x0a\xff")));

        // The second call adds rows 26 to 50, and the third adds only the ten rows left, so its
        // signal starts at row 50 and nothing more can be fetched.
        model.fetchMore();
        model.fetchMore();
        QCOMPARE(model.rowCount(), 60);
        QCOMPARE(inserted.size(), 3);
        QCOMPARE(inserted.at(2).at(1).toInt(), 50);
        QVERIFY(!model.canFetchMore());
        QCOMPARE(model.data(model.index(59, 0)).toString(), QStringLiteral("60"));
        QCOMPARE(model.headerData(59, Qt::Vertical).toInt(), 60);

        model.SetQuery(nullptr);
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.columnCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestDacGridModel)
#include "tst_UDacGridModel.moc"
