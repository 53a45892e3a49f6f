// Queries and expressions of Oracle's SQL, read by the grammar of the SQL Language Reference
// (SELECT, Conditions, Expressions), with the errors a server answers a fault with.

#include "tests/doubles/oci/OciDoubleParser.h"

#include <cstring>

namespace OciDouble {

namespace {

constexpr int MissingExpression = 936;
constexpr int MissingRightParenthesis = 907;

// Words that follow a table in FROM and so are no alias of it, though Oracle does not
// reserve them.
bool EndsTableReference(const std::string &word)
{
    static const char *const words[] = {"JOIN",  "INNER", "LEFT",   "RIGHT", "FULL", "CROSS",
                                        "NATURAL", "USING", "FETCH", "OFFSET", "PARTITION"};
    for (const char *entry : words)
        if (word == entry)
            return true;
    return false;
}

TExprPtr Node(EExpr kind, std::size_t position)
{
    auto node = std::make_unique<TExpr>();
    node->Kind = kind;
    node->Position = position;
    return node;
}

TExprPtr Pair(EExpr kind, const std::string &op, TExprPtr left, TExprPtr right)
{
    auto node = Node(kind, left->Position);
    node->Text = op;
    node->Args.push_back(std::move(left));
    node->Args.push_back(std::move(right));
    return node;
}

} // namespace

TParser::TParser(const std::string &sql) : m_sql(sql), m_tokens(Lex(sql)) {}

const TToken &TParser::Peek(std::size_t ahead) const
{
    const std::size_t at = std::min(m_at + ahead, m_tokens.size() - 1);
    return m_tokens[at];
}

const TToken &TParser::Take()
{
    const TToken &token = Peek();
    if (m_at < m_tokens.size() - 1)
        ++m_at;
    return token;
}

bool TParser::IsWord(const char *word, std::size_t ahead) const
{
    const TToken &token = Peek(ahead);
    return token.Kind == ETokenKind::Word && token.Text == word;
}

bool TParser::IsSign(const char *sign, std::size_t ahead) const
{
    const TToken &token = Peek(ahead);
    return token.Kind == ETokenKind::Sign && token.Text == sign;
}

bool TParser::AcceptWord(const char *word)
{
    if (!IsWord(word))
        return false;
    Take();
    return true;
}

bool TParser::AcceptSign(const char *sign)
{
    if (!IsSign(sign))
        return false;
    Take();
    return true;
}

void TParser::ExpectWord(const char *word, int code, const char *text)
{
    if (!AcceptWord(word))
        Refuse(code, text);
}

void TParser::ExpectSign(const char *sign, int code, const char *text)
{
    if (!AcceptSign(sign))
        Refuse(code, text);
}

void TParser::ExpectEnd()
{
    if (Peek().Kind != ETokenKind::End)
        Refuse(933, "SQL command not properly ended");
}

bool TParser::AtName() const
{
    const TToken &token = Peek();
    return token.Kind == ETokenKind::Quoted || (token.Kind == ETokenKind::Word && !IsReserved(token.Text));
}

bool TParser::AtAlias() const
{
    return AtName() && !(Peek().Kind == ETokenKind::Word && EndsTableReference(Peek().Text));
}

TName TParser::Name(int code, const char *text)
{
    if (!AtName()) {
        // A reserved word where a name belongs: the server names no identifier then.
        if (Peek().Kind == ETokenKind::Word && code == 904)
            Refuse(904, ": invalid identifier");
        Refuse(code, text);
    }
    const TToken &token = Take();
    return TName{token.Text, token.Kind == ETokenKind::Quoted};
}

std::vector<TName> TParser::DottedName(int code, const char *text)
{
    std::vector<TName> parts{Name(code, text)};
    while (IsSign(".") && Peek(1).Kind != ETokenKind::End && !(Peek(1).Kind == ETokenKind::Sign)) {
        Take();
        parts.push_back(Name(code, text));
    }
    return parts;
}

// Oracle names an expression's column by its text: unquoted words in upper case, without
// the blanks between words.
std::string TParser::Heading(std::size_t first, std::size_t last) const
{
    std::string heading;
    for (std::size_t i = first; i < last && i < m_tokens.size(); ++i) {
        const TToken &token = m_tokens[i];
        switch (token.Kind) {
        case ETokenKind::Quoted:
            heading += "\"" + token.Text + "\"";
            break;
        case ETokenKind::String: {
            std::string quoted;
            for (char c : token.Text)
                quoted += c == '\'' ? std::string("''") : std::string(1, c);
            heading += (token.National ? "N'" : "'") + quoted + "'";
            break;
        }
        case ETokenKind::Bind:
            heading += ":" + token.Text;
            break;
        default:
            heading += token.Text;
        }
    }
    return heading.size() > 128 ? heading.substr(0, 128) : heading;
}

std::string TParser::SourceSince(std::size_t first) const
{
    if (m_at <= first)
        return std::string();
    const std::size_t begin = m_tokens[first].Position;
    return m_sql.substr(begin, m_tokens[m_at - 1].End - begin);
}

bool TParser::AtQuery() const
{
    if (IsWord("SELECT") || IsWord("WITH"))
        return true;
    std::size_t ahead = 0;
    while (IsSign("(", ahead))
        ++ahead;
    return ahead > 0 && (IsWord("SELECT", ahead) || IsWord("WITH", ahead));
}

// ---- Queries ----

std::unique_ptr<TQuery> TParser::Query()
{
    auto query = std::make_unique<TQuery>();
    for (;;) {
        TQuery::TTerm term;
        if (IsSign("(")) {
            Take();
            term.Nested = Query();
            ExpectSign(")", MissingRightParenthesis, "missing right parenthesis");
        } else if (IsWord("SELECT")) {
            term.Block = Block();
        } else if (IsWord("WITH")) {
            Refuse(32034, "unsupported use of WITH clause");
        } else {
            Refuse(928, "missing SELECT keyword");
        }
        query->Terms.push_back(std::move(term));
        std::string op;
        if (AcceptWord("UNION"))
            op = AcceptWord("ALL") ? "UNION ALL" : "UNION";
        else if (AcceptWord("INTERSECT"))
            op = "INTERSECT";
        else if (AcceptWord("MINUS"))
            op = "MINUS";
        else
            break;
        query->Operators.push_back(op);
    }
    if (AcceptWord("ORDER")) {
        ExpectWord("BY", 924, "missing BY keyword");
        query->OrderBy = OrderList();
    }
    RowLimit(*query);
    return query;
}

void TParser::RowLimit(TQuery &query)
{
    if (AcceptWord("OFFSET")) {
        query.Offset = Additive();
        if (!AcceptWord("ROWS") && !AcceptWord("ROW"))
            Refuse(905, "missing keyword");
    }
    if (AcceptWord("FETCH")) {
        if (!AcceptWord("FIRST") && !AcceptWord("NEXT"))
            Refuse(905, "missing keyword");
        query.Fetch = Additive();
        if (!AcceptWord("ROWS") && !AcceptWord("ROW"))
            Refuse(905, "missing keyword");
        ExpectWord("ONLY", 905, "missing keyword");
    }
}

std::vector<TOrderItem> TParser::OrderList()
{
    std::vector<TOrderItem> items;
    do {
        TOrderItem item;
        item.Expr = Additive();
        if (AcceptWord("DESC"))
            item.Descending = true;
        else
            AcceptWord("ASC");
        if (AcceptWord("NULLS")) {
            if (AcceptWord("FIRST"))
                item.Nulls = "FIRST";
            else if (AcceptWord("LAST"))
                item.Nulls = "LAST";
            else
                Refuse(905, "missing keyword");
        }
        items.push_back(std::move(item));
    } while (AcceptSign(","));
    return items;
}

std::unique_ptr<TSelectBlock> TParser::Block()
{
    auto block = std::make_unique<TSelectBlock>();
    block->Position = Peek().Position;
    ExpectWord("SELECT", 928, "missing SELECT keyword");
    if (AcceptWord("DISTINCT") || AcceptWord("UNIQUE"))
        block->Distinct = true;
    else
        AcceptWord("ALL");
    do {
        TSelectItem item;
        if (AcceptSign("*")) {
            block->Items.push_back(std::move(item));
            continue;
        }
        // table.* and schema.table.*
        std::size_t ahead = 0;
        while ((Peek(ahead).Kind == ETokenKind::Word || Peek(ahead).Kind == ETokenKind::Quoted) &&
               IsSign(".", ahead + 1))
            ahead += 2;
        if (ahead > 0 && IsSign("*", ahead)) {
            while (!IsSign("*")) {
                item.StarOf.push_back(Name());
                Take(); // the dot
            }
            Take();
            block->Items.push_back(std::move(item));
            continue;
        }
        const std::size_t first = m_at;
        item.Expr = Additive();
        if (item.Expr->Kind == EExpr::Column)
            item.Expr->Heading = item.Expr->Names.back().Text;
        else
            item.Expr->Heading = Heading(first, m_at);
        if (AcceptWord("AS")) {
            item.Alias = Name(923, "FROM keyword not found where expected");
            item.HasAlias = true;
        } else if (AtName()) {
            item.Alias = Name();
            item.HasAlias = true;
        }
        block->Items.push_back(std::move(item));
    } while (AcceptSign(","));
    if (!AcceptWord("FROM"))
        Refuse(923, "FROM keyword not found where expected");
    do
        block->From.push_back(FromItem());
    while (AcceptSign(","));
    if (AcceptWord("WHERE"))
        block->Where = Condition();
    if (AcceptWord("CONNECT") || IsWord("START"))
        Refuse(20000, "hierarchical queries do not run in the test double");
    if (AcceptWord("GROUP")) {
        ExpectWord("BY", 924, "missing BY keyword");
        do
            block->GroupBy.push_back(Additive());
        while (AcceptSign(","));
    }
    if (AcceptWord("HAVING"))
        block->Having = Condition();
    return block;
}

std::unique_ptr<TFromItem> TParser::FromPrimary()
{
    auto item = std::make_unique<TFromItem>();
    item->Position = Peek().Position;
    if (IsSign("(")) {
        if (AtQuery()) {
            Take();
            item->Kind = TFromItem::Subquery;
            item->Query = Query();
            ExpectSign(")", MissingRightParenthesis, "missing right parenthesis");
        } else {
            Take();
            item = FromItem();
            ExpectSign(")", MissingRightParenthesis, "missing right parenthesis");
            return item;
        }
    } else {
        item->Name = DottedName(903, "invalid table name");
        if (item->Name.size() > 2)
            Refuse(933, "SQL command not properly ended");
        if (IsSign("@"))
            Refuse(2019, "connection description for remote database not found");
    }
    if (AtAlias()) {
        item->Alias = Name();
        item->HasAlias = true;
    }
    return item;
}

std::unique_ptr<TFromItem> TParser::FromItem()
{
    std::unique_ptr<TFromItem> left = FromPrimary();
    for (;;) {
        std::string kind;
        if (AcceptWord("JOIN")) {
            kind = "INNER";
        } else if (IsWord("INNER") && IsWord("JOIN", 1)) {
            Take(), Take();
            kind = "INNER";
        } else if (IsWord("CROSS") && IsWord("JOIN", 1)) {
            Take(), Take();
            kind = "CROSS";
        } else if (IsWord("LEFT") || IsWord("RIGHT") || IsWord("FULL")) {
            kind = Take().Text;
            AcceptWord("OUTER");
            ExpectWord("JOIN", 905, "missing keyword");
        } else if (IsWord("NATURAL")) {
            Refuse(20000, "natural joins do not run in the test double");
        } else {
            return left;
        }
        auto join = std::make_unique<TFromItem>();
        join->Kind = TFromItem::Join;
        join->Position = left->Position;
        join->JoinKind = kind;
        join->Left = std::move(left);
        join->Right = FromPrimary();
        if (kind != "CROSS") {
            if (AcceptWord("ON")) {
                join->On = Condition();
            } else if (AcceptWord("USING")) {
                ExpectSign("(", 906, "missing left parenthesis");
                join->Using = NameList();
            } else {
                Refuse(905, "missing keyword");
            }
        }
        left = std::move(join);
    }
}

// ---- Expressions ----

TExprPtr TParser::Condition()
{
    TExprPtr left = AndCondition();
    if (!IsWord("OR"))
        return left;
    auto node = Node(EExpr::Or, left->Position);
    node->Args.push_back(std::move(left));
    while (AcceptWord("OR"))
        node->Args.push_back(AndCondition());
    return node;
}

TExprPtr TParser::AndCondition()
{
    TExprPtr left = NotCondition();
    if (!IsWord("AND"))
        return left;
    auto node = Node(EExpr::And, left->Position);
    node->Args.push_back(std::move(left));
    while (AcceptWord("AND"))
        node->Args.push_back(NotCondition());
    return node;
}

TExprPtr TParser::NotCondition()
{
    if (IsWord("NOT")) {
        auto node = Node(EExpr::Not, Take().Position);
        node->Args.push_back(NotCondition());
        return node;
    }
    return Predicate();
}

TExprPtr TParser::Predicate()
{
    if (IsWord("EXISTS")) {
        auto node = Node(EExpr::Exists, Take().Position);
        ExpectSign("(", 906, "missing left parenthesis");
        node->Query = Query();
        ExpectSign(")", MissingRightParenthesis, "missing right parenthesis");
        return node;
    }
    TExprPtr left = Additive();
    for (const char *op : {"=", "<>", "<", "<=", ">", ">="}) {
        if (!IsSign(op))
            continue;
        Take();
        if (IsWord("ANY") || IsWord("SOME") || IsWord("ALL")) {
            auto node = Pair(EExpr::Compare, op, std::move(left), Node(EExpr::Null, Peek().Position));
            node->Op = Take().Text == "ALL" ? "ALL" : "ANY";
            ExpectSign("(", 906, "missing left parenthesis");
            node->Query = Query();
            ExpectSign(")", MissingRightParenthesis, "missing right parenthesis");
            return node;
        }
        return Pair(EExpr::Compare, op, std::move(left), Additive());
    }
    if (AcceptWord("IS")) {
        auto node = Node(EExpr::IsNull, left->Position);
        node->Negated = AcceptWord("NOT");
        // IS [NOT] NAN and IS [NOT] INFINITE test floating-point values (SQL Language
        // Reference, Floating-Point Conditions).
        if (AcceptWord("NAN"))
            node->Op = "NAN";
        else if (AcceptWord("INFINITE"))
            node->Op = "INFINITE";
        else
            ExpectWord("NULL", 908, "missing NULL keyword");
        node->Args.push_back(std::move(left));
        return node;
    }
    const bool negated = IsWord("NOT") && (IsWord("IN", 1) || IsWord("LIKE", 1) || IsWord("BETWEEN", 1));
    if (negated)
        Take();
    if (AcceptWord("BETWEEN")) {
        auto node = Node(EExpr::Between, left->Position);
        node->Negated = negated;
        node->Args.push_back(std::move(left));
        node->Args.push_back(Additive());
        ExpectWord("AND", 905, "missing keyword");
        node->Args.push_back(Additive());
        return node;
    }
    if (AcceptWord("LIKE")) {
        auto node = Node(EExpr::Like, left->Position);
        node->Negated = negated;
        node->Args.push_back(std::move(left));
        node->Args.push_back(Additive());
        if (AcceptWord("ESCAPE"))
            node->Args.push_back(Additive());
        return node;
    }
    if (AcceptWord("IN")) {
        ExpectSign("(", 906, "missing left parenthesis");
        TExprPtr node;
        if (AtQuery()) {
            node = Node(EExpr::InQuery, left->Position);
            if (left->Kind == EExpr::List)
                node->Args = std::move(left->Args);
            else
                node->Args.push_back(std::move(left));
            node->Query = Query();
        } else {
            node = Node(EExpr::InList, left->Position);
            node->Args.push_back(std::move(left));
            do
                node->Args.push_back(Additive());
            while (AcceptSign(","));
        }
        node->Negated = negated;
        ExpectSign(")", MissingRightParenthesis, "missing right parenthesis");
        return node;
    }
    if (negated)
        Refuse(MissingExpression, "missing expression");
    return left;
}

TExprPtr TParser::Additive()
{
    TExprPtr left = Multiplicative();
    while (IsSign("+") || IsSign("-") || IsSign("||")) {
        const std::string op = Take().Text;
        left = Pair(EExpr::Binary, op, std::move(left), Multiplicative());
    }
    return left;
}

TExprPtr TParser::Multiplicative()
{
    TExprPtr left = Unary();
    while (IsSign("*") || IsSign("/")) {
        const std::string op = Take().Text;
        left = Pair(EExpr::Binary, op, std::move(left), Unary());
    }
    return left;
}

TExprPtr TParser::Unary()
{
    if (IsSign("-") || IsSign("+")) {
        auto node = Node(EExpr::Unary, Peek().Position);
        node->Text = Take().Text;
        node->Args.push_back(Unary());
        return node;
    }
    return AtTimeZone(Primary());
}

TExprPtr TParser::AtTimeZone(TExprPtr value)
{
    // SQL Language Reference, Datetime Expressions: expr AT LOCAL, expr AT TIME ZONE zone.
    // AT is no reserved word: only these words after it make it one.
    while (IsWord("AT") && (IsWord("LOCAL", 1) || (IsWord("TIME", 1) && IsWord("ZONE", 2)))) {
        auto node = Node(EExpr::Function, Take().Position);
        node->Text = "AT TIME ZONE";
        node->Args.push_back(std::move(value));
        if (AcceptWord("LOCAL")) {
            auto session = Node(EExpr::Pseudo, node->Position);
            session->Text = "SESSIONTIMEZONE";
            node->Args.push_back(std::move(session));
        } else {
            m_at += 2;
            node->Args.push_back(Primary());
        }
        value = std::move(node);
    }
    return value;
}

TExprPtr TParser::Primary()
{
    const TToken &token = Peek();
    const std::size_t position = token.Position;
    switch (token.Kind) {
    case ETokenKind::Number: {
        auto node = Node(EExpr::Number, position);
        node->Text = Take().Text;
        return node;
    }
    case ETokenKind::String: {
        auto node = Node(EExpr::String, position);
        node->National = token.National;
        node->Text = Take().Text;
        return node;
    }
    case ETokenKind::Bind: {
        auto node = Node(EExpr::Bind, position);
        node->Text = Take().Text;
        return node;
    }
    case ETokenKind::Sign:
        if (IsSign("(")) {
            Take();
            TExprPtr node;
            if (AtQuery()) {
                node = Node(EExpr::Subquery, position);
                node->Query = Query();
            } else {
                node = Condition();
                if (IsSign(",")) {
                    auto list = Node(EExpr::List, position);
                    list->Args.push_back(std::move(node));
                    while (AcceptSign(","))
                        list->Args.push_back(Additive());
                    node = std::move(list);
                }
            }
            ExpectSign(")", MissingRightParenthesis, "missing right parenthesis");
            return node;
        }
        Refuse(MissingExpression, "missing expression");
    case ETokenKind::End:
        Refuse(MissingExpression, "missing expression");
    case ETokenKind::Word:
    case ETokenKind::Quoted:
        break;
    }
    if (token.Kind == ETokenKind::Word) {
        const std::string word = token.Text;
        if (word == "NULL") {
            Take();
            return Node(EExpr::Null, position);
        }
        if (word == "CASE") {
            Take();
            return CaseExpression(position);
        }
        if (word == "INTERVAL" && Peek(1).Kind == ETokenKind::String) {
            Take();
            auto node = Node(EExpr::DateLiteral, position);
            node->Text = Take().Text;
            node->Op = "INTERVAL " + IntervalQualifier();
            return node;
        }
        if ((word == "DATE" || word == "TIMESTAMP") && Peek(1).Kind == ETokenKind::String) {
            Take();
            auto node = Node(EExpr::DateLiteral, position);
            node->Op = word;
            node->Text = Take().Text;
            return node;
        }
        for (const char *pseudo : {"ROWNUM", "SYSDATE", "SYSTIMESTAMP", "USER", "UID", "LEVEL", "ROWID",
                                   "CURRENT_DATE", "CURRENT_TIMESTAMP", "LOCALTIMESTAMP", "TRUE", "FALSE",
                                   "BINARY_DOUBLE_NAN", "BINARY_DOUBLE_INFINITY", "BINARY_FLOAT_NAN",
                                   "BINARY_FLOAT_INFINITY", "DBTIMEZONE", "SESSIONTIMEZONE"}) {
            if (word == pseudo && !IsSign("(", 1) && !IsSign(".", 1)) {
                Take();
                auto node = Node(EExpr::Pseudo, position);
                node->Text = word;
                return node;
            }
        }
        if (IsReserved(word) && word != "ROWID")
            Refuse(MissingExpression, "missing expression");
        if (IsSign("(", 1)) {
            Take();
            return FunctionCall(word, position);
        }
    }
    auto node = Node(EExpr::Column, position);
    node->Names.push_back(Name());
    while (IsSign(".") && (Peek(1).Kind == ETokenKind::Word || Peek(1).Kind == ETokenKind::Quoted)) {
        Take();
        if (Peek().Kind == ETokenKind::Word && Peek().Text == "ROWID") {
            Take();
            node->Names.push_back(TName{"ROWID", false});
            continue;
        }
        node->Names.push_back(Name());
    }
    if (IsSign("(") && IsSign("+", 1) && IsSign(")", 2)) {
        m_at += 3;
        node->OuterJoin = true;
    } else if (node->Names.size() == 2 && IsSign("(") && node->Names.front().Text == "DBMS_LOB" &&
               !node->Names.front().Quoted) {
        return FunctionCall("DBMS_LOB." + node->Names.back().Text, node->Position);
    } else if (node->Names.size() > 1 && IsSign("(")) { // package.function(...)
        Refuse(904, "\"" + node->Names.front().Text + "\".\"" + node->Names.back().Text +
                        "\": invalid identifier");
    }
    return node;
}

TExprPtr TParser::FunctionCall(const std::string &name, std::size_t position)
{
    auto node = Node(EExpr::Function, position);
    node->Text = name;
    ExpectSign("(", 906, "missing left parenthesis");
    if (name == "CAST") {
        node->Args.push_back(Additive());
        ExpectWord("AS", 905, "missing keyword");
        bool known = false;
        node->Op = DataType(known);
        ExpectSign(")", MissingRightParenthesis, "missing right parenthesis");
        return node;
    }
    if (name == "EXTRACT") {
        node->Op = Take().Text;
        ExpectWord("FROM", 905, "missing keyword");
        node->Args.push_back(Additive());
        ExpectSign(")", MissingRightParenthesis, "missing right parenthesis");
        return node;
    }
    if (name == "TRIM" && (IsWord("LEADING") || IsWord("TRAILING") || IsWord("BOTH"))) {
        node->Op = Take().Text;
        if (!IsWord("FROM"))
            node->Args.push_back(Additive());
        ExpectWord("FROM", 905, "missing keyword");
        node->Args.insert(node->Args.begin(), Additive());
        ExpectSign(")", MissingRightParenthesis, "missing right parenthesis");
        return node;
    }
    if (AcceptSign("*")) {
        node->Star = true;
    } else if (!IsSign(")")) {
        if (AcceptWord("DISTINCT") || AcceptWord("UNIQUE"))
            node->Distinct = true;
        else
            AcceptWord("ALL");
        do
            node->Args.push_back(Additive());
        while (AcceptSign(","));
    }
    ExpectSign(")", MissingRightParenthesis, "missing right parenthesis");
    if (IsWord("OVER"))
        Refuse(20000, "analytic functions do not run in the test double");
    return node;
}

TExprPtr TParser::CaseExpression(std::size_t position)
{
    auto node = Node(EExpr::Case, position);
    if (!IsWord("WHEN")) {
        node->HasOperand = true;
        node->Args.push_back(Additive());
    }
    if (!IsWord("WHEN"))
        Refuse(905, "missing keyword");
    while (AcceptWord("WHEN")) {
        node->Args.push_back(node->HasOperand ? Additive() : Condition());
        ExpectWord("THEN", 905, "missing keyword");
        node->Args.push_back(Additive());
    }
    if (AcceptWord("ELSE")) {
        node->HasElse = true;
        node->Args.push_back(Additive());
    }
    ExpectWord("END", 905, "missing keyword");
    return node;
}

} // namespace OciDouble
