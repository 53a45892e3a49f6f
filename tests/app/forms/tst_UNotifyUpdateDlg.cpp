// The update notice, the link label and the HTML window, offscreen, against a version
// server on loopback: what a person sees and what their clicks do.

#include "app/forms/UHyperLink.h"
#include "app/forms/UNotifyUpdateDlg.h"
#include "app/forms/UUrlOpener.h"
#include "app/forms/UWebBrowserForm.h"
#include "app/forms/htmlreader.h"
#include "foundation/URegUtil.h"
#include "foundation/URegistryUtil.h"
#include "foundation/UVersionUtil.h"
#include "tests/app/forms/TOpenedUrls.h"
#include "tests/support/TAccessibleNames.h"
#include "tests/support/THttpTestServer.h"
#include "tests/support/TModalDriver.h"
#include "tests/support/TScriptedUserDialogs.h"
#include "tests/support/UScreenshot.h"

#include <QCheckBox>
#include <QLabel>
#include <QNetworkProxy>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

namespace {
// The settings key that init deletes and refills before each test, so that values left by one test
// cannot change what the next sees; WebServerUrl under it points the dialog at the loopback
// server.
const QString Key = QStringLiteral("Software\\Larkspan\\Quillmere");

// Reads one value under Key; a value that was never written compares equal to an empty QString,
// which the start-up test relies on before the notice is closed.
QString Reg(const QString &name)
{
    return TRegistryFacade::ReadString(Key, name);
}

// The form the check date is compared in: eight digits, year then month then day, zero-padded.
QString Today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
}

// Keeps the first two dot-separated parts of the program version and adds minorStep to the second,
// so a version read as 3.7.2 gives "3.8" for step 1 and "3.7" for step 0; the version needs at
// least two parts.
QString MajorMinor(int minorStep)
{
    const QStringList parts = UVersionUtil::ProgramVersion().split(QLatin1Char('.'));
    return QStringLiteral("%1.%2").arg(parts.at(0)).arg(parts.at(1).toInt() + minorStep);
}

// Clicks the middle of the widget, so the press lands on a label's text or a check box's box and
// not on its edge.
void Click(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}
} // namespace

class TestNotifyUpdateDlg : public QObject
{
    Q_OBJECT

private:
    // HOME is pointed here so that settings the code writes land in a directory removed with the
    // test object.
    QTemporaryDir m_home;
    // Made anew in each init, so Body and Requests start empty for every test.
    std::unique_ptr<THttpTestServer> m_server;
    TOpenedUrls m_opened;

private slots:
    // HOME and the test-mode paths are set before any settings path is computed, and no proxy is
    // used so that requests to loopback reach the test server.
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("HOME", QFile::encodeName(m_home.path()));
        QStandardPaths::setTestModeEnabled(true);
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    }

    // Stops any handler still waiting for a window, so that it cannot catch a window shown by a
    // later test.
    void cleanup() { TModalDriver::StopAll(); }

    void init()
    {
        TRegistryFacade::DeleteKey(Key);
        m_server = std::make_unique<THttpTestServer>();
        QVERIFY(m_server->IsListening());
        // Written only after the server listens, because its base URL is known only then.
        URegUtil::WriteRegString(Key, QStringLiteral("WebServerUrl"), m_server->BaseUrl());
        m_opened.Clear();
    }

    // First start: the notice of a newer version, its link, "Do not remind me again", and the
    // next start-up check that stops at once.
    void startupNoticeOfNewerVersion()
    {
        // One minor step above the running version, so the dialog takes the newer-version branch.
        m_server->Body = MajorMinor(1).toUtf8();
        QPointer<TNotifyUpdateDlg> dialog = TNotifyUpdateDlg::NotifyUpdate();
        QTRY_VERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Upgrade Notify"));
        QVERIFY(dialog->isModal());
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("lblHeader"))->text(),
                 QStringLiteral("Updates are available for Quillmere, version ") + MajorMinor(1));
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("lblNotify"))->text(),
                 QStringLiteral("Please download and install latest version from "));
        auto *link = dialog->findChild<THyperLink *>(QStringLiteral("lblLink"));
        QCOMPARE(link->text(), m_server->BaseUrl() + QStringLiteral("quillmere/"));
        UScreenshot::Save(dialog, QStringLiteral("NotifyUpdateDlg"));
        QM_VERIFY_ALL_NAMED(dialog.data());

        Click(link);
        QCOMPARE(m_opened.Urls, QStringList{m_server->BaseUrl() + QStringLiteral("quillmere/")});
        // After a click the link turns purple; compare the blue of a link never opened.
        QCOMPARE(link->palette().color(QPalette::WindowText), QColor(0x80, 0x00, 0x80));

        auto *notShow = dialog->findChild<QCheckBox *>(QStringLiteral("chkNotShow"));
        QCOMPARE(notShow->text(), QStringLiteral("Do not remind me again"));
        // Each click writes the setting at once: checked gives -1, cleared gives 0.
        Click(notShow);
        QCOMPARE(Reg(QStringLiteral("NotNotifyUpdate")), QStringLiteral("-1"));
        Click(notShow);
        QCOMPARE(Reg(QStringLiteral("NotNotifyUpdate")), QStringLiteral("0"));
        Click(notShow);
        QCOMPARE(Reg(QStringLiteral("NotNotifyUpdate")), QStringLiteral("-1"));

        // The day of the check is written once the person has closed the notice.
        QCOMPARE(Reg(QStringLiteral("CheckUpdateDate")), QString());
        Click(dialog->findChild<QPushButton *>(QStringLiteral("btnClose")));
        QTRY_VERIFY(dialog.isNull());
        QCOMPARE(Reg(QStringLiteral("CheckUpdateDate")), Today());

        // With the date now set to today and the box left checked, this call shows no dialog and
        // the server still counts a single request.
        QPointer<TNotifyUpdateDlg> next = TNotifyUpdateDlg::NotifyUpdate();
        QTRY_VERIFY(next.isNull());
        QCOMPARE(m_server->Requests.size(), 1);
    }

    void manualNoticeOfLatestVersion()
    {
        // A body equal to the running major.minor gives the latest-version text and the news link
        // instead of the download link.
        m_server->Body = MajorMinor(0).toUtf8();
        QPointer<TNotifyUpdateDlg> dialog = TNotifyUpdateDlg::CheckUpdate();
        QTRY_VERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Check Update"));
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("lblHeader"))->text(),
                 QStringLiteral("This is the latest version (") + MajorMinor(0) +
                     QStringLiteral(") of Quillmere"));
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("lblNotify"))->text(),
                 QStringLiteral("You can see update news on this page: "));
        auto *link = dialog->findChild<THyperLink *>(QStringLiteral("lblLink"));
        QCOMPARE(link->URL(), m_server->BaseUrl() + QStringLiteral("update_news.php?product=Quillmere"));
        UScreenshot::Save(dialog, QStringLiteral("NotifyUpdateDlg"));
        // Escape closes the dialog, and the check date is written on this path as well.
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTRY_VERIFY(dialog.isNull());
        QCOMPARE(Reg(QStringLiteral("CheckUpdateDate")), Today());
    }

    void manualCheckWithoutServer()
    {
        // With no server URL the check stops before any request and gives one message naming the
        // setting.
        URegUtil::WriteRegString(Key, QStringLiteral("WebServerUrl"), QString());
        TScriptedUserDialogs dialogs;
        QPointer<TNotifyUpdateDlg> dialog = TNotifyUpdateDlg::CheckUpdate();
        QTRY_VERIFY(dialog.isNull());
        QCOMPARE(dialogs.Messages().size(), 1);
        QVERIFY2(dialogs.Messages().first().text.startsWith(QLatin1String("No update server is set.")),
                 qPrintable(dialogs.Messages().first().text));
        QVERIFY(dialogs.Messages().first().text.contains(QLatin1String("WebServerUrl")));
        QVERIFY(m_server->Requests.isEmpty());
    }

    void linkWithoutUrlDoesNothing()
    {
        // A link with text but no URL: clicking opens nothing and the colour stays the unvisited
        // blue.
        THyperLink link;
        link.setText(QStringLiteral("nowhere"));
        link.show();
        QVERIFY(QTest::qWaitForWindowExposed(&link));
        Click(&link);
        QVERIFY(m_opened.Urls.isEmpty());
        QCOMPARE(link.palette().color(QPalette::WindowText), QColor(Qt::blue));
    }

    void linkThatCannotOpenSaysSo()
    {
        TScriptedUserDialogs dialogs;
        // Makes the opener report failure for this one click; the flag is set back right after.
        m_opened.Succeeds = false;
        THyperLink link;
        link.SetURL(QStringLiteral("https://example.org/"));
        link.show();
        QVERIFY(QTest::qWaitForWindowExposed(&link));
        Click(&link);
        m_opened.Succeeds = true;
        QCOMPARE(dialogs.MessageTexts(),
                 QStringList{QStringLiteral(
                     "There is no application associated with the given filename extension.")});
    }

    // Surrounding blanks and line ends are trimmed, and "<html>" is put in front unless the text
    // already starts with it in lower case; the capital tag is not recognised, so it gets the
    // prefix too.
    void preparedHtml_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("prepared");
        QTest::newRow("fragment") << "<p>Thanks</p>"
                                  << "<html><p>Thanks</p>";
        QTest::newRow("whole page, blanks around") << "  <html><p>x</p></html>\r\n"
                                                   << "<html><p>x</p></html>";
        QTest::newRow("tag in capitals") << "<HTML><p>x</p></HTML>"
                                         << "<html><HTML><p>x</p></HTML>";
    }

    void preparedHtml()
    {
        QFETCH(QString, html);
        QFETCH(QString, prepared);
        QCOMPARE(htmlreader::PreparedHtml(html), prepared);
    }

    // A link in the server's page opens in the desktop's browser; the window stays on the page.
    void htmlWindowOpensLinksOutside()
    {
        TWebBrowserForm form;
        htmlreader::LoadHtml(
            form.WebBrowser(),
            QStringLiteral("<p>Read <a href=\"https://example.org/faq\">the answers</a>.</p>"));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The cursor of a found word sits at the match's end, so its rectangle's centre moved 4
        // pixels left falls on the last letter of the link text.
        const QTextCursor found = form.WebBrowser()->document()->find(QStringLiteral("answers"));
        QVERIFY(!found.isNull());
        const QPoint at = form.WebBrowser()->cursorRect(found).center() - QPoint(4, 0);
        QTest::mouseClick(form.WebBrowser()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(m_opened.Urls, QStringList{QStringLiteral("https://example.org/faq")});
        // Unchanged text shows the window did not follow the link itself.
        QCOMPARE(form.WebBrowser()->toPlainText(), QStringLiteral("Read the answers."));
    }

    void showHtmlMaximised()
    {
        bool seen = false;
        // The handler checks and closes the window; seen, tested after ShowHtml returns, shows it
        // was shown during that call.
        TModalDriver::WhenShown(QStringLiteral("WebBrowserForm"), [&](QWidget *window) {
            seen = true;
            QVERIFY(window->windowState().testFlag(Qt::WindowMaximized));
            QCOMPARE(window->windowTitle(), QStringLiteral("Web Browser"));
            QCOMPARE(window->findChild<QTextBrowser *>(QStringLiteral("WebBrowser"))->toPlainText(),
                     QStringLiteral("Thank you."));
            UScreenshot::Save(window, QStringLiteral("WebBrowserForm"));
            window->close();
        });
        // With true, the window is expected maximised, as the handler checks.
        TWebBrowserForm::ShowHtml(QStringLiteral("<p>Thank you.</p>"), true);
        QVERIFY(seen);
    }
};

QTEST_MAIN(TestNotifyUpdateDlg)
#include "tst_UNotifyUpdateDlg.moc"
