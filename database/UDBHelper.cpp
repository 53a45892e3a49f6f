/*
 * Default dialect behaviour that every database kind inherits. Names pass through unquoted,
 * parameters are written as colon-prefixed names and transactions are assumed. Optional features
 * (now function, date literals, test statement, row limits, loader) answer empty, false or the
 * input unchanged, so a kind overrides only what its server needs. The qualifying helpers near the
 * end call the virtual QuoteName and QuoteDDLName, so overriding those changes every name they
 * build.
 */
#include "database/UDBHelper.h"

#include "foundation/UException.h"
#include "foundation/UStringList.h"
#include "foundation/UStringUtil.h"

QString TDBHelper::QuoteName(const QString &name) const
{
    return name;
}

QString TDBHelper::QuoteString(const QString &text) const
{
    // For example it's becomes it''s.
    QString result = text;
    return result.replace(QLatin1Char('\''), QStringLiteral("''"));
}

bool TDBHelper::SupportsTransaction() const
{
    return true;
}

int TDBHelper::GetCommitCount() const
{
    return 1000;
}

QString TDBHelper::GetParamExpr(const QString &paramName, const QString &columnType) const
{
    return QLatin1Char(':') + paramName;
}

QString TDBHelper::GetLobParamExpr(const QString &paramName, const QString &columnType) const
{
    return QLatin1Char(':') + paramName;
}

QString TDBHelper::GetNowFunction() const
{
    return QString();
}

QString TDBHelper::GetDateTimeLiteral(const QString &) const
{
    return QString();
}

QString TDBHelper::GetStringToDateFunction(TFieldType fieldType) const
{
    if (UseStringToDateFunction())
        throw Exception(QStringLiteral("Class: ") + ClassName() +
                        QStringLiteral(" Should implement GetStringToDateFunction"));
    return QString();
}

QString TDBHelper::GetTestSql() const
{
    return QString();
}

QString TDBHelper::LimitRows(const QString &statement, int rowCount) const
{
    return statement;
}

QString TDBHelper::FormatDateColumn(const QString &column, const QString &displayFormat) const
{
    return QuoteName(column);
}

QString TDBHelper::FormatNumberColumn(const QString &column, const QString &displayFormat) const
{
    return QuoteName(column);
}

QString TDBHelper::GetBlobTypeName() const
{
    return QStringLiteral("BLOB");
}

QString TDBHelper::GetClobTypeName() const
{
    return QStringLiteral("CLOB");
}

bool TDBHelper::CanUseLoader(TDacConnection *connection) const
{
    return false;
}

bool TDBHelper::CanQueryRecCount(TDacConnection *connection, const QString &statement) const
{
    return true;
}

void TDBHelper::AdjustFieldTypes(TStringList &fieldTypes) const {}

QString TDBHelper::GetQualifiedName(const QString &schema, const QString &name) const
{
    // Both parts are trimmed, and the schema counts only if text remains after trimming. For
    // example schema " dbo " and name " T " give QuoteName("dbo") + "." + QuoteName("T"), while a
    // schema of spaces gives QuoteName("T") alone.
    const QString quotedName = QuoteName(UStringUtil::Trim(name));
    const QString trimmedSchema = UStringUtil::Trim(schema);
    if (trimmedSchema.isEmpty())
        return quotedName;
    return QuoteName(trimmedSchema) + QLatin1Char('.') + quotedName;
}

QString TDBHelper::QuoteNames(const TStringList &names) const
{
    QStringList quoted;
    for (const QString &name : names)
        quoted.append(QuoteName(name));
    // Joined with bare commas and no spaces; an empty list gives the empty text.
    return quoted.join(QLatin1Char(','));
}

bool TDBHelper::IsQuotedIdentifier(const QString &name)
{
    // The two-character minimum lets the text "" (two quotes with nothing inside) count as quoted.
    if (name.size() < 2 || !name.startsWith(QLatin1Char('"')) || !name.endsWith(QLatin1Char('"')))
        return false;
    const qsizetype innerEnd = name.size() - 1;
    // Between the outer quotes, every double quote must be directly followed by a second one, and
    // ++i skips that partner. For example "a""b" passes, while "a"b" fails at its lone quote.
    for (qsizetype i = 1; i < innerEnd; ++i) {
        if (name[i] != QLatin1Char('"'))
            continue;
        // A quote in the last inner position has no partner before the closing quote. So the
        // five-character text "ab"" is rejected.
        if (i + 1 >= innerEnd || name[i + 1] != QLatin1Char('"'))
            return false;
        ++i;
    }
    return true;
}

QString TDBHelper::QuoteDDLName(const QString &name) const
{
    QString inner = name;
    // Unlike DoubleQuoteName, this always wraps the name. A name that is already "x" becomes
    // """x""".
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString TDBHelper::GetCatalogQualifiedName(const QString &schema, const QString &name) const
{
    // Only an empty schema text is left out; nothing is trimmed, so a schema of spaces is quoted
    // like any other part.
    if (schema.isEmpty())
        return QuoteDDLName(name);
    return QuoteDDLName(schema) + QLatin1Char('.') + QuoteDDLName(name);
}

QString TDBHelper::DoubleQuoteName(const QString &name)
{
    // Quoting is idempotent here: Order becomes "Order", and "Order" stays "Order".
    if (IsQuotedIdentifier(name))
        return name;
    QString inner = name;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}
