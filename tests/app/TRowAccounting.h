#pragma once
// What the fault tests share to account for every row of a run: a wait for a running copy
// to reach a number of target rows (to kill or stop it there), the rows of a bad-row file by
// their IDs and the counts the log gives.

#include <QElapsedTimer>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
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
