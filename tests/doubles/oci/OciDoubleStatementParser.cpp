// The statements of Oracle's SQL around its queries: DML, MERGE and the definitions the
// program and its users send, by the SQL Language Reference's syntax of each.

#include "tests/doubles/oci/OciDoubleCore.h"
#include "tests/doubles/oci/OciDoubleParser.h"

#include <cstdio>

namespace OciDouble {

namespace {

// The error number for a missing right parenthesis, shared by every closing check below.
constexpr int MissingRightParenthesis = 907;

// Requires a number token, refusing with ORA-02017 otherwise, and converts its text with atoi.
int Count(const TToken &token)
{
    if (token.Kind != ETokenKind::Number)
        Refuse(2017, "integer value required");
    return std::atoi(token.Text.c_str());
}

} // namespace

// Parses an interval qualifier and packs it as leading field, trailing field, leading precision
// and fractional precision, separated by spaces. For example, "DAY(3) TO SECOND(4)" gives "DAY
// SECOND 3 4", and "YEAR TO MONTH" gives "YEAR MONTH 2 6". Without TO, the trailing field repeats
// the leading one. DataType reads the four parts back with sscanf.
std::string TParser::IntervalQualifier()
{
    static const char *const fields[] = {"YEAR", "MONTH", "DAY", "HOUR", "MINUTE", "SECOND"};
    const auto field = [&]() -> std::string {
        for (const char *name : fields)
            if (AcceptWord(name))
                return name;
        Refuse(30089, "missing or invalid <datetime field>");
    };
    const auto digits = [&]() {
        const int value = Count(Take());
        // Any precision above 9 is refused with ORA-30088.
        if (value > 9)
            Refuse(30088, "datetime/interval precision is out of range");
        return value;
    };
    const std::string leading = field();
    int precision = 2, fraction = 6;
    if (AcceptSign("(")) {
        precision = digits();
        // Only a leading SECOND takes a fractional precision inside its own parentheses, as in
        // SECOND(2,3).
        if (leading == "SECOND" && AcceptSign(","))
            fraction = digits();
        ExpectSign(")", MissingRightParenthesis, "missing right parenthesis");
    }
    std::string trailing = leading;
    if (AcceptWord("TO")) {
        trailing = field();
        // A trailing SECOND may carry its own fractional precision, which replaces the default of
        // 6.
        if (trailing == "SECOND" && AcceptSign("(")) {
            fraction = digits();
            ExpectSign(")", MissingRightParenthesis, "missing right parenthesis");
        }
    }
    return leading + " " + trailing + " " + std::to_string(precision) + " " + std::to_string(fraction);
}

// Builds a parser over the text and returns its single statement.
std::unique_ptr<TStatement> Parse(const std::string &sql)
{
    return TParser(sql).Statement();
}

// Dispatches on the first word. Queries are recognized first through AtQuery, and ExpectEnd
// afterwards refuses any tokens left over.
std::unique_ptr<TStatement> TParser::Statement()
{
    auto statement = std::make_unique<TStatement>();
    if (AtQuery()) {
        statement->Kind = TStatement::Select;
        statement->Query = Query();
    } else if (AcceptWord("INSERT")) {
        Insert(*statement);
    } else if (AcceptWord("UPDATE")) {
        Update(*statement);
    } else if (AcceptWord("DELETE")) {
        Delete(*statement);
    } else if (AcceptWord("MERGE")) {
        Merge(*statement);
    } else if (AcceptWord("CREATE")) {
        Create(*statement);
    } else if (AcceptWord("DROP")) {
        Drop(*statement);
    } else if (AcceptWord("TRUNCATE")) {
        statement->Kind = TStatement::Truncate;
        ExpectWord("TABLE", 905, "missing keyword");
        statement->Target = TableName(false);
        // The DROP STORAGE or REUSE STORAGE clause is accepted and not recorded.
        if (AcceptWord("DROP") || AcceptWord("REUSE"))
            ExpectWord("STORAGE", 905, "missing keyword");
    } else if (AcceptWord("ALTER")) {
        // ALTER SEQUENCE has its own parser; any other ALTER must be ALTER TABLE, or ORA-00940 is
        // raised.
        if (AcceptWord("SEQUENCE")) {
            AlterSequence(*statement);
        } else {
            ExpectWord("TABLE", 940, "invalid ALTER command");
            AlterTable(*statement);
        }
    } else if (AcceptWord("COMMENT")) {
        Comment(*statement);
    } else {
        Refuse(900, "invalid SQL statement");
    }
    ExpectEnd();
    return statement;
}

// Reads a dotted name of at most two parts; three or more are refused with ORA-00933. With
// withAlias, a following alias is taken unless it is USING, so in "MERGE INTO t USING s" the word
// USING stays for Merge.
TTableName TParser::TableName(bool withAlias)
{
    TTableName table;
    table.Position = Peek().Position;
    table.Name = DottedName(903, "invalid table name");
    if (table.Name.size() > 2)
        Refuse(933, "SQL command not properly ended");
    if (withAlias && AtAlias() && !IsWord("USING")) {
        table.Alias = Name();
        table.HasAlias = true;
    }
    return table;
}

// "(a, b, c)" after its opening parenthesis.
std::vector<TName> TParser::NameList()
{
    // At least one name is required, and the list must end with ')'.
    std::vector<TName> names;
    do
        names.push_back(Name());
    while (AcceptSign(","));
    ExpectSign(")", MissingRightParenthesis, "missing right parenthesis");
    return names;
}

// A column may be qualified, as in t.c, but only its last part is kept. Values are additive
// expressions, so a condition is not accepted as a value.
std::vector<TAssignment> TParser::Assignments()
{
    std::vector<TAssignment> assignments;
    do {
        TAssignment assignment;
        std::vector<TName> column = DottedName(904, "invalid identifier");
        assignment.Column = column.back();
        ExpectSign("=", 927, "missing equal sign");
        assignment.Value = Additive();
        assignments.push_back(std::move(assignment));
    } while (AcceptSign(","));
    return assignments;
}

void TParser::Insert(TStatement &statement)
{
    statement.Kind = TStatement::Insert;
    ExpectWord("INTO", 925, "missing INTO keyword");
    statement.Target = TableName(true);
    // A '(' after the table opens a column list unless it opens a query, so "INSERT INTO t (SELECT
    // ...)" reads as a subquery.
    if (IsSign("(") && !AtQuery()) {
        Take();
        statement.Columns = NameList();
    }
    if (AcceptWord("VALUES")) {
        ExpectSign("(", 906, "missing left parenthesis");
        do
            statement.Values.push_back(Additive());
        while (AcceptSign(","));
        ExpectSign(")", MissingRightParenthesis, "missing right parenthesis");
    } else if (AtQuery()) {
        statement.Query = Query();
    } else {
        Refuse(926, "missing VALUES keyword");
    }
    // IsWord only looks, so RETURNING is refused without being consumed.
    if (IsWord("RETURNING"))
        Refuse(20000, "RETURNING does not run in the test double");
}

void TParser::Update(TStatement &statement)
{
    statement.Kind = TStatement::Update;
    statement.Target = TableName(true);
    ExpectWord("SET", 971, "missing SET keyword");
    statement.Assignments = Assignments();
    if (AcceptWord("WHERE"))
        statement.Where = Condition();
}

void TParser::Delete(TStatement &statement)
{
    statement.Kind = TStatement::Delete;
    // FROM is optional, so "DELETE t WHERE ..." parses too.
    AcceptWord("FROM");
    statement.Target = TableName(true);
    if (AcceptWord("WHERE"))
        statement.Where = Condition();
}

// The ON condition must be parenthesized. The WHEN clauses allow at most one MATCHED and one NOT
// MATCHED, and the MATCHED one must come first: after an insert clause, a MATCHED clause is
// refused with ORA-00905. At least one clause is required.
void TParser::Merge(TStatement &statement)
{
    statement.Kind = TStatement::Merge;
    ExpectWord("INTO", 925, "missing INTO keyword");
    statement.Target = TableName(true);
    ExpectWord("USING", 969, "missing ON keyword");
    statement.Source = FromPrimary();
    ExpectWord("ON", 969, "missing ON keyword");
    ExpectSign("(", 906, "missing left parenthesis");
    statement.On = Condition();
    ExpectSign(")", MissingRightParenthesis, "missing right parenthesis");
    while (AcceptWord("WHEN")) {
        const bool notMatched = AcceptWord("NOT");
        ExpectWord("MATCHED", 905, "missing keyword");
        ExpectWord("THEN", 905, "missing keyword");
        if (!notMatched) {
            if (statement.HasUpdate || statement.HasInsert)
                Refuse(905, "missing keyword");
            ExpectWord("UPDATE", 905, "missing keyword");
            ExpectWord("SET", 971, "missing SET keyword");
            statement.HasUpdate = true;
            statement.Assignments = Assignments();
            if (AcceptWord("WHERE"))
                statement.Where = Condition();
            // DELETE WHERE belongs only to the update branch and follows its optional WHERE.
            if (AcceptWord("DELETE")) {
                ExpectWord("WHERE", 905, "missing keyword");
                statement.DeleteWhere = Condition();
            }
        } else {
            if (statement.HasInsert)
                Refuse(905, "missing keyword");
            ExpectWord("INSERT", 905, "missing keyword");
            statement.HasInsert = true;
            // The insert column list is optional; the VALUES list is not.
            if (AcceptSign("("))
                statement.InsertColumns = NameList();
            ExpectWord("VALUES", 926, "missing VALUES keyword");
            ExpectSign("(", 906, "missing left parenthesis");
            do
                statement.InsertValues.push_back(Additive());
            while (AcceptSign(","));
            ExpectSign(")", MissingRightParenthesis, "missing right parenthesis");
            if (AcceptWord("WHERE"))
                statement.InsertWhere = Condition();
        }
    }
    if (!statement.HasUpdate && !statement.HasInsert)
        Refuse(905, "missing keyword");
}

// OR REPLACE is recorded first. SEQUENCE, SYNONYM and PUBLIC go to CreateSchemaObject, and GLOBAL
// goes to TemporaryTable only without OR REPLACE. UNIQUE and BITMAP must be followed by INDEX. OR
// REPLACE is kept only for VIEW: TABLE or INDEX after it is consumed and then falls to ORA-00901.
void TParser::Create(TStatement &statement)
{
    if (AcceptWord("OR")) {
        ExpectWord("REPLACE", 922, "missing or invalid option");
        statement.OrReplace = true;
    }
    if (IsWord("SEQUENCE") || IsWord("SYNONYM") || IsWord("PUBLIC")) {
        CreateSchemaObject(statement);
        return;
    }
    if (IsWord("GLOBAL") && !statement.OrReplace) {
        TemporaryTable(statement);
        return;
    }
    if (AcceptWord("UNIQUE")) {
        statement.Unique = true;
        if (!IsWord("INDEX"))
            Refuse(901, "invalid CREATE command");
    }
    if (AcceptWord("BITMAP")) {
        statement.Bitmap = true;
        if (!IsWord("INDEX"))
            Refuse(901, "invalid CREATE command");
    }
    // FORCE or NOFORCE, as in CREATE OR REPLACE FORCE VIEW, is accepted and not recorded.
    AcceptWord("FORCE") || AcceptWord("NOFORCE");
    if (AcceptWord("TABLE") && !statement.OrReplace)
        CreateTable(statement);
    else if (AcceptWord("INDEX") && !statement.OrReplace)
        CreateIndex(statement);
    else if (AcceptWord("VIEW"))
        CreateView(statement);
    else
        Refuse(901, "invalid CREATE command");
}

// Reads a column type and returns it as the text SQLite will keep and ParseOracleType reads back.
// The size helper turns "(n[,s] [CHAR|BYTE])" into "(n,s)", or places the semantics marker before
// the parenthesis, because ParseOracleType takes the marker from the text ahead of '('. For
// example, VARCHAR2(10 CHAR) becomes "VARCHAR2", a space, the char marker and "(10)".
std::string TParser::DataType(bool &known)
{
    known = true;
    if (Peek().Kind != ETokenKind::Word)
        Refuse(902, "invalid datatype");
    std::string base = Take().Text;
    const auto size = [&](bool required) -> std::string {
        if (!IsSign("(")) {
            if (required)
                Refuse(906, "missing left parenthesis");
            return std::string();
        }
        Take();
        std::string result;
        // A '*' precision becomes 38, so NUMBER(*,2) gives "NUMBER(38,2)".
        if (AcceptSign("*"))
            result = "38";
        else
            result = std::to_string(Count(Take()));
        if (AcceptSign(",")) {
            // A negative scale keeps its sign: NUMBER(5,-2) gives "NUMBER(5,-2)".
            const bool negative = AcceptSign("-");
            result += "," + std::string(negative ? "-" : "") + std::to_string(Count(Take()));
        }
        std::string semantics;
        if (AcceptWord("CHAR"))
            semantics = CharSemanticsMarker;
        else if (AcceptWord("BYTE"))
            semantics = ByteSemanticsMarker;
        ExpectSign(")", MissingRightParenthesis, "missing right parenthesis");
        return semantics.empty() ? "(" + result + ")" : " " + semantics + "(" + result + ")";
    };
    if (base == "VARCHAR2" || base == "VARCHAR" || base == "NVARCHAR2" || base == "RAW") {
        const std::string length = size(true);
        // The length is read after '(' whether or not a marker precedes it. More than 4000, or
        // 2000 for RAW, is refused with ORA-00910.
        const int value = std::atoi(length.c_str() + length.find('(') + 1);
        if (value > (base == "RAW" ? 2000 : 4000))
            Refuse(910, "specified length too long for its datatype");
        return (base == "VARCHAR" ? std::string("VARCHAR2") : base) + length;
    }
    if (base == "CHAR" || base == "NCHAR") {
        // CHAR VARYING and NCHAR VARYING are the variable-length types and need a length.
        if (AcceptWord("VARYING"))
            return std::string(base == "CHAR" ? "VARCHAR2" : "NVARCHAR2") + size(true);
        const std::string length = size(false);
        if (!length.empty() && std::atoi(length.c_str() + length.find('(') + 1) > 2000)
            Refuse(910, "specified length too long for its datatype");
        return base + length;
    }
    if (base == "NUMBER" || base == "FLOAT" || base == "DECIMAL" || base == "NUMERIC" || base == "DEC") {
        const std::string arguments = size(false);
        const int precision = arguments.empty() ? 1 : std::atoi(arguments.c_str() + 1);
        if (precision < 1 || precision > (base == "FLOAT" ? 126 : 38))
            Refuse(base == "FLOAT" ? 1724 : 1727,
                   base == "FLOAT" ? "floating point precision is out of range (1 to 126)"
                                   : "numeric precision specifier is out of range (1 to 38)");
        return (base == "FLOAT" ? std::string("FLOAT") : std::string("NUMBER")) + arguments;
    }
    if (base == "TIMESTAMP") {
        std::string fraction;
        if (AcceptSign("(")) {
            const int digits = Count(Take());
            if (digits > 9)
                Refuse(30088, "datetime/interval precision is out of range");
            fraction = "(" + std::to_string(digits) + ")";
            ExpectSign(")", MissingRightParenthesis, "missing right parenthesis");
        }
        // The fraction goes last: TIMESTAMP(3) WITH TIME ZONE becomes "TIMESTAMP WITH TIME
        // ZONE(3)". ParseOracleType reads that back through Arguments, which splits at the first
        // '('.
        if (AcceptWord("WITH")) {
            const bool local = AcceptWord("LOCAL");
            ExpectWord("TIME", 905, "missing keyword");
            ExpectWord("ZONE", 905, "missing keyword");
            return std::string("TIMESTAMP WITH ") + (local ? "LOCAL " : "") + "TIME ZONE" + fraction;
        }
        return "TIMESTAMP" + fraction;
    }
    if (base == "LONG")
        return AcceptWord("RAW") ? "LONG RAW" : "LONG";
    // SQL Language Reference, ANSI, DB2, and SQL/DS Data Types: DOUBLE PRECISION is
    // FLOAT(126), REAL is FLOAT(63).
    if (base == "DOUBLE") {
        ExpectWord("PRECISION", 905, "missing keyword");
        return "FLOAT(126)";
    }
    if (base == "REAL")
        return "FLOAT(63)";
    if (base == "INTERVAL") {
        // The %7s conversions fit the longest field, such as SECOND, into the 8-byte buffers. Only
        // YEAR TO MONTH and DAY TO SECOND make types: INTERVAL DAY(3) TO SECOND gives
        // "INTERVAL_DS(3,6)", while a qualifier such as HOUR TO MINUTE is refused.
        const std::string qualifier = IntervalQualifier();
        char leading[8] = {}, trailing[8] = {};
        int precision = 0, fraction = 0;
        std::sscanf(qualifier.c_str(), "%7s %7s %d %d", leading, trailing, &precision, &fraction);
        // As SQLite keeps the type (ParseOracleType).
        if (std::string(leading) == "YEAR" && std::string(trailing) == "MONTH")
            return "INTERVAL_YM(" + std::to_string(precision) + ")";
        if (std::string(leading) == "DAY" && std::string(trailing) == "SECOND")
            return "INTERVAL_DS(" + std::to_string(precision) + "," + std::to_string(fraction) + ")";
        Refuse(902, "invalid datatype");
    }
    if (base == "VECTOR") {
        // Dimension and format arguments are skipped token by token, and only the bare VECTOR is
        // kept. A list left unclosed is refused at the end of input.
        if (AcceptSign("("))
            while (!AcceptSign(")"))
                if (Take().Kind == ETokenKind::End)
                    Refuse(MissingRightParenthesis, "missing right parenthesis");
        return base;
    }
    // SYS.XMLTYPE is read as XMLTYPE; any other SYS-qualified name is refused.
    if (base == "SYS" && AcceptSign(".")) {
        base = Take().Text;
        if (base != "XMLTYPE")
            Refuse(902, "invalid datatype");
    }
    // These types pass unchanged; INTEGER, INT and SMALLINT become NUMBER later in
    // ParseOracleType.
    for (const char *plain : {"DATE", "CLOB", "NCLOB", "BLOB", "BFILE", "BINARY_FLOAT", "BINARY_DOUBLE", "XMLTYPE",
                              "JSON", "BOOLEAN", "INTEGER", "INT", "SMALLINT", "ROWID", "UROWID"})
        if (base == plain)
            return base;
    known = false;
    Refuse(902, "invalid datatype");
}

// Returns false without consuming anything when the next words start no constraint, so the caller
// reads a column instead; a CONSTRAINT name with nothing after it is refused. Inline (column)
// constraints allow REFERENCES, NOT NULL and NULL. Out-of-line ones allow FOREIGN KEY and need a
// column list, except CHECK.
bool TParser::Constraint(std::vector<TConstraint> &constraints, bool inline_)
{
    TConstraint constraint;
    if (AcceptWord("CONSTRAINT")) {
        constraint.Name = Name();
        constraint.Named = true;
    }
    if (AcceptWord("PRIMARY")) {
        ExpectWord("KEY", 905, "missing keyword");
        constraint.Kind = "PRIMARY KEY";
    } else if (AcceptWord("UNIQUE")) {
        constraint.Kind = "UNIQUE";
    } else if (AcceptWord("CHECK")) {
        constraint.Kind = "CHECK";
        ExpectSign("(", 906, "missing left parenthesis");
        // Recording the token position before the condition lets SourceSince keep the check's
        // source text beside its parsed form.
        const std::size_t first = m_at;
        constraint.Check = Condition();
        constraint.CheckText = SourceSince(first);
        ExpectSign(")", MissingRightParenthesis, "missing right parenthesis");
    } else if (!inline_ && AcceptWord("FOREIGN")) {
        ExpectWord("KEY", 905, "missing keyword");
        constraint.Kind = "FOREIGN KEY";
    } else if (inline_ && IsWord("REFERENCES")) {
        constraint.Kind = "FOREIGN KEY";
    } else if (inline_ && AcceptWord("NOT")) {
        ExpectWord("NULL", 908, "missing NULL keyword");
        constraint.Kind = "NOT NULL";
    } else if (inline_ && AcceptWord("NULL")) {
        constraint.Kind = "NULL";
    } else {
        if (constraint.Named)
            Refuse(902, "invalid datatype");
        return false;
    }
    if (!inline_ && constraint.Kind != "CHECK") {
        ExpectSign("(", 906, "missing left parenthesis");
        constraint.Columns = NameList();
    }
    if (constraint.Kind == "FOREIGN KEY") {
        ExpectWord("REFERENCES", 905, "missing keyword");
        constraint.References = DottedName(903, "invalid table name");
        if (AcceptSign("("))
            constraint.ReferencedColumns = NameList();
        if (AcceptWord("ON")) {
            ExpectWord("DELETE", 905, "missing keyword");
            // ON DELETE takes CASCADE or SET NULL; anything else, including SET without NULL, is
            // refused.
            if (AcceptWord("CASCADE"))
                constraint.CascadeDelete = true;
            else if (AcceptWord("SET") && AcceptWord("NULL"))
                constraint.SetNullDelete = true;
            else
                Refuse(905, "missing keyword");
        }
    }
    // The state of a constraint changes nothing the double keeps.
    while (AcceptWord("ENABLE") || AcceptWord("VALIDATE") || AcceptWord("NOVALIDATE") || AcceptWord("DEFERRABLE"))
        ;
    constraints.push_back(std::move(constraint));
    return true;
}

// START WITH, INCREMENT BY and the sequence options that change nothing the double keeps.
void TParser::IdentityOptions(TColumnKind &kind)
{
    // The option list is optional; the loop reads options until ')'. Any word that is not a known
    // option is refused with ORA-00933.
    if (!AcceptSign("("))
        return;
    const auto signedNumber = [&]() {
        // Signed numbers accept a leading '-' or '+', so START WITH -5 stores -5.
        const bool negative = AcceptSign("-");
        if (!negative)
            AcceptSign("+");
        if (Peek().Kind != ETokenKind::Number)
            Refuse(2017, "integer value required");
        const long long value = std::atoll(Take().Text.c_str());
        return negative ? -value : value;
    };
    while (!AcceptSign(")")) {
        if (AcceptWord("START")) {
            ExpectWord("WITH", 905, "missing keyword");
            if (AcceptWord("LIMIT")) {
                ExpectWord("VALUE", 905, "missing keyword");
                kind.StartWithLimit = true;
            } else {
                kind.StartWith = signedNumber();
            }
        } else if (AcceptWord("INCREMENT")) {
            ExpectWord("BY", 905, "missing keyword");
            kind.IncrementBy = signedNumber();
            // An increment of 0 is refused with ORA-04002.
            if (kind.IncrementBy == 0)
                Refuse(4002, "INCREMENT must be a non-zero integer");
        } else if (AcceptWord("MAXVALUE") || AcceptWord("MINVALUE") || AcceptWord("CACHE")) {
            // MAXVALUE, MINVALUE and CACHE values are read and dropped.
            signedNumber();
        } else if (!(AcceptWord("NOMAXVALUE") || AcceptWord("NOMINVALUE") || AcceptWord("NOCACHE") ||
                     AcceptWord("CYCLE") || AcceptWord("NOCYCLE") || AcceptWord("ORDER") || AcceptWord("NOORDER"))) {
            Refuse(933, "SQL command not properly ended");
        }
    }
}

// GENERATED {ALWAYS | BY DEFAULT [ON NULL]} AS IDENTITY [(options)], or a virtual column's
// [GENERATED ALWAYS] AS (expression) [VIRTUAL].
void TParser::GeneratedColumn(TColumnKind &kind)
{
    // The generation defaults to ALWAYS, so a bare AS (expr) and GENERATED ALWAYS AS (expr) both
    // make a virtual column. BY DEFAULT [ON NULL] is kept only for identities: GENERATED BY
    // DEFAULT AS (x) is refused with ORA-00905.
    std::string generation = "ALWAYS";
    if (AcceptWord("GENERATED")) {
        if (!AcceptWord("ALWAYS")) {
            ExpectWord("BY", 905, "missing keyword");
            ExpectWord("DEFAULT", 905, "missing keyword");
            generation = "BY DEFAULT";
            if (AcceptWord("ON")) {
                ExpectWord("NULL", 908, "missing NULL keyword");
                kind.OnNull = true;
            }
        }
        ExpectWord("AS", 905, "missing keyword");
        if (AcceptWord("IDENTITY")) {
            kind.Identity = generation;
            IdentityOptions(kind);
            return;
        }
        if (generation != "ALWAYS")
            Refuse(905, "missing keyword");
    } else {
        ExpectWord("AS", 905, "missing keyword");
    }
    ExpectSign("(", 906, "missing left parenthesis");
    // The source text of the expression is kept beside its parsed form.
    const std::size_t first = m_at;
    kind.Virtual = Additive();
    kind.VirtualText = SourceSince(first);
    ExpectSign(")", MissingRightParenthesis, "missing right parenthesis");
    AcceptWord("VIRTUAL");
}

TColumnDefinition TParser::ColumnDefinition()
{
    TColumnDefinition column;
    column.Name = Name();
    bool known = false;
    // A virtual column may leave its type to its expression.
    if (!IsWord("GENERATED") && !IsWord("AS"))
        column.Type = DataType(known);
    // INVISIBLE is recorded; VISIBLE is the default and only accepted.
    if (AcceptWord("INVISIBLE"))
        column.Kind.Invisible = true;
    else
        AcceptWord("VISIBLE");
    // A column without a type must be generated, or it is refused with ORA-00902. A generated
    // column reads no DEFAULT.
    if (IsWord("GENERATED") || IsWord("AS"))
        GeneratedColumn(column.Kind);
    else if (column.Type.empty())
        Refuse(902, "invalid datatype");
    else if (AcceptWord("DEFAULT"))
        column.Default = Additive();
    // Inline constraints are read until Constraint finds none.
    while (Constraint(column.Constraints, true))
        ;
    return column;
}

// CREATE TABLE ... AS keeps the query and reads no column list. Each list item becomes a table
// constraint if it starts one, and a column otherwise. The trailing storage clauses go to
// TableStorage.
void TParser::CreateTable(TStatement &statement)
{
    statement.Kind = TStatement::CreateTable;
    statement.ObjectKind = "TABLE";
    statement.Target = TableName(false);
    if (AcceptWord("AS")) {
        statement.Query = Query();
        return;
    }
    ExpectSign("(", 906, "missing left parenthesis");
    do {
        if (!Constraint(statement.TableConstraints, false))
            statement.Definitions.push_back(ColumnDefinition());
    } while (AcceptSign(","));
    ExpectSign(")", MissingRightParenthesis, "missing right parenthesis");
    TableStorage(statement.Storage);
}

// The index name and the table name both go through TableName, so either may carry a schema. Keys
// are expressions with an optional ASC or DESC.
void TParser::CreateIndex(TStatement &statement)
{
    statement.Kind = TStatement::CreateIndex;
    statement.ObjectKind = "INDEX";
    statement.Index = TableName(false);
    ExpectWord("ON", 969, "missing ON keyword");
    statement.Target = TableName(false);
    ExpectSign("(", 906, "missing left parenthesis");
    do {
        TOrderItem key;
        key.Expr = Additive();
        if (AcceptWord("DESC"))
            key.Descending = true;
        else
            AcceptWord("ASC");
        statement.IndexKeys.push_back(std::move(key));
    } while (AcceptSign(","));
    ExpectSign(")", MissingRightParenthesis, "missing right parenthesis");
}

// Column aliases are optional. WITH READ ONLY and WITH CHECK OPTION are accepted and not recorded.
void TParser::CreateView(TStatement &statement)
{
    statement.Kind = TStatement::CreateView;
    statement.ObjectKind = "VIEW";
    statement.Target = TableName(false);
    if (AcceptSign("("))
        statement.Columns = NameList();
    ExpectWord("AS", 905, "missing keyword");
    statement.Query = Query();
    if (AcceptWord("WITH")) {
        if (AcceptWord("READ"))
            ExpectWord("ONLY", 905, "missing keyword");
        else if (AcceptWord("CHECK"))
            ExpectWord("OPTION", 905, "missing keyword");
        else
            Refuse(905, "missing keyword");
    }
}

void TParser::Drop(TStatement &statement)
{
    // SEQUENCE, SYNONYM and PUBLIC go to DropSchemaObject.
    if (IsWord("SEQUENCE") || IsWord("SYNONYM") || IsWord("PUBLIC")) {
        DropSchemaObject(statement);
        return;
    }
    statement.Kind = TStatement::Drop;
    for (const char *kind : {"TABLE", "VIEW", "INDEX"})
        if (AcceptWord(kind))
            statement.ObjectKind = kind;
    if (statement.ObjectKind.empty())
        Refuse(950, "invalid DROP option");
    statement.Target = TableName(false);
    // CASCADE CONSTRAINTS applies to tables and views; PURGE applies only to tables.
    if (statement.ObjectKind != "INDEX" && AcceptWord("CASCADE")) {
        ExpectWord("CONSTRAINTS", 905, "missing keyword");
        statement.CascadeConstraints = true;
    }
    if (statement.ObjectKind == "TABLE")
        AcceptWord("PURGE");
}

// ADD takes a table constraint, one column, or a parenthesized list of columns. DROP takes COLUMN
// c or (a, b). RENAME COLUMN a TO b stores {a, b} in AlterNames, and RENAME TO n stores {n}. Any
// other action is refused with ORA-20000.
void TParser::AlterTable(TStatement &statement)
{
    statement.Kind = TStatement::AlterTable;
    statement.Target = TableName(false);
    if (AcceptWord("ADD")) {
        if (Constraint(statement.TableConstraints, false)) {
            statement.AlterAction = "ADD CONSTRAINT";
        } else if (AcceptSign("(")) {
            statement.AlterAction = "ADD";
            do
                statement.Definitions.push_back(ColumnDefinition());
            while (AcceptSign(","));
            ExpectSign(")", MissingRightParenthesis, "missing right parenthesis");
        } else {
            statement.AlterAction = "ADD";
            statement.Definitions.push_back(ColumnDefinition());
        }
    } else if (AcceptWord("DROP")) {
        statement.AlterAction = "DROP COLUMN";
        if (AcceptWord("COLUMN")) {
            statement.AlterNames.push_back(Name());
        } else {
            ExpectSign("(", 906, "missing left parenthesis");
            statement.AlterNames = NameList();
        }
    } else if (AcceptWord("RENAME")) {
        if (AcceptWord("COLUMN")) {
            statement.AlterAction = "RENAME COLUMN";
            statement.AlterNames.push_back(Name());
            ExpectWord("TO", 905, "missing keyword");
            statement.AlterNames.push_back(Name());
        } else {
            ExpectWord("TO", 905, "missing keyword");
            statement.AlterAction = "RENAME TO";
            statement.AlterNames.push_back(Name());
        }
    } else if (AcceptWord("MODIFY")) {
        // Only an identity's generation and its sequence's start.
        const bool parenthesized = AcceptSign("(");
        TColumnDefinition column;
        column.Name = Name();
        if (!IsWord("GENERATED"))
            Refuse(20000, "this ALTER TABLE MODIFY does not run in the test double");
        GeneratedColumn(column.Kind);
        if (column.Kind.Identity.empty())
            Refuse(20000, "this ALTER TABLE MODIFY does not run in the test double");
        if (parenthesized)
            ExpectSign(")", MissingRightParenthesis, "missing right parenthesis");
        statement.AlterAction = "MODIFY IDENTITY";
        statement.Definitions.push_back(std::move(column));
    } else {
        Refuse(20000, "this ALTER TABLE does not run in the test double");
    }
}

void TParser::Comment(TStatement &statement)
{
    statement.Kind = TStatement::Comment;
    ExpectWord("ON", 969, "missing ON keyword");
    if (AcceptWord("TABLE")) {
        statement.Target = TableName(false);
    } else if (AcceptWord("COLUMN")) {
        // A column comment needs at least table.column. The last part becomes the column, and the
        // rest (table, or schema.table) becomes the target.
        std::vector<TName> names = DottedName(904, "invalid identifier");
        if (names.size() < 2)
            Refuse(905, "missing keyword");
        statement.CommentColumn = names.back();
        names.pop_back();
        statement.Target.Name = names;
    } else {
        Refuse(905, "missing keyword");
    }
    ExpectWord("IS", 905, "missing keyword");
    // The comment must be a string literal, or ORA-01780 is raised.
    if (Peek().Kind != ETokenKind::String)
        Refuse(1780, "string literal required");
    statement.CommentText = Take().Text;
}

} // namespace OciDouble
