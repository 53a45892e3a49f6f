// The "Create Batch File" dialog on the SQLite test kind: the names it proposes, both logons
// shown, a launcher that runs the session from a shell, names that would destroy the session
// refused, and "Create && Schedule Task" handing the launcher to the task list.

#include "app/cmdline/ULogonBatchFileCreator.h"
#include "app/forms/UAppFormsClassInit.h"
#include "app/forms/ULogonBatchFileCreateDlg.h"
#include "app/tasks/forms/TaskList.h"
#include "app/tasks/forms/TaskWizard.h"
#include "foundation/UMyIniFile.h"
#include "tests/app/TProgramFixture.h"
#include "tests/app/forms/TOpenedUrls.h"
#include "tests/app/tasks/TFakeTaskScheduler.h"
#include "tests/app/tasks/TFormDriver.h"
#include "tests/support/TAccessibleNames.h"
#include "tests/support/TModalDriver.h"
#include "tests/support/TScriptedUserDialogs.h"
#include "tests/support/UScreenshot.h"
#include "tests/testkind/USqliteDBLogonOption.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>

namespace {
// Whole file content, or an empty array when the file cannot be opened, so a missing file compares
// as empty.
QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Clears the edit, then types the text key by key, so its change signals fire as they would for a
// person typing.
void SetText(QWidget *dialog, const char *name, const QString &text)
{
    QLineEdit *edit = Control<QLineEdit>(dialog, name);
    edit->clear();
    QTest::keyClicks(edit, text);
}
} // namespace

class TestLogonBatchFileCreateDlg : public QObject
{
    Q_OBJECT

private:
    // Created anew in init and dropped in cleanup, so each test gets fresh source and target
    // databases.
    std::unique_ptr<TProgramFixture> m_fixture;
    // The creator is given the addresses of both logon options, and cleanup drops the creator
    // before the fixture.
    TSqliteDBLogonOption m_sourceLogon;
    TSqliteDBLogonOption m_targetLogon;
    std::unique_ptr<TLogonBatchFileCreator> m_creator;
    // Folder for native user-scope settings, set in initTestCase so that QSettings writes go here.
    QTemporaryDir m_settings;

    // Runs `act` on the dialog once it shows, after pointing its launcher at the test program.
    void WhenDialogShown(std::function<void(TLogonBatchFileCreateDlg *)> act)
    {
        TModalDriver::WhenShown(QStringLiteral("LogonBatchFileCreateDlg"), [act](QWidget *window) {
            auto *dialog = qobject_cast<TLogonBatchFileCreateDlg *>(window);
            QVERIFY(dialog != nullptr);
            // Set before act runs, so the launcher that gets written calls the test program.
            dialog->Options().ProgramFile = TProgramFixture::TestKindProgram();
            act(dialog);
        });
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        UAppFormsClassInit::RegisterClasses();
    }

    void init()
    {
        m_fixture = std::make_unique<TProgramFixture>();
        // The target table that the sessions below copy into.
        m_fixture->MakeTargetTable(QStringLiteral("ORDERS_COPY"));
        m_sourceLogon.Database = m_fixture->Source->Path;
        m_targetLogon.Database = m_fixture->Target->Path;
        m_creator = std::make_unique<TLogonBatchFileCreator>();
        m_creator->SetSourceLogonOption(&m_sourceLogon);
        m_creator->SetTargetLogonOption(&m_targetLogon);
    }

    void cleanup()
    {
        TModalDriver::StopAll();
        // Removes any scheduler a test installed, so no later test hands tasks to it.
        TLogonBatchFileCreateDlg::SetScheduler(nullptr);
        m_creator.reset();
        m_fixture.reset();
    }

    void okWritesALauncherThatRunsTheSession()
    {
        // The folder name ends in .uld on purpose, to check the names the dialog proposes.
        const QString folder = m_fixture->FilePath(QStringLiteral("x.uld"));
        QVERIFY(QDir().mkpath(folder));
        const QString sessionFile = m_fixture->WriteSession(folder + QStringLiteral("/nightly.uld"),
                                                            QStringLiteral("ORDERS_COPY"), false);
        TScriptedUserDialogs messages;
        TOpenedUrls opened;
        QString logFile, batchFile;
        QStringList unnamed;
        WhenDialogShown([&](TLogonBatchFileCreateDlg *dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Create Batch File"));
            QCOMPARE(Control<QLineEdit>(dialog, "edtSessionFile")->text(), sessionFile);
            // Only the file's own suffix changes, not the folder's.
            logFile = Control<QLineEdit>(dialog, "edtLogFile")->text();
            batchFile = Control<QLineEdit>(dialog, "edtBatchFile")->text();
            QCOMPARE(Control<QLabel>(dialog, "lblSourceDBType")->text(),
                     QStringLiteral("Sqlite (Source DB)"));
            QCOMPARE(Control<QLabel>(dialog, "lblDestDBType")->text(), QStringLiteral("Sqlite (Target DB)"));
            QVERIFY(
                Control<QLabel>(dialog, "lblSourceDBOptionString")->text().contains(m_fixture->Source->Path));
            QVERIFY(
                Control<QLabel>(dialog, "lblDestDBOptionString")->text().contains(m_fixture->Target->Path));
            QCOMPARE(Control<QPushButton>(dialog, "btnScheduleTask")->text(),
                     QStringLiteral("Create && Schedule Task"));
            UScreenshot::Save(dialog, QStringLiteral("LogonBatchFileCreateDlg"));
            unnamed = TAccessibleNames::Unnamed(dialog);
            // OK creates the files, so CreateForSession returns true.
            Click(dialog, "btnOK");
        });
        QVERIFY(m_creator->CreateForSession(sessionFile));
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
        // nightly.uld gives nightly.log and nightly.sh in the same folder; the .sh launcher is run
        // by /bin/sh below.
        QCOMPARE(logFile, folder + QStringLiteral("/nightly.log"));
        QCOMPARE(batchFile, folder + QStringLiteral("/nightly.sh"));
        QCOMPARE(messages.MessageTexts(), QStringList{QStringLiteral("File ") + batchFile + " Created."});
        // The launcher's folder, never the launcher: a desktop may run a script it opens.
        QCOMPARE(opened.Urls, QStringList{QUrl::fromLocalFile(folder).toString()});
        // The session file still names the target database after the launcher is created.
        QCOMPARE(
            TMyIniFile(sessionFile).ReadString(QStringLiteral("TargetDB"), QStringLiteral("Database"), {}),
            m_fixture->Target->Path);

        // Runs the launcher under /bin/sh with the fixture's environment. The three rows must
        // arrive, and the log file the dialog proposed must report them.
        const TProgramResult result =
            m_fixture->Run(QStringLiteral("/bin/sh"), {batchFile}, m_fixture->Environment());
        QVERIFY(result.Finished);
        QCOMPARE(result.ExitCode, 0);
        QCOMPARE(m_fixture->TargetRows(QStringLiteral("ORDERS_COPY")).size(), std::size_t(3));
        QVERIFY(QString::fromUtf8(ReadBytes(logFile)).contains(QStringLiteral("Total Convert Records: 3")));
    }

    // On a desktop that opens no folder the launcher is still written, and the person is told
    // which folder could not be shown.
    void unopenedFolderIsNamed()
    {
        const QString sessionFile =
            m_fixture->WriteSession(QStringLiteral("nightly.uld"), QStringLiteral("ORDERS_COPY"), false);
        TScriptedUserDialogs messages;
        TOpenedUrls opened;
        // Makes the desktop's open call fail.
        opened.Succeeds = false;
        WhenDialogShown([](TLogonBatchFileCreateDlg *dialog) { Click(dialog, "btnOK"); });
        QVERIFY(m_creator->CreateForSession(sessionFile));
        // The launcher is written beside the session file, in the fixture's folder.
        const QString batchFile = m_fixture->FilePath(QStringLiteral("nightly.sh"));
        QVERIFY(QFile::exists(batchFile));
        // Two messages appear: the usual "created" one, then one naming the folder that could not
        // be shown.
        QCOMPARE(messages.MessageTexts().size(), 2);
        QCOMPARE(messages.MessageTexts().at(0), QStringLiteral("File ") + batchFile + " Created.");
        const QString text = messages.MessageTexts().at(1);
        QVERIFY2(text.startsWith(QStringLiteral("The launcher's folder could not be opened: ") +
                                 QFileInfo(batchFile).absolutePath()),
                 qPrintable(text));
    }

    void refusesNamesThatWouldDestroyTheSession_data()
    {
        // Each row names an edit and the refusal text that comes before the session file's path.
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("message");
        QTest::newRow("launcher") << "edtBatchFile"
                                  << "The batch file can not be the session file: ";
        QTest::newRow("log") << "edtLogFile"
                             << "The log file can not be the session file: ";
    }
    void refusesNamesThatWouldDestroyTheSession()
    {
        QFETCH(QString, edit);
        QFETCH(QString, message);
        const QString sessionFile =
            m_fixture->WriteSession(QStringLiteral("s.uld"), QStringLiteral("ORDERS_COPY"));
        const QByteArray before = ReadBytes(sessionFile);
        TScriptedUserDialogs messages;
        bool stayedOpen = false;
        WhenDialogShown([&](TLogonBatchFileCreateDlg *dialog) {
            // Types the session file's own path into the launcher name or the log name.
            SetText(dialog, qPrintable(edit), sessionFile);
            Click(dialog, "btnOK");
            // Both OK and Create && Schedule Task are tried, and each gives the same refusal,
            // hence the two equal messages.
            Click(dialog, "btnScheduleTask");
            stayedOpen = dialog->isVisible();
            Click(dialog, "btnCancel");
        });
        QVERIFY(!m_creator->CreateForSession(sessionFile));
        QVERIFY(stayedOpen);
        QCOMPARE(messages.MessageTexts(), (QStringList{message + sessionFile, message + sessionFile}));
        // The session file keeps its bytes, and no launcher is written.
        QCOMPARE(ReadBytes(sessionFile), before);
        QVERIFY(!QFile::exists(m_fixture->FilePath(QStringLiteral("s.sh"))));
    }

    void emptyNamesAreAskedFor()
    {
        TScriptedUserDialogs messages;
        WhenDialogShown([&](TLogonBatchFileCreateDlg *dialog) {
            // Each OK shows one request for the first empty name, in the order session, log,
            // launcher; filling a name moves the request to the next one.
            Click(dialog, "btnOK");
            SetText(dialog, "edtSessionFile", QStringLiteral("/data/s.uld"));
            Click(dialog, "btnOK");
            SetText(dialog, "edtLogFile", QStringLiteral("/data/s.log"));
            Click(dialog, "btnOK");
            Click(dialog, "btnCancel");
        });
        // Execute without a session starts with every name empty, and Cancel makes it return
        // false.
        QVERIFY(!m_creator->Execute());
        QCOMPARE(messages.MessageTexts(),
                 (QStringList{"Please enter sessoin file name.", "Please enter log file name.",
                              "Please enter batch file name."}));
    }

    void scheduleTaskHandsTheLauncherToTheTaskList()
    {
        const QString sessionFile =
            m_fixture->WriteSession(QStringLiteral("nightly.uld"), QStringLiteral("ORDERS_COPY"), false);
        const QString batchFile = m_fixture->FilePath(QStringLiteral("nightly.sh"));
        TFakeTaskScheduler scheduler;
        // A fake scheduler, so Create && Schedule Task stores tasks in its Tasks map instead of
        // the system's.
        TLogonBatchFileCreateDlg::SetScheduler(&scheduler);
        TScriptedUserDialogs messages;
        bool walked = false, listShown = false;
        WhenModal<TNewTaskWizard>([&](TNewTaskWizard *wizard) {
            walked = true;
            // The wizard starts with the launcher filled in as the application to run.
            QCOMPARE(Control<QLineEdit>(wizard, "edtApplicationName")->text(), batchFile);
            Click(wizard, "btnNext");
            QTest::keyClicks(Control<QLineEdit>(wizard, "edtTaskName"), QStringLiteral("Nightly copy"));
            // Picks index 4 of ComboBox1, then steps through the remaining pages.
            Control<QComboBox>(wizard, "ComboBox1")->setCurrentIndex(4);
            Click(wizard, "btnNext");
            Click(wizard, "btnNext");
            Click(wizard, "btnNext");
            // Registered inside the wizard handler because the task list shows only after the
            // wizard ends. Accepting the list lets CreateForSession return.
            TModalDriver::WhenShown(QStringLiteral("TaskListForm"), [&listShown](QWidget *list) {
                listShown = true;
                qobject_cast<QDialog *>(list)->accept();
            });
        });
        WhenDialogShown([](TLogonBatchFileCreateDlg *dialog) { Click(dialog, "btnScheduleTask"); });
        QVERIFY(m_creator->CreateForSession(sessionFile));
        QVERIFY(walked);
        QVERIFY(listShown);
        // The task is stored under the typed name with the launcher as its program, and no message
        // is shown.
        QCOMPARE(scheduler.Tasks.value(QStringLiteral("Nightly copy")).ApplicationName, batchFile);
        QVERIFY(QFile::exists(batchFile));
        QVERIFY(messages.MessageTexts().isEmpty());
    }
};

QTEST_MAIN(TestLogonBatchFileCreateDlg)
#include "tst_ULogonBatchFileCreateDlg.moc"
