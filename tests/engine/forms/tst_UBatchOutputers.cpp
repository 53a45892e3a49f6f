/*
 * Drives TGridBatchOutputer and TProgressBatchOutputer with one Report sequence (item, state, rows
 * unless Failed, destination) and checks what each shows. The grid outputer is built with the
 * source, state, rows and destination column indexes, with -1 meaning no destination column, and
 * receives its grid afterwards. It finds each reported item's row by source text and writes into
 * that row. The progress outputer is bound to a bar and three labels and counts the items that did
 * not fail.
 */
#include "engine/forms/UGUIProgressMonitor.h"
#include "engine/forms/UGridBatchOutputer.h"
#include "engine/forms/UProgressBatchOutputer.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QTableWidget>
#include <QTest>

namespace {
// The item-map grid: source (1), destination (2), state (4), rows (5).
std::unique_ptr<QTableWidget> ItemGrid(const QStringList &sources, bool listDestination)
{
    // Six columns so that every index the outputers use exists; columns 0 and 3 stay empty.
    auto grid = std::make_unique<QTableWidget>(static_cast<int>(sources.size()), 6);
    grid->setObjectName(QStringLiteral("grdTables"));
    for (int row = 0; row < sources.size(); ++row) {
        grid->setItem(row, 1, new QTableWidgetItem(sources.at(row)));
        // Seeded values let the tests see Start clear the state and rows cells.
        grid->setItem(row, 4, new QTableWidgetItem(QStringLiteral("old")));
        grid->setItem(row, 5, new QTableWidgetItem(QStringLiteral("99")));
        if (listDestination) {
            auto *list = new QComboBox;
            list->addItems({"T1", "T2", "To Be Created"});
            grid->setCellWidget(row, 2, list);
        }
    }
    return grid;
}

QString Text(QTableWidget &grid, int row, int column)
{
    const QTableWidgetItem *item = grid.item(row, column);
    return item != nullptr ? item->text() : QStringLiteral("<none>");
}

void Report(TBatchOutputer &outputer, const QString &item, const QString &state, int rows,
            const QString &dest)
{
    outputer.SetCurrentItem(item);
    outputer.SetState(state);
    // A failed item gets no row count, so its rows cell keeps whatever Start left there.
    if (state != QLatin1String("Failed"))
        outputer.SetRows(rows);
    outputer.SetDest(dest);
}
} // namespace

class TestBatchOutputers : public QObject
{
    Q_OBJECT

private slots:
    void gridShowsEachItemsResult()
    {
        auto grid = ItemGrid({"ORDERS", "Items", "orders"}, false);
        TGridBatchOutputer outputer(1, 4, 5, 2);
        outputer.SetGrid(grid.get());
        outputer.Start();
        QCOMPARE(Text(*grid, 0, 4), QString());
        QCOMPARE(Text(*grid, 2, 5), QString());

        // The lower-case name finds the row whose source is Items, so matching ignores case.
        Report(outputer, QStringLiteral("items"), QStringLiteral("Success"), 12, QStringLiteral("T_ITEMS"));
        QCOMPARE(outputer.CurrentRow(), 1);
        QCOMPARE(Text(*grid, 1, 4), QStringLiteral("Success"));
        QCOMPARE(Text(*grid, 1, 5), QStringLiteral("12"));
        QCOMPARE(Text(*grid, 1, 2), QStringLiteral("T_ITEMS"));

        // This name lands on the row whose source is exactly orders, not on ORDERS in the first
        // row.
        Report(outputer, QStringLiteral("orders"), QStringLiteral("Failed"), 0, QStringLiteral("T_ORDERS"));
        QCOMPARE(outputer.CurrentRow(), 2);
        QCOMPARE(Text(*grid, 2, 4), QStringLiteral("Failed"));
        QCOMPARE(Text(*grid, 2, 5), QString());

        // No row of that name: the previous row is updated.
        Report(outputer, QStringLiteral("gone"), QStringLiteral("Partly"), 3, QStringLiteral("T"));
        QCOMPARE(Text(*grid, 2, 4), QStringLiteral("Partly"));
        QCOMPARE(Text(*grid, 2, 5), QStringLiteral("3"));
    }

    void stateCellsAreColouredByState()
    {
        auto grid = ItemGrid({"A", "B", "C", "D"}, false);
        TGridBatchOutputer outputer(1, 4, 5, -1);
        outputer.SetGrid(grid.get());
        const QStringList states{"Failed", "Partly", "Success", "Running"};
        // Start is never called here; the colouring comes from the delegate that SetGrid installs
        // on the state column.
        for (int row = 0; row < states.size(); ++row)
            Report(outputer, grid->item(row, 1)->text(), states.at(row), 1, QString());
        auto *delegate = qobject_cast<TStateCellDelegate *>(grid->itemDelegateForColumn(4));
        QVERIFY(delegate != nullptr);
        // Expected colours by row: red for Failed, purple for Partly, green for Success, olive for
        // Running.
        const QList<QColor> colours{QColor(255, 0, 0), QColor(128, 0, 128), QColor(0, 128, 0),
                                    QColor(128, 128, 0)};
        for (int row = 0; row < states.size(); ++row)
            QCOMPARE(delegate->TextColour(grid->model()->index(row, 4)), colours.at(row));
    }

    void removingTheOutputerRemovesTheColouring()
    {
        auto grid = ItemGrid({"A"}, false);
        {
            TGridBatchOutputer outputer(1, 4, 5, 2);
            outputer.SetGrid(grid.get());
            QVERIFY(grid->itemDelegateForColumn(4) != nullptr);
        }
        QCOMPARE(grid->itemDelegateForColumn(4), nullptr);
        // A grid that goes first leaves the outputer nothing to undo.
        TGridBatchOutputer outputer(1, 4, 5, 2);
        outputer.SetGrid(grid.get());
        // Nothing is asserted after this; the test passes only if the later calls and the
        // outputer's destruction run without touching the deleted grid.
        grid.reset();
        outputer.SetCurrentItem(QStringLiteral("A"));
        outputer.SetState(QStringLiteral("Success"));
    }

    void gridWithoutDestinationColumnIgnoresIt()
    {
        auto grid = ItemGrid({"A"}, false);
        grid->setItem(0, 2, new QTableWidgetItem(QStringLiteral("keep")));
        // With -1 as the destination column, SetDest leaves column 2 as it was.
        TGridBatchOutputer outputer(1, 4, 5, -1);
        outputer.SetGrid(grid.get());
        Report(outputer, QStringLiteral("A"), QStringLiteral("Success"), 1, QStringLiteral("T"));
        QCOMPARE(Text(*grid, 0, 2), QStringLiteral("keep"));
    }

    void listColumnOffersANewDestination()
    {
        auto grid = ItemGrid({"A", "B"}, true);
        TGridBatchOutputer outputer(1, 4, 5, 2);
        outputer.SetGrid(grid.get());
        Report(outputer, QStringLiteral("B"), QStringLiteral("Success"), 1, QStringLiteral("T2"));
        auto *second = qobject_cast<QComboBox *>(grid->cellWidget(1, 2));
        // T2 is already in the list, so B's combo selects it at index 1 and gains no entry.
        QCOMPARE(second->currentIndex(), 1);
        QCOMPARE(second->count(), 3);
        // A destination missing from the list is appended at index 3 to every row's combo, but is
        // selected only in the reporting row.
        Report(outputer, QStringLiteral("A"), QStringLiteral("Success"), 1, QStringLiteral("NEW_T"));
        auto *first = qobject_cast<QComboBox *>(grid->cellWidget(0, 2));
        QCOMPARE(first->currentText(), QStringLiteral("NEW_T"));
        QCOMPARE(first->currentIndex(), 3);
        QCOMPARE(second->itemText(3), QStringLiteral("NEW_T"));
        QCOMPARE(second->currentIndex(), 1);
    }

    void checkBoxDestinationIsLeftAlone()
    {
        auto grid = ItemGrid({"A"}, false);
        auto *check = new QTableWidgetItem;
        check->setFlags(check->flags() | Qt::ItemIsUserCheckable);
        check->setCheckState(Qt::Checked);
        grid->setItem(0, 2, check);
        TGridBatchOutputer outputer(1, 4, 5, 2);
        outputer.SetGrid(grid.get());
        Report(outputer, QStringLiteral("A"), QStringLiteral("Success"), 1, QStringLiteral("T"));
        // A checkable destination cell keeps its empty text instead of taking the destination
        // name.
        QCOMPARE(Text(*grid, 0, 2), QString());
    }

    void progressCountsItemsDoneWithoutFailure()
    {
        QWidget form;
        auto *bar = new QProgressBar(&form);
        auto *message = new QLabel(&form);
        auto *notify = new QLabel(&form);
        auto *percent = new QLabel(&form);
        TProgressBatchOutputer outputer;
        // The last argument is the unit word used in the message, as in 1 tables / 3 tables.
        outputer.Bind(bar, message, notify, percent, QStringLiteral("tables"));
        outputer.Start();
        outputer.SetItemCount(3);
        Report(outputer, QStringLiteral("A"), QStringLiteral("Success"), 5, QStringLiteral("TA"));
        QVERIFY2(message->text().startsWith(QStringLiteral("1 tables / 3 tables")),
                 qPrintable(message->text()));
        Report(outputer, QStringLiteral("B"), QStringLiteral("Failed"), 0, QStringLiteral("TB"));
        // The failed item is not counted, so the message still reads one of three.
        QCOMPARE(outputer.DoneCount(), 1);
        QVERIFY(message->text().startsWith(QStringLiteral("1 tables / 3 tables")));
        Report(outputer, QStringLiteral("C"), QStringLiteral("Partly"), 2, QStringLiteral("TC"));
        // A and C are done, so the bar reads 2, and 2 of 3 is shown rounded as 67 %.
        QCOMPARE(bar->value(), 2);
        QCOMPARE(percent->text(), QStringLiteral("67 %"));
        outputer.Finish(7);
        // Finish appends the given total record count to the message.
        QVERIFY(message->text().endsWith(QStringLiteral("    Total Records: 7")));
        outputer.Notify(QStringLiteral("note"));
        QCOMPARE(notify->text(), QStringLiteral("note"));
    }
};

QTEST_MAIN(TestBatchOutputers)
#include "tst_UBatchOutputers.moc"
