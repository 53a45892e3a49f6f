// The exception report window, offscreen, sending to a report server on loopback: what the
// person sees, what their ticks change, and what the server receives.

#include "app/UDebugHelper.h"
#include "app/UExceptionStat.h"
#include "app/forms/UExceptionReportDlg.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "foundation/URegUtil.h"
#include "foundation/URegistryUtil.h"
#include "foundation/USystemUtil.h"
#include "tests/app/forms/TOpenedUrls.h"
#include "tests/support/TAccessibleNames.h"
#include "tests/support/THttpTestServer.h"
#include "tests/support/TModalDriver.h"
#include "tests/support/TScriptedUserDialogs.h"
#include "tests/support/UScreenshot.h"

#include <QCheckBox>
#include <QLabel>
#include <QNetworkProxy>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {
// The tests write the report server's address as WebServerUrl under this registry key. init
// deletes the key first, so no test sees another test's settings.
const QString Key = QStringLiteral("Software\\Larkspan\\Quillmere");

// Clicks at the widget's centre, so the click lands inside the control's own area.
void Click(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

// Finds a named child of the given type. qFatal ends the run at once, because every caller uses
// the result straight away with ->.
template <typename T> T *Control(QWidget *window, const char *name)
{
    T *control = window->findChild<T *>(QLatin1String(name));
    if (control == nullptr)
        qFatal("no control %s", name);
    return control;
}

// Names of the multipart form parts in the order they were received, so a test can check both
// which fields were sent and their order.
QStringList PartNames(const QList<THttpFormPart> &parts)
{
    QStringList names;
    for (const THttpFormPart &part : parts)
        names.append(QString::fromLatin1(part.Name));
    return names;
}

// Content of the first part with that name, or an empty array when no part has it.
QByteArray Part(const QList<THttpFormPart> &parts, const char *name)
{
    for (const THttpFormPart &part : parts)
        if (part.Name == name)
            return part.Content;
    return {};
}
} // namespace

class TestExceptionReportDlg : public QObject
{
    Q_OBJECT

private:
    // A temporary folder used as HOME for the whole run, so files placed under the home folder
    // stay out of the real one.
    QTemporaryDir m_home;
    // Recreated in init for each test. refusedConnectionShownInMessageBox resets it so that
    // nothing listens at the stored address.
    std::unique_ptr<THttpTestServer> m_server;
    // Records the URLs handed to the desktop. init clears it, and screenshotOpensInViewer reads
    // it.
    TOpenedUrls m_opened;

    // Closes an HTML window should one show, and says whether it did.
    std::shared_ptr<QString> WatchBrowser()
    {
        // Shared with the handler so the text can still be read after the handler has run. It
        // stays empty when no browser window appeared.
        auto shown = std::make_shared<QString>();
        // Keeps the browser's plain text and prefixes it when the window was maximised, so one
        // string tells both what was shown and how.
        TModalDriver::WhenShown(QStringLiteral("WebBrowserForm"), [shown](QWidget *window) {
            *shown = window->findChild<QTextBrowser *>(QStringLiteral("WebBrowser"))->toPlainText();
            UScreenshot::Save(window, QStringLiteral("WebBrowserForm"));
            if (window->windowState().testFlag(Qt::WindowMaximized))
                shown->prepend(QStringLiteral("maximised: "));
            window->close();
        });
        return shown;
    }

private slots:
    void initTestCase()
    {
        // Runs once per run. A private HOME and Qt's test-mode standard paths keep settings out of
        // the real user's, and NoProxy sends requests straight to the loopback server.
        QVERIFY(m_home.isValid());
        qputenv("HOME", QFile::encodeName(m_home.path()));
        QStandardPaths::setTestModeEnabled(true);
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        // The debug capture is started here and stopped in cleanupTestCase. Tests read it with
        // GetText, and init clears it so each test sees only its own output.
        TDebugHelper::Start();
    }

    void cleanupTestCase() { TDebugHelper::Stop(); }

    // Stops the window handlers a test registered with WhenShown before the next test starts.
    void cleanup() { TModalDriver::StopAll(); }

    void init()
    {
        // Deleting the key first means each test starts with only the server address written
        // below.
        TRegistryFacade::DeleteKey(Key);
        m_server = std::make_unique<THttpTestServer>();
        QVERIFY(m_server->IsListening());
        // The answer body that the browser window is expected to show as "Thank you, ticket 42."
        m_server->Body = QStringLiteral("<p>Thank you, ticket 42.</p>").toUtf8();
        URegUtil::WriteRegString(Key, QStringLiteral("WebServerUrl"), m_server->BaseUrl());
        TDebugHelper::Clear();
        m_opened.Clear();
    }

    // The report of a crash in the window the person works in: short message, picture and
    // log shown without the password; sent whole; the server's answer shown; the log sent
    // once is emptied.
    void sendsScreenshotAndLog()
    {
        // A visible, active window gives the report something to capture. With no active window,
        // the hint test checks that the screenshot tick starts cleared.
        QWidget workspace;
        workspace.setObjectName(QStringLiteral("Workspace"));
        workspace.setWindowTitle(QStringLiteral("Quillmere"));
        auto *layout = new QVBoxLayout(&workspace);
        layout->addWidget(new QLabel(QStringLiteral("Copying ORDERS into ORDERS_COPY ...")));
        workspace.resize(480, 300);
        workspace.show();
        workspace.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&workspace));

        TLog::Global()->Debug(QStringLiteral("select * from ORDERS"));
        // This line holds a password that must appear masked both in the log view and in the sent
        // log.
        TLog::Global()->Debug(QStringLiteral("alter user scott identified by tiger"));
        TScriptedUserDialogs dialogs;
        auto browser = WatchBrowser();
        QStringList unnamed;
        // Runs while the report window is open: it checks what the window shows, then clicks OK to
        // send.
        TModalDriver::WhenShown(QStringLiteral("ExceptionReportDlg"), [&unnamed](QWidget *window) {
            unnamed = TAccessibleNames::Unnamed(window);
            QCOMPARE(window->windowTitle(), QStringLiteral("Error Message"));
            // The label reads "Memory Error" even though the message passed in is an access
            // violation.
            QCOMPARE(Control<QLabel>(window, "lblMessage")->text(), QStringLiteral("Memory Error"));
            QCOMPARE(Control<QLabel>(window, "lblMessage")->toolTip(), QStringLiteral("Memory Error"));
            QCOMPARE(Control<QLabel>(window, "lblNotify")->text(),
                     QStringLiteral("Report error and search the solution"));
            QVERIFY(Control<QCheckBox>(window, "chkScreenshot")->isChecked());
            QVERIFY(Control<QLabel>(window, "imgScreenshot")->isVisible());
            QVERIFY(!Control<QLabel>(window, "imgScreenshot")->pixmap().isNull());
            const QString log = Control<QPlainTextEdit>(window, "memLog")->toPlainText();
            // The password after "identified by" is shown as *** in the log view.
            QVERIFY2(log.contains(QLatin1String("identified by ***")), qPrintable(log));
            QVERIFY(!log.contains(QLatin1String("tiger")));
            UScreenshot::Save(window, QStringLiteral("ExceptionReportDlg"));
            Click(Control<QPushButton>(window, "OKBtn"));
        });
        // The checks after this call rely on the handler having run and the send having finished
        // by the time it returns.
        TExceptionReportDlg::ShowReport(QStringLiteral("Access violation at address 0, password=tiger"));
        // Lists controls that have no accessible name; any entry at all fails the test.
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));

        // No message box appears, because the server's answer goes to the browser window instead.
        QCOMPARE(dialogs.MessageTexts(), QStringList());
        QCOMPARE(*browser, QStringLiteral("Thank you, ticket 42."));
        QCOMPARE(m_server->Requests.size(), 1);
        const QList<THttpFormPart> parts = THttpTestServer::FormParts(m_server->Requests.first());
        // The order of the parts is checked too. screenshot and log come last and are sent only
        // when their ticks are on.
        QCOMPARE(PartNames(parts), (QStringList{"app_name", "os_version", "app_version", "access_version",
                                                "excel_version", "info", "msg", "screenshot", "log"}));
        // The message is masked in the sent msg part as well: password=tiger becomes password=***.
        QCOMPARE(Part(parts, "msg"), QByteArray("Access violation at address 0, password=***"));
        QVERIFY(
            Part(parts, "info").startsWith("Exception: Access violation at address 0, password=***\r\n\r\n"));
        // Every JPEG file begins with the bytes FF D8, so this shows the picture is sent as JPEG.
        QVERIFY(Part(parts, "screenshot").startsWith("\xFF\xD8"));
        QVERIFY(Part(parts, "log").contains("select * from ORDERS"));
        QVERIFY(!Part(parts, "log").contains("tiger"));
        QVERIFY(QFileInfo(TExceptionReportDlg::ScreenshotFile()).fileName() ==
                QLatin1String("screenshot.jpg"));
        QVERIFY(!TDebugHelper::GetText().contains(QLatin1String("ORDERS")));
    }

    // No active window, the log left out, an Office hint: the keyword goes with the report and
    // the answer opens maximised; the debug capture stays.
    void hintWithoutScreenshotOrLog()
    {
        if (USystemUtil::GetBuildArch() != QLatin1String("x64"))
            QSKIP("the engine hint for this message belongs to the 64-bit build");
        // No window is active here, so the screenshot tick starts cleared and no picture is shown.
        QVERIFY(QApplication::activeWindow() == nullptr);
        // This log line must remain in the debug capture, because the log is not sent in this
        // test.
        TLog::Global()->Debug(QStringLiteral("open C:\\data\\a.accdb"));
        TScriptedUserDialogs dialogs;
        auto browser = WatchBrowser();
        TModalDriver::WhenShown(QStringLiteral("ExceptionReportDlg"), [](QWidget *window) {
            auto *notify = Control<QLabel>(window, "lblNotify");
            // For this message the notice names the database engine instead of the usual text, and
            // its tooltip repeats the same text.
            QVERIFY(notify->text().contains(QLatin1String("Microsoft Access Database Engine")));
            QCOMPARE(notify->toolTip(), notify->text());
            QVERIFY(!Control<QCheckBox>(window, "chkScreenshot")->isChecked());
            QVERIFY(!Control<QLabel>(window, "imgScreenshot")->isVisible());
            // Clearing the log tick hides the log view.
            Click(Control<QCheckBox>(window, "chkLog"));
            QVERIFY(!Control<QPlainTextEdit>(window, "memLog")->isVisible());
            // The window takes its new size as it goes on; the picture shows what follows.
            QCoreApplication::processEvents();
            UScreenshot::Save(window, QStringLiteral("ExceptionReportDlg"));
            // The report is sent by clicking the notice instead of OK. This adds the keyword part,
            // and the answer then opens maximised.
            Click(notify);
        });
        TExceptionReportDlg::ShowReport(QStringLiteral("Can not open C:\\data\\a.accdb"));

        QCOMPARE(dialogs.MessageTexts(), QStringList());
        QCOMPARE(*browser, QStringLiteral("maximised: Thank you, ticket 42."));
        // value(0) gives an empty request, and so no parts, if nothing arrived. The test then
        // fails on the names instead of crashing.
        const QList<THttpFormPart> parts = THttpTestServer::FormParts(m_server->Requests.value(0));
        QCOMPARE(PartNames(parts), (QStringList{"app_name", "os_version", "app_version", "access_version",
                                                "excel_version", "info", "msg", "keyword"}));
        QCOMPARE(Part(parts, "keyword"), QByteArray("office_engine"));
        QVERIFY(TDebugHelper::GetText().contains(QLatin1String("a.accdb")));
    }

    void refusedConnectionShownInMessageBox()
    {
        // The registry still names the old address but nothing listens there, so the send meets a
        // refused connection.
        m_server.reset();
        TScriptedUserDialogs dialogs;
        auto browser = WatchBrowser();
        TModalDriver::WhenShown(QStringLiteral("ExceptionReportDlg"),
                                [](QWidget *window) { Click(Control<QPushButton>(window, "OKBtn")); });
        TExceptionReportDlg::ShowReport(QStringLiteral("Disk full."));
        // Exactly one error box reports the failure, and no browser window opens.
        QCOMPARE(dialogs.Messages().size(), 1);
        QCOMPARE(dialogs.Messages().first().type, mtError);
        QVERIFY(!dialogs.Messages().first().text.isEmpty());
        QCOMPARE(*browser, QString());
    }

    // Plain http to another machine is refused before anything leaves; the window stays for
    // the person to close.
    void plainHttpToAnotherMachineRefused()
    {
        // An http address that is not on loopback.
        URegUtil::WriteRegString(Key, QStringLiteral("WebServerUrl"),
                                 QStringLiteral("http://reports.example.org/"));
        TScriptedUserDialogs dialogs;
        bool stayedOpen = false;
        TModalDriver::WhenShown(QStringLiteral("ExceptionReportDlg"), [&](QWidget *window) {
            Click(Control<QPushButton>(window, "OKBtn"));
            // Read right after OK: the window still being visible shows that the refusal did not
            // close it.
            stayedOpen = window->isVisible();
            Click(Control<QPushButton>(window, "CancelBtn"));
        });
        TExceptionReportDlg::ShowReport(QStringLiteral("Disk full."));
        QVERIFY(stayedOpen);
        QCOMPARE(dialogs.Messages().size(), 1);
        // A refused address gives a warning, not an error.
        QCOMPARE(dialogs.Messages().first().type, mtWarning);
        QVERIFY(dialogs.Messages().first().text.contains(QLatin1String("only over https")));
    }

    // A server that takes the report and never answers: the person can still close the
    // window, which stops the send without a message or an answer window.
    void closeWhileSendingStopsIt()
    {
        m_server->Silent = true;
        TScriptedUserDialogs dialogs;
        auto browser = WatchBrowser();
        bool sendDisabled = false;
        TModalDriver::WhenShown(QStringLiteral("ExceptionReportDlg"), [&](QWidget *window) {
            Click(Control<QPushButton>(window, "OKBtn"));
            // Waits until the request has reached the server, so the send is known to be under way
            // when OK's state is read.
            QTRY_COMPARE(m_server->Requests.size(), 1);
            // OK is disabled while a send is running.
            sendDisabled = !Control<QPushButton>(window, "OKBtn")->isEnabled();
            Click(Control<QPushButton>(window, "CancelBtn"));
        });
        TExceptionReportDlg::ShowReport(QStringLiteral("Disk full."));
        QVERIFY(sendDisabled);
        // Gives a late answer or error time to show before checking that none did.
        QTest::qWait(50);
        QCOMPARE(dialogs.MessageTexts(), QStringList());
        QCOMPARE(*browser, QString());
        // No busy cursor is left behind after the stopped send.
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    void closeSendsNothing()
    {
        TModalDriver::WhenShown(QStringLiteral("ExceptionReportDlg"),
                                [](QWidget *window) { Click(Control<QPushButton>(window, "CancelBtn")); });
        TExceptionReportDlg::ShowReport(QStringLiteral("Disk full."));
        // Short wait so that a send started by mistake would have reached the server before the
        // check.
        QTest::qWait(50);
        QVERIFY(m_server->Requests.isEmpty());
    }

    void screenshotOpensInViewer()
    {
        QWidget workspace;
        workspace.resize(200, 100);
        workspace.show();
        workspace.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&workspace));
        TModalDriver::WhenShown(QStringLiteral("ExceptionReportDlg"), [](QWidget *window) {
            // Clicking the picture hands the saved screenshot file to the desktop as a file URL.
            Click(Control<QLabel>(window, "imgScreenshot"));
            Click(Control<QPushButton>(window, "CancelBtn"));
        });
        TExceptionReportDlg::ShowReport(QStringLiteral("Disk full."));
        QCOMPARE(m_opened.Urls,
                 QStringList{QUrl::fromLocalFile(TExceptionReportDlg::ScreenshotFile()).toString()});
    }

    // After a run: the report opens only when errors were logged, with the run's message.
    void reportIfErrors()
    {
        // Start begins the error tracking that ReportIfErrors checks. The dialog hook set next is
        // cleared, and Stop is called, at the end of the test so later tests are not affected.
        TExceptionStat::Start();
        TExceptionStat::SetReportDialog(&TExceptionReportDlg::ShowReport);
        QString shown;
        TModalDriver::WhenShown(QStringLiteral("ExceptionReportDlg"), [&](QWidget *window) {
            shown = Control<QLabel>(window, "lblMessage")->text();
            Click(Control<QPushButton>(window, "CancelBtn"));
        });
        // No error has been logged yet, so no window opens and shown stays empty.
        TExceptionStat::ReportIfErrors(QStringLiteral("Convert Has Exception."));
        QCOMPARE(shown, QString());

        // One logged error is enough for the next call to open the window with the message passed
        // in.
        TLog::Global()->Error(QStringLiteral("ORA-00942: table or view does not exist"));
        TExceptionStat::ReportIfErrors(QStringLiteral("Convert Has Exception."));
        QCOMPARE(shown, QStringLiteral("Convert Has Exception."));
        // Reporting clears the error state, so HasErrors is false afterwards.
        QVERIFY(!TExceptionStat::HasErrors());
        TExceptionStat::SetReportDialog(nullptr);
        TExceptionStat::Stop();
    }
};

QTEST_MAIN(TestExceptionReportDlg)
#include "tst_UExceptionReportDlg.moc"
