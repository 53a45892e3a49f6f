// Definitions read back from the texts SQLite keeps in its schema table.

#include "tests/doubles/oci/OciDoubleDefinitions.h"

#include "tests/doubles/oci/OciDoubleCore.h"

#include <algorithm>
#include <cctype>

namespace OciDouble {

namespace {

enum class TTokenKind
{
    Word,
    Quoted,
    String,
    Number,
    Symbol
};

struct TToken
{
    TTokenKind Kind = TTokenKind::Symbol;
    std::size_t Begin = 0;
    std::size_t End = 0;
    std::string Text; // a word in upper case, a quoted name without its quotes, else as written
};

bool WordCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#' ||
           static_cast<unsigned char>(c) >= 0x80;
}

std::vector<TToken> Tokens(const std::string &sql)
{
    std::vector<TToken> tokens;
    std::size_t i = 0;
    while (i < sql.size()) {
        const char c = sql[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            const auto end = sql.find('\n', i);
            i = end == std::string::npos ? sql.size() : end;
            continue;
        }
        if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
            const auto end = sql.find("*/", i + 2);
            i = end == std::string::npos ? sql.size() : end + 2;
            continue;
        }
        TToken token;
        token.Begin = i;
        if (c == '"' || c == '\'') {
            token.Kind = c == '"' ? TTokenKind::Quoted : TTokenKind::String;
            std::size_t j = i + 1;
            std::string inner;
            while (j < sql.size()) {
                if (sql[j] == c && j + 1 < sql.size() && sql[j + 1] == c) {
                    inner += c;
                    j += 2;
                } else if (sql[j] == c) {
                    ++j;
                    break;
                } else {
                    inner += sql[j++];
                }
            }
            token.End = j;
            token.Text = c == '"' ? StoredName(inner) : sql.substr(i, j - i);
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            std::size_t j = i;
            while (j < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[j])) || sql[j] == '.'))
                ++j;
            token.Kind = TTokenKind::Number;
            token.End = j;
            token.Text = sql.substr(i, j - i);
        } else if (WordCharacter(c)) {
            std::size_t j = i;
            while (j < sql.size() && WordCharacter(sql[j]))
                ++j;
            token.Kind = TTokenKind::Word;
            token.End = j;
            token.Text = Upper(sql.substr(i, j - i));
        } else {
            static const char *const pairs[] = {"<=", ">=", "<>", "!=", "||", "=="};
            std::size_t length = 1;
            for (const char *pair : pairs)
                if (sql.compare(i, 2, pair) == 0)
                    length = 2;
            token.Kind = TTokenKind::Symbol;
            token.End = i + length;
            token.Text = sql.substr(i, length);
        }
        i = token.End;
        tokens.push_back(token);
    }
    return tokens;
}

bool IsWord(const std::vector<TToken> &tokens, std::size_t at, const char *word)
{
    return at < tokens.size() && tokens[at].Kind == TTokenKind::Word && tokens[at].Text == word;
}

bool IsSymbol(const std::vector<TToken> &tokens, std::size_t at, const char *symbol)
{
    return at < tokens.size() && tokens[at].Kind == TTokenKind::Symbol && tokens[at].Text == symbol;
}

// The token after the ")" that closes the "(" at open.
std::size_t AfterGroup(const std::vector<TToken> &tokens, std::size_t open)
{
    int depth = 0;
    for (std::size_t i = open; i < tokens.size(); ++i) {
        if (IsSymbol(tokens, i, "("))
            ++depth;
        else if (IsSymbol(tokens, i, ")") && --depth == 0)
            return i + 1;
    }
    return tokens.size();
}

struct TRange
{
    std::size_t Begin;
    std::size_t End;
};

// The parts between the commas of the group that opens at open.
std::vector<TRange> GroupItems(const std::vector<TToken> &tokens, std::size_t open)
{
    std::vector<TRange> items;
    const std::size_t close = AfterGroup(tokens, open) - 1;
    std::size_t start = open + 1;
    int depth = 0;
    for (std::size_t i = open + 1; i < close; ++i) {
        if (IsSymbol(tokens, i, "("))
            ++depth;
        else if (IsSymbol(tokens, i, ")"))
            --depth;
        else if (depth == 0 && IsSymbol(tokens, i, ",")) {
            items.push_back({start, i});
            start = i + 1;
        }
    }
    if (start < close)
        items.push_back({start, close});
    return items;
}

std::string NameOf(const std::vector<TToken> &tokens, std::size_t at)
{
    return at < tokens.size() ? tokens[at].Text : std::string();
}

std::vector<std::string> NamesInGroup(const std::vector<TToken> &tokens, std::size_t open)
{
    std::vector<std::string> names;
    if (!IsSymbol(tokens, open, "("))
        return names;
    for (const TRange &item : GroupItems(tokens, open))
        names.push_back(NameOf(tokens, item.Begin));
    return names;
}

// The text inside the group that opens at open, as written.
std::string GroupText(const std::string &sql, const std::vector<TToken> &tokens, std::size_t open)
{
    const std::size_t close = AfterGroup(tokens, open) - 1;
    if (close <= open + 1 || close >= tokens.size())
        return std::string();
    return sql.substr(tokens[open + 1].Begin, tokens[close].Begin - tokens[open + 1].Begin);
}

// REFERENCES table [(columns)] [ON DELETE CASCADE | SET NULL] [ON UPDATE ...], from at.
std::size_t ReadReference(const std::vector<TToken> &tokens, std::size_t at, TConstraintDefinition &target)
{
    std::size_t i = at + 1;
    target.ReferencedTable = NameOf(tokens, i++);
    while (IsSymbol(tokens, i, ".")) {
        target.ReferencedTable = NameOf(tokens, i + 1);
        i += 2;
    }
    if (IsSymbol(tokens, i, "(")) {
        target.ReferencedColumns = NamesInGroup(tokens, i);
        i = AfterGroup(tokens, i);
    }
    target.DeleteRule = "NO ACTION";
    while (IsWord(tokens, i, "ON")) {
        const bool onDelete = IsWord(tokens, i + 1, "DELETE");
        i += 2;
        if (onDelete && IsWord(tokens, i, "CASCADE"))
            target.DeleteRule = "CASCADE";
        else if (onDelete && IsWord(tokens, i, "SET") && IsWord(tokens, i + 1, "NULL"))
            target.DeleteRule = "SET NULL";
        while (i < tokens.size() && tokens[i].Kind == TTokenKind::Word && !IsWord(tokens, i, "ON") &&
               !IsWord(tokens, i, "CONSTRAINT"))
            ++i;
    }
    return i;
}

void ReadTableConstraint(const std::string &sql, const std::vector<TToken> &tokens, TRange item,
                         const std::string &name, std::vector<TConstraintDefinition> &result)
{
    TConstraintDefinition constraint;
    constraint.Name = name;
    std::size_t i = item.Begin;
    if (IsWord(tokens, i, "PRIMARY") || IsWord(tokens, i, "UNIQUE")) {
        constraint.Type = IsWord(tokens, i, "PRIMARY") ? 'P' : 'U';
        i += constraint.Type == 'P' ? 2 : 1;
        constraint.Columns = NamesInGroup(tokens, i);
    } else if (IsWord(tokens, i, "CHECK")) {
        constraint.Type = 'C';
        constraint.Condition = GroupText(sql, tokens, i + 1);
    } else if (IsWord(tokens, i, "FOREIGN")) {
        constraint.Type = 'R';
        constraint.Columns = NamesInGroup(tokens, i + 2);
        i = AfterGroup(tokens, i + 2);
        if (IsWord(tokens, i, "REFERENCES"))
            ReadReference(tokens, i, constraint);
    } else {
        return;
    }
    result.push_back(constraint);
}

void ReadColumnDefinition(const std::string &sql, const std::vector<TToken> &tokens, TRange item,
                          std::vector<TConstraintDefinition> &result)
{
    const std::string column = NameOf(tokens, item.Begin);
    std::string name;
    const auto add = [&](char type) -> TConstraintDefinition & {
        TConstraintDefinition constraint;
        constraint.Name = name;
        constraint.Type = type;
        constraint.Columns = {column};
        name.clear();
        result.push_back(constraint);
        return result.back();
    };
    std::size_t i = item.Begin + 1;
    while (i < item.End) {
        if (IsSymbol(tokens, i, "(")) {
            i = AfterGroup(tokens, i);
        } else if (IsWord(tokens, i, "CONSTRAINT")) {
            name = NameOf(tokens, i + 1);
            i += 2;
        } else if (IsWord(tokens, i, "NOT") && IsWord(tokens, i + 1, "NULL")) {
            add('C').Condition = "\"" + column + "\" IS NOT NULL";
            i += 2;
        } else if (IsWord(tokens, i, "PRIMARY") && IsWord(tokens, i + 1, "KEY")) {
            add('P');
            i += 2;
        } else if (IsWord(tokens, i, "UNIQUE")) {
            add('U');
            ++i;
        } else if (IsWord(tokens, i, "CHECK") && IsSymbol(tokens, i + 1, "(")) {
            add('C').Condition = GroupText(sql, tokens, i + 1);
            i = AfterGroup(tokens, i + 1);
        } else if (IsWord(tokens, i, "REFERENCES")) {
            i = ReadReference(tokens, i, add('R'));
        } else if (IsWord(tokens, i, "DEFAULT")) {
            // The value: a sign, one token, and the arguments when it calls a function.
            ++i;
            if (IsSymbol(tokens, i, "-") || IsSymbol(tokens, i, "+"))
                ++i;
            i = IsSymbol(tokens, i, "(") ? AfterGroup(tokens, i) : i + 1;
            if (IsSymbol(tokens, i, "("))
                i = AfterGroup(tokens, i);
        } else {
            ++i;
        }
    }
}

std::vector<std::string> SplitNames(const std::string &names)
{
    std::vector<std::string> result;
    std::size_t start = 0;
    while (start <= names.size() && !names.empty()) {
        const auto end = names.find('\1', start);
        result.push_back(names.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return result;
}

} // namespace

std::vector<TConstraintDefinition> TableConstraints(const std::string &createTable)
{
    const std::vector<TToken> tokens = Tokens(createTable);
    std::vector<TConstraintDefinition> result;
    // The column list; a table made from a query has none of its own.
    std::size_t open = 0;
    while (open < tokens.size() && !IsSymbol(tokens, open, "(") && !IsWord(tokens, open, "AS"))
        ++open;
    if (open == tokens.size() || !IsSymbol(tokens, open, "("))
        return result;
    for (TRange item : GroupItems(tokens, open)) {
        std::string name;
        if (IsWord(tokens, item.Begin, "CONSTRAINT")) {
            name = NameOf(tokens, item.Begin + 1);
            item.Begin += 2;
        }
        const bool tableConstraint =
            IsWord(tokens, item.Begin, "PRIMARY") || IsWord(tokens, item.Begin, "UNIQUE") ||
            IsWord(tokens, item.Begin, "CHECK") || IsWord(tokens, item.Begin, "FOREIGN");
        if (tableConstraint)
            ReadTableConstraint(createTable, tokens, item, name, result);
        else
            ReadColumnDefinition(createTable, tokens, item, result);
    }
    return result;
}

std::string IndexKeyExpression(const std::string &createIndex, int position, const std::string &columns)
{
    const std::vector<TToken> tokens = Tokens(createIndex);
    std::size_t at = 0;
    while (at < tokens.size() && !IsWord(tokens, at, "ON"))
        ++at;
    while (at < tokens.size() && !IsSymbol(tokens, at, "("))
        ++at;
    if (at == tokens.size())
        return std::string();
    const std::vector<TRange> keys = GroupItems(tokens, at);
    if (position < 0 || static_cast<std::size_t>(position) >= keys.size())
        return std::string();
    TRange key = keys[static_cast<std::size_t>(position)];
    if (key.End > key.Begin + 1 &&
        (IsWord(tokens, key.End - 1, "ASC") || IsWord(tokens, key.End - 1, "DESC")))
        --key.End;
    if (key.End > key.Begin + 2 && IsWord(tokens, key.End - 2, "COLLATE"))
        key.End -= 2;
    const std::vector<std::string> tableColumns = SplitNames(columns);
    std::string result;
    bool previousSymbol = true;
    for (std::size_t i = key.Begin; i < key.End; ++i) {
        const TToken &token = tokens[i];
        const bool symbol = token.Kind == TTokenKind::Symbol;
        if (!symbol && !previousSymbol)
            result += ' ';
        previousSymbol = symbol;
        if (token.Kind == TTokenKind::Quoted) {
            result += "\"" + token.Text + "\"";
        } else if (token.Kind == TTokenKind::Word && IsSymbol(tokens, i + 1, "(")) {
            // The double's own stand-ins for the server's functions carry its prefix.
            result += token.Text.rfind("QM_", 0) == 0 ? token.Text.substr(3) : token.Text;
        } else if (token.Kind == TTokenKind::Word &&
                   std::find(tableColumns.begin(), tableColumns.end(), token.Text) != tableColumns.end()) {
            result += "\"" + token.Text + "\"";
        } else {
            result += token.Text;
        }
    }
    return result;
}

std::string ViewQuery(const std::string &createView)
{
    const std::vector<TToken> tokens = Tokens(createView);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (IsSymbol(tokens, i, "("))
            i = AfterGroup(tokens, i) - 1;
        else if (IsWord(tokens, i, "AS") && i + 1 < tokens.size())
            return createView.substr(tokens[i + 1].Begin);
    }
    return std::string();
}

bool ColumnDefault(const std::string &createTable, const std::string &column, std::string &text)
{
    const std::vector<TToken> tokens = Tokens(createTable);
    std::size_t open = 0;
    while (open < tokens.size() && !IsSymbol(tokens, open, "(") && !IsWord(tokens, open, "AS"))
        ++open;
    if (open == tokens.size() || !IsSymbol(tokens, open, "("))
        return false;
    for (const TRange &item : GroupItems(tokens, open)) {
        if (tokens[item.Begin].Kind == TTokenKind::Symbol || NameOf(tokens, item.Begin) != column)
            continue;
        for (std::size_t i = item.Begin + 1; i < item.End; ++i) {
            if (IsSymbol(tokens, i, "(")) {
                i = AfterGroup(tokens, i) - 1;
                continue;
            }
            if (!IsWord(tokens, i, "DEFAULT") || i + 1 >= item.End)
                continue;
            // The value ends where the next part of the column's definition begins.
            std::size_t end = i + 1;
            while (end < item.End) {
                if (IsSymbol(tokens, end, "("))
                    end = AfterGroup(tokens, end);
                else if (IsWord(tokens, end, "NOT") || IsWord(tokens, end, "NULL") ||
                         IsWord(tokens, end, "CONSTRAINT") || IsWord(tokens, end, "CHECK") ||
                         IsWord(tokens, end, "PRIMARY") || IsWord(tokens, end, "UNIQUE") ||
                         IsWord(tokens, end, "REFERENCES") || IsWord(tokens, end, "ENABLE") ||
                         IsWord(tokens, end, "DISABLE"))
                    break;
                else
                    ++end;
            }
            const std::size_t stop = end < tokens.size() ? tokens[end].Begin : createTable.size();
            text = createTable.substr(tokens[i + 1].Begin, stop - tokens[i + 1].Begin);
            return true;
        }
    }
    return false;
}

TDefinedObject DefinedObject(const std::string &statement)
{
    const std::vector<TToken> tokens = Tokens(statement);
    TDefinedObject result;
    if (!IsWord(tokens, 0, "CREATE"))
        return result;
    for (std::size_t i = 1; i < tokens.size(); ++i) {
        const char *kind = IsWord(tokens, i, "TABLE")   ? "table"
                           : IsWord(tokens, i, "INDEX") ? "index"
                           : IsWord(tokens, i, "VIEW")  ? "view"
                                                        : nullptr;
        if (kind == nullptr) {
            if (tokens[i].Kind != TTokenKind::Word)
                return result;
            continue;
        }
        std::size_t at = i + 1;
        while (IsSymbol(tokens, at + 1, "."))
            at += 2;
        if (at < tokens.size() &&
            (tokens[at].Kind == TTokenKind::Word || tokens[at].Kind == TTokenKind::Quoted)) {
            result.Kind = kind;
            result.Name = tokens[at].Text;
        }
        return result;
    }
    return result;
}

} // namespace OciDouble
