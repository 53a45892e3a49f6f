// Oracle's SQL functions as the double runs them: the conversions and date functions through
// the double's value functions, the rest through SQLite's own where they agree with Oracle's.
// Each function is one row of a table from its name to its handler. A name Oracle has no
// function of is an invalid identifier, as on a server.

#include "tests/doubles/oci/OciDoubleEmitter.h"
#include "tests/doubles/oci/OciDoublePlsql.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace OciDouble {

using TCall = TEmitter::TCall;

void TCall::Arity(std::size_t least, std::size_t most) const
{
    if (Args.size() < least || Args.size() > most)
        Refuse(909, "invalid number of arguments");
}

namespace {

// Oracle's functions the double does not run: refused as missing from the double, not as
// unknown to Oracle.
bool IsOracleFunction(const std::string &name)
{
    static const char *const names[] = {
        "ASCII",      "ASCIISTR",      "BITAND",     "CEIL",       "COS",         "DBTIMEZONE",
        "DUMP",       "EXP",           "FLOOR",      "FROM_TZ",    "INITCAP",       "LISTAGG",     "LN",
        "LNNVL",      "LOG",           "MEDIAN",     "NEXT_DAY",   "NLS_LOWER",     "NLS_UPPER",   "NUMTODSINTERVAL",
        "NUMTOYMINTERVAL", "POWER",    "REGEXP_COUNT", "REGEXP_INSTR", "REGEXP_LIKE", "REGEXP_REPLACE",
        "REGEXP_SUBSTR", "REMAINDER",  "SESSIONTIMEZONE", "SIGN",  "SIN",           "SOUNDEX",     "SQRT",
        "STDDEV",     "SYS_EXTRACT_UTC", "TAN",      "TO_BLOB",    "TO_DSINTERVAL", "TO_LOB",      "TO_MULTI_BYTE",
        "TO_NCHAR",   "TO_NCLOB",      "TO_SINGLE_BYTE", "TO_YMINTERVAL", "TRANSLATE", "TZ_OFFSET",  "UNISTR",
        "USERENV",    "VARIANCE",      "VSIZE",      "WIDTH_BUCKET", "XMLAGG",      "XMLELEMENT"};
    return std::find_if(std::begin(names), std::end(names), [&](const char *entry) { return name == entry; }) !=
           std::end(names);
}

TEmitted Typed(const std::string &sql, const char *kind)
{
    return TEmitted{sql, TypeOfKind(kind)};
}

// COALESCE, GREATEST and LEAST convert every argument to the type of the first.
std::vector<std::string> AlikeToFirst(const TCall &call)
{
    std::vector<std::string> parts;
    for (const TEmitted &value : call.Args)
        parts.push_back(call.Args[0].Type.Known ? call.As(value, call.Args[0].Type.Kind) : value.Sql);
    return parts;
}

std::string Distinct(const TCall &call)
{
    return call.Expr.Distinct ? "DISTINCT " : "";
}

TEmitted Count(const TCall &call)
{
    if (call.Expr.Star)
        return Typed("count(*)", "NUMBER");
    call.Arity(1, 1);
    return Typed("count(" + Distinct(call) + call.Sql(0) + ")", "NUMBER");
}

template <const char *Name> TEmitted SumOrAverage(const TCall &call)
{
    call.Arity(1, 1);
    return Typed(std::string(Name) + "(" + Distinct(call) + call.Number(0) + ")", "NUMBER");
}

template <const char *Name> TEmitted Extreme(const TCall &call)
{
    call.Arity(1, 1);
    return TEmitted{std::string(Name) + "(" + Distinct(call) + call.Sql(0) + ")", call.Args[0].Type};
}

TEmitted Nvl(const TCall &call)
{
    call.Arity(2, 2);
    const TType type = call.Args[0].Type.Kind == "NULL" ? call.Args[1].Type : call.Args[0].Type;
    return TEmitted{call.Call("QM_NVL", {call.Sql(0), type.Known ? call.Kind(1, type.Kind) : call.Sql(1)}), type};
}

TEmitted Coalesce(const TCall &call)
{
    if (call.Args.size() < 2)
        Refuse(909, "invalid number of arguments");
    return TEmitted{"coalesce(" + Joined(AlikeToFirst(call)) + ")", call.Args[0].Type};
}

TEmitted Decode(const TCall &call)
{
    if (call.Args.size() < 3)
        Refuse(938, "not enough arguments for function");
    // DECODE takes two NULLs as equal.
    std::string result = "CASE";
    std::size_t i = 1;
    for (; i + 1 < call.Args.size(); i += 2)
        result += " WHEN " + call.Sql(0) + " IS " + call.Kind(i, call.Args[0].Type.Kind) + " THEN " + call.Sql(i + 1);
    if (i < call.Args.size())
        result += " ELSE " + call.Sql(i);
    return TEmitted{result + " END", call.Args[2].Type};
}

TEmitted Substr(const TCall &call)
{
    call.Arity(2, 3);
    std::vector<std::string> parts{call.Text(0), call.Number(1)};
    if (call.Args.size() > 2)
        parts.push_back(call.Number(2));
    return Typed(call.Call("QM_SUBSTR", parts), "CHAR");
}

template <const char *Name> TEmitted CaseOf(const TCall &call)
{
    call.Arity(1, 1);
    return Typed(std::string(Name) + "(" + call.Text(0) + ")", "CHAR");
}

TEmitted Trim(const TCall &call)
{
    const std::string &op = call.Expr.Op;
    const std::string &name = call.Expr.Text;
    if (name == "TRIM" && op.empty()) {
        call.Arity(1, 1);
        return Typed(call.Call("QM_TRIM", {call.Text(0)}), "CHAR");
    }
    call.Arity(1, 2);
    const std::string side = name == "LTRIM" || op == "LEADING"    ? "ltrim("
                             : name == "RTRIM" || op == "TRAILING" ? "rtrim("
                                                                   : "trim(";
    const std::string set = call.Args.size() > 1 ? ", " + call.Text(1) : std::string();
    return Typed("NULLIF(" + side + call.Text(0) + set + "), '')", "CHAR");
}

TEmitted Length(const TCall &call)
{
    call.Arity(1, 1);
    return Typed("length(" + call.Text(0) + ")", "NUMBER");
}

TEmitted Instr(const TCall &call)
{
    call.Arity(2, 4);
    std::vector<std::string> parts{call.Text(0), call.Text(1)};
    for (std::size_t i = 2; i < call.Args.size(); ++i)
        parts.push_back(call.Number(i));
    return Typed(call.Call("QM_INSTR", parts), "NUMBER");
}

TEmitted Lengthb(const TCall &call)
{
    call.Arity(1, 1);
    if (call.Args[0].Type.Kind == "CLOB")
        Refuse(22998, "CLOB or NCLOB in multibyte character set not supported");
    return Typed(call.Call("QM_LENGTHB", {call.Text(0)}), "NUMBER");
}

TEmitted Chr(const TCall &call)
{
    call.Arity(1, 1);
    return Typed(call.Call("QM_CHR", {call.Number(0)}), "CHAR");
}

TEmitted Pad(const TCall &call)
{
    call.Arity(2, 3);
    std::vector<std::string> parts{call.Text(0), call.Number(1), call.Expr.Text == "LPAD" ? "1" : "0"};
    if (call.Args.size() > 2)
        parts.push_back(call.Text(2));
    return Typed(call.Call("QM_PAD", parts), "CHAR");
}

TEmitted HexToRaw(const TCall &call)
{
    call.Arity(1, 1);
    if (call.Args[0].Type.Kind == "RAW")
        return call.Args[0];
    return Typed(call.Call("QM_HEXTORAW", {call.Text(0)}), "RAW");
}

// RAWTOHEX of a character value recasts its bytes as RAW (SQL Language Reference, RAWTOHEX).
TEmitted RawToHex(const TCall &call)
{
    call.Arity(1, 1);
    const std::string &kind = call.Args[0].Type.Kind;
    if (kind != "RAW" && kind != "CHAR" && kind != "NULL")
        Refuse(20000, "RAWTOHEX of " + kind + " does not run in the test double");
    return Typed(call.Call("QM_RAWTOHEX", {call.Sql(0)}), "CHAR");
}

TEmitted SysGuid(const TCall &call)
{
    call.Arity(0, 0);
    TEmitted result = Typed(call.Call("QM_SYS_GUID", {}), "RAW");
    result.Type.Declared = "RAW(16)";
    return result;
}

TEmitted ToClob(const TCall &call)
{
    call.Arity(1, 1);
    return Typed(call.Text(0), "CLOB");
}

TEmitted Nvl2(const TCall &call)
{
    call.Arity(3, 3);
    const TType type = call.Args[1].Type.Kind == "NULL" ? call.Args[2].Type : call.Args[1].Type;
    const auto converted = [&](std::size_t i) { return type.Known ? call.Kind(i, type.Kind) : call.Sql(i); };
    return TEmitted{"CASE WHEN " + call.Sql(0) + " IS NOT NULL THEN " + converted(1) + " ELSE " + converted(2) + " END",
                    type};
}

TEmitted Mod(const TCall &call)
{
    call.Arity(2, 2);
    return Typed(call.Call("QM_MOD", {call.Number(0), call.Number(1)}), "NUMBER");
}

// The date functions take a DATE, or a text in the session's date format.
std::string DateArgument(const TCall &call, std::size_t i)
{
    return IsDateKind(call.Args[i].Type.Kind) ? call.Sql(i) : call.Kind(i, "DATE");
}

TEmitted AddMonths(const TCall &call)
{
    call.Arity(2, 2);
    return Typed(call.Call("QM_ADD_MONTHS", {DateArgument(call, 0), call.Number(1)}), "DATE");
}

TEmitted MonthsBetween(const TCall &call)
{
    call.Arity(2, 2);
    return Typed(call.Call("QM_MONTHS_BETWEEN", {DateArgument(call, 0), DateArgument(call, 1)}), "NUMBER");
}

TEmitted LastDay(const TCall &call)
{
    call.Arity(1, 1);
    return Typed(call.Call("QM_LAST_DAY", {DateArgument(call, 0)}), "DATE");
}

// ROUND and TRUNC of a date give a DATE by a format (DD without one); of anything else, the
// number rounded or truncated to a count of decimals (0 without one).
TEmitted RoundOrTruncate(const TCall &call)
{
    call.Arity(1, 2);
    const bool round = call.Expr.Text == "ROUND";
    if (IsDateKind(call.Args[0].Type.Kind)) {
        std::vector<std::string> parts{call.Sql(0)};
        if (call.Args.size() > 1)
            parts.push_back(call.Text(1));
        return Typed(call.Call(round ? "QM_ROUND_DATE" : "QM_TRUNC_DATE", parts), "DATE");
    }
    std::vector<std::string> parts{call.Number(0)};
    if (call.Args.size() > 1)
        parts.push_back(call.Number(1));
    return Typed(call.Call(round ? "QM_ROUND_NUMBER" : "QM_TRUNC_NUMBER", parts), "NUMBER");
}

TEmitted Replace(const TCall &call)
{
    call.Arity(2, 3);
    return Typed("NULLIF(replace(" + call.Text(0) + ", " + call.Text(1) + ", " +
                     (call.Args.size() > 2 ? "coalesce(" + call.Text(2) + ", '')" : std::string("''")) + "), '')",
                 "CHAR");
}

TEmitted NullIf(const TCall &call)
{
    call.Arity(2, 2);
    return TEmitted{"nullif(" + call.Sql(0) + ", " + call.Kind(1, call.Args[0].Type.Kind) + ")", call.Args[0].Type};
}

TEmitted Concat(const TCall &call)
{
    call.Arity(2, 2);
    return Typed(call.Call("QM_CONCAT", {call.Text(0), call.Text(1)}), "CHAR");
}

TEmitted Abs(const TCall &call)
{
    call.Arity(1, 1);
    return Typed("abs(" + call.Number(0) + ")", "NUMBER");
}

TEmitted GreatestOrLeast(const TCall &call)
{
    if (call.Args.empty())
        Refuse(938, "not enough arguments for function");
    // SQLite's max and min of one argument are aggregates.
    if (call.Args.size() == 1)
        return call.Args[0];
    return TEmitted{(call.Expr.Text == "GREATEST" ? "max(" : "min(") + Joined(AlikeToFirst(call)) + ")",
                    call.Args[0].Type};
}

// TO_BINARY_DOUBLE and TO_BINARY_FLOAT of a number or a text, 'NaN' and 'INF' included.
TEmitted ToBinary(const TCall &call)
{
    call.Arity(1, 1);
    const bool single = call.Expr.Text == "TO_BINARY_FLOAT";
    const std::string &kind = call.Args[0].Type.Kind;
    if (kind != "NUMBER" && kind != "CHAR" && kind != "NULL")
        Refuse(932, "inconsistent datatypes: expected NUMBER got " + kind);
    TEmitted value = Typed(call.Call("QM_TO_BINARY", {call.Sql(0), single ? "1" : "0"}), "NUMBER");
    value.Type.Declared = single ? "BINARY_FLOAT" : "BINARY_DOUBLE";
    return value;
}

// EMPTY_CLOB() and EMPTY_BLOB(): a LOB of no bytes, which is no NULL (SQL Language
// Reference, EMPTY_BLOB, EMPTY_CLOB).
TEmitted EmptyLob(const TCall &call)
{
    call.Arity(0, 0);
    const bool characters = call.Expr.Text == "EMPTY_CLOB";
    return Typed(characters ? "''" : "X''", characters ? "CLOB" : "BLOB");
}

std::string LobArgument(const TCall &call)
{
    const std::string &kind = call.Args[0].Type.Kind;
    if (kind != "CLOB" && kind != "BLOB" && kind != "NULL")
        Refuse(6553, "PLS-306: wrong number or types of arguments in call to '" + call.Expr.Text.substr(9) + "'");
    return call.Sql(0);
}

// DBMS_LOB.GETLENGTH: characters of a CLOB, bytes of a BLOB (PL/SQL Packages and Types
// Reference, DBMS_LOB.GETLENGTH).
TEmitted LobLength(const TCall &call)
{
    call.Arity(1, 1);
    return Typed("length(" + LobArgument(call) + ")", "NUMBER");
}

// DBMS_LOB.SUBSTR(lob, amount = 32767, offset = 1): NULL for an amount or offset below 1 or
// an offset past the end.
TEmitted LobSubstr(const TCall &call)
{
    call.Arity(1, 3);
    const std::string lob = LobArgument(call);
    const std::string amount = call.Args.size() > 1 ? call.Number(1) : std::string("32767");
    const std::string offset = call.Args.size() > 2 ? call.Number(2) : std::string("1");
    const bool characters = call.Args[0].Type.Kind != "BLOB";
    return Typed("CASE WHEN " + amount + " >= 1 AND " + offset + " >= 1 THEN NULLIF(substr(" + lob + ", " + offset +
                     ", " + amount + "), " + (characters ? "''" : "X''") + ") END",
                 characters ? "CHAR" : "RAW");
}

std::string InSessionZone(const TCall &call, std::size_t i)
{
    return IsLocalZone(call.Args[i].Type) ? call.Call("QM_IN_SESSION_ZONE", {call.Sql(i)}) : call.Sql(i);
}

int FractionDigitsOf(const TType &type)
{
    if (type.Kind == "DATE")
        return 0;
    const TOracleType oracle = ParseOracleType(type.Declared);
    return oracle.HasScale ? oracle.Scale : 6;
}

// SQL Language Reference, TO_CHAR (datetime): without a format a TIMESTAMP WITH LOCAL TIME
// ZONE value is written in the default timestamp format, as a TIMESTAMP, in the session's
// zone; with one, its zone elements show the session's zone.
TEmitted ToChar(const TCall &call)
{
    call.Arity(1, 3);
    const std::string &kind = call.Args[0].Type.Kind;
    if (kind == "CHAR" || kind == "CLOB" || kind == "NULL")
        return Typed(call.Sql(0), "CHAR");
    std::string kindText = KindText(call.Args[0].Type);
    if (IsLocalZone(call.Args[0].Type))
        kindText = (call.Args.size() > 1 ? "TIMESTAMP_TZ(" : "TIMESTAMP(") +
                   std::to_string(FractionDigitsOf(call.Args[0].Type)) + ")";
    std::vector<std::string> parts{InSessionZone(call, 0), Quoted(kindText)};
    if (call.Args.size() > 1)
        parts.push_back(call.Text(1));
    return Typed(call.Call("QM_TO_CHAR", parts), "CHAR");
}

TEmitted ToNumber(const TCall &call)
{
    call.Arity(1, 3);
    if (call.Args[0].Type.Kind == "NUMBER")
        return call.Args[0];
    std::vector<std::string> parts{call.Text(0)};
    if (call.Args.size() > 1)
        parts.push_back(call.Text(1));
    return Typed(call.Call("QM_TO_NUMBER", parts), "NUMBER");
}

TEmitted ToDate(const TCall &call)
{
    call.Arity(1, 3);
    const std::string &name = call.Expr.Text;
    const char *kind = name == "TO_DATE" ? "DATE" : name == "TO_TIMESTAMP" ? "TIMESTAMP" : "TIMESTAMP_TZ";
    std::vector<std::string> parts{call.Text(0)};
    if (call.Args.size() > 1)
        parts.push_back(call.Text(1));
    return Typed(call.Call("QM_" + name, parts), kind);
}

TEmitted Cast(const TCall &call)
{
    const TType type = TypeOfDeclared(call.Expr.Op);
    return TEmitted{call.Emitter.Store(type, call.Args[0]), type};
}

TEmitted Extract(const TCall &call)
{
    static const std::pair<const char *, const char *> fields[] = {
        {"YEAR", "%Y"}, {"MONTH", "%m"}, {"DAY", "%d"}, {"HOUR", "%H"}, {"MINUTE", "%M"}, {"SECOND", "%S"}};
    for (const auto &[field, format] : fields)
        if (call.Expr.Op == field && IsDateKind(call.Args[0].Type.Kind))
            return Typed("CAST(strftime('" + std::string(format) + "', substr(" + call.Sql(0) + ", 1, 19)) AS INTEGER)",
                         "NUMBER");
    Refuse(30076, "invalid extract field for extract source");
}

// SQL Language Reference, Datetime Expressions: expr AT TIME ZONE zone, where zone is an
// offset '[+|-]hh:mi', a region name, DBTIMEZONE, SESSIONTIMEZONE or a text expression
// giving one of those, and expr AT LOCAL (the session's zone), which the parser passes as
// SESSIONTIMEZONE. The value is a TIMESTAMP WITH TIME ZONE of the same instant.
TEmitted AtTimeZone(const TCall &call)
{
    call.Arity(2, 2);
    const TType &type = call.Args[0].Type;
    if (type.Kind == "NULL")
        return Typed("NULL", "TIMESTAMP_TZ");
    if (type.Kind != "DATE" && type.Kind != "TIMESTAMP" && type.Kind != "TIMESTAMP_TZ")
        Refuse(932, "inconsistent datatypes: expected TIMESTAMP got " + type.Kind);
    TEmitted value = Typed(call.Call("QM_AT_TIME_ZONE", {InSessionZone(call, 0), type.Kind == "TIMESTAMP_TZ" ? "1" : "0",
                                                         call.Text(1)}),
                           "TIMESTAMP_TZ");
    value.Type.Declared = "TIMESTAMP WITH TIME ZONE(" + std::to_string(FractionDigitsOf(type)) + ")";
    return value;
}

TEmitted SysContext(const TCall &call)
{
    call.Arity(2, 3);
    return Typed("SYS_CONTEXT(" + call.Text(0) + ", " + call.Text(1) + ")", "CHAR");
}

constexpr char SumName[] = "sum", AvgName[] = "avg", MinName[] = "min", MaxName[] = "max";
constexpr char UpperName[] = "upper", LowerName[] = "lower";

using THandler = TEmitted (*)(const TCall &);

struct TFunction
{
    THandler Handler;
    bool Aggregate = false; // takes DISTINCT
};

const std::unordered_map<std::string_view, TFunction> &Functions()
{
    static const std::unordered_map<std::string_view, TFunction> functions = {
        {"COUNT", {Count, true}},
        {"SUM", {SumOrAverage<SumName>, true}},
        {"AVG", {SumOrAverage<AvgName>, true}},
        {"MIN", {Extreme<MinName>, true}},
        {"MAX", {Extreme<MaxName>, true}},
        {"NVL", {Nvl}},
        {"COALESCE", {Coalesce}},
        {"DECODE", {Decode}},
        {"SUBSTR", {Substr}},
        {"UPPER", {CaseOf<UpperName>}},
        {"LOWER", {CaseOf<LowerName>}},
        {"TRIM", {Trim}},
        {"LTRIM", {Trim}},
        {"RTRIM", {Trim}},
        {"LENGTH", {Length}},
        {"INSTR", {Instr}},
        {"REPLACE", {Replace}},
        {"NULLIF", {NullIf}},
        {"CONCAT", {Concat}},
        {"ABS", {Abs}},
        {"ROUND", {RoundOrTruncate}},
        {"TRUNC", {RoundOrTruncate}},
        {"MOD", {Mod}},
        {"LENGTHB", {Lengthb}},
        {"CHR", {Chr}},
        {"LPAD", {Pad}},
        {"RPAD", {Pad}},
        {"HEXTORAW", {HexToRaw}},
        {"RAWTOHEX", {RawToHex}},
        {"SYS_GUID", {SysGuid}},
        {"TO_CLOB", {ToClob}},
        {"NVL2", {Nvl2}},
        {"ADD_MONTHS", {AddMonths}},
        {"MONTHS_BETWEEN", {MonthsBetween}},
        {"LAST_DAY", {LastDay}},
        {"GREATEST", {GreatestOrLeast}},
        {"LEAST", {GreatestOrLeast}},
        {"TO_CHAR", {ToChar}},
        {"TO_NUMBER", {ToNumber}},
        {"EMPTY_CLOB", {EmptyLob}},
        {"EMPTY_BLOB", {EmptyLob}},
        {"DBMS_LOB.GETLENGTH", {LobLength}},
        {"DBMS_LOB.SUBSTR", {LobSubstr}},
        {"TO_BINARY_DOUBLE", {ToBinary}},
        {"TO_BINARY_FLOAT", {ToBinary}},
        {"TO_DATE", {ToDate}},
        {"TO_TIMESTAMP", {ToDate}},
        {"TO_TIMESTAMP_TZ", {ToDate}},
        {"CAST", {Cast}},
        {"EXTRACT", {Extract}},
        {"SYS_CONTEXT", {SysContext}},
        {"AT TIME ZONE", {AtTimeZone}},
    };
    return functions;
}

} // namespace

TEmitted TEmitter::Function(const TExpr &expr, const TScope &scope)
{
    const std::string &name = expr.Text;
    TCall call{*this, expr, {}};
    for (const TExprPtr &arg : expr.Args)
        call.Args.push_back(Value(*arg, scope));
    if (expr.Star && name != "COUNT")
        Refuse(936, "missing expression");
    const auto found = Functions().find(name);
    if (expr.Distinct && (found == Functions().end() || !found->second.Aggregate))
        Refuse(30482, "DISTINCT option not allowed for this function");
    if (found == Functions().end()) {
        if (IsOracleFunction(name))
            Refuse(20000, "the function " + name + " does not run in the test double");
        std::string returns;
        if (expr.Names.empty() && StoredFunction(m_context.Db, name, returns)) {
            std::vector<std::string> arguments{Quoted(name)};
            for (const TEmitted &argument : call.Args) {
                arguments.push_back(Quoted(KindText(argument.Type)));
                arguments.push_back(argument.Sql);
            }
            return TEmitted{Call("qm_plsql_call", arguments), TypeOfDeclared(returns)};
        }
        Refuse(904, "\"" + name + "\": invalid identifier");
    }
    return found->second.Handler(call);
}

} // namespace OciDouble
