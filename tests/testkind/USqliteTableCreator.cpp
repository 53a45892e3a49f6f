/*
 * Answers the table creator's questions for SQLite: a SQLite helper for quoting names, the table
 * name without a schema, defaults as quoted literals, an auto-increment clause that makes the
 * column the key, SQLite's type names with varchar(255) as the default, and blob as the one type
 * no key may use.
 */
#include "tests/testkind/USqliteTableCreator.h"

#include "database/UTableInfo.h"
#include "tests/testkind/USqliteDBHelper.h"

bool TSqliteTableCreator::SupportsAutoIncrement() const
{
    return true;
}

std::unique_ptr<TDBHelper> TSqliteTableCreator::CreateDBHelper()
{
    return std::make_unique<TSqliteDBHelper>();
}

QString TSqliteTableCreator::GetTableName()
{
    // Trimmed before quoting, so spaces around the definition's name never end up inside the
    // quotes.
    return DBHelper().QuoteName(GetTableInfo()->TableName.trimmed());
}

QString TSqliteTableCreator::GetDefaultClause()
{
    return QStringLiteral(" DEFAULT ") + QuotedLiteral(CurrentField().DefaultValue) + QLatin1Char(' ');
}

QString TSqliteTableCreator::GetAutoIncClause()
{
    return QStringLiteral(" PRIMARY KEY AUTOINCREMENT ");
}

bool TSqliteTableCreator::IndexNamesPerTable() const
{
    return false;
}

void TSqliteTableCreator::FillDataTypes(TStringList &dataTypes, QString &defaultType)
{
    dataTypes.Clear();
    for (const char *type :
         {"blob", "date", "datetime", "integer", "numeric", "real", "text", "varchar(255)"})
        dataTypes.Add(QString::fromLatin1(type));
    defaultType = QStringLiteral("varchar(255)");
}

void TSqliteTableCreator::FillNoKeyTypes(TStringList &noKeyTypes)
{
    noKeyTypes.Clear();
    noKeyTypes.Add(QStringLiteral("blob"));
}
