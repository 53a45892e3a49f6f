#pragma once
// What the fault tests share to account for every row of a run: a wait for a running copy
// to reach a number of target rows (to kill or stop it there), the rows of a bad-row file by
// their IDs, the counts the log gives, and the check of the rows after a kill.

#include <QElapsedTimer>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTest>
#include <functional>

// Polls the target's count until it reaches the rows; true only when the copy is then still
// running. The count is negative while the target cannot be read.
inline bool WaitForRows(const QProcess &process, const std::function<int()> &targetCount, int rows,
                        int timeoutMs, int pollMs)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        if (process.state() == QProcess::NotRunning)
            return false;
        if (targetCount() >= rows)
            return process.state() == QProcess::Running;
        QTest::qWait(pollMs);
    }
    return false;
}

// The IDs of the bad-row file's lines ("ID","NAME" each); a line cut short is no row.
inline QList<int> BadIds(const QStringList &lines)
{
    static const QRegularExpression line(QStringLiteral("^\"(\\d+)\",(\"[^\"]*\")?$"));
    QList<int> ids;
    for (const QString &text : lines) {
        const QRegularExpressionMatch match = line.match(text);
        if (match.hasMatch())
            ids << match.captured(1).toInt();
    }
    return ids;
}

// The number the pattern's first group captures in the log; -1 when it is not there.
inline int LoggedNumber(const QString &log, const QString &pattern)
{
    const QRegularExpressionMatch match = QRegularExpression(pattern).match(log);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// After a kill at a commit of a copy whose target refuses the rows whose ID ends in 3: every
// row up to the last one committed is in the target or, refused, in the bad-row file, and in
// no more than one place; at least the rows waited for are committed.
inline void VerifyRowsUpToTheLastCommit(const QSet<int> &target, const QList<int> &bad, int waitedRows)
{
    const QSet<int> badSet(bad.begin(), bad.end());
    QCOMPARE(badSet.size(), bad.size());
    int lastCommitted = 0;
    for (int id : target)
        lastCommitted = qMax(lastCommitted, id);
    QVERIFY(lastCommitted >= waitedRows);
    for (int id = 1; id <= lastCommitted; ++id) {
        const bool refused = id % 10 == 3;
        QVERIFY2(target.contains(id) != refused, qPrintable(QString::number(id)));
        QVERIFY2(badSet.contains(id) == refused,
                 qPrintable(QStringLiteral("row %1 of the %2 committed, %3 bad rows")
                                .arg(id)
                                .arg(lastCommitted)
                                .arg(bad.size())));
    }
}
