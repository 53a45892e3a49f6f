#pragma once
// The Oracle dialect: double-quoted identifiers, MERGE for upserts, ROWNUM row limits.

#include "database/UDBHelper.h"

class TOracleDBHelper final : public TDBHelper
{
    QM_OBJECT(UOracleDBHelper, TOracleDBHelper)
public:
    // A name that already is a quoted identifier stays as it is; any other name is quoted
    // with its inner double quotes doubled, so no name reaches a statement unquoted.
    QString QuoteName(const QString &name) const override;
    QString GetUpsertSql(const QString &schema, const QString &table, const QString &keyColumn,
                         const TStringList &columns, const TStringList &values) const override;
    QString GetNowFunction() const override;
    bool UseStringToDateFunction() const override;
    QString GetStringToDateFunction(TFieldType fieldType) const override;
    // TO_DATE, TO_TIMESTAMP or TO_TIMESTAMP_TZ with an explicit mask: a plain text would be
    // read by the session's NLS formats, which differ from client to client.
    QString GetDateTimeLiteral(const QString &text) const override;
    QString GetTestSql() const override;
    // "select * from (statement) where ROWNUM <= n": valid after an ORDER BY and whatever
    // names the statement holds.
    QString LimitRows(const QString &statement, int rowCount) const override;
    // The display format goes into a string literal, so its single quotes are doubled.
    QString FormatDateColumn(const QString &column, const QString &displayFormat) const override;
    QString FormatNumberColumn(const QString &column, const QString &displayFormat) const override;
    // Only client-mode connections ("Direct" is false) on a machine with the loader program.
    bool CanUseLoader(TDacConnection *connection) const override;
    // Oracle cannot count a PIVOT or UNPIVOT query by wrapping it.
    bool CanQueryRecCount(TDacConnection *connection, const QString &statement) const override;
};
