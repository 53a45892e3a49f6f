// The "View Data" window on a SQLite database file: rows fetched in blocks with the record
// count beside the navigator, wide columns narrowed, the navigator reaching the last row with
// the columns grown to fit the rows read meanwhile, a
// count the database refuses leaving the count empty, a failing statement raising, and NULL
// shown greyed as "(null)", apart from every text.

#include "database/UDBLogon.h"
#include "database/UDBObjectFactory.h"
#include "database/forms/UViewDataForm.h"
#include "foundation/UException.h"
#include "foundation/UStringList.h"
#include "foundation/forms/UNullCellDelegate.h"
#include "platform/dac/UDacConnection.h"
#include "platform/dac/UDacGridModel.h"
#include "platform/dac/UDacQuery.h"
#include "platform/sqlite/SQLiteUniProvider.h"
#include "tests/support/TAccessibleNames.h"
#include "tests/support/TFormControls.h"
#include "tests/support/TGridCells.h"
#include "tests/support/UScreenshot.h"
#include "tests/testkind/UTestKind.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

class TestViewDataForm : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // One SQLite file, created once and shared by every test. The tests only read from it, so
    // their order does not matter.
    std::unique_ptr<TDBObjectFactory> m_database;

private slots:
    // ForceCreateDatabase is set before the login, so the file in the temporary folder is created.
    // The recursive statement inserts ids 1 to 1234. Each note is its id padded with zeros to 300
    // characters, for example 299 zeros followed by 7, so the note column must be narrowed.
    void initTestCase()
    {
        TSQLiteUniProvider::Register();
        UTestKind::RegisterDatabaseClasses();
        m_database = std::make_unique<TDBObjectFactory>(QStringLiteral("Sqlite"));
        TStringList params;
        params.Add(QStringLiteral("sqlite_database=") + m_dir.filePath(QStringLiteral("data.db")));
        m_database->GetConnection()->SpecificOptions.SetValues(QStringLiteral("ForceCreateDatabase"),
                                                               QStringLiteral("True"));
        m_database->GetDBLogon()->LoginFromParams(params);
        TDacConnection *connection = m_database->GetConnection();
        connection->ExecSQL(QStringLiteral("create table orders (id integer, note text)"));
        connection->ExecSQL(
            QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 1234) "
                           "insert into orders select i, printf('%0300d', i) from n"));
    }

    // ShowData returns only after the window closes. The checks therefore run from a zero timer,
    // queued before it, inside the window's event loop, and end by clicking Close. Expected: a
    // count of 1234 beside 50 fetched rows, the note column cut to 200, no unnamed control, and id
    // 1234 current after nbLast.
    void showsFirstBlockWithCountAndReachesLastRow()
    {
        TViewDataForm form;
        form.SetDB(m_database.get());
        QCOMPARE(form.Query().SpecificOptions.Values(QStringLiteral("FetchAll")), QStringLiteral("False"));
        QStringList seen;
        QTimer::singleShot(0, &form, [&] {
            auto *grid = Find<QTableView>(&form, "grdData");
            seen << Find<QLabel>(&form, "txtCount")->text() << QString::number(grid->model()->rowCount());
            seen << QString::number(grid->horizontalHeader()->sectionSize(1));
            UScreenshot::Save(&form, QStringLiteral("ViewDataForm"));
            // Every control a person can reach is named for a screen reader.
            seen << TAccessibleNames::Unnamed(&form).join(QStringLiteral(", "));
            QTest::mouseClick(Find<QToolButton>(&form, "nbLast"), Qt::LeftButton);
            seen << grid->model()->data(grid->currentIndex().siblingAtColumn(0)).toString();
            QTest::mouseClick(Find<QPushButton>(&form, "btnClose"), Qt::LeftButton);
        });
        QVERIFY(form.ShowData(QStringLiteral("select id, note from orders order by id")));
        // Shown before more than the first block was read.
        QCOMPARE(seen, (QStringList{QStringLiteral("1234 Records"), QStringLiteral("50"),
                                    QStringLiteral("200"), QString(), QStringLiteral("1234")}));
        QCOMPARE(form.windowTitle(), QStringLiteral("View Data"));
        // The query is closed once the window has gone.
        QVERIFY(!form.Query().Active());
    }

    // The first 50 rows hold short values, and the later ones longer ones. Row 1234's N is
    // 12340000 and its T is "the text of row 1234". A width measured on the first block alone
    // would cut them.
    void columnsFitTheRowsReadLater()
    {
        TViewDataForm form;
        form.SetDB(m_database.get());
        form.OpenData(QStringLiteral("select case when id <= 50 then id else id * 10000 end as N, "
                                     "case when id <= 50 then 'a' else 'the text of row ' || id end as T, "
                                     "note from orders order by id"));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto *grid = Find<QTableView>(&form, "grdData");
        QCOMPARE(grid->model()->rowCount(), 50);
        QTest::mouseClick(Find<QToolButton>(&form, "nbLast"), Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(grid->model()->rowCount(), 1234);
        UScreenshot::Save(&form, QStringLiteral("ViewDataForm-laterRows"));
        const int top = grid->rowAt(0);
        const int bottom = grid->model()->rowCount() - 1;
        // The top visible row lies past the first block, so every checked row was fetched by the
        // jump to the last row.
        QVERIFY2(top > 50, qPrintable(QString::number(top)));
        for (int row = top; row <= bottom; ++row) {
            for (int column = 0; column < 2; ++column) {
                const QString text = grid->model()->index(row, column).data().toString();
                QVERIFY2(grid->columnWidth(column) >= TGridCells::NeededWidth(grid, text),
                         qPrintable(
                             QStringLiteral("\"%1\" in %2 pixels").arg(text).arg(grid->columnWidth(column))));
            }
        }
        // The note is cut at the widest a column grows to, and shown whole in its tip.
        QCOMPARE(grid->columnWidth(2), 200);
        const QModelIndex note = grid->model()->index(bottom, 2);
        QCOMPARE(TGridCells::ToolTipOf(grid, note), note.data().toString());
    }

    // Row one holds SQL NULL, an empty text and the literal text "(null)". The first and third
    // look alike, and only IsNull tells them apart.
    void nullsAreShownApartFromTexts()
    {
        TViewDataForm form;
        form.SetDB(m_database.get());
        QStringList shown;
        QList<bool> nulls;
        bool delegated = false;
        QTimer::singleShot(0, &form, [&] {
            auto *grid = Find<QTableView>(&form, "grdData");
            delegated = dynamic_cast<TNullCellDelegate *>(grid->itemDelegate()) != nullptr;
            for (int column = 0; column < 3; ++column) {
                const QModelIndex cell = grid->model()->index(0, column);
                shown << cell.data().toString();
                nulls << TNullCellDelegate::IsNull(cell);
            }
            UScreenshot::Save(&form, QStringLiteral("ViewDataForm-nulls"));
            QTest::mouseClick(Find<QPushButton>(&form, "btnClose"), Qt::LeftButton);
        });
        QVERIFY(form.ShowData(QStringLiteral("select null, '', '(null)'")));
        QVERIFY(delegated);
        QCOMPARE(shown, (QStringList{QStringLiteral("(null)"), QString(), QStringLiteral("(null)")}));
        QCOMPARE(nulls, (QList<bool>{true, false, false}));
    }

    void uncountableQueryIsCountedByItsRows()
    {
        // SQLite runs a pragma as a query but cannot count it as a sub-select; once every row
        // has arrived the count needs no statement, so the pragma's rows are counted anyway.
        TViewDataForm form;
        form.SetDB(m_database.get());
        form.OpenData(QStringLiteral("pragma table_info('orders')"));
        QCOMPARE(Find<QLabel>(&form, "txtCount")->text(), QStringLiteral("2 Records"));
        // QueryRecCount stays on, yet the count comes from the two rows that arrived.
        QVERIFY(form.Query().QueryRecCount);
        QCOMPARE(form.Model().rowCount(), 2);
        QCOMPARE(form.Model().data(form.Model().index(1, 1)).toString(), QStringLiteral("note"));
    }

    // The statement fails on a missing table. The error leaves ShowData as an Exception before the
    // window is ever shown.
    void failingStatementRaisesBeforeShowing()
    {
        TViewDataForm form;
        form.SetDB(m_database.get());
        QVERIFY_THROWS_EXCEPTION(Exception, form.ShowData(QStringLiteral("select * from missing")));
        QVERIFY(!form.isVisible());
    }
};

// Creates the application and runs every private slot. The moc include is needed for the Q_OBJECT
// class declared in this file.
QTEST_MAIN(TestViewDataForm)
#include "tst_UViewDataForm.moc"
