// The exception report's contents and its post, as the server receives them: the short
// message, the fields in order, the screenshot as a file part, the passwords that must not
// leave the machine, the Office hints, and the addresses a report may go to.

#include "app/UExceptionReport.h"
#include "app/UOfficeVersionSolution.h"
#include "foundation/UException.h"
#include "foundation/UStringList.h"
#include "foundation/USystemUtil.h"
#include "tests/support/THttpTestServer.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QFile>
#include <QNetworkProxy>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

namespace {
// Returns the process's resident memory in bytes, read from /proc/self/statm. If the file cannot
// be opened it returns 0, so a before-and-after difference is then 0 and any check built on it
// passes.
qint64 ResidentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    // The second field of statm is the number of resident pages. A missing field gives an empty
    // QByteArray, which converts to 0. For example, 2500 pages at a page size of 4096 give
    // 10,240,000 bytes.
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toLongLong() * qint64(sysconf(_SC_PAGESIZE));
}

// The most the system keeps in a loopback connection's buffers: the receiving socket's and
// the sending one's, plus the write-ahead the test server allows itself.
qint64 SystemSocketBuffers()
{
    // The 1 MiB start is the test server's own write-ahead allowance. The loop then adds the
    // receive and send socket maxima to it.
    qint64 total = 1 << 20;
    // Each file holds three numbers: minimum, default and maximum. simplified() collapses the tabs
    // between them into single spaces, so index 2 is the maximum. For example, "4096 131072
    // 6291456" adds 6291456. A file that cannot be read adds nothing.
    for (const char *name : {"/proc/sys/net/ipv4/tcp_rmem", "/proc/sys/net/ipv4/tcp_wmem"}) {
        QFile file(QString::fromLatin1(name));
        if (file.open(QIODevice::ReadOnly))
            total += file.readAll().simplified().split(' ').value(2).toLongLong();
    }
    return total;
}
} // namespace

// Tests for UExceptionReport and TOfficeVersionSolution. Some call the pure helpers directly;
// others post to a THttpTestServer on loopback and drive the event loop until the done callback
// runs.
class TestExceptionReport : public QObject
{
    Q_OBJECT

private:
    // One temporary folder shared by all the tests, for screenshot files. initTestCase checks that
    // it was created.
    QTemporaryDir m_folder;

    // Sends and waits for the answer; the reply and the error as `done` gave them.
    static std::pair<QString, QString> SendAndWait(const QString &url, const TStringList &fields,
                                                   int timeoutMs = 5000)
    {
        // Set only inside the callback, so the wait below can tell whether done ran at all.
        bool called = false;
        std::pair<QString, QString> result;
        // Passed to Send as the callback's context object. It lives only until SendAndWait
        // returns, as do the locals the lambda captures by reference.
        QObject context;
        UExceptionReport::Send(
            url, fields, &context,
            [&](const QString &reply, const QString &error) {
                called = true;
                result = {reply, error};
            },
            timeoutMs);
        // qWaitFor spins the event loop, which lets both the network reply and the test server,
        // both on this thread, make progress. It waits 5 seconds longer than the timeout given to
        // Send, so Send's own timeout can report first. With the default of 5000 ms it waits up to
        // 10000 ms, and "test: no answer" appears only if done never ran.
        if (!QTest::qWaitFor([&] { return called; }, timeoutMs + 5000))
            result.second = QStringLiteral("test: no answer");
        return result;
    }

private slots:
    // Runs once before every test.
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    }

    // The rows show the rules. "Assertion failure" is shortened only when the message starts with
    // it. "Access violation" becomes "Memory Error". "UniDAC" anywhere in the text gives "Database
    // Error". Any other message comes back unchanged.
    void shortMessage_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("assertion") << "Assertion failure (x.cpp, line 3)"
                                   << "Assertion failure";
        QTest::newRow("access violation") << "Access violation at address 0040"
                                          << "Memory Error";
        QTest::newRow("database") << "UniDAC: ORA-12154"
                                  << "Database Error";
        QTest::newRow("database inside") << "Connect failed (UniDAC)"
                                         << "Database Error";
        QTest::newRow("assertion not at the start") << "An Assertion failure"
                                                    << "An Assertion failure";
        QTest::newRow("other") << "Disk full."
                               << "Disk full.";
    }

    void shortMessage()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(UExceptionReport::ShortMessage(message), shown);
    }

    // FillFields must give exactly these seven names in this order, because the post sends the
    // fields in list order.
    void fieldsInTheServersOrder()
    {
        TStringList fields;
        UExceptionReport::FillFields(fields, QStringLiteral("Access violation at 0"),
                                     QStringLiteral("Linux\r\nX"));
        QStringList names;
        for (int i = 0; i < fields.Count(); ++i)
            names.append(fields.Names(i));
        QCOMPARE(names, (QStringList{"app_name", "os_version", "app_version", "access_version",
                                     "excel_version", "info", "msg"}));
        QCOMPARE(fields.Values(QStringLiteral("app_name")), QStringLiteral("Quillmere"));
        QCOMPARE(fields.Values(QStringLiteral("app_version")), USystemUtil::GetAppVersionText());
        QCOMPARE(fields.Values(QStringLiteral("msg")), QStringLiteral("Access violation at 0"));
        // info joins the message and the system info with a blank line. That is "Exception: " plus
        // the message, then CRLF CRLF, then "System Info: " plus the second argument, with that
        // argument's own CRLF kept.
        QCOMPARE(fields.Values(QStringLiteral("info")),
                 QStringLiteral("Exception: Access violation at 0\r\n\r\nSystem Info: Linux\r\nX"));
    }

    // The rows cover the text after IDENTIFIED BY, including quoted and VALUES forms, and the text
    // after its REPLACE clause. They also cover key=value pairs whose key contains password or is
    // PWD, and user/password connect text with and without an @ part. The last rows are
    // look-alikes that must stay unchanged.
    void passwordsRemoved_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cleaned");
        QTest::newRow("identified by") << "alter user scott identified by tiger;"
                                       << "alter user scott identified by ***";
        QTest::newRow("identified by quoted") << "CREATE USER a IDENTIFIED BY \"my secret\" DEFAULT"
                                              << "CREATE USER a IDENTIFIED BY *** DEFAULT";
        QTest::newRow("password=") << "user=scott;password=tiger;server=db"
                                   << "user=scott;password=***;server=db";
        QTest::newRow("PWD= with blanks") << "UID=scott; PWD = tiger x"
                                          << "UID=scott; PWD = *** x";
        QTest::newRow("argument") << "oracle_password=tiger logfile=a.log"
                                  << "oracle_password=*** logfile=a.log";
        // This row and the SSH row are masked only because their passwords are in the list passed
        // by passwordsRemoved, not because of any keyword.
        QTest::newRow("logon's own password") << "logon scott/s3cr3t@orcl failed"
                                              << "logon scott/***@orcl failed";
        QTest::newRow("SSH password") << "tunnel pass sshpw!"
                                      << "tunnel pass ***!";
        QTest::newRow("new and old password of ALTER USER")
            << "ALTER USER scott IDENTIFIED BY lion REPLACE tiger ACCOUNT UNLOCK"
            << "ALTER USER scott IDENTIFIED BY *** REPLACE *** ACCOUNT UNLOCK";
        QTest::newRow("quoted old password") << "alter user a identified by \"n 1\" replace \"o 2\";"
                                             << "alter user a identified by *** replace ***;";
        QTest::newRow("stored hash") << "CREATE USER a IDENTIFIED BY VALUES 'S:8F2D6C3A;T:77AB' DEFAULT"
                                     << "CREATE USER a IDENTIFIED BY VALUES *** DEFAULT";
        QTest::newRow("two statements")
            << "create user a identified by p1; alter user b identified by p2 replace p3"
            << "create user a identified by *** alter user b identified by *** replace ***";
        QTest::newRow("connect text") << "ORA-01017 for scott/tiger@orcl"
                                      << "ORA-01017 for scott/***@orcl";
        QTest::newRow("connect text with address") << "sqlplus hr/Hr_pw1@//db.example:1521/pdb1"
                                                   << "sqlplus hr/***@//db.example:1521/pdb1";
        QTest::newRow("quoted connect text") << "logon \"Scott\"/\"ti ger\"@orcl"
                                             << "logon \"Scott\"/***@orcl";
        QTest::newRow("CONNECT without database") << "SQL> CONNECT system/manager"
                                                  << "SQL> CONNECT system/***";
        // Guards against reading every slash as a user/password separator.
        QTest::newRow("path is no connect text") << "file /home/a/b.log written"
                                                 << "file /home/a/b.log written";
        // REPLACE is masked only where it follows an IDENTIFIED BY clause, not as an SQL function
        // name.
        QTest::newRow("replace of a function") << "select replace(NAME, 'a', 'b') from T"
                                               << "select replace(NAME, 'a', 'b') from T";
        QTest::newRow("nothing secret") << "Disk full."
                                        << "Disk full.";
    }

    void passwordsRemoved()
    {
        QFETCH(QString, text);
        QFETCH(QString, cleaned);
        // The second argument lists the secrets known at run time. Each one is replaced wherever
        // it occurs, and only the matched text changes: "sshpw!" becomes "***!".
        QCOMPARE(UExceptionReport::RemovePasswords(text, {QStringLiteral("s3cr3t"), QStringLiteral("sshpw")}),
                 cleaned);
    }

    // Each row gives the application's architecture, Access's architecture, the Access version
    // text (empty for no Access), the error message, and the expected keyword. An empty keyword
    // means Examine must find nothing.
    void officeHints_data()
    {
        QTest::addColumn<QString>("appArch");
        QTest::addColumn<QString>("accessArch");
        QTest::addColumn<QString>("accessVersion");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("keyword");

        const QString accdb = QStringLiteral("Can not open C:\\data\\a.accdb");
        const QString mdb = QStringLiteral("Can not open C:\\data\\a.mdb");
        const QString alias = QStringLiteral("Cannot create ODBC alias");
        const QString access2010 = QStringLiteral("v14.0.7015 build 1000");
        const QString access2003 = QStringLiteral("v11.0.8166 build 0");
        QTest::newRow("no office file") << "x64"
                                        << "x86"
                                        << ""
                                        << "Disk full."
                                        << "";
        // An upper-case ".ACCDB" with no surrounding message yields no hint.
        QTest::newRow("letter case of the extension") << "x64"
                                                      << "x86"
                                                      << ""
                                                      << "a.ACCDB"
                                                      << "";
        // The 64-bit rows show the rule for .accdb files. An engine hint is expected unless Access
        // is 64-bit with the v14 version text. For .mdb files the hint is always "arch", whatever
        // Access is installed.
        QTest::newRow("64: accdb, no access") << "x64"
                                              << "x86"
                                              << "" << accdb << "office_engine";
        QTest::newRow("64: accdb, old access") << "x64"
                                               << "x64" << access2003 << accdb << "office_engine";
        QTest::newRow("64: accdb, 32-bit access") << "x64"
                                                  << "x86" << access2010 << accdb << "office_engine";
        QTest::newRow("64: accdb, 64-bit access") << "x64"
                                                  << "x64" << access2010 << accdb << "";
        QTest::newRow("64: mdb, no access") << "x64"
                                            << "x86"
                                            << "" << mdb << "arch";
        QTest::newRow("64: mdb, 32-bit access") << "x64"
                                                << "x86" << access2010 << mdb << "arch";
        QTest::newRow("64: alias, 64-bit access") << "x64"
                                                  << "x64" << access2010 << alias << "";
        // The 32-bit rows show the opposite rule. A .accdb file needs a 32-bit Access with the v14
        // text to get no hint, and a .mdb file never gets one.
        QTest::newRow("32: accdb, 64-bit access") << "x86"
                                                  << "x64" << access2010 << accdb << "office_engine";
        QTest::newRow("32: accdb, old 32-bit access") << "x86"
                                                      << "x86" << access2003 << accdb << "office_engine";
        QTest::newRow("32: accdb, new 32-bit access") << "x86"
                                                      << "x86" << access2010 << accdb << "";
        QTest::newRow("32: mdb") << "x86"
                                 << "x64"
                                 << "" << mdb << "";
    }

    void officeHints()
    {
        QFETCH(QString, appArch);
        QFETCH(QString, accessArch);
        QFETCH(QString, accessVersion);
        QFETCH(QString, message);
        QFETCH(QString, keyword);
        TOfficeVersionSolution solution;
        solution.Message = message;
        solution.AppArch = appArch;
        solution.AccessArch = accessArch;
        solution.AccessVersion = accessVersion;
        // Examine's result must agree with whether it set a keyword. The Solution text is then
        // checked per keyword: "arch" has a fixed reinstall sentence, and every other keyword
        // names the database engine.
        QCOMPARE(solution.Examine(), !keyword.isEmpty());
        QCOMPARE(solution.Keyword, keyword);
        if (keyword == QLatin1String("arch"))
            QCOMPARE(solution.Solution, QStringLiteral("Please reinstall Quillmere x86 version. "));
        else if (!keyword.isEmpty())
            QVERIFY(solution.Solution.contains(QLatin1String("Microsoft Access Database Engine")));
    }

    // What the server receives: text parts in order, UTF-8 and 8bit, and the screenshot as a
    // file part with its content; the reply comes back as text.
    void multipartAsReceived()
    {
        THttpTestServer server;
        QVERIFY(server.IsListening());
        // The em dash makes the reply non-ASCII, so the comparison below checks that the reply is
        // decoded as UTF-8.
        server.Body = QStringLiteral("<p>Thank you — ticket 7</p>").toUtf8();
        const QString screenshot = m_folder.filePath(QStringLiteral("screenshot.jpg"));
        QFile file(screenshot);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The length is given explicitly so the leading non-ASCII bytes are written as they are.
        // Four bytes plus " picture" make 12.
        file.write(QByteArray("\xFF\xD8\xFF\xE0 picture", 12));
        file.close();

        TStringList fields;
        UExceptionReport::FillFields(fields, QStringLiteral("Fehler: Datei äöü"), QStringLiteral("info"));
        // Fields set after FillFields are appended to its seven, so keyword, screenshot and log
        // sit at indexes 7, 8 and 9 of the parts.
        fields.SetValues(QStringLiteral("keyword"), QStringLiteral("arch"));
        // The value is a path. The post sends the file's bytes as a file part named after the
        // file, not the path text.
        fields.SetValues(QStringLiteral("screenshot"), screenshot);
        fields.SetValues(QStringLiteral("log"), QStringLiteral("line 1\r\nline 2"));

        const auto [reply, error] =
            SendAndWait(server.BaseUrl() + QStringLiteral("report_exception.php"), fields);
        QCOMPARE(error, QString());
        QCOMPARE(reply, QStringLiteral("<p>Thank you — ticket 7</p>"));
        QCOMPARE(server.Requests.size(), 1);
        const THttpRequest &request = server.Requests.first();
        QCOMPARE(request.Method, QByteArray("POST"));
        QCOMPARE(request.Target, QByteArray("/report_exception.php"));
        QVERIFY(request.Headers.value("content-type").startsWith("multipart/form-data"));

        const QList<THttpFormPart> parts = THttpTestServer::FormParts(request);
        QStringList names;
        for (const THttpFormPart &part : parts)
            names.append(QString::fromLatin1(part.Name));
        QCOMPARE(names, (QStringList{"app_name", "os_version", "app_version", "access_version",
                                     "excel_version", "info", "msg", "keyword", "screenshot", "log"}));
        // Index 6 is msg, the seventh of FillFields' names.
        const THttpFormPart &msg = parts.at(6);
        QCOMPARE(QString::fromUtf8(msg.Content), QStringLiteral("Fehler: Datei äöü"));
        QCOMPARE(msg.Headers.value("content-type"), QByteArray("text/plain; charset=UTF-8"));
        QCOMPARE(msg.Headers.value("content-transfer-encoding"), QByteArray("8bit"));
        const THttpFormPart &picture = parts.at(8);
        QCOMPARE(picture.FileName, QByteArray("screenshot.jpg"));
        QCOMPARE(picture.Headers.value("content-type"), QByteArray("mime/jpeg"));
        QCOMPARE(picture.Content, QByteArray("\xFF\xD8\xFF\xE0 picture", 12));
        // The CRLF inside the log value must reach the server unchanged.
        QCOMPARE(parts.at(9).Content, QByteArray("line 1\r\nline 2"));
    }

    // An empty errorPart matches any error, because contains("") is always true. The refused row
    // therefore only requires some non-empty error.
    void failuresOfThePost_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("errorPart");
        QTest::newRow("server error") << "500"
                                      << "The report server answered 500";
        QTest::newRow("no answer") << "silent"
                                   << "No answer from 127.0.0.1 within 0.3 seconds.";
        QTest::newRow("refused") << "refused"
                                 << "";
    }

    void failuresOfThePost()
    {
        QFETCH(QString, kind);
        QFETCH(QString, errorPart);
        // Held in a unique_ptr so the refused row can destroy the server after taking its URL,
        // leaving nothing listening on that port.
        auto server = std::make_unique<THttpTestServer>();
        // Every row configures a 500 answer. The silent row never sends it, and the refused row
        // has no server left to send it.
        server->StatusCode = 500;
        server->ReasonPhrase = "Internal Server Error";
        server->Body = "<p>trace</p>";
        server->Silent = kind == QLatin1String("silent");
        const QString url = server->BaseUrl() + QStringLiteral("report_exception.php");
        if (kind == QLatin1String("refused"))
            server.reset();
        TStringList fields;
        fields.SetValues(QStringLiteral("msg"), QStringLiteral("x"));
        // Only the silent server gets 300 ms, which the expected text shows as "0.3 seconds".
        // After reset, server is null and the refused row uses 5000.
        const auto [reply, error] = SendAndWait(url, fields, server && server->Silent ? 300 : 5000);
        QCOMPARE(reply, QString());
        QVERIFY2(!error.isEmpty() && error.contains(errorPart), qPrintable(error));
    }

    // The answer page is some kilobytes; a server that sends without end is cut off there,
    // and one that announces more is not read at all.
    void endlessAnswerIsCutOff_data()
    {
        QTest::addColumn<qint64>("announcedLength");
        QTest::newRow("endless body") << qint64(-1);
        // 5 × 1024³ = 5,368,709,120, beyond the range of a 32-bit int, hence the qint64 column.
        QTest::newRow("announced length too long") << qint64(5) * 1024 * 1024 * 1024;
    }
    void endlessAnswerIsCutOff()
    {
        QFETCH(qint64, announcedLength);
        THttpTestServer server;
        QVERIFY(server.IsListening());
        server.Responder = server.EndlessBody(announcedLength);
        TStringList fields;
        fields.SetValues(QStringLiteral("msg"), QStringLiteral("x"));
        QElapsedTimer timer;
        timer.start();
        const auto [reply, error] =
            SendAndWait(server.BaseUrl() + QStringLiteral("report_exception.php"), fields, 30000);
        // Send is given 30 seconds. Finishing in under 10 proves the size limit ended the request,
        // not the timeout.
        QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(reply, QString());
        QCOMPARE(error,
                 QStringLiteral("The answer from 127.0.0.1 is longer than the %1 bytes this request takes; "
                                "it was not read.")
                     .arg(UExceptionReport::MaxReplyBytes));
        // Caps what the server managed to push before the connection stopped taking data.
        QVERIFY2(server.SentBytes < 64 * 1024 * 1024, qPrintable(QString::number(server.SentBytes)));
    }

    // Past the limit the connection is closed before the caller hears of it: the report
    // window shows the failure in a message box, whose own event loop runs inside the
    // answer's handler, and the flood of an endless server must not go on meanwhile. What
    // the server passed on is then the limit, one read buffer and what the two sockets'
    // system buffers hold, and the program's memory stays where it was.
    void refusedAnswerIsReadNoFurther()
    {
        THttpTestServer server;
        QVERIFY(server.IsListening());
        server.Responder = server.EndlessBody();
        TStringList fields;
        fields.SetValues(QStringLiteral("msg"), QStringLiteral("x"));
        QObject context;
        QString error;
        bool called = false;
        // The -1 values mark "not yet sampled". The outer wait ends only once the handler's inner
        // loop has finished.
        qint64 sentWhileShown = -1;
        int closedWhileShown = -1;
        // Measured before Send so the later difference covers only this request.
        const qint64 residentBefore = ResidentBytes();
        UExceptionReport::Send(
            server.BaseUrl() + QStringLiteral("report_exception.php"), fields, &context,
            [&](const QString &, const QString &failure) {
                called = true;
                error = failure;
                // As a message box would: its loop serves every event while it is up.
                QEventLoop shown;
                // Two seconds of serving every event gives an endless server time to keep sending,
                // if the connection were still open.
                QTimer::singleShot(2000, &shown, &QEventLoop::quit);
                shown.exec();
                sentWhileShown = server.SentBytes;
                closedWhileShown = server.ClosedConnections;
            },
            60000);
        QVERIFY(QTest::qWaitFor([&] { return sentWhileShown >= 0; }, 30000));
        QVERIFY(called);
        QVERIFY2(error.contains(QStringLiteral("it was not read")), qPrintable(error));
        // By the time the inner loop ends, the server must have seen exactly one connection
        // closed.
        QCOMPARE(closedWhileShown, 1);
        // For example, with tcp maxima of 6291456 and 4194304, SystemSocketBuffers gives 1048576 +
        // 10485760 = 11534336. The 64 KiB read buffer and the limit are added on top of that.
        const qint64 allowed = UExceptionReport::MaxReplyBytes + 64 * 1024 + SystemSocketBuffers();
        QVERIFY2(sentWhileShown <= allowed,
                 qPrintable(QStringLiteral("%1 > %2").arg(sentWhileShown).arg(allowed)));
        // After a further second outside the handler, an unchanged byte count shows that nothing
        // more flowed once the handler returned.
        QTest::qWait(1000);
        QCOMPARE(server.SentBytes, sentWhileShown);
        // The program may grow by less than 32 MiB, so the flood was not kept in memory.
        QVERIFY2(ResidentBytes() - residentBefore < 32 * 1024 * 1024,
                 qPrintable(QString::number(ResidentBytes() - residentBefore)));
    }

    // A redirect would carry the whole report elsewhere: to another host, or into the clear.
    void redirectIsNotFollowed_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("status");
        QTest::newRow("307 to another host") << "localhost" << 307;
        QTest::newRow("308 to the same host over http") << "127.0.0.1" << 308;
        QTest::newRow("302 to another host") << "localhost" << 302;
    }
    void redirectIsNotFollowed()
    {
        QFETCH(QString, host);
        QFETCH(int, status);
        // The redirect target. Its port goes into Location, so any followed redirect would show up
        // in its Requests.
        THttpTestServer elsewhere;
        THttpTestServer server;
        const QString location = QStringLiteral("http://%1:%2/collect.php").arg(host).arg(elsewhere.Port());
        server.Responder = THttpTestServer::Redirect(location.toUtf8(), status);
        TStringList fields;
        fields.SetValues(QStringLiteral("msg"), QStringLiteral("the report"));
        const auto [reply, error] = SendAndWait(server.BaseUrl() + QStringLiteral("report_exception.php"), fields);
        QCOMPARE(reply, QString());
        QCOMPARE(error, QStringLiteral("127.0.0.1 sent the request on to %1; only the same server over https is "
                                       "followed.")
                            .arg(location));
        // Exactly one request reached the first server, and none reached the target.
        QCOMPARE(server.Requests.size(), 1);
        QVERIFY(elsewhere.Requests.isEmpty());
    }

    void missingScreenshotFileRaises()
    {
        TStringList fields;
        fields.SetValues(QStringLiteral("screenshot"), m_folder.filePath(QStringLiteral("gone.jpg")));
        // The missing file must raise EInOutError out of SendAndWait itself, not arrive as an
        // error text in done.
        QVERIFY_THROWS_EXCEPTION(EInOutError, SendAndWait(QStringLiteral("http://127.0.0.1:9/x"), fields));
    }

    void refusedAddresses_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("refusal");
        // The rows show what is allowed: https anywhere, and plain http only to a loopback
        // address. An empty address and an https address without a host are refused.
        QTest::newRow("none set") << ""
                                  << "No report server is set.";
        QTest::newRow("plain http outside") << "http://reports.example.org/report_exception.php"
                                            << "The report is sent only over https";
        QTest::newRow("no host") << "https:///report_exception.php"
                                 << "not valid";
        QTest::newRow("https") << "https://reports.example.org/report_exception.php"
                               << "";
        QTest::newRow("http loopback") << "http://127.0.0.1:8080/report_exception.php"
                                       << "";
    }

    void refusedAddresses()
    {
        QFETCH(QString, url);
        QFETCH(QString, refusal);
        const QString found = UExceptionReport::RefusalOf(url);
        // Allowed addresses must give an exactly empty refusal. Refused ones need only contain the
        // expected phrase.
        if (refusal.isEmpty())
            QCOMPARE(found, QString());
        else
            QVERIFY2(found.contains(refusal), qPrintable(found));
    }
};

// A QCoreApplication without a GUI is enough here. The moc include is needed because the Q_OBJECT
// class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestExceptionReport)
#include "tst_UExceptionReport.moc"
