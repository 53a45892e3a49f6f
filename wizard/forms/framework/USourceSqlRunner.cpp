#include "wizard/forms/framework/USourceSqlRunner.h"

#include "database/USqlLogText.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"

namespace {
ISourceSqlRunner *g_runner = nullptr;
}

void USourceSqlRunner::Install(ISourceSqlRunner *runner)
{
    g_runner = runner;
}

ISourceSqlRunner *USourceSqlRunner::Installed()
{
    return g_runner;
}

void USourceSqlRunner::RunSourceSql(const QString &sql)
{
    if (g_runner == nullptr) {
        TLog::Global()->Info(QStringLiteral("No SQL window to run: ") + USqlLogText::Summary(sql));
        return;
    }
    g_runner->RunSourceSql(sql);
}
