// The main window while a statement takes seconds in one of its SQL windows, driven as a
// person would: a wizard or Logoff chosen meanwhile is refused with a plain message, logged
// at info, never the exception report; a modal window opened meanwhile (About) lets the
// statement, or the fetch of the rest of its rows, go on to its end in its own time, the
// window answering all along; so does the grid's copy of a whole column or of everything.

#include "app/UExceptionStat.h"
#include "app/forms/UNumberedDBGrid.h"
#include "app/forms/USqlResultModel.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "foundation/UMemoryLogAppender.h"
#include "foundation/forms/USqlEditor.h"
#include "tests/app/forms/TMainFormFixture.h"
#include "tests/app/forms/TSqlGridCopy.h"
#include "tests/support/TScriptedUserDialogs.h"
#include "tests/support/UScreenshot.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QScopeGuard>
#include <QTextBlock>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {
const QString BusyText =
    QStringLiteral("The connection is busy: a statement is still running on it. Try again when it has ended.");

// Counts the recursion up to `rows`: a few million take the SQLite engine seconds.
QString SlowCount(int rows)
{
    return QStringLiteral("select count(*) as N from (with recursive c(x) as (select 1 union all "
                          "select x + 1 from c where x < %1) select x from c)")
        .arg(rows);
}

// The first 250 numbers of a recursion up to `rows`, then every millionth: the rows after
// the first two blocks the query reads (the grid's first block and the one read ahead) take
// the SQLite engine seconds to reach.
QString SlowTail(int rows)
{
    return QStringLiteral("select x from (with recursive c(x) as (select 1 union all select x + 1 from c "
                          "where x < %1) select x from c) where x <= 250 or x % 1000000 = 0")
        .arg(rows);
}

// The largest gap between two ticks of a 20 ms timer: how long the window went unanswered.
class TAnswerWatch : public QObject
{
public:
    TAnswerWatch()
    {
        m_clock.start();
        connect(&m_ticker, &QTimer::timeout, this, [this] {
            Longest = std::max(Longest, m_clock.restart());
            ++Ticks;
        });
        m_ticker.start(20);
    }
    qint64 Longest = 0;
    int Ticks = 0;

private:
    QElapsedTimer m_clock;
    QTimer m_ticker;
};
} // namespace

class TestMainFormBusy : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_settings;
    std::unique_ptr<TMainFormFixture> m_fixture;

    // A new source SQL window, as "Source DB Sql Query" opens it, holding `sql`.
    static TSqlForm *SourceSqlWindow(TMainForm &form, const QString &sql)
    {
        form.actQuerySource->trigger();
        TSqlForm *window = TMainFormFixture::SqlWindowOfTab(form, form.ChildTabs()->count() - 1);
        if (window != nullptr)
            window->Editor()->setPlainText(sql);
        return window;
    }

    static QToolButton *LastRecordButton(TSqlForm *window)
    {
        auto *navigator = window->findChild<QToolBar *>(QStringLiteral("dbnvgr1"));
        auto *last = window->findChild<QAction *>(QStringLiteral("nbLast"));
        return navigator != nullptr && last != nullptr
                   ? qobject_cast<QToolButton *>(navigator->widgetForAction(last))
                   : nullptr;
    }

    // Run pressed, "Last record" pressed, Ctrl+End typed in the grid, or the grid's copy, as
    // `how` names.
    static void Press(TSqlForm *window, const QString &how)
    {
        if (how.startsWith(QLatin1String("copy"))) {
            TSqlGridCopy::CopyFromGrid(*window, how == QLatin1String("copyColumn"));
        } else if (how == QLatin1String("run")) {
            QTest::mouseClick(window->findChild<QToolButton *>(QStringLiteral("tbRun")), Qt::LeftButton);
        } else if (how == QLatin1String("lastRecord")) {
            QTest::mouseClick(LastRecordButton(window), Qt::LeftButton);
        } else {
            // A click on the first cell, then the keys.
            TNumberedDBGrid *grid = window->Grid();
            const QRect first = grid->visualRect(grid->model()->index(0, 0));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, first.center());
            QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        }
    }

    // As Press; returns when the work has ended and the window shows it.
    static qint64 PressAndWait(TSqlForm *window, const QString &how)
    {
        QElapsedTimer clock;
        clock.start();
        Press(window, how);
        while (window->Running() && clock.elapsed() < 60000)
            QTest::qWait(10);
        return clock.elapsed();
    }

    // Run pressed in the window; returns when its statement has ended and the window shows it.
    static qint64 PressRun(TSqlForm *window) { return PressAndWait(window, QStringLiteral("run")); }

    static QString FirstInfoLine(const TSqlForm *window)
    {
        return window->Info()->document()->firstBlock().text();
    }

private slots:
    void initTestCase() { TMainFormFixture::InitApplication(m_settings.path()); }
    void cleanupTestCase() { TApp::FreeSingleton(); }
    void init() { m_fixture = std::make_unique<TMainFormFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void busyRefusalIsAPlainMessage_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("table wizard") << "actWizardTable";
        QTest::newRow("all-tables wizard") << "actWizardAllTables";
        QTest::newRow("logoff") << "actLogoff";
    }
    void busyRefusalIsAPlainMessage()
    {
        QFETCH(QString, action);
        QStringList reports;
        TExceptionStat::SetReportDialog([&reports](const QString &message) { reports << message; });
        TApp::Instance()->StartLogs();
        const auto stopLogs = qScopeGuard([] {
            TApp::Instance()->StopLogs();
            TExceptionStat::SetReportDialog(nullptr);
        });
        TMainForm form;
        m_fixture->ShowLoggedOn(form);
        TSqlForm *window = SourceSqlWindow(form, SlowCount(3000000));
        QVERIFY(window != nullptr);
        TScriptedUserDialogs dialogs;
        bool wizardShown = false;
        TModalDriver::WhenShown(
            QStringLiteral("WizardHost"),
            [&wizardShown](QWidget *host) {
                wizardShown = true;
                qobject_cast<QDialog *>(host)->reject();
            },
            30000);
        TMemoryLogAppender log;
        TLog::Global()->AddAppender(&log);
        const auto detach = qScopeGuard([&log] { TLog::Global()->RemoveAppender(&log); });
        TExceptionStat::Clear();

        bool chosenWhileRunning = false;
        QTimer::singleShot(50, &form, [&] {
            chosenWhileRunning = window->Running();
            Action(&form, action)->trigger();
            UScreenshot::Save(&form, QStringLiteral("MainFormBusy-refused"));
        });
        PressRun(window);

        QVERIFY2(chosenWhileRunning, "the statement ended before the choice");
        QCOMPARE(dialogs.MessageTexts(), QStringList{BusyText});
        QCOMPARE(dialogs.Messages().first().type, mtInformation);
        QVERIFY(!wizardShown);
        QVERIFY2(reports.isEmpty(), qPrintable(reports.join(QLatin1Char('\n'))));
        QVERIFY2(!TExceptionStat::HasErrors(), "the refusal was logged as an error");
        QVERIFY2(log.GetText().contains(QStringLiteral("[info]\t") + BusyText), qPrintable(log.GetText().right(600)));
        // Nothing changed: still logged on, the window showing its count.
        QVERIFY(form.actLogoff->isEnabled());
        QCOMPARE(form.ChildTabs()->count(), 1);
        QVERIFY(window->GridShown());
    }

    // The person opens Help, About while the statement runs, or while "Last record",
    // Ctrl+End or the copy of a whole column or of everything reads the rest of a result, and
    // leaves it open well past the work's own time: the work ends meanwhile, in about its own
    // time, the window answering all along, and its rows are shown once About is closed; a
    // copy is on the clipboard, every row of it, before About is closed.
    void statementGoesOnWhileAModalWindowIsOpen_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<QString>("lastValue");
        const int rows = 2000000;
        QTest::newRow("Run") << "run" << SlowCount(rows) << 1 << QString::number(rows);
        // The first block comes at once, the rows after it only from far down the recursion.
        QTest::newRow("Last record") << "lastRecord" << SlowTail(3000000) << 253 << QStringLiteral("3000000");
        QTest::newRow("Ctrl+End") << "ctrlEnd" << SlowTail(3000000) << 253 << QStringLiteral("3000000");
        QTest::newRow("copy of everything") << "copyAll" << SlowTail(3000000) << 253 << QStringLiteral("3000000");
        QTest::newRow("copy of a column") << "copyColumn" << SlowTail(3000000) << 253 << QStringLiteral("3000000");
    }
    void statementGoesOnWhileAModalWindowIsOpen()
    {
        QFETCH(QString, how);
        QFETCH(QString, sql);
        QFETCH(int, rowCount);
        QFETCH(QString, lastValue);
        const bool fetch = how != QLatin1String("run");
        const bool copies = how.startsWith(QLatin1String("copy"));
        TMainForm form;
        m_fixture->ShowLoggedOn(form);
        TSqlForm *window = SourceSqlWindow(form, sql);
        QVERIFY(window != nullptr);
        if (fetch)
            PressRun(window);
        const qint64 ownTime = PressAndWait(window, how);
        QVERIFY2(ownTime > 300, qPrintable(QStringLiteral("the work took only %1 ms").arg(ownTime)));
        if (fetch)
            PressRun(window);

        QElapsedTimer clock;
        qint64 endedAt = -1;
        qint64 closedAt = -1;
        qint64 shownAt = -1;
        qint64 copiedAt = -1;
        bool aboutShown = false;
        QClipboard *clipboard = QGuiApplication::clipboard();
        clipboard->setText(QStringLiteral("before"));
        const QMetaObject::Connection copied = connect(clipboard, &QClipboard::dataChanged, this, [&] {
            if (copiedAt < 0)
                copiedAt = clock.elapsed();
        });
        const auto stopWatchingCopies = qScopeGuard([copied] { disconnect(copied); });
        QTimer watchEnd;
        connect(&watchEnd, &QTimer::timeout, this, [&] {
            if (endedAt < 0 && !window->Running())
                endedAt = clock.elapsed();
        });
        TModalDriver::WhenShown(
            QStringLiteral("AboutBox"),
            [&](QWidget *about) {
                aboutShown = true;
                shownAt = clock.elapsed();
                UScreenshot::Save(&form, QStringLiteral("MainFormBusy-AboutWhileRunning"));
                QTimer::singleShot(static_cast<int>(ownTime * 2 + 1000), about, [&closedAt, &clock, about] {
                    closedAt = clock.elapsed();
                    qobject_cast<QDialog *>(about)->reject();
                });
            },
            30000);
        QTimer::singleShot(300, &form, [&form] { form.actAbout->trigger(); });
        TAnswerWatch answers;
        clock.start();
        watchEnd.start(20);
        Press(window, how);
        QTRY_VERIFY_WITH_TIMEOUT(!window->Running(), 60000);
        QTRY_VERIFY(closedAt >= 0);
        watchEnd.stop();

        QVERIFY(aboutShown);
        QVERIFY2(endedAt >= 0 && endedAt < closedAt,
                 qPrintable(QStringLiteral("ended at %1 ms, About closed at %2 ms").arg(endedAt).arg(closedAt)));
        QVERIFY2(endedAt < ownTime * 3 / 2 + 1000,
                 qPrintable(QStringLiteral("ended at %1 ms, its own time %2 ms").arg(endedAt).arg(ownTime)));
        QVERIFY2(answers.Longest < 1000,
                 qPrintable(QStringLiteral("the window went %1 ms without an answer").arg(answers.Longest)));
        QVERIFY(window->GridShown());
        TSqlResultModel *model = window->ResultModel();
        QCOMPARE(model->rowCount(), rowCount);
        QCOMPARE(model->index(rowCount - 1, 0).data().toString(), lastValue);
        if (fetch && !copies) {
            // The grid is on the last row, and shows it.
            QCOMPARE(window->Grid()->currentIndex().row(), rowCount - 1);
            QTRY_VERIFY(window->Grid()->viewport()->rect().intersects(
                window->Grid()->visualRect(model->index(rowCount - 1, 0))));
        }
        QVERIFY(window->StatusBar()->currentMessage().endsWith(QStringLiteral(" second(s)")));
        if (copies) {
            QVERIFY2(shownAt >= 0 && shownAt < copiedAt && copiedAt < closedAt,
                     qPrintable(QStringLiteral("About shown at %1 ms, copied at %2 ms, About closed at %3 ms")
                                    .arg(shownAt)
                                    .arg(copiedAt)
                                    .arg(closedAt)));
            const QString text = clipboard->text();
            QVERIFY(text.endsWith(QStringLiteral("\r\n")));
            const QStringList lines = text.chopped(2).split(QStringLiteral("\r\n"));
            QCOMPARE(lines.size(), rowCount + 1);
            QCOMPARE(lines.first(), QStringLiteral("x"));
            QCOMPARE(lines.at(1), QStringLiteral("1"));
            QCOMPARE(lines.last(), lastValue);
        }
        UScreenshot::Save(&form, QStringLiteral("MainFormBusy-EndedUnderAbout"));
    }
    // A second window's script drops the table the first window's result still reads (SQLite
    // lets no drop pass a pending read: "database table is locked"). The first window's grid
    // first gets every row it had still to read, each put into its model on the model's own
    // thread, the window answering meanwhile; then the drop goes through.
    void scriptBesidePendingRowsGetsThemAllOnTheGuiThread()
    {
        m_fixture->Source->Exec(QStringLiteral("create table ONE_ROW (ID integer)"));
        m_fixture->Source->Exec(QStringLiteral("insert into ONE_ROW values (1)"));
        TMainForm form;
        m_fixture->ShowLoggedOn(form);
        // The read holds ONE_ROW open while the recursion beside it takes a second or more,
        // three times the least wait the check below asks for even on a fast, idle machine.
        const int rows = 10000000;
        TSqlForm *reading = SourceSqlWindow(
            form, QStringLiteral("select x from ONE_ROW cross join (with recursive c(x) as (select 1 union all "
                                 "select x + 1 from c where x < %1) select x from c) where x <= 250 or "
                                 "x % 1000000 = 0")
                      .arg(rows));
        QVERIFY(reading != nullptr);
        PressRun(reading);
        TSqlResultModel *model = reading->ResultModel();
        QVERIFY2(model->rowCount() > 0 && model->canFetchMore(), "the first window's read is not pending");
        int offThread = 0;
        const auto check = [&offThread, model] {
            if (QThread::currentThread() != model->thread())
                ++offThread;
        };
        connect(model, &QAbstractItemModel::rowsAboutToBeInserted, model, check, Qt::DirectConnection);
        connect(model, &QAbstractItemModel::rowsInserted, model, check, Qt::DirectConnection);

        TSqlForm *script =
            SourceSqlWindow(form, QStringLiteral("create table LATER (ID integer);\ndrop table ONE_ROW"));
        QVERIFY(script != nullptr);
        TAnswerWatch answers;
        const qint64 took = PressRun(script);
        QVERIFY2(!script->Info()->toPlainText().contains(QStringLiteral("locked")),
                 qPrintable(script->Info()->toPlainText()));
        QVERIFY(!m_fixture->Source->HasTable(QStringLiteral("ONE_ROW")));
        QVERIFY(m_fixture->Source->HasTable(QStringLiteral("LATER")));
        QCOMPARE(offThread, 0);
        const int shown = 250 + rows / 1000000;
        QCOMPARE(model->rowCount(), shown);
        QCOMPARE(model->index(shown - 1, 0).data().toString(), QString::number(rows));
        QVERIFY2(took > 300, qPrintable(QStringLiteral("the rest took only %1 ms").arg(took)));
        QVERIFY2(answers.Longest < 1000,
                 qPrintable(QStringLiteral("the window went %1 ms without an answer").arg(answers.Longest)));
        UScreenshot::Save(&form, QStringLiteral("MainFormBusy-ScriptBesidePendingRows"));
    }
};

QTEST_MAIN(TestMainFormBusy)
#include "tst_UMainFormBusy.moc"
