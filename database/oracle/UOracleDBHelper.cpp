#include "database/oracle/UOracleDBHelper.h"

#include "database/oracle/UOraUtil.h"
#include "foundation/UStringList.h"
#include "platform/dac/UDacConnection.h"
#include "platform/dac/UDacValueText.h"

#include <cstdlib>

namespace {
const QString CrLf = QStringLiteral("\r\n");
}

QString TOracleDBHelper::QuoteName(const QString &name) const
{
    return DoubleQuoteName(name);
}

QString TOracleDBHelper::GetUpsertSql(const QString &schema, const QString &table, const QString &keyColumn,
                                      const TStringList &columns, const TStringList &values) const
{
    QStringList names;
    QStringList valueList;
    QStringList assignments;
    for (int i = 0; i < columns.Count(); ++i) {
        const QString quoted = QuoteName(columns[i]);
        names.append(quoted);
        valueList.append(values[i]);
        if (columns[i] != keyColumn)
            assignments.append(quoted + QLatin1Char('=') + values[i]);
    }
    // A key that is not among the columns raises the list's index error here.
    const QString keyValue = values[columns.IndexOf(keyColumn)];
    return QStringLiteral("MERGE INTO ") + GetQualifiedName(schema, table) +
           QStringLiteral(" USING dual ON (") + QuoteName(keyColumn) + QLatin1Char('=') + keyValue +
           QLatin1Char(')') + CrLf + QStringLiteral("WHEN MATCHED THEN UPDATE SET ") +
           assignments.join(QLatin1Char(',')) + CrLf + QStringLiteral("WHEN NOT MATCHED THEN INSERT (") +
           names.join(QLatin1Char(',')) + QLatin1Char(')') + CrLf + QStringLiteral("VALUES (") +
           valueList.join(QLatin1Char(',')) + QLatin1Char(')');
}

QString TOracleDBHelper::GetNowFunction() const
{
    return QStringLiteral("sysdate");
}

QString TOracleDBHelper::GetDateTimeLiteral(const QString &text) const
{
    const auto two = [](int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    // A year before Christ takes its sign, which only the signed year of a mask reads.
    const auto dateTime = [&](const auto &stamp) {
        return QStringLiteral("%1%2-%3-%4 %5:%6:%7")
            .arg(stamp.Year < 0 ? QStringLiteral("-") : QString(),
                 QString::number(std::abs(static_cast<int>(stamp.Year))).rightJustified(4, QLatin1Char('0')),
                 two(stamp.Month), two(stamp.Day), two(stamp.Hour), two(stamp.Minute), two(stamp.Second));
    };
    const auto year = [](const auto &stamp) {
        return stamp.Year < 0 ? QStringLiteral("SYYYY") : QStringLiteral("YYYY");
    };
    const auto fraction = [](std::uint32_t nanoseconds) {
        return QStringLiteral(".%1").arg(nanoseconds, 9, 10, QLatin1Char('0'));
    };
    TSQLTimeStamp stamp;
    if (UDacValueText::ParseTimeStamp(text, stamp)) {
        // A DATE keeps whole seconds; a fraction goes as a timestamp the server converts, as
        // a bound timestamp does.
        if (stamp.Fractions == 0)
            return QStringLiteral("TO_DATE('%1','%2-MM-DD HH24:MI:SS')").arg(dateTime(stamp), year(stamp));
        return QStringLiteral("TO_TIMESTAMP('%1%2','%3-MM-DD HH24:MI:SS.FF9')")
            .arg(dateTime(stamp), fraction(stamp.Fractions), year(stamp));
    }
    TSQLTimeStampOffset zoned;
    if (!UDacValueText::ParseTimeStampOffset(text, zoned))
        return QString();
    const int zoneMinutes = zoned.TimeZoneHour * 60 + zoned.TimeZoneMinute;
    const QString zone = QStringLiteral("%1%2:%3")
                             .arg(zoneMinutes < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                             .arg(two(std::abs(zoneMinutes) / 60), two(std::abs(zoneMinutes) % 60));
    const QString literal = QStringLiteral("TO_TIMESTAMP_TZ('%1%2 %3','%4-MM-DD HH24:MI:SS.FF9 TZH:TZM')")
                                .arg(dateTime(zoned), fraction(zoned.Fractions), zone, year(zoned));
    // The instant at its offset, then moved into its region: a region alone cannot name the
    // first of the two readings an hour has when the region's clocks go back.
    if (!zoned.TimeZoneName.isEmpty())
        return literal + QStringLiteral(" AT TIME ZONE '%1'").arg(zoned.TimeZoneName);
    return literal;
}

bool TOracleDBHelper::UseStringToDateFunction() const
{
    return true;
}

QString TOracleDBHelper::GetStringToDateFunction(TFieldType fieldType) const
{
    switch (fieldType) {
    case ftDate:
    case ftTime:
    case ftDateTime:
        return QStringLiteral("to_date");
    case ftTimeStamp:
        return QStringLiteral("to_timestamp");
    case ftTimeStampOffset:
        return QStringLiteral("to_timestamp_tz");
    default:
        return QString();
    }
}

QString TOracleDBHelper::GetTestSql() const
{
    return QStringLiteral("select sysdate from dual");
}

QString TOracleDBHelper::LimitRows(const QString &statement, int rowCount) const
{
    // ROWNUM in a condition of the statement itself would count rows before its ORDER BY and
    // cannot follow one; on the whole statement as a subquery it is valid whatever the text
    // holds, and counts the rows in the statement's own order.
    return QStringLiteral("select * from (") + statement + QStringLiteral(") where ROWNUM <= ") +
           QString::number(rowCount);
}

QString TOracleDBHelper::FormatDateColumn(const QString &column, const QString &displayFormat) const
{
    const QString quoted = QuoteName(column);
    if (displayFormat.isEmpty() || displayFormat.toLower() == QStringLiteral("default"))
        return quoted;
    return QStringLiteral("to_char(%1,'%2') %3").arg(quoted, QuoteString(displayFormat), quoted);
}

QString TOracleDBHelper::FormatNumberColumn(const QString &column, const QString &displayFormat) const
{
    const QString quoted = QuoteName(column);
    if (displayFormat.isEmpty())
        return quoted;
    return QStringLiteral("ltrim(to_char(%1,'%2')) %3").arg(quoted, QuoteString(displayFormat), quoted);
}

bool TOracleDBHelper::CanUseLoader(TDacConnection *connection) const
{
    if (connection == nullptr || !UOraUtil::LoaderExists())
        return false;
    return connection->SpecificOptions.Values(QStringLiteral("Direct")).toLower() == QStringLiteral("false");
}

bool TOracleDBHelper::CanQueryRecCount(TDacConnection *connection, const QString &statement) const
{
    const QString lower = statement.toLower();
    return !lower.contains(QStringLiteral(" pivot")) && !lower.contains(QStringLiteral(" unpivot"));
}
