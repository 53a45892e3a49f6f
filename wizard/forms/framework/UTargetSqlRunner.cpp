#include "wizard/forms/framework/UTargetSqlRunner.h"

#include "database/USqlLogText.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"

namespace {
ITargetSqlRunner *g_runner = nullptr;

void LogNoWindow(const QString &sql)
{
    TLog::Global()->Info(QStringLiteral("No SQL window to run: ") + USqlLogText::Summary(sql));
}
} // namespace

void UTargetSqlRunner::Install(ITargetSqlRunner *runner)
{
    g_runner = runner;
}

ITargetSqlRunner *UTargetSqlRunner::Installed()
{
    return g_runner;
}

void UTargetSqlRunner::RunTargetSql(const QString &sql)
{
    if (g_runner == nullptr)
        return LogNoWindow(sql);
    g_runner->RunTargetSql(sql);
}

void UTargetSqlRunner::ShowTargetSqlModal(const QString &sql)
{
    if (g_runner == nullptr)
        return LogNoWindow(sql);
    g_runner->ShowTargetSqlModal(sql);
}
