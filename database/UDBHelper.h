#pragma once
// The SQL dialect of one database kind. Dialects hold no state, so callers create their
// own through the class rule and free them when done.

#include "foundation/UObject.h"
#include "platform/dac/UDacTypes.h"

#include <QString>

class TDacConnection;
class TStringList;

class TDBHelper : public TObject
{
    QM_OBJECT(UDBHelper, TDBHelper)
public:
    virtual QString QuoteName(const QString &name) const;
    // Doubles single quotes only; the caller adds the surrounding quotes.
    virtual QString QuoteString(const QString &text) const;
    virtual bool SupportsTransaction() const;
    virtual int GetCommitCount() const;
    // columns and values are parallel; keyColumn must be one of the columns.
    virtual QString GetUpsertSql(const QString &schema, const QString &table, const QString &keyColumn,
                                 const TStringList &columns, const TStringList &values) const = 0;
    virtual QString GetParamExpr(const QString &paramName, const QString &columnType) const;
    virtual QString GetLobParamExpr(const QString &paramName, const QString &columnType) const;
    // A date value whose trimmed, lower-cased text equals this is written unquoted.
    virtual QString GetNowFunction() const;
    virtual bool UseStringToDateFunction() const = 0;
    // Raises when the dialect answers true to UseStringToDateFunction without naming the
    // function: the statement would otherwise bind dates as plain text.
    virtual QString GetStringToDateFunction(TFieldType fieldType) const;
    // A date-time value in the readers' fixed texts ("yyyy-mm-dd hh:nn:ss[.f…][ zone]") as a
    // literal the server reads exactly, whatever its session's date formats. Empty when the
    // dialect writes such values as plain quoted texts, or when the text is not in that form.
    virtual QString GetDateTimeLiteral(const QString &text) const;
    virtual QString GetTestSql() const;
    virtual QString LimitRows(const QString &statement, int rowCount) const;
    virtual QString FormatDateColumn(const QString &column, const QString &displayFormat) const;
    virtual QString FormatNumberColumn(const QString &column, const QString &displayFormat) const;
    virtual QString GetBlobTypeName() const;
    virtual QString GetClobTypeName() const;
    virtual bool CanUseLoader(TDacConnection *connection) const;
    // Whether a query's rows may be counted in advance with a separate count statement.
    virtual bool CanQueryRecCount(TDacConnection *connection, const QString &statement) const;
    // fieldTypes holds name=column type entries; changed in place.
    virtual void AdjustFieldTypes(TStringList &fieldTypes) const;

    // Blank schema gives the quoted name alone.
    QString GetQualifiedName(const QString &schema, const QString &name) const;
    QString QuoteNames(const TStringList &names) const;

    // A name the program made for a statement that creates an object (index, constraint):
    // always quoted, inner double quotes doubled, so no text of the name is read as SQL.
    // Unlike QuoteName it never takes a name for an already quoted one.
    virtual QString QuoteDDLName(const QString &name) const;
    // A table or view exactly as the catalog listed it (an object browser's nodes): each part
    // quoted as QuoteDDLName quotes and nothing trimmed, so a name holding a quote, a blank or
    // looking like a quoted identifier names that object and no other. A blank schema gives
    // the name alone.
    QString GetCatalogQualifiedName(const QString &schema, const QString &name) const;

    // The standard double-quoted identifier: a name that already is one stays as it is,
    // any other name is quoted with its inner double quotes doubled.
    static QString DoubleQuoteName(const QString &name);
    static bool IsQuotedIdentifier(const QString &name);
};
