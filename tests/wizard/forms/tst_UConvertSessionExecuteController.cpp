// The run page's controller on real run pages and SQLite files: the copy with its progress
// and output, the connection checks before it, Stop (during a run and after it), two runs in
// one page, the per-item output of sets in the second bar or in an item-map grid, the
// package classes it insists on, and how often a long copy lets the window repaint.

#include "engine/forms/UGUIProgressMonitor.h"
#include "engine/forms/UGridBatchOutputer.h"
#include "engine/forms/UProgressBatchOutputer.h"
#include "engine/run/UConvertSessionExecutor.h"
#include "foundation/UAppServices.h"
#include "foundation/UException.h"
#include "foundation/forms/UElidedLabel.h"
#include "foundation/forms/UWidgetDialogs.h"
#include "platform/dac/UDacConnection.h"
#include "tests/support/TFormControls.h"
#include "tests/support/TLogCapture.h"
#include "tests/support/TScriptedUserDialogs.h"
#include "tests/support/UScreenshot.h"
#include "tests/wizard/TSetsFixture.h"
#include "tests/wizard/forms/TProductWizardFactory.h"
#include "wizard/forms/UWizardFormsClassInit.h"
#include "wizard/forms/framework/UConvertExecuteUIPackage.h"
#include "wizard/forms/framework/UConvertSessionExecuteController.h"
#include "wizard/forms/framework/UConvertUIPackage.h"
#include "wizard/forms/framework/UItemMapUIPackage.h"
#include "wizard/forms/framework/UNItemConvertExecuteUIPackage.h"
#include "wizard/forms/framework/UProgressBatchOutputUIPackage.h"
#include "wizard/forms/pages/UOutputAllDlg.h"
#include "wizard/forms/pages/UOutputDlg.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {
QStringList MemoLines(QWidget *page)
{
    return Find<QPlainTextEdit>(page, "memOutput")->toPlainText().split(QLatin1Char('\n'));
}

// Counts the paint events a widget receives.
class TPaintCounter : public QObject
{
public:
    explicit TPaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int Paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++Paints;
        return false;
    }
};

// The run page of one item as the wizard has it: page, package bound to it, the controller
// with the session and the package.
template <typename TController, typename TPage, typename TPackage> struct TRunPage
{
    explicit TRunPage(TConvertSession &session)
    {
        Package.Bind(&Page);
        Controller.SetSession(&session);
        Controller.SetUIPackage(&Package);
        Page.OnStop = [this](TWizardDlg *) { Controller.Stop(); };
    }
    // As the wizard's RunConvert drives it.
    bool Run()
    {
        Page.BeginRun();
        const bool ran = Controller.Run();
        Page.EndRun();
        return ran;
    }
    TPage Page;
    TPackage Package;
    TController Controller;
};
using TOneItemPage = TRunPage<TConvertSessionExecuteController, TOutputDlg, TConvertExecuteUIPackage>;
using TSetPage =
    TRunPage<TNItemConvertSessionExecuteController, TOutputAllDlg, TNItemConvertExecuteUIPackage>;

// A set run page that also holds the item-map grid (as a product with such a page has it).
class TGridRunPage : public TOutputAllDlg
{
public:
    TGridRunPage()
    {
        Grid = new QTableWidget(3, 6, WorkPanel());
        Grid->setObjectName(QStringLiteral("grdTables"));
        static_cast<QGridLayout *>(WorkPanel()->layout())->addWidget(Grid, 1, 0);
        for (int row = 0; row < 3; ++row)
            Grid->setItem(row, 1, new QTableWidgetItem(QStringLiteral("SALES%1").arg(row + 1)));
    }
    QTableWidget *Grid;
};
} // namespace

class TestConvertSessionExecuteController : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSetsFixture> m_sets;

    QString TableSession(const QString &table, const QStringList &extra = {})
    {
        QStringList lines = {QStringLiteral("ConvertType=TableToTable"), QStringLiteral("SourceType=Table"),
                             QStringLiteral("DestType=Table"),           QStringLiteral("SourceSchema=main"),
                             QStringLiteral("SourceTable=") + table,     QStringLiteral("DestSchema=main"),
                             QStringLiteral("DestTable=") + table,       QStringLiteral("LoadType=1")};
        return m_sets->WriteIni(table + QStringLiteral(".uld"), QStringLiteral("Load"), lines << extra);
    }
    QString SalesSession()
    {
        return m_sets->WriteIni(
            QStringLiteral("sales.uls"), QStringLiteral("Load"),
            {QStringLiteral("ConvertType=TableSetToTable"), QStringLiteral("SourceType=TableSet"),
             QStringLiteral("DestType=Table"), QStringLiteral("SourceSchema=main"),
             QStringLiteral("SelectedItems=SALES1,SALES2,SALES3"), QStringLiteral("DestSchema=main"),
             QStringLiteral("DestTable=ALL_SALES"), QStringLiteral("LoadType=1")});
    }
    int TargetCount(const QString &table)
    {
        return m_sets->Target->Rows(QStringLiteral("select count(*) from ") + table).front().front().toInt();
    }
    void NumberedRows(const QString &table, int count)
    {
        m_sets->Source->Exec(QStringLiteral("create table %1 (ID integer, NAME text)").arg(table));
        m_sets->Source->Exec(QStringLiteral("insert into %1 with recursive n(i) as (select 1 union all select "
                                            "i + 1 from n where i < %2) select i, 'row ' || i from n")
                                 .arg(table)
                                 .arg(count));
        m_sets->Target->Exec(QStringLiteral("create table %1 (ID integer, NAME text)").arg(table));
    }

    // The title of a message box as the program shows one, read while it is open.
    static QString ShownMessageTitle()
    {
        TWidgetUserDialogs dialogs;
        QString title;
        QTimer::singleShot(0, [&title] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            title = box->windowTitle();
            box->accept();
        });
        dialogs.ShowMessage(QStringLiteral("Saved."), mtInformation);
        return title;
    }

private slots:
    void initTestCase() { QGuiApplication::setApplicationDisplayName(QStringLiteral("Quillmere")); }

    void init()
    {
        m_sets = std::make_unique<TSetsFixture>();
        UWizardFormsClassInit::RegisterClasses(*m_sets->Factory);
        NumberedRows(QStringLiteral("ORDERS"), 250);
        for (int i = 1; i <= 3; ++i) {
            m_sets->Source->Exec(QStringLiteral("create table SALES%1 (ID integer, NAME text)").arg(i));
            m_sets->Source->Exec(QStringLiteral("insert into SALES%1 values (%1, 'n%1')").arg(i));
        }
        m_sets->Target->Exec(QStringLiteral("create table ALL_SALES (ID integer, NAME text)"));
    }
    void cleanup()
    {
        UAppServices::SetMessagePump(nullptr);
        m_sets.reset();
    }

    // A run writes "Converting..." and the result into the memo and the log file, and moves
    // the bar to the end; a second run clears the memo first and logs into the same file.
    void runsShowProgressAndOutputTwice()
    {
        const QString log = m_sets->FilePath(QStringLiteral("run.log"));
        auto session = m_sets->Load(TableSession(QStringLiteral("ORDERS"), {QStringLiteral("LogFile=") + log}));
        TOneItemPage run(*session);
        run.Page.show();
        for (int round = 1; round <= 2; ++round) {
            QVERIFY(run.Run());
            const QStringList memo = MemoLines(&run.Page);
            QCOMPARE(memo.count(QStringLiteral("Converting...")), 1);
            QCOMPARE(memo.first(), QStringLiteral("Converting..."));
            QVERIFY2(memo.join('\n').contains(QStringLiteral("Total Convert Records: 250")), qPrintable(memo.join('\n')));
            QCOMPARE(Find<QProgressBar>(&run.Page, "pbConvert")->value(), 250);
            QCOMPARE(Find<QLabel>(&run.Page, "lblPercent")->text(), QStringLiteral("100 %"));
            QVERIFY(Find<QLabel>(&run.Page, "lblMessage")->text().startsWith(QStringLiteral("250 records")));
            QCOMPARE(TargetCount(QStringLiteral("ORDERS")), 250);
            QVERIFY(Find<QPushButton>(&run.Page, "btnClose")->isEnabled());
            QVERIFY(!Find<QPushButton>(&run.Page, "btnStop")->isEnabled());
        }
        UScreenshot::Save(&run.Page, QStringLiteral("run page"));
        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()).count(QStringLiteral("Converting...")), 2);
    }

    // The source is checked first; when it fails, neither the target is checked nor the
    // memo of the last run touched, and nothing is copied.
    void failedSourceCheckRunsNothing()
    {
        auto session = m_sets->Load(TableSession(QStringLiteral("ORDERS")));
        TOneItemPage run(*session);
        QVERIFY(run.Run());
        const QString before = Find<QPlainTextEdit>(&run.Page, "memOutput")->toPlainText();
        m_sets->Target->Exec(QStringLiteral("delete from ORDERS"));

        TDacConnection *source = m_sets->Source->Object->GetConnection();
        source->Disconnect();
        source->Database = m_sets->FilePath(QStringLiteral("missing/folder/source.db"));
        source->SpecificOptions.SetValues(QStringLiteral("ForceCreateDatabase"), QStringLiteral("False"));
        m_sets->Target->Statements.clear();
        TLogCapture logs;
        QVERIFY(!run.Run());
        QCOMPARE(Find<QPlainTextEdit>(&run.Page, "memOutput")->toPlainText(), before);
        QCOMPARE(TargetCount(QStringLiteral("ORDERS")), 0);
        QCOMPARE(m_sets->Target->Statements, QStringList());
        QVERIFY2(!logs.Matching(QStringLiteral("TDBLogon.CheckConnection")).isEmpty(),
                 qPrintable(logs.Lines().join('\n')));
    }

    // Stop in the middle ends the copy early; Stop after the end still notes "Stopped";
    // either way the wizard's window tells of it, while message boxes keep the program's title.
    void stopDuringAndAfterTheRun()
    {
        NumberedRows(QStringLiteral("BIG"), 20000);
        auto session = m_sets->Load(TableSession(QStringLiteral("BIG")));
        TOneItemPage run(*session);
        run.Page.show();
        UAppServices::InstallEventLoopPump();
        bool stopUsable = false;
        QTimer::singleShot(0, &run.Page, [&] {
            auto *stop = Find<QPushButton>(&run.Page, "btnStop");
            stopUsable = stop->isEnabled() && !Find<QPushButton>(&run.Page, "btnClose")->isEnabled();
            QTest::mouseClick(stop, Qt::LeftButton);
        });
        run.Run();
        QVERIFY(stopUsable);
        QVERIFY2(TargetCount(QStringLiteral("BIG")) < 20000, "the copy ran to its end");
        QVERIFY(MemoLines(&run.Page).contains(QStringLiteral("Stopped")));
        QCOMPARE(run.Page.windowTitle(), QStringLiteral("QuillmereConvert Stop"));
        QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("Quillmere"));
        QCOMPARE(ShownMessageTitle(), QStringLiteral("Quillmere"));

        auto done = m_sets->Load(TableSession(QStringLiteral("ORDERS")));
        TOneItemPage finished(*done);
        QVERIFY(finished.Run());
        QVERIFY(!Find<QPushButton>(&finished.Page, "btnStop")->isEnabled());
        // A click that reaches Stop as the run ends.
        finished.Page.StopClick();
        QCOMPARE(MemoLines(&finished.Page).last(), QStringLiteral("Stopped"));
        QCOMPARE(TargetCount(QStringLiteral("ORDERS")), 250);
        QCOMPARE(finished.Page.windowTitle(), QStringLiteral("QuillmereConvert Stop"));
        QCOMPARE(ShownMessageTitle(), QStringLiteral("Quillmere"));
    }

    // A set run page without the item-map grid counts the items in its second bar.
    void setRunShowsItemsInTheSecondBar()
    {
        auto session = m_sets->Load(SalesSession());
        TSetPage run(*session);
        QVERIFY(!run.Package.HasGrid);
        QVERIFY(dynamic_cast<TProgressBatchOutputer *>(run.Controller.BatchOutputer()) != nullptr);
        QCOMPARE(run.Controller.Executor()->BatchOutputer, run.Controller.BatchOutputer());
        run.Page.show();
        // As inside the wizard: long texts do not widen the window.
        run.Page.setFixedSize(run.Page.size());
        QVERIFY(run.Run());
        QCOMPARE(TargetCount(QStringLiteral("ALL_SALES")), 3);
        // The labels were painted during the run with the room their texts need: a later pass
        // of the event loop lays nothing out again (else "100 %" was painted as a bare "1").
        QHash<QString, QRect> painted;
        for (const char *name :
             {"lblPercent", "lblMessage", "lblNotify", "lblBatchPercent", "lblBatchMessage", "lblBatchNotify"})
            painted.insert(QLatin1String(name), Find<QLabel>(&run.Page, name)->geometry());
        QCoreApplication::processEvents();
        for (auto label = painted.cbegin(); label != painted.cend(); ++label)
            QCOMPARE(Find<QLabel>(&run.Page, qPrintable(label.key()))->geometry(), label.value());
        QVERIFY(Find<QLabel>(&run.Page, "lblBatchPercent")->width() >=
                Find<QLabel>(&run.Page, "lblBatchPercent")->sizeHint().width());
        auto *bar = Find<QProgressBar>(&run.Page, "pbBatch");
        QCOMPARE(bar->maximum(), 3);
        QCOMPARE(bar->value(), 3);
        const QString line = Find<QLabel>(&run.Page, "lblBatchMessage")->text();
        QVERIFY2(line.startsWith(QStringLiteral("3 tables / 3 tables")), qPrintable(line));
        UScreenshot::Save(&run.Page, QStringLiteral("set run page"));
    }

    // At the wizard's size, the progress lines show whole while the copy runs, on the page of
    // one item and on the set page, and the set page's batch line with its total at the end.
    void progressLinesShowWholeDuringTheRun_data()
    {
        QTest::addColumn<bool>("set");
        QTest::newRow("one item") << false;
        QTest::newRow("set") << true;
    }
    void progressLinesShowWholeDuringTheRun()
    {
        QFETCH(bool, set);
        NumberedRows(QStringLiteral("BIG"), 30000);
        std::unique_ptr<TConvertSession> session;
        if (set)
            session = m_sets->Load(m_sets->WriteIni(
                QStringLiteral("big.uls"), QStringLiteral("Load"),
                {QStringLiteral("ConvertType=TableSetToTable"), QStringLiteral("SourceType=TableSet"),
                 QStringLiteral("DestType=Table"), QStringLiteral("SourceSchema=main"),
                 QStringLiteral("SelectedItems=SALES1,BIG,SALES2"), QStringLiteral("DestSchema=main"),
                 QStringLiteral("DestTable=ALL_SALES"), QStringLiteral("LoadType=1")}));
        else
            session = m_sets->Load(TableSession(QStringLiteral("BIG")));
        std::unique_ptr<TOneItemPage> one;
        std::unique_ptr<TSetPage> many;
        TWizardDlg *page = nullptr;
        if (set) {
            many = std::make_unique<TSetPage>(*session);
            page = &many->Page;
        } else {
            one = std::make_unique<TOneItemPage>(*session);
            page = &one->Page;
        }
        page->setFixedSize(624, 442);
        page->show();
        UAppServices::InstallEventLoopPump();
        QStringList labels{QStringLiteral("lblMessage")};
        if (set)
            labels << QStringLiteral("lblBatchMessage");
        // Each label as painted once it carries a remaining time.
        QHash<QString, QStringList> shown;
        QHash<QString, QString> texts;
        QTimer watch;
        connect(&watch, &QTimer::timeout, page, [&] {
            for (const QString &name : labels) {
                auto *label = Find<TElidedLabel>(page, qPrintable(name));
                if (shown.contains(name) || !label->text().contains(QStringLiteral("Remaining: ")))
                    continue;
                texts.insert(name, label->text());
                shown.insert(name, label->ShownLines());
            }
            if (shown.size() == labels.size() && watch.isActive()) {
                watch.stop();
                UScreenshot::Save(page, set ? QStringLiteral("set run page, running")
                                            : QStringLiteral("run page, running"));
            }
        });
        watch.start(10);
        QVERIFY(set ? many->Run() : one->Run());
        for (const QString &name : labels) {
            QVERIFY2(shown.contains(name), qPrintable(name + QStringLiteral(" had no remaining time")));
            QCOMPARE(shown.value(name).join(TElidedLabel::Gap()), texts.value(name));
        }
        if (set) {
            auto *batch = Find<TElidedLabel>(page, "lblBatchMessage");
            QVERIFY2(batch->text().contains(QStringLiteral("Total Records: ")), qPrintable(batch->text()));
            QCOMPARE(batch->ShownLines().join(TElidedLabel::Gap()), batch->text());
            UScreenshot::Save(page, QStringLiteral("set run page, done"));
        }
        auto *message = Find<TElidedLabel>(page, "lblMessage");
        QCOMPARE(message->ShownLines().join(TElidedLabel::Gap()), message->text());
    }

    // With the grid on the page, each item's state goes into its row, in the columns of the
    // item-map package that the whole-wizard package handed on.
    void setRunWritesIntoTheItemMapGrid()
    {
        auto session = m_sets->Load(SalesSession());
        TItemMapUIPackage itemMap;
        itemMap.ColumnConfig()->SourceColumn = 1;
        itemMap.ColumnConfig()->StateColumn = 4;
        itemMap.ColumnConfig()->RowsColumn = 5;
        itemMap.ColumnConfig()->DestColumn = 2;
        TGridRunPage page;
        TNItemConvertExecuteUIPackage package;
        package.SetItemMapColumnConfig(itemMap.ColumnConfig());
        package.Bind(&page);
        QVERIFY(package.HasGrid);
        QCOMPARE(package.ProgressOutput()->pbBatch, nullptr);
        TNItemConvertSessionExecuteController controller;
        controller.SetSession(session.get());
        controller.SetUIPackage(&package);
        auto *grid = dynamic_cast<TGridBatchOutputer *>(controller.BatchOutputer());
        QVERIFY(grid != nullptr);
        QVERIFY(controller.Run());
        for (int row = 0; row < 3; ++row) {
            QVERIFY2(page.Grid->item(row, 4) != nullptr && !page.Grid->item(row, 4)->text().isEmpty(),
                     "no state in the grid");
            QCOMPARE(page.Grid->item(row, 5)->text(), QStringLiteral("1"));
            QCOMPARE(page.Grid->item(row, 2)->text(), QStringLiteral("ALL_SALES"));
        }
    }

    // Each controller takes only the run package of its own kind; the whole-wizard package
    // of the set-to-set wizard only the set run package.
    void wrongPackageClassIsACastError()
    {
        auto session = m_sets->Load(SalesSession());
        TOutputAllDlg page;
        TConvertExecuteUIPackage oneItem;
        oneItem.Bind(&page);
        TNItemConvertSessionExecuteController controller;
        controller.SetSession(session.get());
        try {
            controller.SetUIPackage(&oneItem);
            QFAIL("no cast error");
        } catch (const EInvalidCast &error) {
            QCOMPARE(error.Message(), QStringLiteral("Cast Error: TPartUIPackage to TNItemConvertExecuteUIPackage, "
                                                     "Real type: TConvertExecuteUIPackage"));
        }
        TItemMapUIPackage itemMap;
        TConvertSessionExecuteController plain;
        try {
            plain.SetUIPackage(&itemMap);
            QFAIL("no cast error");
        } catch (const EInvalidCast &error) {
            QCOMPARE(error.Message(), QStringLiteral("Cast Error: TPartUIPackage to TConvertExecuteUIPackage, "
                                                     "Real type: TItemMapUIPackage"));
        }
        // A factory whose set-to-set run package is the one-item one.
        auto factory = TProductWizardFactory::New();
        factory->RegisterFrameworkClass(QStringLiteral("TNItemConvertExecuteUIPackage"),
                                        [](const TFrameworkClassArgs &) {
                                            return std::make_unique<TConvertExecuteUIPackage>();
                                        });
        auto options = TConvertTypeOptions::NewFromConvertType(QStringLiteral("TableSetToTableSet"));
        try {
            factory->NewConvertUIPackage(*options);
            QFAIL("no cast error");
        } catch (const EInvalidCast &error) {
            QCOMPARE(error.Message(), QStringLiteral("Cast Error: TConvertExecuteUIPackage to "
                                                     "TNItemConvertExecuteUIPackage, Real type: "
                                                     "TConvertExecuteUIPackage"));
        }
    }

    // A long copy lets the window's events run and repaints its display now and then, not
    // for every row (nor for every hundredth); Stop stays usable all the same.
    void longCopyRepaintsAtAnInterval()
    {
        const int rows = 200000;
        NumberedRows(QStringLiteral("HUGE"), rows);
        auto session = m_sets->Load(TableSession(QStringLiteral("HUGE")));
        TOneItemPage run(*session);
        run.Page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&run.Page));
        TPaintCounter barPaints(Find<QProgressBar>(&run.Page, "pbConvert"));
        TPaintCounter messagePaints(Find<QLabel>(&run.Page, "lblMessage"));
        int passes = 0;
        QTimer pass;
        QObject::connect(&pass, &QTimer::timeout, [&] { ++passes; });
        pass.start(0);
        UAppServices::InstallEventLoopPump();
        QElapsedTimer clock;
        clock.start();
        QVERIFY(run.Run());
        const qint64 elapsed = clock.elapsed();
        pass.stop();
        QCOMPARE(TargetCount(QStringLiteral("HUGE")), rows);
        // One event pass per interval at most; a label or the bar is painted at once at most
        // once per interval and again by the pass that follows, with room for the start and
        // the end.
        const int intervals = int(elapsed / UAppServices::MessagePumpIntervalMs);
        const int allowed = intervals + 20;
        const int allowedPaints = 3 * intervals + 20;
        qInfo("%d rows in %lld ms: %d event passes, %d bar paints, %d label paints", rows, elapsed, passes,
              barPaints.Paints, messagePaints.Paints);
        QVERIFY(passes > 0);
        QVERIFY2(passes <= allowed, qPrintable(QString::number(passes)));
        QVERIFY2(barPaints.Paints <= allowedPaints, qPrintable(QString::number(barPaints.Paints)));
        QVERIFY2(messagePaints.Paints <= allowedPaints, qPrintable(QString::number(messagePaints.Paints)));
        QVERIFY(Find<QLabel>(&run.Page, "lblMessage")->text().startsWith(QStringLiteral("200000 records")));
    }
};

QTEST_MAIN(TestConvertSessionExecuteController)
#include "tst_UConvertSessionExecuteController.moc"
