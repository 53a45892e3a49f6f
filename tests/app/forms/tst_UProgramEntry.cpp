// The program's entry as a process: the test program on the offscreen platform, its window
// driven to a question ("Save changed session now?" of a changed wizard being closed), ends
// on SIGTERM or SIGINT within a second with exit code 0, without asking anything more and
// without saving the session.

#include "tests/app/TProgramFixture.h"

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
};

QTEST_GUILESS_MAIN(tst_UProgramEntry)
#include "tst_UProgramEntry.moc"
