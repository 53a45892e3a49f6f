// Oracle's SQL functions as the double runs them: the conversions and date functions through
// the double's value functions, the rest through SQLite's own where they agree with Oracle's.
// A name Oracle has no function of is an invalid identifier, as on a server.

#include "tests/doubles/oci/OciDoubleEmitter.h"

#include <algorithm>

namespace OciDouble {

namespace {

// Oracle's functions the double does not run: refused as missing from the double, not as
// unknown to Oracle.
bool IsOracleFunction(const std::string &name)
{
    static const char *const names[] = {
        "ADD_MONTHS", "ASCII",         "ASCIISTR",   "BITAND",     "CEIL",          "CHR",         "COS",
        "DBTIMEZONE", "DUMP",          "EXP",        "FLOOR",      "FROM_TZ",       "HEXTORAW",    "INITCAP",
        "LAST_DAY",   "LISTAGG",       "LN",         "LNNVL",      "LOG",           "LPAD",        "MEDIAN",
        "MOD",        "MONTHS_BETWEEN", "NEXT_DAY",  "NLS_LOWER",  "NLS_UPPER",     "NUMTODSINTERVAL",
        "NUMTOYMINTERVAL", "NVL2",     "POWER",      "RAWTOHEX",   "REGEXP_COUNT",  "REGEXP_INSTR", "REGEXP_LIKE",
        "REGEXP_REPLACE", "REGEXP_SUBSTR", "REMAINDER", "RPAD",    "SESSIONTIMEZONE", "SIGN",      "SIN",
        "SOUNDEX",    "SQRT",          "STDDEV",     "SYS_EXTRACT_UTC", "SYS_GUID", "TAN",         "TO_BLOB",
        "TO_CLOB",    "TO_DSINTERVAL", "TO_LOB",     "TO_MULTI_BYTE", "TO_NCHAR",   "TO_NCLOB",    "TO_SINGLE_BYTE",
        "TO_YMINTERVAL", "TRANSLATE",  "TRUNC",      "TZ_OFFSET",  "UNISTR",        "USERENV",     "VARIANCE",
        "VSIZE",      "WIDTH_BUCKET",  "XMLAGG",     "XMLELEMENT"};
    return std::find_if(std::begin(names), std::end(names), [&](const char *entry) { return name == entry; }) !=
           std::end(names);
}

void Arity(const TExpr &expr, std::size_t least, std::size_t most)
{
    if (expr.Args.size() < least || expr.Args.size() > most)
        Refuse(909, "invalid number of arguments");
}

} // namespace

TEmitted TEmitter::Function(const TExpr &expr, const TScope &scope)
{
    const std::string &name = expr.Text;
    std::vector<TEmitted> args;
    for (const TExprPtr &arg : expr.Args)
        args.push_back(Value(*arg, scope));
    const auto sql = [&](std::size_t i) { return args[i].Sql; };
    const auto number = [&](std::size_t i) { return AsKind(args[i], "NUMBER"); };
    const auto text = [&](std::size_t i) { return AsChar(args[i]); };
    const auto typed = [](const std::string &sqlText, const char *kind) {
        return TEmitted{sqlText, TypeOfKind(kind)};
    };
    const std::string distinct = expr.Distinct ? "DISTINCT " : "";
    // COALESCE, GREATEST and LEAST convert every argument to the type of the first.
    const auto alikeToFirst = [&](const std::vector<TEmitted> &values) {
        std::vector<std::string> parts;
        for (const TEmitted &value : values)
            parts.push_back(values[0].Type.Known ? AsKind(value, values[0].Type.Kind) : value.Sql);
        return parts;
    };

    if (name == "COUNT") {
        if (!expr.Star)
            Arity(expr, 1, 1);
        return typed(expr.Star ? std::string("count(*)") : "count(" + distinct + sql(0) + ")", "NUMBER");
    }
    if (expr.Star)
        Refuse(936, "missing expression");
    if (name == "SUM" || name == "AVG") {
        Arity(expr, 1, 1);
        return typed(std::string(name == "SUM" ? "sum(" : "avg(") + distinct + number(0) + ")", "NUMBER");
    }
    if (name == "MIN" || name == "MAX") {
        Arity(expr, 1, 1);
        return TEmitted{(name == "MIN" ? "min(" : "max(") + distinct + sql(0) + ")", args[0].Type};
    }
    if (expr.Distinct)
        Refuse(30482, "DISTINCT option not allowed for this function");
    if (name == "NVL") {
        Arity(expr, 2, 2);
        const TType type = args[0].Type.Kind == "NULL" ? args[1].Type : args[0].Type;
        return TEmitted{Call("QM_NVL", {sql(0), type.Known ? AsKind(args[1], type.Kind) : sql(1)}), type};
    }
    if (name == "COALESCE") {
        if (args.size() < 2)
            Refuse(909, "invalid number of arguments");
        return TEmitted{"coalesce(" + Joined(alikeToFirst(args)) + ")", args[0].Type};
    }
    if (name == "DECODE") {
        if (args.size() < 3)
            Refuse(938, "not enough arguments for function");
        // DECODE takes two NULLs as equal.
        std::string result = "CASE";
        std::size_t i = 1;
        for (; i + 1 < args.size(); i += 2)
            result += " WHEN " + sql(0) + " IS " + AsKind(args[i], args[0].Type.Kind) + " THEN " + sql(i + 1);
        if (i < args.size())
            result += " ELSE " + sql(i);
        return TEmitted{result + " END", args[2].Type};
    }
    if (name == "SUBSTR") {
        Arity(expr, 2, 3);
        std::vector<std::string> parts{text(0), number(1)};
        if (args.size() > 2)
            parts.push_back(number(2));
        return typed(Call("QM_SUBSTR", parts), "CHAR");
    }
    if (name == "UPPER" || name == "LOWER") {
        Arity(expr, 1, 1);
        return typed((name == "UPPER" ? "upper(" : "lower(") + text(0) + ")", "CHAR");
    }
    if (name == "TRIM" && expr.Op.empty()) {
        Arity(expr, 1, 1);
        return typed(Call("QM_TRIM", {text(0)}), "CHAR");
    }
    if (name == "TRIM" || name == "LTRIM" || name == "RTRIM") {
        Arity(expr, 1, 2);
        const std::string side = name == "LTRIM" || expr.Op == "LEADING"    ? "ltrim("
                                 : name == "RTRIM" || expr.Op == "TRAILING" ? "rtrim("
                                                                            : "trim(";
        const std::string set = args.size() > 1 ? ", " + text(1) : std::string();
        return typed("NULLIF(" + side + text(0) + set + "), '')", "CHAR");
    }
    if (name == "LENGTH") {
        Arity(expr, 1, 1);
        return typed("length(" + text(0) + ")", "NUMBER");
    }
    if (name == "INSTR") {
        Arity(expr, 2, 2);
        return typed("instr(" + text(0) + ", " + text(1) + ")", "NUMBER");
    }
    if (name == "REPLACE") {
        Arity(expr, 2, 3);
        return typed("NULLIF(replace(" + text(0) + ", " + text(1) + ", " +
                         (args.size() > 2 ? "coalesce(" + text(2) + ", '')" : std::string("''")) + "), '')",
                     "CHAR");
    }
    if (name == "NULLIF") {
        Arity(expr, 2, 2);
        return TEmitted{"nullif(" + sql(0) + ", " + AsKind(args[1], args[0].Type.Kind) + ")", args[0].Type};
    }
    if (name == "CONCAT") {
        Arity(expr, 2, 2);
        return typed(Call("QM_CONCAT", {text(0), text(1)}), "CHAR");
    }
    if (name == "ABS") {
        Arity(expr, 1, 1);
        return typed("abs(" + number(0) + ")", "NUMBER");
    }
    if (name == "ROUND" && !IsDateKind(args.empty() ? std::string() : args[0].Type.Kind)) {
        Arity(expr, 1, 2);
        return typed("round(" + number(0) + (args.size() > 1 ? ", " + number(1) : std::string()) + ")", "NUMBER");
    }
    if (name == "GREATEST" || name == "LEAST") {
        if (args.empty())
            Refuse(938, "not enough arguments for function");
        // SQLite's max and min of one argument are aggregates.
        if (args.size() == 1)
            return args[0];
        return TEmitted{(name == "GREATEST" ? "max(" : "min(") + Joined(alikeToFirst(args)) + ")", args[0].Type};
    }
    if (name == "TO_CHAR") {
        Arity(expr, 1, 3);
        if (args[0].Type.Kind == "CHAR" || args[0].Type.Kind == "CLOB" || args[0].Type.Kind == "NULL")
            return typed(sql(0), "CHAR");
        std::vector<std::string> parts{sql(0), Quoted(KindText(args[0].Type))};
        if (args.size() > 1)
            parts.push_back(text(1));
        return typed(Call("QM_TO_CHAR", parts), "CHAR");
    }
    if (name == "TO_NUMBER") {
        Arity(expr, 1, 3);
        if (args[0].Type.Kind == "NUMBER")
            return args[0];
        std::vector<std::string> parts{text(0)};
        if (args.size() > 1)
            parts.push_back(text(1));
        return typed(Call("QM_TO_NUMBER", parts), "NUMBER");
    }
    if (name == "TO_DATE" || name == "TO_TIMESTAMP" || name == "TO_TIMESTAMP_TZ") {
        Arity(expr, 1, 3);
        const char *kind = name == "TO_DATE" ? "DATE" : name == "TO_TIMESTAMP" ? "TIMESTAMP" : "TIMESTAMP_TZ";
        std::vector<std::string> parts{text(0)};
        if (args.size() > 1)
            parts.push_back(text(1));
        return typed(Call("QM_" + name, parts), kind);
    }
    if (name == "CAST") {
        const TType type = TypeOfDeclared(expr.Op);
        return TEmitted{Store(type, args[0]), type};
    }
    if (name == "EXTRACT") {
        static const std::pair<const char *, const char *> fields[] = {
            {"YEAR", "%Y"}, {"MONTH", "%m"}, {"DAY", "%d"}, {"HOUR", "%H"}, {"MINUTE", "%M"}, {"SECOND", "%S"}};
        for (const auto &[field, format] : fields)
            if (expr.Op == field && IsDateKind(args[0].Type.Kind))
                return typed("CAST(strftime('" + std::string(format) + "', substr(" + sql(0) +
                                 ", 1, 19)) AS INTEGER)",
                             "NUMBER");
        Refuse(30076, "invalid extract field for extract source");
    }
    if (name == "SYS_CONTEXT") {
        Arity(expr, 2, 3);
        return typed("SYS_CONTEXT(" + text(0) + ", " + text(1) + ")", "CHAR");
    }
    if (IsOracleFunction(name) || name == "ROUND")
        Refuse(20000, "the function " + name + " does not run in the test double");
    Refuse(904, "\"" + name + "\": invalid identifier");
}

} // namespace OciDouble
