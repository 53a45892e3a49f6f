// The reader of PL/SQL units (PL/SQL Language Reference, "Block", "CREATE PROCEDURE
// Statement", "CREATE FUNCTION Statement", "CREATE TRIGGER Statement"). Expressions and
// embedded SQL are kept as text; the names PL/SQL gives meaning to (:NEW.X, INSERTING,
// SQL%ROWCOUNT, SQLERRM) are rewritten into quoted names the runner declares as variables.

#include "tests/doubles/oci/OciDoublePlsql.h"

#include <initializer_list>

namespace OciDouble {

namespace {

// Carries a reading error out of the descent: Unexpected throws it, Unit turns it into Unreadable
// and ReadError, and Header turns one raised while reading the unit's name into Refuse(900).
struct EPlRead
{
    TPlError Error;
};

// Case-sensitive exact match of text against each listed word; an empty list matches nothing,
// which is how a TextUntil call with no stop words behaves.
bool Among(const std::string &text, std::initializer_list<const char *> words)
{
    for (const char *word : words)
        if (text == word)
            return true;
    return false;
}

// A recursive-descent reader over the lexed token vector: m_at is the cursor, every Accept or
// Expect moves it past one token, and each grammar method leaves it on the first token it did not
// consume. Unit is the entry point; only a reference to the text is kept, so the text must outlive
// the reader.
class TPlReader
{
public:
    explicit TPlReader(const std::string &text) : m_text(text), m_tokens(Lex(text, true)) {}

    TPlUnit Unit();

private:
    // Clamps to the last token, so looking ahead past the end returns that token again instead of
    // reading outside the vector.
    const TToken &Peek(std::size_t ahead = 0) const
    {
        const std::size_t at = std::min(m_at + ahead, m_tokens.size() - 1);
        return m_tokens[at];
    }
    bool IsWord(const char *word, std::size_t ahead = 0) const
    {
        return Peek(ahead).Kind == ETokenKind::Word && Peek(ahead).Text == word;
    }
    bool IsSign(const char *sign, std::size_t ahead = 0) const
    {
        return Peek(ahead).Kind == ETokenKind::Sign && Peek(ahead).Text == sign;
    }
    // Accept advances only on a match and reports whether it did; the Expect pair below turns a
    // miss into PLS-00103 naming the wanted word or sign.
    bool AcceptWord(const char *word)
    {
        if (!IsWord(word))
            return false;
        ++m_at;
        return true;
    }
    bool AcceptSign(const char *sign)
    {
        if (!IsSign(sign))
            return false;
        ++m_at;
        return true;
    }
    // The symbol is the token's source text as written, or end-of-file for the End token; the
    // error code is 103, and the place comes from PlaceOf, so it is relative to the unit's origin.
    [[noreturn]] void Unexpected(const std::string &expecting) const
    {
        const TToken &token = Peek();
        const std::string symbol = token.Kind == ETokenKind::End ? "end-of-file" : m_text.substr(token.Position, token.End - token.Position);
        throw EPlRead{{PlaceOf(token.Position),
                       "PLS-00103: Encountered the symbol \"" + symbol +
                           "\" when expecting one of the following:\n\n   " + expecting + "\n",
                       103}};
    }
    void ExpectWord(const char *word)
    {
        if (!AcceptWord(word))
            Unexpected(word);
    }
    void ExpectSign(const char *sign)
    {
        if (!AcceptSign(sign))
            Unexpected(sign);
    }
    // Takes a word IsReserved does not reject, or a double-quoted identifier, and returns the
    // token's Text rather than its source text.
    std::string NameText()
    {
        const TToken &token = Peek();
        if ((token.Kind != ETokenKind::Word || IsReserved(token.Text)) && token.Kind != ETokenKind::Quoted)
            Unexpected("<an identifier> <a double-quoted delimited-identifier>");
        ++m_at;
        return token.Text;
    }
    // [schema.]name: the name alone, the schema being the session's.
    std::string ObjectName()
    {
        std::string name = NameText();
        // A name after a second dot is not read here and is left at the cursor for the caller.
        if (AcceptSign("."))
            name = NameText();
        return name;
    }
    TPlPlace PlaceOf(std::size_t position) const;
    std::string Rewritten(std::size_t first, std::size_t last, bool bareRecords) const;
    std::string TextUntil(std::initializer_list<const char *> words, std::initializer_list<const char *> signs,
                          bool bareRecords = false);
    std::string TypeText();

    void Header(TPlUnit &unit);
    void TriggerHeader(TPlUnit &unit);
    std::vector<TPlParameter> Parameters();
    void Declarations(TPlBlock &block);
    void Body(TPlBlock &block);
    std::vector<TPlStatement> Statements(std::initializer_list<const char *> enders);
    TPlStatement Statement();
    void SelectInto(TPlStatement &statement);
    void Target(TPlStatement &statement);
    std::vector<std::string> Arguments();

    const std::string &m_text;
    std::vector<TToken> m_tokens;
    // Index of the current token.
    std::size_t m_at = 0;
    // Both stay 0 until Header sets them, so a text without CREATE counts lines and columns from
    // its own start.
    std::size_t m_origin = 0;     // where line 1 begins
    std::size_t m_originLine = 0; // the line of the text that is line 1
};

TPlPlace TPlReader::PlaceOf(std::size_t position) const
{
    TPlPlace place;
    std::size_t lineStart = 0;
    std::size_t line = 0;
    for (std::size_t i = 0; i < position && i < m_text.size(); ++i)
        if (m_text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    place.Line = line >= m_originLine ? line - m_originLine + 1 : 1;
    place.Column = position - std::max(lineStart, line == m_originLine ? m_origin : lineStart) + 1;
    return place;
}

// The text of tokens [first, last) as written, with the names PL/SQL defines made variables.
std::string TPlReader::Rewritten(std::size_t first, std::size_t last, bool bareRecords) const
{
    // Tokens are joined with the exact text between them, so spacing and line breaks survive.
    // Example: :NEW.SAL + 1 becomes "NEW.SAL" + 1, INSERTING becomes ("QM$INSERTING" = 1),
    // SQL%NOTFOUND becomes ("QM$ROWCOUNT" = 0), and SQL%ROWCOUNT or any other SQL% attribute
    // becomes "QM$ROWCOUNT".
    std::string text;
    for (std::size_t i = first; i < last; ++i) {
        const TToken &token = m_tokens[i];
        if (i > first)
            text += m_text.substr(m_tokens[i - 1].End, token.Position - m_tokens[i - 1].End);
        // next and field are clamped like Peek; the i + 2 < last tests keep a record or SQL%
        // rewrite from reaching past the range, and such tokens are then copied as written.
        const TToken &next = m_tokens[std::min(i + 1, m_tokens.size() - 1)];
        const TToken &field = m_tokens[std::min(i + 2, m_tokens.size() - 1)];
        // NEW and OLD count as records when written as binds, or as bare words when bareRecords is
        // set for a trigger's WHEN condition, where they are written without a colon.
        const bool record = (token.Kind == ETokenKind::Bind ||
                             (bareRecords && token.Kind == ETokenKind::Word)) &&
                            (token.Text == "NEW" || token.Text == "OLD") && next.Kind == ETokenKind::Sign &&
                            next.Text == "." && (field.Kind == ETokenKind::Word || field.Kind == ETokenKind::Quoted);
        if (record && i + 2 < last) {
            text += "\"" + token.Text + "." + field.Text + "\"";
            // Skipping the dot and the field makes the next gap start at the field's end.
            i += 2;
            continue;
        }
        if (token.Kind == ETokenKind::Word && Among(token.Text, {"INSERTING", "UPDATING", "DELETING"})) {
            text += "(\"QM$" + token.Text + "\" = 1)";
            continue;
        }
        if (token.Kind == ETokenKind::Word && token.Text == "SQL" && next.Kind == ETokenKind::Sign &&
            next.Text == "%" && i + 2 < last) {
            const std::string &attribute = field.Text;
            text += attribute == "FOUND"      ? "(\"QM$ROWCOUNT\" > 0)"
                    : attribute == "NOTFOUND" ? "(\"QM$ROWCOUNT\" = 0)"
                                              : "\"QM$ROWCOUNT\"";
            i += 2;
            continue;
        }
        // These and the other QM$ names are the ones AddImplicitVariables declares for the runner.
        if (token.Kind == ETokenKind::Word && Among(token.Text, {"SQLERRM", "SQLCODE"})) {
            text += "\"QM$" + token.Text + "\"";
            continue;
        }
        text += m_text.substr(token.Position, token.End - token.Position);
    }
    return text;
}

std::string TPlReader::TextUntil(std::initializer_list<const char *> words, std::initializer_list<const char *> signs,
                                 bool bareRecords)
{
    // Scans from the cursor to the first stop word or sign at parenthesis depth 0 and leaves the
    // cursor on it, unconsumed. A ")" at depth 0 stops only when ")" is a listed sign, so an
    // argument ends at the call's closing parenthesis while a nested (a, b) is passed over whole.
    // Reaching the end reports the first stop word, else the first sign; an empty range reports
    // "an expression".
    const std::size_t first = m_at;
    int depth = 0;
    for (;; ++m_at) {
        const TToken &token = Peek();
        if (token.Kind == ETokenKind::End)
            Unexpected(words.size() > 0 ? *words.begin() : *signs.begin());
        if (token.Kind == ETokenKind::Sign && token.Text == "(")
            ++depth;
        if (token.Kind == ETokenKind::Sign && token.Text == ")") {
            if (depth == 0 && Among(")", signs))
                break;
            --depth;
        }
        if (depth == 0 && token.Kind == ETokenKind::Word && Among(token.Text, words))
            break;
        if (depth == 0 && token.Kind == ETokenKind::Sign && Among(token.Text, signs))
            break;
    }
    if (m_at == first)
        Unexpected("an expression");
    return Rewritten(first, m_at, bareRecords);
}

// A declared type: the words up to := DEFAULT NOT , ) ; IS AS, its size as written.
std::string TPlReader::TypeText()
{
    // Returns the type's source text as written, such as NUMBER(10, 2) or EMP.SAL%TYPE; the comma
    // inside the parentheses is at depth 1 and does not stop it, while a ")" at depth 0 ends the
    // last type of a parameter list. Nothing before a stopper reports <an identifier>.
    const std::size_t first = m_at;
    int depth = 0;
    while (Peek().Kind != ETokenKind::End) {
        if (IsSign("("))
            ++depth;
        else if (IsSign(")") && depth-- == 0)
            break;
        if (depth == 0 && (IsSign(":=") || IsSign(",") || IsSign(";") || IsWord("DEFAULT") || IsWord("NOT") ||
                           IsWord("IS") || IsWord("AS")))
            break;
        ++m_at;
    }
    if (m_at == first)
        Unexpected("<an identifier>");
    return m_text.substr(m_tokens[first].Position, m_tokens[m_at - 1].End - m_tokens[first].Position);
}

std::vector<TPlParameter> TPlReader::Parameters()
{
    // No "(" means no parameters. Each is a name, an optional mode, an optional NOCOPY that is
    // read and dropped, a type, and an optional default read up to the next "," or ")"; with no
    // mode written, Mode keeps its default.
    std::vector<TPlParameter> parameters;
    if (!AcceptSign("("))
        return parameters;
    do {
        TPlParameter parameter;
        parameter.Name = NameText();
        if (AcceptWord("IN"))
            parameter.Mode = AcceptWord("OUT") ? "IN OUT" : "IN";
        else if (AcceptWord("OUT"))
            parameter.Mode = "OUT";
        AcceptWord("NOCOPY");
        parameter.Type = TypeText();
        if (AcceptSign(":=") || AcceptWord("DEFAULT"))
            parameter.Default = TextUntil({}, {",", ")"});
        parameters.push_back(parameter);
    } while (AcceptSign(","));
    ExpectSign(")");
    return parameters;
}

void TPlReader::TriggerHeader(TPlUnit &unit)
{
    // The clauses are read in the order timing, events joined by OR, ON table, REFERENCING, FOR
    // EACH ROW, WHEN.
    if (AcceptWord("BEFORE"))
        unit.Timing = "BEFORE";
    else if (AcceptWord("AFTER"))
        unit.Timing = "AFTER";
    else
        Unexpected("BEFORE AFTER");
    do {
        if (!IsWord("INSERT") && !IsWord("UPDATE") && !IsWord("DELETE"))
            Unexpected("DELETE INSERT UPDATE");
        unit.Events.push_back(Peek().Text);
        ++m_at;
        // UPDATE OF column lists and REFERENCING names are read and dropped, so renamed
        // correlation names are not recorded; only NEW and OLD are known to Rewritten.
        if (unit.Events.back() == "UPDATE" && AcceptWord("OF"))
            do
                NameText();
            while (AcceptSign(","));
    } while (AcceptWord("OR"));
    ExpectWord("ON");
    unit.Table = ObjectName();
    if (AcceptWord("REFERENCING"))
        while (AcceptWord("NEW") || AcceptWord("OLD")) {
            AcceptWord("AS");
            NameText();
        }
    if (AcceptWord("FOR")) {
        ExpectWord("EACH");
        ExpectWord("ROW");
        unit.EachRow = true;
    }
    // The condition is kept twice: When with bare NEW and OLD rewritten into quoted names,
    // WhenWritten as the source between the parentheses; TextUntil throws on an empty condition,
    // so m_at - 1 is never before first.
    if (AcceptWord("WHEN")) {
        ExpectSign("(");
        const std::size_t first = m_at;
        unit.When = TextUntil({}, {")"}, true);
        unit.WhenWritten = m_text.substr(m_tokens[first].Position, m_tokens[m_at - 1].End - m_tokens[first].Position);
        ExpectSign(")");
    }
}

void TPlReader::Header(TPlUnit &unit)
{
    // Unit calls this only after seeing CREATE, so that token is skipped unchecked; EDITIONABLE or
    // NONEDITIONABLE is read and dropped.
    ++m_at; // CREATE
    if (AcceptWord("OR")) {
        ExpectWord("REPLACE");
        unit.OrReplace = true;
    }
    if (!AcceptWord("EDITIONABLE"))
        AcceptWord("NONEDITIONABLE");
    const TToken &kind = Peek();
    // Any other kind word goes to Refuse with the package-and-type message.
    if (IsWord("PROCEDURE"))
        unit.Kind = TPlUnit::Procedure;
    else if (IsWord("FUNCTION"))
        unit.Kind = TPlUnit::Function;
    else if (IsWord("TRIGGER"))
        unit.Kind = TPlUnit::Trigger;
    else
        Refuse(20000, "PL/SQL packages and types do not run in the test double");
    ++m_at;
    // Source runs from the kind word to the last non-blank character of the text, dropping
    // trailing whitespace.
    std::size_t end = m_text.find_last_not_of(" \t\r\n");
    unit.Source = m_text.substr(kind.Position, end == std::string::npos ? 0 : end + 1 - kind.Position);
    m_origin = kind.Position;
    m_originLine = PlaceOf(kind.Position).Line - 1;
    // A bad unit name goes to Refuse(900) rather than surfacing as PLS-00103.
    try {
        unit.Name = ObjectName();
    } catch (const EPlRead &) {
        Refuse(900, "invalid SQL statement");
    }
}

TPlUnit TPlReader::Unit()
{
    // Header runs before the try block, so its read errors are not turned into an unreadable unit.
    // A trigger's body is not parsed: its text from the first token after the header to the last
    // non-blank character is kept in Body, with BodyLine saying where it starts.
    TPlUnit unit;
    if (IsWord("CREATE"))
        Header(unit);
    try {
        if (unit.Kind == TPlUnit::Trigger) {
            TriggerHeader(unit);
            const TToken &start = Peek();
            const TPlPlace at = PlaceOf(start.Position);
            // A trigger's lines count from the line its block starts on.
            m_originLine += at.Line - 1;
            m_origin = 0;
            unit.BodyLine = at.Line;
            const std::size_t end = m_text.find_last_not_of(" \t\r\n");
            unit.Body = m_text.substr(start.Position, end + 1 - start.Position);
        } else if (unit.Kind != TPlUnit::Anonymous) {
            // Procedures and functions: parameters, a RETURN type for functions, IS or AS,
            // declarations and one block, and nothing may follow its closing END and semicolon.
            unit.Parameters = Parameters();
            if (unit.Kind == TPlUnit::Function) {
                ExpectWord("RETURN");
                unit.Returns = TypeText();
            }
            if (!AcceptWord("IS"))
                ExpectWord("AS");
            Declarations(unit.Block);
            Body(unit.Block);
            if (Peek().Kind != ETokenKind::End)
                Unexpected("end-of-file");
            return unit;
        }
        // The anonymous path: an optional DECLARE section, then one block that must end the text.
        if (AcceptWord("DECLARE"))
            Declarations(unit.Block);
        Body(unit.Block);
        if (Peek().Kind != ETokenKind::End)
            Unexpected("end-of-file");
    } catch (const EPlRead &failure) {
        unit.Unreadable = true;
        unit.ReadError = failure.Error;
    }
    return unit;
}

void TPlReader::Declarations(TPlBlock &block)
{
    // Each declaration is name, optional CONSTANT, type, optional NOT NULL, optional := or DEFAULT
    // expression, then ";". NOT NULL is checked but not recorded. Reaching the end without BEGIN
    // leaves the error to Body's ExpectWord.
    while (!IsWord("BEGIN") && Peek().Kind != ETokenKind::End) {
        TPlDeclaration declaration;
        // The place is taken before the name, so errors point at the declaration's first token.
        declaration.Place = PlaceOf(Peek().Position);
        declaration.Name = NameText();
        declaration.Constant = AcceptWord("CONSTANT");
        declaration.Type = TypeText();
        if (AcceptWord("NOT"))
            ExpectWord("NULL");
        if (AcceptSign(":=") || AcceptWord("DEFAULT"))
            declaration.Default = TextUntil({}, {";"});
        ExpectSign(";");
        block.Declarations.push_back(declaration);
    }
}

void TPlReader::Body(TPlBlock &block)
{
    // An EXCEPTION section needs at least one WHEN; each handler's names are joined by OR and its
    // statements run to the next WHEN or END. A label after END is read and compared with nothing.
    ExpectWord("BEGIN");
    block.Statements = Statements({"EXCEPTION", "END"});
    if (AcceptWord("EXCEPTION")) {
        while (AcceptWord("WHEN")) {
            TPlHandler handler;
            do
                handler.Exceptions.push_back(NameText());
            while (AcceptWord("OR"));
            ExpectWord("THEN");
            handler.Statements = Statements({"WHEN", "END"});
            block.Handlers.push_back(std::move(handler));
        }
        if (block.Handlers.empty())
            Unexpected("WHEN");
    }
    ExpectWord("END");
    if (!IsSign(";"))
        NameText();
    ExpectSign(";");
}

std::vector<TPlStatement> TPlReader::Statements(std::initializer_list<const char *> enders)
{
    // Stops only at an ender met where a statement would start, so an END inside a nested block or
    // IF is consumed by that statement's own reader. An empty list is an error, as PL/SQL needs at
    // least one statement such as NULL.
    std::vector<TPlStatement> statements;
    while (!(Peek().Kind == ETokenKind::Word && Among(Peek().Text, enders))) {
        if (Peek().Kind == ETokenKind::End)
            Unexpected(*enders.begin());
        statements.push_back(Statement());
    }
    if (statements.empty())
        Unexpected("begin case declare exit for goto if loop mod null pragma raise return select update while "
                   "with <an identifier>");
    return statements;
}

std::vector<std::string> TPlReader::Arguments()
{
    // No parenthesis and "()" both give no arguments; otherwise each argument is its raw text, cut
    // at a depth-0 comma or at the closing parenthesis.
    std::vector<std::string> arguments;
    if (!AcceptSign("("))
        return arguments;
    if (AcceptSign(")"))
        return arguments;
    do
        arguments.push_back(TextUntil({}, {",", ")"}));
    while (AcceptSign(","));
    ExpectSign(")");
    return arguments;
}

// SELECT list INTO variables FROM ...: the query without its INTO clause.
void TPlReader::SelectInto(TPlStatement &statement)
{
    // first is the SELECT or WITH token. Example: SELECT a, b INTO x, y FROM t WHERE k = 1; gives
    // Into x and y and Text SELECT a, b FROM t WHERE k = 1, the pieces joined by single spaces.
    // The list stops at INTO or FROM only at depth 0, so a WITH clause's parenthesized query is
    // passed over; reaching FROM first reports INTO.
    const std::size_t first = m_at;
    ++m_at;
    const std::string list = TextUntil({"INTO", "FROM"}, {";"});
    if (!AcceptWord("INTO"))
        Unexpected("INTO");
    statement.Kind = TPlStatement::SelectInto;
    do {
        TPlStatement target;
        // Each target goes through Target into a scratch statement, so :NEW.X fields may be INTO
        // targets.
        Target(target);
        statement.Into.push_back(target.Target);
    } while (AcceptSign(","));
    const std::string rest = TextUntil({}, {";"});
    statement.Text = m_text.substr(m_tokens[first].Position, m_tokens[first].End - m_tokens[first].Position) + " " +
                     list + " " + rest;
    ExpectSign(";");
}

// A variable that is assigned or read into: a name, or :NEW.X and :OLD.X.
void TPlReader::Target(TPlStatement &statement)
{
    // A :NEW.X or :OLD.X target becomes NEW.X, the same text Rewritten quotes, so assignments and
    // reads meet in one variable name.
    if (Peek().Kind == ETokenKind::Bind && (Peek().Text == "NEW" || Peek().Text == "OLD") && IsSign(".", 1)) {
        const std::string record = Peek().Text;
        m_at += 2;
        statement.Target = record + "." + NameText();
        return;
    }
    statement.Target = NameText();
}

TPlStatement TPlReader::Statement()
{
    TPlStatement statement;
    // The place is that of the statement's first token. Every branch ends by consuming the closing
    // ";" below, except nested blocks and SELECT INTO, whose readers consume it and return early.
    statement.Place = PlaceOf(Peek().Position);
    if (AcceptWord("NULL")) {
        statement.Kind = TPlStatement::Null;
    } else if (AcceptWord("IF")) {
        statement.Kind = TPlStatement::If;
        do {
            statement.Conditions.push_back(TextUntil({"THEN"}, {}));
            ExpectWord("THEN");
            // Each branch ends at ELSIF, ELSE or END; Branches has one more entry than Conditions
            // only when ELSE is present.
            statement.Branches.push_back(Statements({"ELSIF", "ELSE", "END"}));
        } while (AcceptWord("ELSIF"));
        if (AcceptWord("ELSE"))
            statement.Branches.push_back(Statements({"END"}));
        ExpectWord("END");
        ExpectWord("IF");
    } else if (IsWord("BEGIN") || IsWord("DECLARE")) {
        statement.Kind = TPlStatement::Block;
        statement.Nested = std::make_shared<TPlBlock>();
        if (AcceptWord("DECLARE"))
            Declarations(*statement.Nested);
        Body(*statement.Nested);
        return statement;
    } else if (IsWord("SELECT") || IsWord("WITH")) {
        SelectInto(statement);
        return statement;
    } else if (IsWord("INSERT") || IsWord("UPDATE") || IsWord("DELETE") || IsWord("MERGE")) {
        statement.Kind = TPlStatement::Sql;
        statement.Text = TextUntil({}, {";"});
    } else if (AcceptWord("RAISE_APPLICATION_ERROR")) {
        statement.Kind = TPlStatement::RaiseError;
        statement.Arguments = Arguments();
        // Any count other than two or three is reported as PLS-00103 at the token after the
        // argument list.
        if (statement.Arguments.size() < 2 || statement.Arguments.size() > 3)
            Unexpected("(");
    } else if (AcceptWord("RAISE")) {
        statement.Kind = TPlStatement::Raise;
        // A bare RAISE leaves Target empty, which the runner's Raise treats as re-raising the
        // current error.
        if (!IsSign(";"))
            statement.Target = NameText();
    } else if (AcceptWord("RETURN")) {
        statement.Kind = TPlStatement::Return;
        if (!IsSign(";"))
            statement.Text = TextUntil({}, {";"});
    } else if (AcceptWord("COMMIT") || AcceptWord("ROLLBACK")) {
        // The token just accepted decides between COMMIT and ROLLBACK; a following WORK is
        // dropped.
        statement.Kind = m_tokens[m_at - 1].Text == "COMMIT" ? TPlStatement::Commit : TPlStatement::Rollback;
        AcceptWord("WORK");
    } else if (IsWord("EXECUTE") && IsWord("IMMEDIATE", 1)) {
        m_at += 2;
        statement.Kind = TPlStatement::Execute;
        // Everything up to the ";" is kept as the dynamic statement's text.
        statement.Text = TextUntil({}, {";"});
    } else {
        // Anything else starts with a target: followed by := it is an assignment, otherwise a
        // procedure call with an optional argument list; the error lists what may follow a name.
        Target(statement);
        if (AcceptSign(":=")) {
            statement.Kind = TPlStatement::Assign;
            statement.Text = TextUntil({}, {";"});
        } else {
            statement.Kind = TPlStatement::Call;
            if (!IsSign("(") && !IsSign(";"))
                Unexpected(":= . ( @ % ;");
            statement.Arguments = Arguments();
        }
    }
    ExpectSign(";");
    return statement;
}

} // namespace

TPlUnit ReadPlsql(const std::string &text)
{
    // The reader lives only for this call, so the text outlives it; body read errors come back as
    // an Unreadable unit.
    TPlReader reader(text);
    return reader.Unit();
}

const char *ObjectType(TPlUnit::EKind kind)
{
    // Any kind besides the three stored kinds gives ANONYMOUS BLOCK.
    switch (kind) {
    case TPlUnit::Procedure:
        return "PROCEDURE";
    case TPlUnit::Function:
        return "FUNCTION";
    case TPlUnit::Trigger:
        return "TRIGGER";
    default:
        return "ANONYMOUS BLOCK";
    }
}

} // namespace OciDouble
