/*
 * Maps database kinds between their spellings, builds the per-kind class names, and offers the
 * field-type tests and text helpers used while binding values. GetDBType is the normaliser that
 * GetDBClassName and the factory rely on. DBTypeToProviderName goes the other way for four kinds,
 * and passing its result back through GetDBType yields the kind again. The value and name helpers
 * work only on their input, except ReopenIfDBF, which reconnects a DBF connection.
 */
#include "database/UDBUtil.h"

#include "foundation/UTimeUtil.h"
#include "platform/dac/UDacConnection.h"
#include "platform/dac/UDacQuery.h"
#include "platform/dac/UDacValueText.h"

namespace {
// Only ASCII letters, digits and "_" pass; every other character fails, including letters outside
// ASCII.
bool IsParamNameChar(QChar c)
{
    const char16_t code = c.unicode();
    return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') || (code >= '0' && code <= '9')
           || code == '_';
}
} // namespace

QString UDBUtil::GetDBType(const QString &text)
{
    // The tests run in this order on the lower-cased text and the first hit wins, so "Microsoft
    // SQL Server" gives "MsSql" and "PostgreSQL" gives "Postgres". A text with no hit, such as
    // "Oracle", comes back in its own case.
    const QString lower = text.toLower();
    if (lower.contains(QLatin1String("postgres")))
        return QStringLiteral("Postgres");
    if (lower.contains(QLatin1String("sql server")))
        return QStringLiteral("MsSql");
    if (lower.contains(QLatin1String("mysql")))
        return QStringLiteral("Mysql");
    if (lower.contains(QLatin1String("sqlite")))
        return QStringLiteral("Sqlite");
    if (lower.contains(QLatin1String("dbf")))
        return QStringLiteral("DBF");
    return text;
}

QString UDBUtil::DBTypeToProviderName(const QString &kind)
{
    if (kind == QLatin1String("MsSql"))
        return QStringLiteral("SQL Server");
    if (kind == QLatin1String("Mysql"))
        return QStringLiteral("MySQL");
    if (kind == QLatin1String("Postgres"))
        return QStringLiteral("PostgreSQL");
    if (kind == QLatin1String("Sqlite"))
        return QStringLiteral("SQLite");
    return kind;
}

QString UDBUtil::AbbrToDBType(const QString &code)
{
    if (code == QLatin1String("My"))
        return QStringLiteral("Mysql");
    if (code == QLatin1String("Ora"))
        return QStringLiteral("Oracle");
    if (code == QLatin1String("PG"))
        return QStringLiteral("Postgres");
    if (code == QLatin1String("Sql"))
        return QStringLiteral("MsSql");
    if (code == QLatin1String("Mdb"))
        return QStringLiteral("Access");
    return code;
}

QString UDBUtil::GetDBClassName(const QString &kind, const QString &part)
{
    const QString name = GetDBType(kind) + part;
    // For kind "SQL Server" and part "DBHelper" the name is "MsSqlDBHelper", giving
    // "UMsSqlDBHelper.TMsSqlDBHelper".
    return QLatin1Char('U') + name + QStringLiteral(".T") + name;
}

bool UDBUtil::IsBlobFieldType(TFieldType fieldType)
{
    return fieldType == ftVarBytes || fieldType == ftBlob || fieldType == ftGraphic || fieldType == ftOraBlob;
}

bool UDBUtil::IsClobFieldType(TFieldType fieldType)
{
    return fieldType == ftMemo || fieldType == ftFmtMemo || fieldType == ftOraClob || fieldType == ftWideMemo;
}

bool UDBUtil::IsLobFieldType(TFieldType fieldType) { return IsBlobFieldType(fieldType) || IsClobFieldType(fieldType); }

bool UDBUtil::IsDateTimeFieldType(TFieldType fieldType)
{
    switch (fieldType) {
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftTimeStamp:
    case ftTimeStampOffset:
        return true;
    default:
        return false;
    }
}

bool UDBUtil::IsNumericFieldType(TFieldType fieldType)
{
    switch (fieldType) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftAutoInc:
    case ftLargeint:
    case ftShortint:
        return true;
    default:
        return false;
    }
}

bool UDBUtil::IsSizedVarchar(const QString &typeText)
{
    // The tests are case-sensitive and only look for the pieces anywhere in the text. So
    // "nvarchar(50)" and "varchar2(255)" count too, while "VARCHAR(10)" does not.
    return typeText.contains(QLatin1String("varchar")) && typeText.contains(QLatin1Char('('))
           && typeText.contains(QLatin1Char(')'));
}

bool UDBUtil::IsNullText(const QString &text)
{
    // The match is exact and case-sensitive, so "NULL" is not taken as a null text.
    return text == QLatin1String("null") || text == QLatin1String("(null)");
}

bool UDBUtil::IsNullText(QByteArrayView utf8)
{
    return utf8 == "null" || utf8 == "(null)";
}

bool UDBUtil::IsEmptyNumberText(const QString &text)
{
    // Upper-casing never shortens a text: only short ones can read "N/A", and every number
    // cell passes here.
    return text.isEmpty() || text == QLatin1String("-") || text == QLatin1String("--")
           || (text.size() <= 3 && text.toUpper() == QLatin1String("N/A"));
}

bool UDBUtil::IsEmptyDateText(const QString &text) { return IsEmptyNumberText(text); }

QString UDBUtil::FieldToText(const TDacField &field)
{
    return ValueToText(field.Value(), field.DataType());
}

QString UDBUtil::ValueToText(const TDacValue &value, TFieldType dataType)
{
    switch (value.GetKind()) {
    case TDacValue::vkDate:
    case TDacValue::vkTime:
    case TDacValue::vkDateTime:
    case TDacValue::vkTimeStamp:
    case TDacValue::vkTimeStampOffset:
        break;
    default:
        return value.AsString();
    }
    // Timestamp columns keep the timestamp texts whatever their fraction. The steps below handle
    // the date, time and datetime types.
    switch (dataType) {
    case ftTimeStamp:
        return UTimeUtil::SQLTimeStampToText(value.AsTimeStamp());
    case ftTimeStampOffset:
        return UTimeUtil::SQLTimeStampOffsetToText(value.AsTimeStampOffset());
    default:
        break;
    }
    const TSQLTimeStamp stamp = value.AsTimeStamp();
    const bool isTime = dataType == ftTime;
    // Milliseconds as ".zzz", finer fractions in all nine digits.
    if (stamp.Fractions % 1000000 != 0) {
        const QString text = UTimeUtil::SQLTimeStampToText(stamp);
        // A time keeps only what follows the first space of the full text, so a fraction of
        // 123456789 shows all nine digits after the seconds.
        return isTime ? text.mid(text.indexOf(QLatin1Char(' ')) + 1) : text;
    }
    const QDateTime dateTime = value.AsDateTime();
    // Here the fraction is a whole number of milliseconds, such as 250000000, which the ".zzz"
    // forms hold exactly.
    if (stamp.Fractions != 0)
        return isTime ? UDacValueText::TimeToText(dateTime.time()) : UDacValueText::DateTimeToText(dateTime);
    if (isTime)
        return UTimeUtil::TimeToText(dateTime);
    // An ftDate value with a time of day, such as 14:30:00, falls through to the full date and
    // time text, so the time is kept.
    if (dataType == ftDate && stamp.Hour == 0 && stamp.Minute == 0 && stamp.Second == 0)
        return UTimeUtil::DateToText(dateTime);
    return UTimeUtil::DateTimeToText(dateTime);
}

// For example, "Unit Price/kg" becomes "Unit_Price/kg", is cut at the slash to "Unit_Price" and
// returns "p_Unit_Price_0". An empty name, or one starting with "/", gives "p__0".
QString UDBUtil::MakeParamName(const QString &columnName)
{
    QString name;
    name.reserve(columnName.size());
    for (const QChar c : columnName) {
        // Line breaks vanish and "/" cuts the name (below); everything else that could break
        // a placeholder ("+", "=", ";", letters outside ASCII, ...) becomes "_".
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            continue;
        name += IsParamNameChar(c) || c == QLatin1Char('/') ? c : QLatin1Char('_');
    }
    const qsizetype slash = name.indexOf(QLatin1Char('/'));
    if (slash >= 0)
        name.truncate(slash);
    name = QStringLiteral("p_") + name;
    // Capping at 28 before the two-character suffix keeps the result at 30 characters at most.
    if (name.size() > 28)
        name.truncate(28);
    return name + QStringLiteral("_0");
}

QString UDBUtil::GetConnectionText(const TDacConnection &connection)
{
    QString text;
    if (!connection.Username.isEmpty())
        text += connection.Username + QLatin1Char('@');
    if (!connection.Server.isEmpty())
        text += connection.Server + QLatin1Char(':');
    if (connection.Port > 0)
        text += QString::number(connection.Port) + QLatin1Char(':');
    if (!connection.Database.isEmpty())
        text += connection.Database;
    // Each part present before the database ends in ":", so without a database the last separator
    // is dropped. User "app", server "db1" and port 5432 give "app@db1:5432"; a port of 0 or less
    // is left out.
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text;
}

void UDBUtil::ReopenIfDBF(TDacConnection &connection)
{
    // DBTypeToProviderName leaves "DBF" unchanged, so this matches connections that
    // CreateConnection made for that kind. Other providers stay as they are.
    if (connection.ProviderName != QLatin1String("DBF"))
        return;
    connection.Disconnect();
    connection.Connect();
}
