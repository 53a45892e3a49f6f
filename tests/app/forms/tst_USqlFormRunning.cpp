// The SQL window while a statement takes seconds, driven as a person would: it paints and
// answers meanwhile with "Executing..." in view, a second Run and other users of the
// connection wait for the statement, the window will not close under it, and the rows and
// their count arrive as before. Also the grid: Ctrl+End and "Last record" reach the end of
// the rows, a copy of a column or of everything waits for a connection at work elsewhere
// rather than copy only the rows read so far, the columns fit the values of the rows that arrive later (a value too long for
// any column is cut with its whole text in its tool tip), and a NULL shows greyed as
// "(null)", apart from every text.

#include "app/forms/UNumberedDBGrid.h"
#include "app/forms/USqlForm.h"
#include "app/forms/USqlResultModel.h"
#include "database/UDBObjectFactory.h"
#include "foundation/UException.h"
#include "foundation/UNullCell.h"
#include "foundation/forms/UNullCellDelegate.h"
#include "foundation/forms/USqlEditor.h"
#include "platform/dac/UDacConnection.h"
#include "platform/dac/UDacQuery.h"
#include "tests/app/forms/TSqlGridCopy.h"
#include "tests/app/forms/TSqlWindowDatabase.h"
#include "tests/support/TGridCells.h"
#include "tests/support/UScreenshot.h"

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>

namespace {
// The darkest grey of the cell as the grid paints it: the text's colour where text is.
int DarkestGrey(TNumberedDBGrid *grid, const QModelIndex &index)
{
    const QImage picture = grid->viewport()->grab(grid->visualRect(index)).toImage();
    int darkest = 255;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            darkest = std::min(darkest, qGray(picture.pixel(x, y)));
    return darkest;
}

// Counts the recursion up to `rows`: a few million take the SQLite engine seconds.
QString SlowCount(int rows)
{
    return QStringLiteral("select count(*) as N from (with recursive c(x) as (select 1 union all "
                          "select x + 1 from c where x < %1) select x from c)")
        .arg(rows);
}

// Rows whose later values are wider than the first block's: a number of 7 digits, a text
// with blanks that a narrow column would wrap, and a text longer than any column may be.
const QString WideningRows =
    QStringLiteral("select case when x <= 100 then x else x * 10000 end as N, "
                   "case when x <= 100 then 'a' else 'the text of row ' || x end as T, "
                   "case when x <= 100 then 'b' else 'row ' || x || ' ' || printf('%0120d', x) end as L "
                   "from (with recursive c(x) as (select 1 union all select x + 1 from c where x < 400) "
                   "select x from c)");

// Paint events of a widget's viewport, the proof that the window repainted.
class TPaintCounter : public QObject
{
public:
    int Paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++Paints;
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

class TestSqlFormRunning : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TDBObjectFactory> m_database;
    std::unique_ptr<TSqlForm> m_form;

    TDacConnection *Connection() const { return m_database->GetConnection(); }

    void Click(const char *button)
    {
        auto *tool = m_form->findChild<QToolButton *>(QString::fromLatin1(button));
        QVERIFY2(tool != nullptr, button);
        QTest::mouseClick(tool, Qt::LeftButton);
    }

    QString FirstInfoLine() const { return m_form->Info()->document()->firstBlock().text(); }

    // What another user of the connection meets while the statement runs: empty when it got
    // its rows.
    QString OtherUserError()
    {
        try {
            TDacQuery query(Connection());
            query.SetSQL(QStringLiteral("select count(*) from T"));
            query.Open();
            return QString();
        } catch (const Exception &error) {
            return error.Message();
        }
    }

private slots:
    void initTestCase()
    {
        TSqlWindowDatabase::Register();
        QVERIFY(m_dir.isValid());
    }

    void init()
    {
        static int number = 0;
        m_database = TSqlWindowDatabase::Make(m_dir.filePath(QStringLiteral("running%1.db").arg(++number)));
        m_form = std::make_unique<TSqlForm>();
        m_form->setObjectName(QStringLiteral("SqlForm"));
        m_form->SetDB(m_database.get());
        m_form->resize(700, 480);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }

    void cleanup()
    {
        m_form.reset();
        m_database.reset();
    }

    void windowAnswersWhileAStatementRuns()
    {
        TPaintCounter paints;
        m_form->Info()->viewport()->installEventFilter(&paints);
        QTimer ticker;
        int ticks = 0;
        connect(&ticker, &QTimer::timeout, this, [&] { ++ticks; });
        ticker.start(20);

        struct TSeen
        {
            bool Checked = false;
            QString Info;
            bool InfoShown = false;
            bool RunEnabled = true;
            QString SecondRunStatus;
            QString OtherUser;
            bool Closed = true;
            int Paints = 0;
        } seen;
        // Declared after what it fills, so it goes first however the test ends.
        QTimer probe;
        probe.setSingleShot(true);
        connect(&probe, &QTimer::timeout, this, [&] {
            seen.Checked = true;
            seen.Info = FirstInfoLine();
            seen.InfoShown = m_form->Info()->isVisible();
            seen.RunEnabled = m_form->findChild<QAction *>(QStringLiteral("actRunSql"))->isEnabled();
            UScreenshot::Save(m_form.get(), QStringLiteral("SqlForm-running"));
            // The person presses Run again, and F8.
            Click("tbRun");
            QTest::keyClick(m_form->Editor(), Qt::Key_F8);
            m_form->Run();
            seen.SecondRunStatus = m_form->StatusBar()->currentMessage();
            seen.OtherUser = OtherUserError();
            seen.Closed = m_form->close();
            m_form->Info()->viewport()->update();
            seen.Paints = paints.Paints;
        });
        probe.start(400);

        m_form->Editor()->setPlainText(SlowCount(30000000));
        QElapsedTimer clock;
        clock.start();
        const int paintsBefore = paints.Paints;
        Click("tbRun");
        const qint64 elapsed = clock.elapsed();
        ticker.stop();

        QVERIFY2(elapsed > 600, qPrintable(QStringLiteral("the statement took only %1 ms").arg(elapsed)));
        QVERIFY2(seen.Checked, "no event ran while the statement ran");
        QCOMPARE(seen.Info, QStringLiteral("Executing..."));
        QVERIFY(seen.InfoShown);
        QVERIFY(!seen.RunEnabled);
        QCOMPARE(seen.SecondRunStatus,
                 QStringLiteral("A statement is still running on this connection: wait until it ends."));
        QVERIFY2(seen.OtherUser.contains(QStringLiteral("busy")), qPrintable(seen.OtherUser));
        QVERIFY(!seen.Closed);
        QVERIFY(m_form->isVisible());
        QVERIFY2(seen.Paints > paintsBefore, "the window did not repaint while the statement ran");
        // About every 50 ms, not once at the end.
        QVERIFY2(ticks >= elapsed / 200,
                 qPrintable(QStringLiteral("%1 ticks in %2 ms").arg(ticks).arg(elapsed)));

        // One run only, and its rows as ever.
        QVERIFY(m_form->GridShown());
        QCOMPARE(m_form->ResultModel()->rowCount(), 1);
        QCOMPARE(m_form->ResultModel()->Text(0, 0), QStringLiteral("30000000"));
        QVERIFY(m_form->StatusBar()->currentMessage().endsWith(QStringLiteral(" second(s)")));
        QVERIFY(m_form->findChild<QAction *>(QStringLiteral("actRunSql"))->isEnabled());
        QCOMPARE(OtherUserError(), QString());
        QVERIFY(m_form->close());
    }

    void rowCountKeepsExecutingShown()
    {
        // The rows come at once; their count is a statement of its own over all of them.
        const QString text = QStringLiteral("select x from (with recursive c(x) as (select 1 union all "
                                            "select x + 1 from c where x < 3000000) select x from c)");
        QStringList seenDuringCount;
        QString status;
        QTimer sampler;
        connect(&sampler, &QTimer::timeout, this, [&] {
            if (m_form->GridShown() || !m_form->Running())
                return;
            seenDuringCount << FirstInfoLine();
            if (seenDuringCount.size() == 3)
                UScreenshot::Save(m_form.get(), QStringLiteral("SqlForm-counting"));
        });
        sampler.start(30);
        m_form->Editor()->setPlainText(text);
        Click("tbRun");
        sampler.stop();

        QVERIFY2(!seenDuringCount.isEmpty(), "no event ran while the rows were counted");
        QCOMPARE(seenDuringCount.filter(QStringLiteral("Executing...")).size(), seenDuringCount.size());
        QVERIFY(m_form->GridShown());
        QCOMPARE(m_form->ResultModel()->rowCount(), 100);
        QVERIFY2(m_form->StatusBar()->currentMessage().startsWith(QStringLiteral("3000000 record(s)  ")),
                 qPrintable(m_form->StatusBar()->currentMessage()));
        QVERIFY(m_form->Info()->toPlainText().indexOf(QStringLiteral("Executing...")) < 0);
    }

    void theEndOfTheGridIsTheEndOfTheRows_data()
    {
        QTest::addColumn<bool>("keyboard");
        QTest::newRow("Ctrl+End") << true;
        QTest::newRow("Last record") << false;
    }

    void theEndOfTheGridIsTheEndOfTheRows()
    {
        QFETCH(bool, keyboard);
        m_form->Editor()->setPlainText(
            QStringLiteral("select * from (with recursive c(x) as (select 1 union all "
                           "select x + 1 from c where x < 250) select x from c)"));
        Click("tbRun");
        TNumberedDBGrid *grid = m_form->Grid();
        QVERIFY(m_form->GridShown());
        QCOMPARE(m_form->ResultModel()->rowCount(), 100);
        grid->setFocus();
        grid->setCurrentIndex(m_form->ResultModel()->index(0, 0));
        if (keyboard)
            QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        else
            m_form->findChild<QAction *>(QStringLiteral("nbLast"))->trigger();
        QCOMPARE(m_form->ResultModel()->rowCount(), 250);
        QCOMPARE(grid->currentIndex().row(), 249);
        QCOMPARE(m_form->ResultModel()->Text(249, 0), QStringLiteral("250"));
        QTRY_VERIFY(
            grid->viewport()->rect().intersects(grid->visualRect(m_form->ResultModel()->index(249, 0))));
    }

    // The grid has read 100 of 250 rows when another window's statement takes the connection;
    // a copy of every row asked for meanwhile is refused with a word, the clipboard as it was,
    // and once the statement has ended the same copy takes all 250.
    void copyOfEveryRowWaitsForABusyConnection_data()
    {
        QTest::addColumn<bool>("column");
        QTest::newRow("column by its title") << true;
        QTest::newRow("all by the corner") << false;
    }

    void copyOfEveryRowWaitsForABusyConnection()
    {
        QFETCH(bool, column);
        m_form->Editor()->setPlainText(
            QStringLiteral("select * from (with recursive c(x) as (select 1 union all "
                           "select x + 1 from c where x < 250) select x from c)"));
        Click("tbRun");
        QCOMPARE(m_form->ResultModel()->rowCount(), 100);
        const auto copy = [this, column] { TSqlGridCopy::CopyFromGrid(*m_form, column); };
        QClipboard *clipboard = QGuiApplication::clipboard();
        clipboard->setText(QStringLiteral("before"));
        TSqlForm other;
        other.SetDB(m_database.get());
        other.show();
        other.Editor()->setPlainText(SlowCount(3000000));
        bool otherRunning = false;
        QString copiedMeanwhile;
        QTimer::singleShot(300, this, [&] {
            otherRunning = other.Running();
            copy();
            copiedMeanwhile = clipboard->text();
            UScreenshot::Save(m_form.get(), QStringLiteral("SqlForm-copyRefused"));
        });
        other.Run();

        QVERIFY2(otherRunning, "the other statement ended before the copy");
        QCOMPARE(copiedMeanwhile, QStringLiteral("before"));
        QCOMPARE(m_form->StatusBar()->currentMessage(),
                 QStringLiteral("A statement is still running on this connection: wait until it ends."));
        QCOMPARE(m_form->ResultModel()->rowCount(), 100);
        copy();
        const QStringList lines = clipboard->text().split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 252);
        QCOMPARE(lines.first(), QStringLiteral("x"));
        QCOMPARE(lines.at(250), QStringLiteral("250"));
        QCOMPARE(lines.last(), QString());
        QCOMPARE(m_form->ResultModel()->rowCount(), 250);
    }

    // The rows after the first 220 fail to read (SQLite: "integer overflow"): a copy of
    // everything puts nothing on the clipboard, and the error shows beside the rows read.
    void copyOfEveryRowCopiesNothingWhenTheRestFailsToRead()
    {
        m_form->Editor()->setPlainText(
            QStringLiteral("select case when x > 220 then abs(-9223372036854775807 - 1) else x end as x from "
                           "(with recursive c(x) as (select 1 union all select x + 1 from c where x < 250) "
                           "select x from c)"));
        Click("tbRun");
        QCOMPARE(m_form->ResultModel()->rowCount(), 100);
        QClipboard *clipboard = QGuiApplication::clipboard();
        clipboard->setText(QStringLiteral("before"));
        m_form->Grid()->findChild<QAbstractButton *>()->click();
        m_form->findChild<QAction *>(QStringLiteral("actCopyGrid"))->trigger();

        QCOMPARE(clipboard->text(), QStringLiteral("before"));
        QVERIFY2(m_form->Info()->toPlainText().contains(QStringLiteral("integer overflow")),
                 qPrintable(m_form->Info()->toPlainText()));
        QVERIFY(m_form->Info()->isVisible());
        QVERIFY(m_form->ResultModel()->rowCount() >= 100);
        QVERIFY(!m_form->Running());
        UScreenshot::Save(m_form.get(), QStringLiteral("SqlForm-copyAfterFailedRead"));
    }

    void columnsFitTheRowsThatArriveLater_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Last record") << QStringLiteral("nbLast");
        QTest::newRow("Ctrl+End") << QStringLiteral("ctrlEnd");
        QTest::newRow("scrolling") << QStringLiteral("scroll");
    }

    void columnsFitTheRowsThatArriveLater()
    {
        QFETCH(QString, how);
        m_form->Editor()->setPlainText(WideningRows);
        Click("tbRun");
        TNumberedDBGrid *grid = m_form->Grid();
        TSqlResultModel *model = m_form->ResultModel();
        QVERIFY(m_form->GridShown());
        QCOMPARE(model->rowCount(), 100);
        grid->setFocus();
        grid->setCurrentIndex(model->index(0, 0));
        if (how == QLatin1String("nbLast")) {
            m_form->findChild<QAction *>(QStringLiteral("nbLast"))->trigger();
        } else if (how == QLatin1String("ctrlEnd")) {
            QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        } else {
            // The person drags the scroll bar down until no more rows come.
            QScrollBar *bar = grid->verticalScrollBar();
            for (int step = 0; step < 50 && model->rowCount() < 400; ++step) {
                bar->setValue(bar->maximum());
                QCoreApplication::processEvents();
            }
            bar->setValue(bar->maximum());
        }
        QCoreApplication::processEvents();
        QCOMPARE(model->rowCount(), 400);
        UScreenshot::Save(m_form.get(), QStringLiteral("SqlForm-laterRows"));

        const int top = grid->rowAt(0);
        const int bottom = grid->rowAt(grid->viewport()->height() - 1) < 0
                               ? model->rowCount() - 1
                               : grid->rowAt(grid->viewport()->height() - 1);
        QVERIFY2(top > 100, qPrintable(QString::number(top)));
        for (int row = top; row <= bottom; ++row) {
            for (int column = 0; column < 2; ++column) {
                const QString text = model->Text(row, column);
                QVERIFY2(grid->columnWidth(column) >= TGridCells::NeededWidth(grid, text),
                         qPrintable(
                             QStringLiteral("\"%1\" in %2 pixels").arg(text).arg(grid->columnWidth(column))));
            }
        }
        // The long text is cut at the widest a column grows to, and shown whole in its tip.
        QCOMPARE(grid->columnWidth(2), 200);
        const QModelIndex cut = model->index(bottom, 2);
        QCOMPARE(TGridCells::ToolTipOf(grid, cut), model->Text(bottom, 2));
        // A value shown whole needs no tip.
        QCOMPARE(TGridCells::ToolTipOf(grid, model->index(bottom, 0)), QString());
    }

    void aColumnSizedByHandKeepsItsWidth()
    {
        m_form->Editor()->setPlainText(WideningRows);
        Click("tbRun");
        TNumberedDBGrid *grid = m_form->Grid();
        QHeaderView *header = grid->horizontalHeader();
        // The person drags the right edge of the title "T" a little to the right.
        const int before = grid->columnWidth(1);
        const int edge = header->sectionViewportPosition(1) + header->sectionSize(1) - 1;
        const int y = header->height() / 2;
        QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, y));
        QTest::mouseMove(header->viewport(), QPoint(edge + 20, y));
        QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge + 20, y));
        const int byHand = grid->columnWidth(1);
        QVERIFY2(byHand > before, qPrintable(QStringLiteral("%1 after %2").arg(byHand).arg(before)));
        QVERIFY(byHand < TGridCells::NeededWidth(grid, QStringLiteral("the text of row 400")));
        m_form->findChild<QAction *>(QStringLiteral("nbLast"))->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(grid->columnWidth(1), byHand);
        // The others still grow.
        QVERIFY(grid->columnWidth(0) >= TGridCells::NeededWidth(grid, QStringLiteral("4000000")));
    }

    void nullIsShownApartFromEveryText()
    {
        m_form->Editor()->setPlainText(QStringLiteral("select null as A, '' as B, '(null)' as C, 'x' as D"));
        Click("tbRun");
        TSqlResultModel *model = m_form->ResultModel();
        QCOMPARE(model->rowCount(), 1);
        TNumberedDBGrid *grid = m_form->Grid();
        grid->clearSelection();
        grid->setCurrentIndex(QModelIndex());
        UScreenshot::Save(m_form.get(), QStringLiteral("SqlForm-nulls"));
        const QModelIndex null = model->index(0, 0);
        const QModelIndex empty = model->index(0, 1);
        const QModelIndex text = model->index(0, 2);
        QCOMPARE(model->data(null).toString(), QStringLiteral("(null)"));
        QCOMPARE(model->data(empty).toString(), QString());
        QCOMPARE(model->data(text).toString(), QStringLiteral("(null)"));
        QVERIFY(TNullCellDelegate::IsNull(null));
        QVERIFY(!TNullCellDelegate::IsNull(empty));
        QVERIFY(!TNullCellDelegate::IsNull(text));
        // The same word, but the NULL in grey: the text "(null)" is drawn darker.
        const int textGrey = DarkestGrey(grid, text);
        const int nullGrey = DarkestGrey(grid, null);
        QVERIFY2(textGrey < 100, qPrintable(QString::number(textGrey)));
        QVERIFY2(nullGrey > textGrey + 40,
                 qPrintable(QStringLiteral("%1 against %2").arg(nullGrey).arg(textGrey)));
        QCOMPARE(DarkestGrey(grid, empty), 255);
        // Editing a NULL starts from nothing; the copy of the row takes it as empty.
        QCOMPARE(model->data(null, Qt::EditRole).toString(), QString());
        grid->SelectOptions().SelectRow(0);
        grid->setCurrentIndex(null);
        QCOMPARE(grid->SelectionText(), QStringLiteral("\t\t(null)\tx"));
    }
};

QTEST_MAIN(TestSqlFormRunning)
#include "tst_USqlFormRunning.moc"
