#include "tests/testkind/USqliteDBHelper.h"

#include "foundation/UException.h"
#include "foundation/UStringList.h"

QString TSqliteDBHelper::QuoteName(const QString &name) const
{
    return DoubleQuoteName(name);
}

QString TSqliteDBHelper::GetUpsertSql(const QString &schema, const QString &table, const QString &keyColumn,
                                      const TStringList &columns, const TStringList &values) const
{
    if (columns.IndexOf(keyColumn) < 0)
        throw EArgumentError(QStringLiteral("TSqliteDBHelper.GetUpsertSql: key column ") + keyColumn +
                             QStringLiteral(" is not among the columns"));
    QStringList names;
    QStringList valueList;
    QStringList assignments;
    for (int i = 0; i < columns.Count(); ++i) {
        const QString quoted = QuoteName(columns[i]);
        names.append(quoted);
        valueList.append(values[i]);
        if (columns[i].compare(keyColumn, Qt::CaseInsensitive) != 0)
            assignments.append(quoted + QStringLiteral("=excluded.") + quoted);
    }
    const QString action = assignments.isEmpty()
                               ? QStringLiteral("DO NOTHING")
                               : QStringLiteral("DO UPDATE SET ") + assignments.join(QLatin1Char(','));
    return QStringLiteral("INSERT INTO ") + GetQualifiedName(schema, table) + QStringLiteral(" (") +
           names.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") + valueList.join(QLatin1Char(',')) +
           QStringLiteral(") ON CONFLICT (") + QuoteName(keyColumn) + QStringLiteral(") ") + action;
}

QString TSqliteDBHelper::GetNowFunction() const
{
    return QStringLiteral("current_timestamp");
}

bool TSqliteDBHelper::UseStringToDateFunction() const
{
    return false;
}

QString TSqliteDBHelper::GetTestSql() const
{
    return QStringLiteral("select 1");
}

QString TSqliteDBHelper::LimitRows(const QString &statement, int rowCount) const
{
    return statement + QStringLiteral(" limit ") + QString::number(rowCount);
}
