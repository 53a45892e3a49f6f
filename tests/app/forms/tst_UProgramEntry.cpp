// The program's entry as a process: the test program on the offscreen platform, its window
// driven to a question ("Save changed session now?" of a changed wizard being closed), ends
// on SIGTERM or SIGINT within a second with exit code 0, without asking anything more and
// without saving the session.

#include "foundation/UException.h"
#include "tests/app/TProgramFixture.h"

#include <QDate>
#include <QDateTime>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <csignal>

namespace {
// Every session file below the folder (the program's own per-user folder among them) with
// its size and time, so that one written or changed later shows.
QStringList SessionFiles(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, {QStringLiteral("*.uld"), QStringLiteral("*.bak")}, QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo file(it.next());
        files << file.filePath() + QLatin1Char(' ') + QString::number(file.size()) + QLatin1Char(' ') +
                     file.lastModified().toString(Qt::ISODateWithMs);
    }
    files.sort();
    return files;
}
} // namespace

class tst_UProgramEntry : public QObject
{
    Q_OBJECT

private slots:
    void stopSignalEndsTheProgramWhileAQuestionIsOpen_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void stopSignalEndsTheProgramWhileAQuestionIsOpen()
    {
        QFETCH(int, signal);
        TProgramFixture fixture;
        fixture.MakeTargetTable(QStringLiteral("ORDERS"));
        QProcessEnvironment environment = fixture.Environment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QM_TESTKIND_DRILL"), QStringLiteral("changed-wizard"));
        environment.insert(QStringLiteral("QM_TESTKIND_SOURCE_DB"), fixture.Source->Path);
        environment.insert(QStringLiteral("QM_TESTKIND_TARGET_DB"), fixture.Target->Path);
        environment.insert(QStringLiteral("QM_TESTKIND_TABLE"), QStringLiteral("ORDERS"));
        QProcess program;
        program.setWorkingDirectory(fixture.Folder.path());
        program.setProcessEnvironment(environment);
        program.start(TProgramFixture::TestKindProgram(), {});
        QVERIFY(program.waitForStarted());

        const QString question = QStringLiteral("shown: UserQuestion: Save changed session now?");
        QString said;
        QElapsedTimer waited;
        waited.start();
        while (!said.contains(question) && program.state() == QProcess::Running && waited.elapsed() < 60000) {
            program.waitForReadyRead(100);
            said += QString::fromLocal8Bit(program.readAllStandardOutput());
        }
        if (!said.contains(question))
            program.kill();
        QVERIFY2(said.contains(question),
                 qPrintable(said + QString::fromLocal8Bit(program.readAllStandardError())));

        const QStringList sessionsBefore = SessionFiles(fixture.Folder.path());
        QElapsedTimer stopping;
        stopping.start();
        ::kill(static_cast<pid_t>(program.processId()), signal);
        const bool ended = program.waitForFinished(10000);
        const qint64 took = stopping.elapsed();
        if (!ended)
            program.kill();
        said += QString::fromLocal8Bit(program.readAllStandardOutput());
        QVERIFY2(ended, qPrintable(said));
        QVERIFY2(took < 1500, qPrintable(QStringLiteral("ended after %1 ms").arg(took)));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);

        // Nothing was asked after the question (no save dialog either), and no session file
        // was written or changed.
        const QString afterQuestion = said.mid(said.indexOf(question) + question.size());
        QVERIFY2(!afterQuestion.contains(QStringLiteral("shown: ")), qPrintable(said));
        QCOMPARE(SessionFiles(fixture.Folder.path()), sessionsBefore);
    }

    // A copy that runs when the signal comes stops after its row: the run log tells that the
    // signal ended it and how many rows the target kept, which are the target's rows.
    void stopSignalDuringACopyLogsTheRowsCommitted()
    {
        TProgramFixture fixture;
        TProgramFixture::MakeNumbers(*fixture.Source, QStringLiteral("NUMS"), 400000);
        TProgramFixture::MakeNumbers(*fixture.Target, QStringLiteral("NUMS"), 0);
        QProcessEnvironment environment = fixture.Environment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QM_TESTKIND_DRILL"), QStringLiteral("copying-wizard"));
        environment.insert(QStringLiteral("QM_TESTKIND_SOURCE_DB"), fixture.Source->Path);
        environment.insert(QStringLiteral("QM_TESTKIND_TARGET_DB"), fixture.Target->Path);
        environment.insert(QStringLiteral("QM_TESTKIND_TABLE"), QStringLiteral("NUMS"));
        QProcess program;
        program.setWorkingDirectory(fixture.Folder.path());
        program.setProcessEnvironment(environment);
        program.start(TProgramFixture::TestKindProgram(), {});
        QVERIFY(program.waitForStarted());

        auto targetRows = [&fixture] {
            try {
                return fixture.Target->Rows(QStringLiteral("select count(*) from NUMS")).front().first().toInt();
            } catch (const Exception &) {
                return -1; // the copy holds the file for its commit
            }
        };
        QString said;
        QElapsedTimer waited;
        waited.start();
        while (program.state() == QProcess::Running && waited.elapsed() < 60000 &&
               !(said.contains(QStringLiteral("drill: the copy runs")) && targetRows() >= 2000)) {
            program.waitForReadyRead(5);
            said += QString::fromLocal8Bit(program.readAllStandardOutput());
        }
        if (program.state() != QProcess::Running)
            QSKIP("the copy ended before the signal");
        QVERIFY2(said.contains(QStringLiteral("drill: the copy runs")), qPrintable(said));

        QElapsedTimer stopping;
        stopping.start();
        ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
        const bool ended = program.waitForFinished(10000);
        const qint64 took = stopping.elapsed();
        if (!ended)
            program.kill();
        QVERIFY(ended);
        QVERIFY2(took < 1500, qPrintable(QStringLiteral("ended after %1 ms").arg(took)));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);

        const int committed = targetRows();
        QVERIFY(committed >= 2000 && committed < 400000);
        const QString logFile = fixture.FilePath(QStringLiteral(".local/share/Quillmere/") +
                                                 QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
                                                 QStringLiteral(".log"));
        QFile log(logFile);
        QVERIFY2(log.open(QIODevice::ReadOnly), qPrintable(logFile));
        const QString text = QString::fromUtf8(log.readAll());
        QVERIFY2(text.contains(QStringLiteral("Ended by SIGTERM: %1 records committed.").arg(committed)),
                 qPrintable(text.right(2000)));
        QVERIFY2(text.contains(QStringLiteral("Total Convert Records: %1").arg(committed)), qPrintable(text.right(2000)));
    }
};

QTEST_GUILESS_MAIN(tst_UProgramEntry)
#include "tst_UProgramEntry.moc"
