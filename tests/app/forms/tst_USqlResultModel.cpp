#include "app/forms/USqlResultModel.h"
#include "platform/dac/UDacQuery.h"
#include "tests/support/TSqliteFile.h"

#include <QElapsedTimer>
#include <QTest>

// The SQL window's grid shows each cell on one short line, and asks for it at every paint.
class TestSqlResultModel : public QObject
{
    Q_OBJECT

private slots:
    void cellShowsOneShortLine_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        // Texts of 1, 2, 3 and 4 bytes a character, short and of 24 MB; bytes as hexadecimal.
        const QString mixed = QStringLiteral("caf\u00e9 \u20ac \U0001D11E ");
        QString longMixed;
        while (longMixed.size() < 16 * 1024 * 1024)
            longMixed += mixed;
        QTest::newRow("short text") << QStringLiteral("'%1'").arg(mixed) << mixed;
        QTest::newRow("text of 256") << QStringLiteral("'%1'").arg(QString(256, QLatin1Char('a')))
                                     << QString(256, QLatin1Char('a'));
        QTest::newRow("24 MB text") << QStringLiteral("'%1'").arg(longMixed)
                                    << longMixed.left(256) + QStringLiteral("...");
        QTest::newRow("short bytes") << QStringLiteral("x'0aff'") << QStringLiteral("0AFF");
        QTest::newRow("bytes of 128") << QStringLiteral("zeroblob(128)") << QString(256, QLatin1Char('0'));
        QTest::newRow("32 MB of bytes") << QStringLiteral("zeroblob(32 * 1024 * 1024)")
                                        << QString(256, QLatin1Char('0')) + QStringLiteral("...");
    }
    void cellShowsOneShortLine()
    {
        QFETCH(QString, value);
        QFETCH(QString, shown);
        TSQLiteTestDatabase db;
        db.Exec(QStringLiteral("create table t (v)"));
        db.Exec(QStringLiteral("insert into t values (%1)").arg(value));
        TDacQuery query(db.Connection.get());
        query.SetSQL(QStringLiteral("select v from t"));
        query.Open();
        TSqlResultModel model;
        model.SetQuery(&query);
        model.fetchMore(QModelIndex());
        QCOMPARE(model.rowCount(), 1);
        const QModelIndex cell = model.index(0, 0);
        QCOMPARE(model.data(cell).toString(), shown);
        // A grid of large objects paints as quickly as one of short values: the line is made
        // from the value's start, not from its whole text.
        QElapsedTimer clock;
        clock.start();
        for (int paint = 0; paint < 200; ++paint)
            QCOMPARE(model.data(cell).toString().size(), shown.size());
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QStringLiteral("200 paints took %1 ms").arg(clock.elapsed())));
    }
};

QTEST_GUILESS_MAIN(TestSqlResultModel)
#include "tst_USqlResultModel.moc"
