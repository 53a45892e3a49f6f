// Expressions and queries of Oracle's SQL in SQLite's: names resolved scope by scope as
// Oracle resolves them, Oracle's implicit conversions made explicit by the type of each side,
// ROWNUM turned into the row limit of its query block, and ordering with Oracle's NULLS rule.

#include "tests/doubles/oci/OciDoubleEmitter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>

namespace OciDouble {

namespace {

// Wraps each name part in double quotes and joins the parts with dots, so the parts A and b give
// "A"."b"; only error messages use this text.
std::string QualifiedText(const std::vector<TName> &names)
{
    std::vector<std::string> quoted;
    for (const TName &name : names)
        quoted.push_back("\"" + name.Text + "\"");
    return Joined(quoted, ".");
}

// Marked noreturn so that callers such as Column need no return statement after calling it; the
// refusal carries code 904 and the dotted, quoted name.
[[noreturn]] void InvalidIdentifier(const std::vector<TName> &names)
{
    Refuse(904, QualifiedText(names) + ": invalid identifier");
}

// Code 20000 marks Oracle constructs that this translation does not emulate, as distinct from the
// Oracle errors raised elsewhere with their own codes.
[[noreturn]] void NotInDouble(const std::string &what)
{
    Refuse(20000, what + " does not run in the test double");
}

// Flattens nested AND nodes into a flat list in left-to-right order, so A AND (B AND C) gives A,
// B, C; OR and NOT nodes stay whole, and a null WHERE adds nothing.
void Conjuncts(const TExpr *expr, std::vector<const TExpr *> &into)
{
    if (expr == nullptr)
        return;
    if (expr->Kind == EExpr::And) {
        for (const TExprPtr &arg : expr->Args)
            Conjuncts(arg.get(), into);
        return;
    }
    into.push_back(expr);
}

// Visits each node before its arguments and skips null arguments; it follows Args only, never a
// node's Query, so the callers here do not look inside subqueries.
void Walk(const TExpr &expr, const std::function<void(const TExpr &)> &visit)
{
    visit(expr);
    for (const TExprPtr &arg : expr.Args)
        if (arg)
            Walk(*arg, visit);
}

// Matches only the pseudo-column node; a Column node spelled ROWNUM does not count.
bool IsRownum(const TExpr &expr)
{
    return expr.Kind == EExpr::Pseudo && expr.Text == "ROWNUM";
}

// True when any of the five aggregate names appears anywhere in the tree, so 1 + MAX(x) counts;
// Block uses this to tell whether the select list groups its rows.
bool IsAggregate(const TExpr &expr)
{
    bool found = false;
    Walk(expr, [&](const TExpr &node) {
        if (node.Kind == EExpr::Function &&
            (node.Text == "COUNT" || node.Text == "SUM" || node.Text == "MIN" || node.Text == "MAX" ||
             node.Text == "AVG"))
            found = true;
    });
    return found;
}

// The kinds that compare and combine with each other without a conversion function.
std::string KindClass(const std::string &kind)
{
    // TIMESTAMP and DATE both fall into the DATE class, so a compound query may pair them; any
    // other kind is its own class.
    if (IsDateKind(kind))
        return "DATE";
    if (kind == "CLOB" || kind == "LONG")
        return "CHAR";
    return kind;
}

// A column of a source; the sources of a definition's checks and keys go unqualified.
std::string Qualified(const TSource &source, const std::string &column)
{
    // For a source whose Sql is t1, the column X gives t1 followed by a dot and QuotedName(X).
    return source.Sql.empty() ? QuotedName(column) : source.Sql + "." + QuotedName(column);
}

const char *OrderSql(const TOrderItem &item)
{
    // Oracle sorts NULL as the greatest value: last going up, first going down.
    if (item.Nulls.empty())
        return item.Descending ? " DESC NULLS FIRST" : " ASC NULLS LAST";
    // An explicit NULLS FIRST overrides the default in either direction; every other stated value
    // is taken as NULLS LAST.
    if (item.Nulls == "FIRST")
        return item.Descending ? " DESC NULLS FIRST" : " ASC NULLS FIRST";
    return item.Descending ? " DESC NULLS LAST" : " ASC NULLS LAST";
}

} // namespace

// Resolves a name in this order: sequence reference, then each scope from the innermost outward,
// then the context's variables for a single name; if all of these fail, it refuses with 904.
TEmitted TEmitter::Column(const TExpr &expr, const TScope &scope)
{
    const std::vector<TName> &names = expr.Names;
    const std::string &column = names.back().Text;
    // A name that SequenceValue recognises never reaches the column lookup.
    if (TEmitted sequence; SequenceValue(names, scope, sequence))
        return sequence;
    // Inner levels are searched first, so an inner column shadows an outer one with the same name;
    // this is how correlated subqueries see their outer sources.
    for (const TScope *level = &scope; level != nullptr; level = level->Outer) {
        if (names.size() == 1) {
            const auto output = std::find(level->OutputNames.begin(), level->OutputNames.end(), column);
            // Select-list names are checked only at the innermost level, where the ORDER BY scope
            // sets them; the Unknown type makes AsKind leave the alias unconverted.
            if (level == &scope && output != level->OutputNames.end()) {
                TEmitted result{QuotedName(column), TType()};
                result.Type.Known = false;
                return result;
            }
            const TSource *found = nullptr;
            const TObjectColumn *foundColumn = nullptr;
            for (const TSource &source : level->Sources) {
                // A source whose USING list holds the column is passed over for this name, so the
                // lookup rests on the level's other sources.
                if (std::find(source.Using.begin(), source.Using.end(), column) != source.Using.end())
                    continue;
                for (const TObjectColumn &candidate : source.Columns) {
                    if (candidate.Name != column)
                        continue;
                    // A second match on the same level, in any source, raises 918 rather than
                    // picking one of them.
                    if (found != nullptr)
                        Refuse(918, "column ambiguously defined");
                    found = &source;
                    foundColumn = &candidate;
                }
            }
            if (found != nullptr)
                return TEmitted{Qualified(*found, column), foundColumn->Type};
            // Nothing matched on this level, so the search moves to the enclosing scope.
            continue;
        }
        const std::string &qualifier = names[names.size() - 2].Text;
        for (const TSource &source : level->Sources) {
            // A source with no exposed name can never be reached through a qualifier.
            if (source.Exposed.Text.empty() || source.Exposed.Text != qualifier)
                continue;
            // For a three-part name, the source must be unaliased and its schema must equal the
            // first part.
            if (names.size() == 3 && (source.HasAlias || names[0].Text != source.Schema))
                continue;
            // An unquoted ROWID maps to SQLite's rowid of that source and is typed CHAR; a quoted
            // "ROWID" looks for a real column instead.
            if (column == "ROWID" && !names.back().Quoted)
                return TEmitted{source.Sql + ".rowid", TypeOfKind("CHAR")};
            for (const TObjectColumn &candidate : source.Columns)
                if (candidate.Name == column)
                    return TEmitted{Qualified(source, column), candidate.Type};
            // Once the qualifier has matched a source, a missing column fails at once; other
            // sources and outer levels are not tried.
            InvalidIdentifier(names);
        }
    }
    if (names.size() == 1) {
        // Variables are tried only for single names and only after every scope has failed, so a
        // column of the same name wins; the variable is emitted as a bind under its Bind name.
        const auto variable = m_context.Variables.find(column);
        if (variable != m_context.Variables.end())
            return TEmitted{":" + variable->second.Bind, TypeOfDeclared(variable->second.Declared)};
    }
    InvalidIdentifier(names);
}

// Emits the value as text: LONG is refused, NUMBER and date kinds go through QM_TO_CHAR with their
// kind text, RAW and BLOB become SQLite's uppercase hex, and any other kind passes through
// unchanged.
std::string TEmitter::AsChar(const TEmitted &value) const
{
    const std::string &kind = value.Type.Kind;
    if (kind == "LONG")
        Refuse(932, "inconsistent datatypes: expected CHAR got LONG");
    // A local time zone value converts as TO_CHAR without a format writes it: the session's
    // reading in the default timestamp format.
    if (IsLocalZone(value.Type)) {
        const TOracleType oracle = ParseOracleType(value.Type.Declared);
        // The format names the declared fractional scale, or 6 when the type declares none, so
        // TIMESTAMP(3) WITH LOCAL TIME ZONE gives 'TIMESTAMP(3)'.
        return Call("QM_TO_CHAR", {Call("QM_IN_SESSION_ZONE", {value.Sql}),
                                   Quoted("TIMESTAMP(" + std::to_string(oracle.HasScale ? oracle.Scale : 6) + ")")});
    }
    if (kind == "NUMBER" || IsDateKind(kind))
        return Call("QM_TO_CHAR", {value.Sql, Quoted(KindText(value.Type))});
    if (kind == "RAW" || kind == "BLOB")
        return "hex(" + value.Sql + ")";
    return value.Sql;
}

// Converts only when the kinds differ and the source type is known and not NULL; every conversion
// except the one to CHAR needs a CHAR or CLOB source, and other pairs pass through unchanged, so a
// CHAR value bound for NUMBER becomes QM_TO_NUMBER(x).
std::string TEmitter::AsKind(const TEmitted &value, const std::string &kind) const
{
    const std::string &from = value.Type.Kind;
    if (from == kind || from == "NULL" || !value.Type.Known)
        return value.Sql;
    if (kind == "CHAR")
        return AsChar(value);
    if (from != "CHAR" && from != "CLOB")
        return value.Sql;
    if (kind == "NUMBER")
        return Call("QM_TO_NUMBER", {value.Sql});
    if (kind == "DATE")
        return Call("QM_TO_DATE", {value.Sql});
    if (kind == "TIMESTAMP")
        return Call("QM_TO_TIMESTAMP", {value.Sql});
    if (kind == "TIMESTAMP_TZ")
        return Call("QM_TO_TIMESTAMP_TZ", {value.Sql});
    return value.Sql;
}

// Hands QM_STORE the column's declared type, the value and the value's kind; a bare NULL literal
// is tagged 'NULL' whatever type the emitter gave it.
std::string TEmitter::Store(const TType &column, const TEmitted &value)
{
    return Call("QM_STORE", {Quoted(column.Declared), value.Sql,
                             Quoted(value.Sql == "NULL" ? std::string("NULL") : KindText(value.Type))});
}

// Used wherever a value is an operand; Expr alone lets LONG through, for the IS NULL test.
TEmitted TEmitter::Value(const TExpr &expr, const TScope &scope)
{
    TEmitted value = Expr(expr, scope);
    if (value.Type.Kind == "LONG")
        Refuse(932, "inconsistent datatypes: expected CHAR got LONG");
    return value;
}

// The type is dropped here, since conditions are used only as SQL text.
std::string TEmitter::Condition(const TExpr &expr, const TScope &scope)
{
    return Expr(expr, scope).Sql;
}

TEmitted TEmitter::Compare(const TExpr &expr, const TScope &scope)
{
    // A ROWNUM comparison reaches this point only when Block could not take it as a row limit, for
    // example inside an OR or against a column.
    if (IsRownum(*expr.Args[0]) || IsRownum(*expr.Args[1]))
        NotInDouble("ROWNUM compared other than as the row limit of a query block");
    TEmitted left = Value(*expr.Args[0], scope);
    // Truth values are typed as NUMBER throughout.
    const TType boolean = TypeOfKind("NUMBER");
    // Op holds ANY or ALL, while Text holds the comparison operator.
    if (!expr.Op.empty()) {
        // op ANY/ALL (subquery): SQLite has neither; IN and the extreme of the subquery say the same.
        const TQuerySql query = Query(*expr.Query, &scope);
        const std::string &op = expr.Text;
        if (op == "=" && expr.Op == "ANY")
            return TEmitted{"(" + left.Sql + " IN (" + query.Sql + "))", boolean};
        if (op == "<>" && expr.Op == "ALL")
            return TEmitted{"(" + left.Sql + " NOT IN (" + query.Sql + "))", boolean};
        if (op == "=" || op == "<>")
            NotInDouble(op + " " + expr.Op);
        // > ALL and < ANY need the maximum, while > ANY and < ALL need the minimum; for example x
        // > ALL over the values 1 and 5 holds only when x > 5.
        const bool wantsMaximum = (op[0] == '>') == (expr.Op == "ALL");
        return TEmitted{"(" + left.Sql + " " + op + " (SELECT " + (wantsMaximum ? "max" : "min") +
                            "(qm_any.\"" + query.Names.front() + "\") FROM (" + query.Sql + ") AS qm_any))",
                        boolean};
    }
    TEmitted right = Value(*expr.Args[1], scope);
    // Two blank-padded CHAR operands, such as literals or USER, compare under QM_BLANK_PADDED;
    // SQLite applies an explicit COLLATE written on either operand.
    if (left.Type.BlankPadded && right.Type.BlankPadded && left.Type.Kind == "CHAR" && right.Type.Kind == "CHAR")
        return TEmitted{"(" + left.Sql + " " + expr.Text + " " + right.Sql + " COLLATE QM_BLANK_PADDED)", boolean};
    if (left.Type.Known && right.Type.Known) {
        const std::string &a = left.Type.Kind, &b = right.Type.Kind;
        // Only the CHAR side is converted, toward the NUMBER or date side, so num_col = '5'
        // becomes num_col = QM_TO_NUMBER('5').
        if (b == "CHAR" && (a == "NUMBER" || IsDateKind(a)))
            right.Sql = AsKind(right, a);
        else if (a == "CHAR" && (b == "NUMBER" || IsDateKind(b)))
            left.Sql = AsKind(left, b);
    }
    return TEmitted{"(" + left.Sql + " " + expr.Text + " " + right.Sql + ")", boolean};
}

TEmitted TEmitter::Expr(const TExpr &expr, const TScope &scope)
{
    const TType boolean = TypeOfKind("NUMBER");
    switch (expr.Kind) {
    case EExpr::Column:
        return Column(expr, scope);
    case EExpr::String: {
        // The empty text is NULL.
        TEmitted text{expr.Text.empty() ? "NULL" : Quoted(expr.Text), TypeOfKind("CHAR")};
        text.Type.BlankPadded = true;
        return text;
    }
    case EExpr::Number: {
        // SQLite would read a literal of more than 15 digits as a binary float: it goes as the
        // blob of its text, as the double keeps such numbers.
        if (IsLongNumberText(expr.Text)) {
            // Each character becomes two hex digits, so the text 12 is emitted as X'3132'.
            static const char digits[] = "0123456789ABCDEF";
            std::string hex;
            for (const char c : expr.Text)
                hex += {digits[(static_cast<unsigned char>(c) >> 4) & 0xF], digits[static_cast<unsigned char>(c) & 0xF]};
            return TEmitted{"X'" + hex + "'", TypeOfKind("NUMBER")};
        }
        return TEmitted{expr.Text, TypeOfKind("NUMBER")};
    }
    case EExpr::Null:
        return TEmitted{"NULL", TypeOfKind("NULL")};
    case EExpr::Bind: {
        // A bind with no registered kind is treated as CHAR.
        const auto kind = m_context.BindKinds.find(expr.Text);
        return TEmitted{":" + expr.Text, TypeOfKind(kind == m_context.BindKinds.end() ? "CHAR" : kind->second)};
    }
    case EExpr::Function:
        return Function(expr, scope);
    case EExpr::Unary: {
        // A negative literal keeps all its digits, as the literal does.
        if (expr.Text == "-" && expr.Args[0]->Kind == EExpr::Number && IsLongNumberText(expr.Args[0]->Text)) {
            // The minus sign is folded into one literal, so the negative number also takes the
            // blob path above.
            TExpr negative;
            negative.Kind = EExpr::Number;
            negative.Text = "-" + expr.Args[0]->Text;
            return Value(negative, scope);
        }
        TEmitted operand = Value(*expr.Args[0], scope);
        // Unary plus returns the operand with its own type, while minus converts the operand to
        // NUMBER.
        if (expr.Text == "+")
            return operand;
        return TEmitted{"(-" + AsKind(operand, "NUMBER") + ")", TypeOfKind("NUMBER")};
    }
    case EExpr::Binary: {
        TEmitted left = Expr(*expr.Args[0], scope);
        TEmitted right = Expr(*expr.Args[1], scope);
        if (expr.Text == "||")
            return TEmitted{Call("QM_CONCAT", {AsChar(left), AsChar(right)}), TypeOfKind("CHAR")};
        for (const TEmitted *side : {&left, &right})
            if (side->Type.Kind == "LONG")
                Refuse(932, "inconsistent datatypes: expected NUMBER got LONG");
        const bool leftDate = IsDateKind(left.Type.Kind), rightDate = IsDateKind(right.Type.Kind);
        // A date minus a date gives a number of days; a date plus or minus a number goes through
        // QM_ADD_DAYS with a sign of 1 or -1; a number plus a date is allowed, but a number minus
        // a date is refused.
        if (leftDate && rightDate && expr.Text == "-")
            return TEmitted{Call("QM_DAYS_BETWEEN", {left.Sql, right.Sql}), TypeOfKind("NUMBER")};
        if ((leftDate || rightDate) && (expr.Text == "+" || expr.Text == "-")) {
            const TEmitted &date = leftDate ? left : right;
            const TEmitted &days = leftDate ? right : left;
            if (rightDate && expr.Text == "-")
                Refuse(932, "inconsistent datatypes: expected NUMBER got DATE");
            const std::string number = AsKind(days, "NUMBER");
            return TEmitted{Call("QM_ADD_DAYS", {date.Sql, number, expr.Text == "-" ? "-1" : "1"}),
                            TypeOfKind("DATE")};
        }
        // Any other operator with a date operand, such as a date times 2, is refused.
        for (const TEmitted *side : {&left, &right})
            if (IsDateKind(side->Type.Kind))
                Refuse(932, "inconsistent datatypes: expected NUMBER got " + side->Type.Kind);
        const std::string a = AsKind(left, "NUMBER"), b = AsKind(right, "NUMBER");
        // Oracle's division has no integer form.
        if (expr.Text == "/")
            return TEmitted{"(CAST(" + a + " AS REAL) / " + b + ")", TypeOfKind("NUMBER")};
        return TEmitted{"(" + a + " " + expr.Text + " " + b + ")", TypeOfKind("NUMBER")};
    }
    case EExpr::Compare:
        return Compare(expr, scope);
    case EExpr::And:
    case EExpr::Or: {
        std::vector<std::string> parts;
        for (const TExprPtr &arg : expr.Args)
            parts.push_back(Condition(*arg, scope));
        return TEmitted{"(" + Joined(parts, expr.Kind == EExpr::And ? " AND " : " OR ") + ")", boolean};
    }
    case EExpr::Not:
        return TEmitted{"(NOT " + Condition(*expr.Args[0], scope) + ")", boolean};
    case EExpr::IsNull: // the one test a LONG takes
        // A non-empty Op means IS [NOT] NAN or IS [NOT] INFINITE; the operand must be a NUMBER,
        // and the helper's result is tested against 1, or against 0 when negated.
        if (!expr.Op.empty()) {
            const TEmitted value = Value(*expr.Args[0], scope);
            if (value.Type.Kind != "NUMBER")
                Refuse(932, "inconsistent datatypes: expected NUMBER got " + value.Type.Kind);
            return TEmitted{"(" + Call(expr.Op == "NAN" ? "QM_IS_NAN" : "QM_IS_INFINITE", {value.Sql}) +
                                (expr.Negated ? " = 0)" : " = 1)"),
                            boolean};
        }
        // Uses Expr rather than Value, so a LONG operand is accepted here.
        return TEmitted{"(" + Expr(*expr.Args[0], scope).Sql + (expr.Negated ? " IS NOT NULL)" : " IS NULL)"),
                        boolean};
    case EExpr::Between:
    case EExpr::InList: {
        const TEmitted subject = Value(*expr.Args[0], scope);
        std::vector<std::string> others;
        // The padded collation is used only when the subject and every other operand are
        // blank-padded CHAR.
        bool padded = subject.Type.BlankPadded && subject.Type.Kind == "CHAR";
        for (std::size_t i = 1; i < expr.Args.size(); ++i) {
            TEmitted other = Value(*expr.Args[i], scope);
            padded = padded && other.Type.BlankPadded && other.Type.Kind == "CHAR";
            // A CHAR operand is converted to the subject's kind when the subject's type is known;
            // operands of other kinds pass through unchanged.
            others.push_back(subject.Type.Known && other.Type.Kind == "CHAR" ? AsKind(other, subject.Type.Kind)
                                                                                : other.Sql);
        }
        const std::string negation = expr.Negated ? " NOT" : "";
        // Only the IN form gets the padded collation; BETWEEN keeps SQLite's default comparison.
        if (padded && expr.Kind == EExpr::InList)
            return TEmitted{"(" + subject.Sql + " COLLATE QM_BLANK_PADDED" + negation + " IN (" + Joined(others) + "))",
                            boolean};
        // BETWEEN reads exactly two bounds, from the first two operands after the subject.
        if (expr.Kind == EExpr::Between)
            return TEmitted{"(" + subject.Sql + negation + " BETWEEN " + others[0] + " AND " + others[1] + ")",
                            boolean};
        return TEmitted{"(" + subject.Sql + negation + " IN (" + Joined(others) + "))", boolean};
    }
    case EExpr::Like: {
        std::vector<std::string> parts;
        for (const TExprPtr &arg : expr.Args)
            parts.push_back(AsChar(Value(*arg, scope)));
        return TEmitted{"(" + parts[0] + (expr.Negated ? " NOT LIKE " : " LIKE ") + parts[1] +
                            (parts.size() > 2 ? " ESCAPE " + parts[2] : std::string()) + ")",
                        boolean};
    }
    case EExpr::InQuery: {
        std::vector<std::string> subjects;
        for (const TExprPtr &arg : expr.Args)
            subjects.push_back(Value(*arg, scope).Sql);
        const TQuerySql query = Query(*expr.Query, &scope);
        // More subquery columns than subjects gives 913, and fewer gives 947.
        if (query.Names.size() != subjects.size())
            Refuse(query.Names.size() > subjects.size() ? 913 : 947,
                   query.Names.size() > subjects.size() ? "too many values" : "not enough values");
        // Several subjects form a row value, so the comparison reads (a, b) IN (SELECT ...).
        const std::string subject = subjects.size() == 1 ? subjects[0] : "(" + Joined(subjects) + ")";
        return TEmitted{"(" + subject + (expr.Negated ? " NOT IN (" : " IN (") + query.Sql + "))", boolean};
    }
    case EExpr::Exists:
        return TEmitted{"(EXISTS (" + Query(*expr.Query, &scope).Sql + "))", boolean};
    case EExpr::Subquery: {
        const TQuerySql query = Query(*expr.Query, &scope);
        // A scalar subquery must yield exactly one column, and the result takes that column's
        // type.
        if (query.Names.size() != 1)
            Refuse(913, "too many values");
        return TEmitted{"(" + query.Sql + ")", query.Types.front()};
    }
    case EExpr::Case: {
        std::string sql = "CASE";
        std::size_t i = 0;
        TEmitted operand;
        // In a simple CASE, the operand comes first, and each WHEN value is later converted to the
        // operand's kind.
        if (expr.HasOperand) {
            operand = Value(*expr.Args[i++], scope);
            sql += " " + operand.Sql;
        }
        // The result type comes from the first THEN or ELSE whose kind is not NULL, and later
        // branches are converted to it; for WHEN c THEN NULL WHEN d THEN 5 ELSE '7', the type is
        // NUMBER and '7' becomes QM_TO_NUMBER('7').
        TType type = TypeOfKind("NULL");
        // The last argument is the ELSE value when one is present, so the WHEN/THEN pairs stop
        // before it.
        const std::size_t pairsEnd = expr.Args.size() - (expr.HasElse ? 1 : 0);
        for (; i < pairsEnd; i += 2) {
            const TEmitted when = expr.HasOperand ? Value(*expr.Args[i], scope) : Expr(*expr.Args[i], scope);
            const TEmitted then = Value(*expr.Args[i + 1], scope);
            if (type.Kind == "NULL")
                type = then.Type;
            sql += " WHEN " + (expr.HasOperand ? AsKind(when, operand.Type.Kind) : when.Sql) + " THEN " +
                   (type.Known ? AsKind(then, type.Kind) : then.Sql);
        }
        if (expr.HasElse) {
            const TEmitted otherwise = Value(*expr.Args.back(), scope);
            if (type.Kind == "NULL")
                type = otherwise.Type;
            sql += " ELSE " + (type.Known ? AsKind(otherwise, type.Kind) : otherwise.Sql);
        }
        return TEmitted{sql + " END", type};
    }
    case EExpr::Pseudo: {
        const std::string &name = expr.Text;
        if (name == "SYSDATE" || name == "CURRENT_DATE")
            return TEmitted{Call("QM_SYSDATE", {}), TypeOfKind("DATE")};
        // All three names map to the same call, including LOCALTIMESTAMP, and are typed
        // TIMESTAMP_TZ.
        if (name == "SYSTIMESTAMP" || name == "CURRENT_TIMESTAMP" || name == "LOCALTIMESTAMP")
            return TEmitted{Call("QM_SYSTIMESTAMP", {}), TypeOfKind("TIMESTAMP_TZ")};
        if (name == "USER") {
            TEmitted user{Quoted(m_context.User), TypeOfKind("CHAR")};
            user.Type.BlankPadded = true;
            return user;
        }
        if (name == "TRUE" || name == "FALSE")
            return TEmitted{name == "TRUE" ? "1" : "0", TypeOfKind("BOOLEAN")};
        // Names starting BINARY_FLOAT give a single-precision value and other BINARY_ names a
        // double; a name containing NAN gives NaN and any other gives INF, so
        // BINARY_DOUBLE_INFINITY becomes QM_TO_BINARY('INF', 0).
        if (name.rfind("BINARY_", 0) == 0) {
            const bool single = name.rfind("BINARY_FLOAT", 0) == 0;
            TEmitted value{Call("QM_TO_BINARY", {Quoted(name.find("NAN") != std::string::npos ? "NaN" : "INF"),
                                                  single ? "1" : "0"}),
                           TypeOfKind("NUMBER")};
            // The declared type is the only thing that tells float from double later on, since the
            // kind is NUMBER for both.
            value.Type.Declared = single ? "BINARY_FLOAT" : "BINARY_DOUBLE";
            return value;
        }
        // UID is the fixed number 100.
        if (name == "UID")
            return TEmitted{"100", TypeOfKind("NUMBER")};
        // SQL Language Reference, DBTIMEZONE and SESSIONTIMEZONE: the zones as offsets or
        // region names; the database's is +00:00 here.
        if (name == "DBTIMEZONE")
            return TEmitted{Quoted("+00:00"), TypeOfKind("CHAR")};
        if (name == "SESSIONTIMEZONE")
            return TEmitted{Call("QM_SESSIONTIMEZONE", {}), TypeOfKind("CHAR")};
        if (name == "ROWID") {
            // An unqualified ROWID needs exactly one source in the block; none or several both
            // raise 918.
            if (scope.Sources.size() != 1)
                Refuse(918, "column ambiguously defined");
            return TEmitted{scope.Sources.front().Sql + ".rowid", TypeOfKind("CHAR")};
        }
        if (name == "ROWNUM")
            NotInDouble("ROWNUM used other than as the row limit of a query block or in its select list");
        // Any other pseudo-column is refused as unsupported.
        NotInDouble(name);
    }
    case EExpr::DateLiteral: {
        // After the INTERVAL prefix, the code reads up to two field words, a precision and a
        // fraction; the precision defaults to 2 and the fraction to 6, so DAY SECOND 3 4 gives
        // INTERVAL_DS(3,4).
        if (expr.Op.rfind("INTERVAL ", 0) == 0) {
            char leading[8] = {}, trailing[8] = {};
            int precision = 2, fraction = 6;
            std::sscanf(expr.Op.c_str() + 9, "%7s %7s %d %d", leading, trailing, &precision, &fraction);
            // A literal whose leading field is YEAR or MONTH is year-to-month; any other is
            // day-to-second.
            const bool yearToMonth = std::string(leading) == "YEAR" || std::string(leading) == "MONTH";
            TEmitted value{Call("QM_INTERVAL", {Quoted(expr.Text), Quoted(leading), Quoted(trailing),
                                                std::to_string(precision), std::to_string(fraction)}),
                           TypeOfKind(yearToMonth ? "INTERVAL_YM" : "INTERVAL_DS")};
            value.Type.Declared = yearToMonth ? "INTERVAL_YM(" + std::to_string(precision) + ")"
                                              : "INTERVAL_DS(" + std::to_string(precision) + "," +
                                                    std::to_string(std::string(trailing) == "SECOND" ? fraction : 0) + ")";
            return value;
        }
        TDateTime value(UOci::OCI_DTYPE_TIMESTAMP);
        const bool date = expr.Op == "DATE";
        bool zoned = false;
        bool read = false;
        try {
            // Parse errors are re-raised with the same code, and the message loses its leading
            // code prefix.
            read = ReadZonedDateText(expr.Text, value, zoned);
        } catch (const TOraError &failure) {
            Refuse(failure.Code(), std::string(failure.what()).substr(std::strlen("ORA-00000: ")));
        }
        // A DATE literal's text must be exactly 10 characters long, so a DATE literal that carries
        // a time part is refused.
        if (!read || (date && expr.Text.size() != 10))
            Refuse(1861, "literal does not match format string");
        // A TIMESTAMP literal naming a zone, an offset or a region, is a TIMESTAMP WITH TIME ZONE.
        if (zoned)
            return TEmitted{Quoted(DateText(value, true, true)), TypeOfKind("TIMESTAMP_TZ")};
        // Literals without a zone become quoted text and keep the DATE or TIMESTAMP kind of the
        // literal.
        return TEmitted{Quoted(DateText(value, !date, false)), TypeOfKind(date ? "DATE" : "TIMESTAMP")};
    }
    case EExpr::List: {
        std::vector<std::string> parts;
        for (const TExprPtr &arg : expr.Args)
            parts.push_back(Value(*arg, scope).Sql);
        // A parenthesised list becomes a SQL row value, typed NULL so that no conversion is
        // applied to it.
        return TEmitted{"(" + Joined(parts) + ")", TypeOfKind("NULL")};
    }
    }
    // Reached only for an expression kind that the switch does not handle.
    Refuse(936, "missing expression");
}

TQuerySql TEmitter::Block(const TSelectBlock &block, const TScope *outer, const TQuery *owner, bool inCompound)
{
    TScope scope;
    scope.Outer = outer;
    std::vector<const TExpr *> conditions;
    // Splitting WHERE lets each conjunct become, on its own, a row limit, an outer-join ON
    // condition or a WHERE term.
    Conjuncts(block.Where.get(), conditions);

    // Old-style outer joins: each conjunct with (+) joins the one source it marks.
    std::vector<std::string> fromParts(block.From.size());
    std::vector<std::vector<const TExpr *>> outerConditions(block.From.size());
    bool oldStyleOuter = false;
    // A single (+) anywhere in WHERE switches the whole block to old-style joins, which may not be
    // mixed with ANSI join items (code 25156).
    for (const TExpr *condition : conditions)
        Walk(*condition, [&](const TExpr &node) { oldStyleOuter = oldStyleOuter || node.OuterJoin; });
    for (std::size_t i = 0; i < block.From.size(); ++i) {
        if (oldStyleOuter && block.From[i]->Kind == TFromItem::Join)
            Refuse(25156, "old style outer join (+) cannot be used with ANSI joins");
        // Fills scope.Sources and the FROM text of each item, in FROM order.
        AddSource(*block.From[i], scope, fromParts[i], outer);
    }

    // ROWNUM compared with a count is the block's row limit.
    std::vector<std::string> limits, where;
    bool noRows = false;
    for (const TExpr *condition : conditions) {
        // Only a plain comparison with ROWNUM on exactly one side can become a limit; the
        // inequality of the two tests excludes ROWNUM compared with ROWNUM.
        if (condition->Kind == EExpr::Compare && condition->Op.empty() &&
            (IsRownum(*condition->Args[0]) != IsRownum(*condition->Args[1]))) {
            const bool rownumLeft = IsRownum(*condition->Args[0]);
            const TExpr &count = *condition->Args[rownumLeft ? 1 : 0];
            std::string op = condition->Text;
            if (!rownumLeft)
                op = op == "<" ? ">" : op == ">" ? "<" : op == "<=" ? ">=" : op == ">=" ? "<=" : op;
            if (count.Kind == EExpr::Number) {
                const double n = std::atof(count.Text.c_str());
                if (op == "<=" || op == "<") {
                    // ROWNUM < 5 gives 4, ROWNUM < 5.5 gives 5 and ROWNUM <= 5.5 gives 5; negative
                    // results are clamped to 0.
                    const long long limit = static_cast<long long>(op == "<" ? std::ceil(n) - 1 : std::floor(n));
                    limits.push_back(std::to_string(std::max(limit, 0LL)));
                    continue;
                }
                if (op == "=") {
                    // Only ROWNUM = 1 yields a row, because the first candidate row always gets
                    // ROWNUM 1 and, once it fails, no later row is ever numbered.
                    limits.push_back(n == 1 ? "1" : "0");
                    continue;
                }
                if (op == ">" || op == ">=") { // ROWNUM never passes 1 unless 1 passed
                    // ROWNUM > 0.5 or ROWNUM >= 1 keeps every row and is simply dropped, while
                    // ROWNUM > 1 or ROWNUM >= 2 yields no rows.
                    noRows = noRows || (op == ">" ? n >= 1 : n > 1);
                    continue;
                }
            } else if (count.Kind == EExpr::Bind) {
                // A bind count becomes a SQL limit expression; any other operator, or a count that
                // is neither a number nor a bind, falls through to the normal path, where Compare
                // refuses it.
                const std::string bind = AsKind(Expr(count, scope), "NUMBER");
                if (op == "<=") {
                    limits.push_back(bind);
                    continue;
                }
                if (op == "<") {
                    limits.push_back("(" + bind + ") - 1");
                    continue;
                }
                if (op == "=") {
                    limits.push_back("CASE WHEN " + bind + " = 1 THEN 1 ELSE 0 END");
                    continue;
                }
            }
        }
        bool marked = false;
        std::size_t outerSource = 0;
        // Each (+)-marked node is resolved through Column and assigned to the source whose SQL
        // prefixes the result; all marks in one conjunct must name the same source, or the
        // conjunct raises 1468.
        Walk(*condition, [&](const TExpr &node) {
            if (!node.OuterJoin)
                return;
            const std::string qualified = Column(node, scope).Sql;
            for (std::size_t i = 0; i < scope.Sources.size(); ++i) {
                // The trailing dot keeps the source t1 from claiming the column t10.x.
                if (qualified.rfind(scope.Sources[i].Sql + ".", 0) != 0)
                    continue;
                if (marked && outerSource != i)
                    Refuse(1468, "a predicate may reference only one outer-joined table");
                marked = true;
                outerSource = i;
            }
        });
        // A marked conjunct moves into the ON clause of its source's LEFT JOIN; every other
        // conjunct stays in WHERE.
        if (marked)
            outerConditions[outerSource].push_back(condition);
        else
            where.push_back(Condition(*condition, scope));
    }
    if (noRows)
        limits.push_back("0");

    std::string from;
    // Sources without outer conditions are comma-joined first, in FROM order; each outer-joined
    // source is then appended as a LEFT JOIN, with its conditions ANDed together.
    for (std::size_t i = 0; i < fromParts.size(); ++i)
        if (outerConditions[i].empty())
            from += (from.empty() ? "" : ", ") + fromParts[i];
    for (std::size_t i = 0; i < fromParts.size(); ++i) {
        if (outerConditions[i].empty())
            continue;
        std::vector<std::string> on;
        for (const TExpr *condition : outerConditions[i])
            on.push_back(Condition(*condition, scope));
        from += " LEFT JOIN " + fromParts[i] + " ON " + Joined(on, " AND ");
    }

    TQuerySql result;
    std::vector<std::string> items;
    for (const TSelectItem &item : block.Items) {
        // A select item with no expression is a star: a bare * takes every source, t.* takes the
        // source exposed as t, and s.t.* also needs an unaliased source in schema s; no match
        // raises 904.
        if (!item.Expr) {
            bool matched = false;
            for (const TSource &source : scope.Sources) {
                if (!item.StarOf.empty() &&
                    (source.Exposed.Text != item.StarOf.back().Text ||
                     (item.StarOf.size() == 2 && (source.HasAlias || source.Schema != item.StarOf[0].Text))))
                    continue;
                matched = true;
                for (const TObjectColumn &column : source.Columns) {
                    if (column.Invisible) // named only, never by *
                        continue;
                    items.push_back(source.Sql + "." + QuotedName(column.Name) + " AS " + QuotedName(column.Name));
                    result.Names.push_back(column.Name);
                    result.Types.push_back(column.Type);
                    result.Named.push_back(true);
                }
            }
            if (!matched)
                InvalidIdentifier(item.StarOf);
            continue;
        }
        // ROWNUM in the select list numbers rows in the order SQLite produces them.
        TEmitted value = IsRownum(*item.Expr) ? TEmitted{"row_number() OVER ()", TypeOfKind("NUMBER")}
                                              : Expr(*item.Expr, scope);
        // A LONG column cannot be used with DISTINCT or in a compound query (code 997).
        if (value.Type.Kind == "LONG" && (block.Distinct || inCompound))
            Refuse(997, "illegal use of LONG datatype");
        // Named is true only for an alias or a plain column reference; other headings come from
        // the parser.
        const std::string name = item.HasAlias ? item.Alias.Text : item.Expr->Heading;
        items.push_back(value.Sql + " AS " + QuotedName(name));
        result.Names.push_back(name);
        result.Types.push_back(value.Type);
        result.Named.push_back(item.HasAlias || item.Expr->Kind == EExpr::Column);
    }

    std::string sql = std::string("SELECT ") + (block.Distinct ? "DISTINCT " : "") + Joined(items) + " FROM " + from;
    if (!where.empty())
        sql += " WHERE " + Joined(where, " AND ");
    if (!block.GroupBy.empty()) {
        std::vector<std::string> groups;
        for (const TExprPtr &group : block.GroupBy) {
            const TEmitted value = Expr(*group, scope);
            if (value.Type.Kind == "LONG")
                Refuse(997, "illegal use of LONG datatype");
            groups.push_back(value.Sql);
        }
        sql += " GROUP BY " + Joined(groups);
    }
    if (block.Having)
        sql += " HAVING " + Condition(*block.Having, scope);
    // A block groups its rows when it has DISTINCT, GROUP BY or any aggregate in its select list;
    // ROWNUM counts rows before grouping, while LIMIT applies after it, so the two cannot be
    // combined.
    bool grouped = block.Distinct || !block.GroupBy.empty();
    for (const TSelectItem &item : block.Items)
        grouped = grouped || (item.Expr && IsAggregate(*item.Expr));
    // OFFSET 0 keeps SQLite from merging the limited block into a query around it, which
    // would let it pick other rows than the first ones read.
    const std::string limit =
        limits.empty() ? std::string()
                       : (limits.size() == 1 ? limits[0] : "min(" + Joined(limits) + ")") + " OFFSET 0";
    if (!limit.empty() && grouped)
        NotInDouble("ROWNUM as the row limit of a query block that groups or removes duplicates");

    // Only a single-block query passes an owner, so the blocks of a compound query never sort or
    // fetch here.
    const bool ordered = owner != nullptr && !owner->OrderBy.empty();
    if (!limit.empty() && (ordered || inCompound)) {
        // ROWNUM counts the rows before they are sorted: the limit goes on an inner query.
        sql = "SELECT * FROM (" + sql + " LIMIT " + limit + ")";
        if (ordered) {
            std::vector<std::string> order;
            for (const TOrderItem &item : owner->OrderBy) {
                const TExpr &expr = *item.Expr;
                // The outer ORDER BY can refer only to output columns, by a position literal or by
                // a single name equal to one of the headings, as in ORDER BY 2 or ORDER BY ename.
                std::size_t position = 0;
                if (expr.Kind == EExpr::Number)
                    position = static_cast<std::size_t>(std::atoi(expr.Text.c_str()));
                for (std::size_t i = 0; position == 0 && i < result.Names.size(); ++i)
                    if (expr.Kind == EExpr::Column && expr.Names.size() == 1 && result.Names[i] == expr.Names[0].Text)
                        position = i + 1;
                if (position == 0)
                    NotInDouble("ORDER BY over what the select list lacks, with ROWNUM in the same query block");
                order.push_back(std::to_string(position) + OrderSql(item));
            }
            sql += " ORDER BY " + Joined(order);
        }
    } else {
        if (ordered) {
            // ORDER BY is resolved against the block's sources, with the select-list headings
            // added, so an alias or a source column can both be named.
            TScope orderScope = scope;
            orderScope.OutputNames = result.Names;
            std::vector<std::string> order;
            for (const TOrderItem &item : owner->OrderBy) {
                const TEmitted value = Expr(*item.Expr, orderScope);
                if (value.Type.Kind == "LONG")
                    Refuse(997, "illegal use of LONG datatype");
                order.push_back(value.Sql + OrderSql(item));
            }
            sql += " ORDER BY " + Joined(order);
        }
        if (!limit.empty())
            sql += " LIMIT " + limit;
    }
    // FETCH and OFFSET wrap the already limited and sorted block; with no FETCH, LIMIT -1 means no
    // limit in SQLite, so only the OFFSET applies.
    if (owner != nullptr && (owner->Fetch || owner->Offset)) {
        const std::string fetch = owner->Fetch ? AsKind(Value(*owner->Fetch, scope), "NUMBER") : "-1";
        sql = "SELECT * FROM (" + sql + ") LIMIT " + fetch;
        if (owner->Offset)
            sql += " OFFSET " + AsKind(Value(*owner->Offset, scope), "NUMBER");
    }
    result.Sql = sql;
    return result;
}

TQuerySql TEmitter::Query(const TQuery &query, const TScope *outer)
{
    // A lone block receives the query as its owner, so the block itself handles ORDER BY, FETCH
    // and OFFSET.
    if (query.Terms.size() == 1 && query.Terms[0].Block)
        return Block(*query.Terms[0].Block, outer, &query, false);
    TQuerySql result;
    std::vector<std::string> terms;
    for (std::size_t i = 0; i < query.Terms.size(); ++i) {
        const TQuery::TTerm &term = query.Terms[i];
        // Blocks of a compound get no owner and are flagged as compound members; a nested query is
        // wrapped in a subselect, so that its own ORDER BY and LIMIT stay inside it.
        TQuerySql part = term.Block ? Block(*term.Block, outer, nullptr, query.Terms.size() > 1)
                                    : Query(*term.Nested, outer);
        if (term.Nested)
            part.Sql = "SELECT * FROM (" + part.Sql + ")";
        if (i == 0) {
            result.Names = part.Names;
            result.Types = part.Types;
            result.Named = part.Named;
        } else {
            // Each later term must match the first term's column count (1789) and, for known and
            // non-NULL types, its kind class (1790); a NULL column of the first term takes the
            // type of a later term, so SELECT NULL ... UNION SELECT 5 ... gives a NUMBER column.
            if (part.Names.size() != result.Names.size())
                Refuse(1789, "query block has incorrect number of result columns");
            for (std::size_t c = 0; c < part.Types.size(); ++c) {
                const std::string a = KindClass(result.Types[c].Kind), b = KindClass(part.Types[c].Kind);
                if (a != b && a != "NULL" && b != "NULL" && result.Types[c].Known && part.Types[c].Known)
                    Refuse(1790, "expression must have same datatype as corresponding expression");
                if (a == "NULL")
                    result.Types[c] = part.Types[c];
            }
            const std::string &op = query.Operators[i - 1];
            // MINUS becomes SQLite's EXCEPT, and the other operators are emitted as written.
            terms.push_back(op == "MINUS" ? "EXCEPT" : op);
        }
        terms.push_back(part.Sql);
    }
    std::string sql = Joined(terms, " ");
    if (!query.OrderBy.empty()) {
        std::vector<std::string> order;
        // A compound query can sort only by position or by output name: an unknown name raises
        // 904, and any other expression, or a position out of range such as 4 for a three-column
        // query, raises 1785.
        for (const TOrderItem &item : query.OrderBy) {
            const TExpr &expr = *item.Expr;
            std::size_t position = 0;
            if (expr.Kind == EExpr::Number)
                position = static_cast<std::size_t>(std::atoi(expr.Text.c_str()));
            else if (expr.Kind == EExpr::Column && expr.Names.size() == 1)
                for (std::size_t i = 0; position == 0 && i < result.Names.size(); ++i)
                    if (result.Names[i] == expr.Names[0].Text)
                        position = i + 1;
            if (expr.Kind == EExpr::Column && position == 0)
                InvalidIdentifier(expr.Names);
            if (position == 0 || position > result.Names.size())
                Refuse(1785, "ORDER BY item must be the number of a SELECT-list expression");
            order.push_back(std::to_string(position) + OrderSql(item));
        }
        sql += " ORDER BY " + Joined(order);
    }
    if (query.Fetch || query.Offset) {
        // FETCH and OFFSET are emitted in an empty scope, so a column name in them fails
        // resolution with 904.
        TScope none;
        sql += " LIMIT " + (query.Fetch ? Value(*query.Fetch, none).Sql : std::string("-1"));
        if (query.Offset)
            sql += " OFFSET " + Value(*query.Offset, none).Sql;
    }
    result.Sql = sql;
    return result;
}

} // namespace OciDouble
