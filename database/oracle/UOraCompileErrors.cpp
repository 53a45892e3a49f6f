/*
 * Adds a unit's compile errors to a compilation warning. UnitOf takes the unit kind, the optional
 * owner and the name from the head of a CREATE statement. Describe then reads ALL_ERRORS for that
 * unit and appends one line per error in SEQUENCE order. A statement that is no such CREATE, or a
 * lookup that fails, gives the warning text alone.
 */
#include "database/oracle/UOraCompileErrors.h"

#include "database/oracle/UOraUtil.h"
#include "foundation/UException.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "platform/dac/UDacQuery.h"

#include <QRegularExpression>

namespace {
struct TUnit
{
    QString Type;
    QString Owner; // empty: the session's current schema
    QString Name;
};

// CREATE [OR REPLACE] [EDITIONABLE | NONEDITIONABLE] kind [schema.]name.
bool UnitOf(const QString &statement, TUnit &unit)
{
    // PACKAGE BODY and TYPE BODY come before PACKAGE and TYPE in the alternatives; otherwise
    // "PACKAGE BODY p" would match PACKAGE with the name BODY.
    static const QRegularExpression head(
        QStringLiteral("^\\s*CREATE\\s+(?:OR\\s+REPLACE\\s+)?(?:(?:NON)?EDITIONABLE\\s+)?"
                       "(PROCEDURE|FUNCTION|PACKAGE\\s+BODY|PACKAGE|TRIGGER|TYPE\\s+BODY|TYPE)\\s+"
                       "(?:(\"[^\"]+\"|[\\w$#]+)\\s*\\.\\s*)?(\"[^\"]+\"|[\\w$#]+)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = head.match(statement);
    if (!match.hasMatch())
        return false;
    // simplified turns "package   body" into "PACKAGE BODY", with the single space the TYPE column
    // compares against.
    unit.Type = match.captured(1).toUpper().simplified();
    const auto name = [](const QString &text) {
        // Quoted names keep their case and lose their quotes; unquoted ones are upper-cased, so
        // scott.broken becomes SCOTT and BROKEN.
        return text.startsWith(QLatin1Char('"')) ? UOraUtil::DequoteName(text) : text.toUpper();
    };
    unit.Owner = match.captured(2).isEmpty() ? QString() : name(match.captured(2));
    unit.Name = name(match.captured(3));
    return true;
}
} // namespace

namespace UOraCompileErrors {
QString Describe(TDacConnection &connection, const QString &statement, const TDacWarning &warning)
{
    QString text = warning.Message;
    TUnit unit;
    if (!UnitOf(statement, unit))
        return text;
    try {
        TDacQuery query(&connection);
        query.SetSQL(QStringLiteral("select OWNER, LINE, POSITION, TEXT from ALL_ERRORS where NAME = :NAME and "
                                    "TYPE = :TYPE and OWNER = nvl(:OWNER, SYS_CONTEXT('USERENV', 'CURRENT_SCHEMA')) "
                                    "order by SEQUENCE"));
        query.ParamByName(QStringLiteral("NAME")).AsString(unit.Name);
        query.ParamByName(QStringLiteral("TYPE")).AsString(unit.Type);
        // An empty owner binds an empty string, which Oracle treats as NULL, so nvl falls back to
        // the current schema.
        query.ParamByName(QStringLiteral("OWNER")).AsString(unit.Owner);
        query.Open();
        // The owner printed comes from each row, so a unit found through the current schema still
        // shows its schema.
        for (; !query.Eof(); query.Next())
            text += QStringLiteral("\n%1 %2.%3, line %4, column %5: %6")
                        .arg(unit.Type, query.Fields(0).AsString(), unit.Name, query.Fields(1).AsString(),
                             query.Fields(2).AsString(), query.Fields(3).AsString());
        query.Close();
    } catch (const Exception &error) {
        // The warning still tells that the unit is invalid.
        TLog::Global()->Debug(QStringLiteral("UOraCompileErrors.Describe: ") + error.Message());
    }
    return text;
}
} // namespace UOraCompileErrors
