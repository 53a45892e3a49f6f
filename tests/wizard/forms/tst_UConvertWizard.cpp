// A wizard of stub pages walked as a person would: page order, captions = step names, the
// current step shown, Back keeps values, changes fanned out from the source, the run's busy
// state, a failing run back to idle, closing (refused while running, the save question on
// the run page, one page closing all), loading a session file onto the summary.

#include "tests/support/TLogCapture.h"
#include "tests/support/TScriptedUserDialogs.h"
#include "tests/support/UScreenshot.h"
#include "tests/wizard/forms/TStubWizard.h"
#include "wizard/forms/framework/USessionManager.h"

#include <QListWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {
std::unique_ptr<TConvertTypeOptions> TableToTable()
{
    return TConvertTypeOptions::NewFromConvertType(QStringLiteral("TableToTable"));
}

// The person's part, run once the wizard's modal loop is up.
void WhenShown(std::function<void()> script)
{
    // The zero-delay timer fires only once an event loop runs, so the script starts inside the
    // modal loop of the Execute or LoadSessionFile call that follows. It must therefore be
    // scheduled before that call.
    QTimer::singleShot(0, [script] {
        script();
        // A script that leaves the wizard open would hang the test: close it for good.
        if (QWidget *modal = QApplication::activeModalWidget()) {
            // qFail only records the failure and returns; the lambda keeps going, so the next line
            // still has to end the modal loop or the blocking call would never return.
            QTest::qFail("the wizard was left open", __FILE__, __LINE__);
            static_cast<QDialog *>(modal)->done(0);
        }
    });
}

// The person's walk: the source table typed, then Next on each of the first pages.
void TypeSourceAndNext(TConvertWizard &wizard, std::size_t pages)
{
    // keyClicks types one key at a time, so each character fires its own change event. The tests
    // count calls per keystroke because of this.
    QTest::keyClicks(wizard.Host()->findChild<QLineEdit *>(QStringLiteral("edtSourceTable")),
                     QStringLiteral("ORDERS"));
    // With 3 the walk presses Next on the source, target and summary pages, which reaches the run
    // page and starts the run. With 2 it stops on the summary page.
    for (std::size_t page = 0; page < pages; ++page)
        QTest::mouseClick(wizard.Dialogs()[page]->NextButton(), Qt::LeftButton);
}

// The step list marks the current step with a bold font.
bool IsBold(QListWidget *steps, int row)
{
    return steps->item(row)->font().bold();
}
} // namespace

class tst_UConvertWizard : public QObject
{
    Q_OBJECT

    std::unique_ptr<TStubSessionFactory> m_factory;
    // initTestCase points the global SessionManager at this member and cleanupTestCase clears it,
    // so the manager outlives every wizard the tests create.
    TSessionManager m_manager;

private slots:
    void initTestCase()
    {
        // Test mode sends QStandardPaths lookups to test locations instead of the user's real
        // folders.
        QStandardPaths::setTestModeEnabled(true);
        m_factory = TConvertSessionObjectFactory::Create<TStubSessionFactory>();
        // One in-memory ORDERS table is registered for the whole run and is read by every test's
        // source page.
        MemoryTables().insert(QStringLiteral("ORDERS"), OrdersTable(3));
        SessionManager = &m_manager;
    }

    void cleanupTestCase() { SessionManager = nullptr; }

    void init()
    {
        // The stub hooks and flags are static and shared, so they are reset before each test to
        // keep one test's failure or callback out of the next.
        StubCalls().clear();
        TStubExecuteController::DuringRun = nullptr;
        TStubExecuteController::Failure.clear();
        TStubDestController::FailSave = false;
    }

    void walkThroughEveryPageAndRun()
    {
        // The scripted dialogs here answer the save question with No, as the closing check below
        // expects.
        TScriptedUserDialogs dialogs{false};
        auto wizard = TConvertWizard::Create<TStubWizard>(TableToTable(), m_factory.get());
        // While the wizard lives, the global points at its own options; after the reset at the end
        // of this test it is null again.
        QCOMPARE(CurrentConvertTypeOptions, wizard->TypeOptions());
        TWizardHost *host = wizard->Host();
        const auto &pages = wizard->Dialogs();
        QCOMPARE(int(pages.size()), 4);
        WhenShown([&] {
            const QStringList captions = {"Source Table", "Target Table", "Summary", "Convert"};
            for (int i = 0; i < 4; ++i) {
                QCOMPARE(pages[i]->windowTitle(), captions[i]);
                QVERIFY(IsBold(pages[i]->WizardImage(), i));
                // (i + 1) % 4 checks that the following step is not bold, wrapping from the run
                // page (3) back to the source step (0).
                QVERIFY(!IsBold(pages[i]->WizardImage(), (i + 1) % 4));
            }
            QCOMPARE(host->windowTitle(), QStringLiteral("Source Table"));
            auto *source = host->findChild<QLineEdit *>(QStringLiteral("edtSourceTable"));
            QVERIFY(pages[0]->BackButton()->isHidden());
            UScreenshot::Save(host, QStringLiteral("SourcePage"));

            // Next with nothing chosen stays, with the part's own message.
            QTest::mouseClick(pages[0]->NextButton(), Qt::LeftButton);
            QCOMPARE(host->CurrentPage(), pages[0]);
            QCOMPARE(dialogs.MessageTexts(), QStringList({"edtSourceTable: please enter a table."}));

            QTest::keyClicks(source, QStringLiteral("ORDERS"));
            // Every change of the source reached the dependent parts, in order.
            QCOMPARE(StubCalls().mid(0, 3),
                     QStringList({"dest.SourceChanged", "fieldMap.SourceChanged", "preview.SourceChanged"}));
            QTest::mouseClick(pages[0]->NextButton(), Qt::LeftButton);
            QCOMPARE(host->CurrentPage(), pages[1]);
            QCOMPARE(host->windowTitle(), QStringLiteral("Target Table"));
            auto *dest = pages[1]->findChild<QLineEdit *>(QStringLiteral("edtDestTable"));
            // The target name is proposed from the source, so ORDERS becomes ORDERS_COPY.
            QCOMPARE(dest->text(), QStringLiteral("ORDERS_COPY"));
            UScreenshot::Save(host, QStringLiteral("TargetPage"));

            // Back shows the source page as it was left.
            QTest::mouseClick(pages[1]->BackButton(), Qt::LeftButton);
            QCOMPARE(host->CurrentPage(), pages[0]);
            QCOMPARE(source->text(), QStringLiteral("ORDERS"));
            QTest::mouseClick(pages[0]->NextButton(), Qt::LeftButton);
            // The list is cleared so only the two keys of "_2" are counted. Each one reaches
            // fieldMap alone, giving two DestChanged calls.
            StubCalls().clear();
            QTest::keyClicks(dest, QStringLiteral("_2"));
            QCOMPARE(StubCalls(), QStringList({"fieldMap.DestChanged", "fieldMap.DestChanged"}));
            QTest::mouseClick(pages[1]->NextButton(), Qt::LeftButton);
            QCOMPARE(host->CurrentPage(), pages[2]);
            UScreenshot::Save(host, QStringLiteral("SummaryPage"));

            StubCalls().clear();
            // Next on the summary both opens the run page and runs the copy before the click
            // returns, so BeginRun, run and EndRun are already recorded.
            QTest::mouseClick(pages[2]->NextButton(), Qt::LeftButton);
            QCOMPARE(host->CurrentPage(), pages[3]);
            QCOMPARE(
                StubCalls(),
                QStringList({"BeginRun", "run From : Memory: ORDERS; To : Memory: ORDERS_COPY_2", "EndRun"}));
            UScreenshot::Save(host, QStringLiteral("RunPage"));
            auto *run = static_cast<TStubRunPage *>(pages[3]);
            QTest::mouseClick(run->View, Qt::LeftButton);
            QCOMPARE(StubCalls().last(), QStringLiteral("dest.View ORDERS_COPY_2"));

            // Closing the run page of a changed session asks first; No closes without saving.
            QTest::mouseClick(run->CancelButton(), Qt::LeftButton);
            QCOMPARE(dialogs.Questions().size(), 1);
            QVERIFY(
                dialogs.Questions().at(0).startsWith(QStringLiteral("Save changed session now?\r\nFrom : ")));
        });
        // Execute blocks in the modal loop until the script closes the host.
        wizard->Execute();
        QVERIFY(!host->isVisible());
        wizard.reset();
        QVERIFY(CurrentConvertTypeOptions == nullptr);
    }

    void failingRunReturnsRunPageToIdle()
    {
        TScriptedUserDialogs dialogs;
        // A non-empty Failure makes the stub run fail with this text, which the wizard then shows
        // as a message.
        TStubExecuteController::Failure = QStringLiteral("ORA-00942: table or view does not exist");
        auto wizard = TConvertWizard::Create<TStubWizard>(TableToTable(), m_factory.get());
        TWizardHost *host = wizard->Host();
        auto *run = static_cast<TStubRunPage *>(wizard->RunDialog());
        WhenShown([&] {
            TypeSourceAndNext(*wizard, 3);
            // EndRun is still reached after the failure, which is what returns the buttons to
            // their idle state.
            QCOMPARE(StubCalls().last(), QStringLiteral("EndRun"));
            QCOMPARE(dialogs.MessageTexts(), QStringList({"ORA-00942: table or view does not exist"}));
            QVERIFY(!run->Stop->isEnabled());
            QVERIFY(run->View->isEnabled() && run->Save->isEnabled());
            QVERIFY(run->BackButton()->isEnabled() && run->CancelButton()->isEnabled());
            QVERIFY(!wizard->Running());
            host->close();
        });
        wizard->Execute();
    }

    void closingWhileRunningIsRefusedStopStaysUsable()
    {
        TScriptedUserDialogs dialogs;
        auto wizard = TConvertWizard::Create<TStubWizard>(TableToTable(), m_factory.get());
        TWizardHost *host = wizard->Host();
        auto *run = static_cast<TStubRunPage *>(wizard->RunDialog());
        bool stayedOpen = false;
        // DuringRun is called while the copy is still in progress. Close and Escape are both
        // refused there, and Stop is clicked to end the run.
        TStubExecuteController::DuringRun = [&] {
            host->close();
            host->reject(); // Escape
            stayedOpen = host->isVisible();
            QVERIFY(run->Stop->isEnabled());
            QTest::mouseClick(run->Stop, Qt::LeftButton);
        };
        WhenShown([&] {
            TypeSourceAndNext(*wizard, 3);
            QVERIFY(stayedOpen);
            QVERIFY(StubCalls().contains(QStringLiteral("stop")));
            // The refused close asked no question; only the close after the run ends the test.
            QVERIFY(dialogs.Questions().isEmpty());
            host->close();
        });
        wizard->Execute();
        QVERIFY(!host->isVisible());
    }

    void pageThatCannotSaveAsksBeforeClosing()
    {
        // The first question gets No and the second gets Yes, as the two clicks on the run page's
        // Cancel button below show.
        TScriptedUserDialogs dialogs{false, true};
        TLogCapture log;
        auto wizard = TConvertWizard::Create<TStubWizard>(TableToTable(), m_factory.get());
        TWizardHost *host = wizard->Host();
        WhenShown([&] {
            TypeSourceAndNext(*wizard, 3);
            // FailSave is set only after the run, so the copy itself succeeds and only the save on
            // closing fails.
            TStubDestController::FailSave = true;
            const QString question = QStringLiteral("Can not save session\r\nClose without saving?");
            // No keeps the wizard open with the edits.
            QTest::mouseClick(wizard->RunDialog()->CancelButton(), Qt::LeftButton);
            QVERIFY(host->isVisible());
            QCOMPARE(dialogs.Questions(), QStringList({question}));
            // The failed save is logged with the class, the method and the error text.
            QVERIFY(!log.Matching(QStringLiteral("Class: TStubDestController.SaveSessionOptions, disk full"))
                         .isEmpty());
            // Yes lets it close without saving.
            QTest::mouseClick(wizard->RunDialog()->CancelButton(), Qt::LeftButton);
            QCOMPARE(dialogs.Questions().size(), 2);
        });
        wizard->Execute();
        QVERIFY(!host->isVisible());
    }

    void closingSummaryClosesAllWithoutQuestion()
    {
        TScriptedUserDialogs dialogs;
        auto wizard = TConvertWizard::Create<TStubWizard>(TableToTable(), m_factory.get());
        TWizardHost *host = wizard->Host();
        int closed = 0;
        for (TWizardDlg *page : wizard->Dialogs()) {
            // The existing handler is copied before it is replaced, so each wrapped handler still
            // closes the other pages while counting its own call.
            const TPageEvent closeOthers = page->OnClose;
            page->OnClose = [&closed, closeOthers](TWizardDlg *from) {
                ++closed;
                closeOthers(from);
            };
        }
        WhenShown([&] {
            TypeSourceAndNext(*wizard, 2);
            QCOMPARE(host->CurrentPage(), wizard->SummaryDialog());
            host->close();
        });
        wizard->Execute();
        QVERIFY(!host->isVisible());
        // 4 means each of the four pages ran its close handler exactly once.
        QCOMPARE(closed, 4);
        QVERIFY(dialogs.Questions().isEmpty());
    }

    void loadedSessionOpensOnSummary()
    {
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("copy.uld"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // The session file is an INI file with a [Load] section and CRLF line ends, naming the
        // source and the target table.
        out.write("[Load]\r\nConvertType=TableToTable\r\nSourceType=Table\r\nDestType=Table\r\n"
                  "SourceTable=ORDERS\r\nDestTable=ORDERS_ARCHIVE\r\n");
        out.close();
        TScriptedUserDialogs dialogs;
        TLogCapture log;
        auto wizard = TConvertWizard::Create<TStubWizard>(TableToTable(), m_factory.get());
        TWizardHost *host = wizard->Host();
        WhenShown([&] {
            QCOMPARE(host->CurrentPage(), wizard->SummaryDialog());
            auto *summary = static_cast<TStubSummaryPage *>(wizard->SummaryDialog());
            QCOMPARE(summary->Summary->text(),
                     QStringLiteral("From : Memory: ORDERS\r\nTo : Memory: ORDERS_ARCHIVE"));
            UScreenshot::Save(host, QStringLiteral("LoadedSummary"));
            QTest::mouseClick(summary->BackButton(), Qt::LeftButton);
            QCOMPARE(host->findChild<QLineEdit *>(QStringLiteral("edtDestTable"))->text(),
                     QStringLiteral("ORDERS_ARCHIVE"));
            QTest::mouseClick(wizard->Dialogs()[1]->BackButton(), Qt::LeftButton);
            QCOMPARE(host->findChild<QLineEdit *>(QStringLiteral("edtSourceTable"))->text(),
                     QStringLiteral("ORDERS"));
            // Loading filled the pages with the events closed: nothing was proposed.
            QVERIFY(!StubCalls().contains(QStringLiteral("dest.SourceChanged")));
            host->close();
        });
        // LoadSessionFile runs the wizard itself, starting on the summary page, so the script
        // scheduled above runs inside its modal loop.
        wizard->LoadSessionFile(file);
        // The load is logged exactly once under the file's full path.
        QCOMPARE(log.Matching(QStringLiteral("Load session file: ") + file).size(), 1);
        QVERIFY(dialogs.Questions().isEmpty());
    }
};

QTEST_MAIN(tst_UConvertWizard)
#include "tst_UConvertWizard.moc"
