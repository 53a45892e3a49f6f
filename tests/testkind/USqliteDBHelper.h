#pragma once
// The SQLite dialect of the test kind: double-quoted identifiers, ON CONFLICT upserts,
// LIMIT row limits; dates are bound as text.

#include "database/UDBHelper.h"

class TSqliteDBHelper final : public TDBHelper
{
    QM_OBJECT(USqliteDBHelper, TSqliteDBHelper)
public:
    QString QuoteName(const QString &name) const override;
    // The key column needs a primary key or unique index, as ON CONFLICT requires.
    QString GetUpsertSql(const QString &schema, const QString &table, const QString &keyColumn,
                         const TStringList &columns, const TStringList &values) const override;
    QString GetNowFunction() const override;
    bool UseStringToDateFunction() const override;
    QString GetTestSql() const override;
    QString LimitRows(const QString &statement, int rowCount) const override;
};
