#include "database/oracle/UOracleTableCreator.h"

#include "database/UTableInfo.h"
#include "database/oracle/UOracleDBHelper.h"

int TOracleTableCreator::MaxTableNameLength() const
{
    return 30;
}

int TOracleTableCreator::MaxFieldNameLength() const
{
    return 30;
}

QString TOracleTableCreator::ApplyNameCase(const QString &name) const
{
    return name.toUpper();
}

std::unique_ptr<TDBHelper> TOracleTableCreator::CreateDBHelper()
{
    return std::make_unique<TOracleDBHelper>();
}

QString TOracleTableCreator::GetDefaultClause()
{
    const QString &type = CurrentField().DataType;
    const QString &value = CurrentField().DefaultValue;
    // Date and time defaults of other kinds (getdate(), now(), CURRENT_TIMESTAMP) all mean
    // the time of the insert.
    if (type == QStringLiteral("date"))
        return QStringLiteral(" DEFAULT sysdate ");
    if (type.contains(QStringLiteral("timestamp")))
        return QStringLiteral(" DEFAULT CURRENT_TIMESTAMP ");
    if (type != QStringLiteral("number(1)"))
        return QStringLiteral(" DEFAULT ") + QuotedLiteral(value) + QLatin1Char(' ');
    const QString lower = value.toLower();
    if (lower == QStringLiteral("false"))
        return QStringLiteral(" DEFAULT 0 ");
    if (lower == QStringLiteral("true"))
        return QStringLiteral(" DEFAULT 1 ");
    return QStringLiteral(" DEFAULT ") + value + QLatin1Char(' ');
}

QString TOracleTableCreator::GetAutoIncClause()
{
    return QString();
}

bool TOracleTableCreator::IndexNamesPerTable() const
{
    return false;
}

void TOracleTableCreator::FillDataTypes(TStringList &dataTypes, QString &defaultType)
{
    dataTypes.Clear();
    // Each byte-sized character type beside its character-sized form: with the database's
    // default length semantics (bytes) a length in characters must be said.
    for (const char *type : {"binary_double", "binary_float", "blob", "clob", "char(255)", "char(255 char)",
                             "date", "long", "long raw", "nclob", "number", "nvarchar2(255)", "raw(2000)",
                             "timestamp", "timestamp with local time zone", "timestamp with time zone",
                             "varchar2(255)", "varchar2(255 char)"})
        dataTypes.Add(QString::fromLatin1(type));
    defaultType = QStringLiteral("nvarchar2(255)");
}

void TOracleTableCreator::FillNoKeyTypes(TStringList &noKeyTypes)
{
    noKeyTypes.Clear();
    for (const char *type : {"blob", "clob", "long", "long raw", "nclob"})
        noKeyTypes.Add(QString::fromLatin1(type));
}
