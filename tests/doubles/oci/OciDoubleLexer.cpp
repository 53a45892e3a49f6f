// The words of an Oracle statement, read as the server reads them.

#include "tests/doubles/oci/OciDoubleLexer.h"
#include "tests/doubles/oci/OciDoubleNames.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace OciDouble {

void Refuse(int code, const std::string &text)
{
    throw EOracle{code, text};
}

namespace {

bool NameStart(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80;
}

bool NamePart(char c)
{
    return NameStart(c) || std::isdigit(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#';
}

std::string Folded(const std::string &word)
{
    std::string result = word;
    for (char &c : result)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

// Names are at most 128 bytes long.
void CheckLength(const std::string &name)
{
    if (name.size() > 128)
        Refuse(972, "identifier is too long");
}

// q'[...]': the text runs to the closing partner of its delimiter followed by a quote.
std::size_t AlternativeQuote(const std::string &sql, std::size_t at, std::string &value)
{
    const char open = sql[at];
    const char close = open == '[' ? ']' : open == '{' ? '}' : open == '<' ? '>' : open == '(' ? ')' : open;
    for (std::size_t i = at + 1; i + 1 < sql.size(); ++i) {
        if (sql[i] == close && sql[i + 1] == '\'') {
            value = sql.substr(at + 1, i - at - 1);
            return i + 2;
        }
    }
    Refuse(1756, "quoted string not properly terminated");
}

std::size_t StringLiteral(const std::string &sql, std::size_t at, std::string &value)
{
    value.clear();
    for (std::size_t i = at + 1; i < sql.size(); ++i) {
        if (sql[i] != '\'') {
            value += sql[i];
        } else if (i + 1 < sql.size() && sql[i + 1] == '\'') {
            value += '\'';
            ++i;
        } else {
            return i + 1;
        }
    }
    Refuse(1756, "quoted string not properly terminated");
}

} // namespace

std::vector<TToken> Lex(const std::string &sql, bool plsql)
{
    std::vector<TToken> tokens;
    std::size_t i = 0;
    while (i < sql.size()) {
        const char c = sql[i];
        const char next = i + 1 < sql.size() ? sql[i + 1] : '\0';
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        if (c == '-' && next == '-') {
            const auto end = sql.find('\n', i);
            i = end == std::string::npos ? sql.size() : end + 1;
            continue;
        }
        if (c == '/' && next == '*') {
            const auto end = sql.find("*/", i + 2);
            i = end == std::string::npos ? sql.size() : end + 2;
            continue;
        }
        TToken token;
        token.Position = i;
        const bool national = (c == 'n' || c == 'N');
        const std::size_t quoteAt = national ? i + 1 : i;
        const char atQuote = quoteAt < sql.size() ? sql[quoteAt] : '\0';
        const char afterQuote = quoteAt + 1 < sql.size() ? sql[quoteAt + 1] : '\0';
        const char afterQ = quoteAt + 2 < sql.size() ? sql[quoteAt + 2] : '\0';
        if ((atQuote == 'q' || atQuote == 'Q') && afterQuote == '\'' && afterQ != '\0' &&
            !std::isspace(static_cast<unsigned char>(afterQ))) {
            token.Kind = ETokenKind::String;
            token.National = national;
            i = AlternativeQuote(sql, quoteAt + 2, token.Text);
        } else if (c == '\'' || (national && atQuote == '\'')) {
            token.Kind = ETokenKind::String;
            token.National = national;
            i = StringLiteral(sql, quoteAt, token.Text);
        } else if (c == '"') {
            const auto end = sql.find('"', i + 1);
            if (end == std::string::npos)
                Refuse(1740, "missing double quote in identifier");
            token.Kind = ETokenKind::Quoted;
            token.Text = sql.substr(i + 1, end - i - 1);
            if (token.Text.empty())
                Refuse(1741, "illegal zero-length identifier");
            CheckLength(token.Text);
            token.Text = StoredName(token.Text);
            i = end + 1;
        } else if (NameStart(c)) {
            std::size_t end = i;
            while (end < sql.size() && NamePart(sql[end]))
                ++end;
            token.Kind = ETokenKind::Word;
            token.Text = Folded(sql.substr(i, end - i));
            CheckLength(token.Text);
            i = end;
        } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                   (c == '.' && std::isdigit(static_cast<unsigned char>(next)))) {
            std::size_t end = i;
            while (end < sql.size() && std::isdigit(static_cast<unsigned char>(sql[end])))
                ++end;
            if (end < sql.size() && sql[end] == '.') {
                ++end;
                while (end < sql.size() && std::isdigit(static_cast<unsigned char>(sql[end])))
                    ++end;
            }
            if (end < sql.size() && (sql[end] == 'e' || sql[end] == 'E')) {
                std::size_t exponent = end + 1;
                if (exponent < sql.size() && (sql[exponent] == '+' || sql[exponent] == '-'))
                    ++exponent;
                if (exponent < sql.size() && std::isdigit(static_cast<unsigned char>(sql[exponent]))) {
                    end = exponent;
                    while (end < sql.size() && std::isdigit(static_cast<unsigned char>(sql[end])))
                        ++end;
                }
            }
            token.Kind = ETokenKind::Number;
            token.Text = sql.substr(i, end - i);
            i = end;
        } else if (c == ':' && (NamePart(next) || next == '"')) {
            token.Kind = ETokenKind::Bind;
            if (next == '"') {
                const auto end = sql.find('"', i + 2);
                if (end == std::string::npos)
                    Refuse(1740, "missing double quote in identifier");
                token.Text = Folded(sql.substr(i + 2, end - i - 2));
                i = end + 1;
            } else {
                std::size_t end = i + 1;
                while (end < sql.size() && NamePart(sql[end]))
                    ++end;
                token.Text = Folded(sql.substr(i + 1, end - i - 1));
                i = end;
            }
        } else {
            static const char *const pairs[] = {"||", "<=", ">=", "<>", "!=", "^=", "=>", ":="};
            token.Kind = ETokenKind::Sign;
            for (const char *pair : pairs)
                if (sql.compare(i, 2, pair) == 0)
                    token.Text = pair;
            if (token.Text.empty()) {
                if ((std::strchr("(),.+-*/=<>@%", c) == nullptr && !(plsql && c == ';')) || c == '\0')
                    Refuse(911, "invalid character");
                token.Text = std::string(1, c);
            }
            // "!=" and "^=" are the same test as "<>".
            if (token.Text == "!=" || token.Text == "^=")
                token.Text = "<>";
            i += token.Text.size() == 1 ? 1 : 2;
        }
        token.End = i;
        tokens.push_back(std::move(token));
    }
    TToken end;
    end.Position = sql.size();
    end.End = sql.size();
    tokens.push_back(end);
    return tokens;
}

bool IsReserved(const std::string &word)
{
    static const char *const reserved[] = {
        "ACCESS",    "ADD",       "ALL",        "ALTER",     "AND",        "ANY",     "AS",       "ASC",
        "AUDIT",     "BETWEEN",   "BY",         "CHAR",      "CHECK",      "CLUSTER", "COLUMN",   "COMMENT",
        "COMPRESS",  "CONNECT",   "CREATE",     "CURRENT",   "DATE",       "DECIMAL", "DEFAULT",  "DELETE",
        "DESC",      "DISTINCT",  "DROP",       "ELSE",      "EXCLUSIVE",  "EXISTS",  "FILE",     "FLOAT",
        "FOR",       "FROM",      "GRANT",      "GROUP",     "HAVING",     "IDENTIFIED", "IMMEDIATE", "IN",
        "INCREMENT", "INDEX",     "INITIAL",    "INSERT",    "INTEGER",    "INTERSECT", "INTO",   "IS",
        "LEVEL",     "LIKE",      "LOCK",       "LONG",      "MAXEXTENTS", "MINUS",   "MLSLABEL", "MODE",
        "MODIFY",    "NOAUDIT",   "NOCOMPRESS", "NOT",       "NOWAIT",     "NULL",    "NUMBER",   "OF",
        "OFFLINE",   "ON",        "ONLINE",     "OPTION",    "OR",         "ORDER",   "PCTFREE",  "PRIOR",
        "PUBLIC",    "RAW",       "RENAME",     "RESOURCE",  "REVOKE",     "ROW",     "ROWID",    "ROWNUM",
        "ROWS",      "SELECT",    "SESSION",    "SET",       "SHARE",      "SIZE",    "SMALLINT", "START",
        "SUCCESSFUL", "SYNONYM",  "SYSDATE",    "TABLE",     "THEN",       "TO",      "TRIGGER",  "UID",
        "UNION",     "UNIQUE",    "UPDATE",     "USER",      "VALIDATE",   "VALUES",  "VARCHAR",  "VARCHAR2",
        "VIEW",      "WHENEVER",  "WHERE",      "WITH"};
    return std::find_if(std::begin(reserved), std::end(reserved),
                        [&](const char *entry) { return word == entry; }) != std::end(reserved);
}

} // namespace OciDouble
