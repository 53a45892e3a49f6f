#include "platform/dac/UDacSqlText.h"

#include "foundation/UStringList.h"
#include "foundation/UStringUtil.h"

#include <QSet>

namespace {
bool IsBlank(QChar c) { return c.unicode() <= 0x20; }

QChar At(const QString &text, qsizetype pos) { return pos >= 0 && pos < text.size() ? text.at(pos) : QChar(); }

// Length of a quoted run whose quote is doubled inside ('it''s', "a""b").
qsizetype QuotedLength(const QString &sql, qsizetype pos, QChar quote, bool &closed)
{
    qsizetype i = pos + 1;
    while (i < sql.size()) {
        if (sql.at(i) == quote) {
            if (At(sql, i + 1) == quote) {
                i += 2;
                continue;
            }
            closed = true;
            return i + 1 - pos;
        }
        ++i;
    }
    closed = false;
    return sql.size() - pos;
}

QChar ClosingDelimiter(QChar open)
{
    switch (open.unicode()) {
    case '[':
        return QLatin1Char(']');
    case '(':
        return QLatin1Char(')');
    case '{':
        return QLatin1Char('}');
    case '<':
        return QLatin1Char('>');
    default:
        return open;
    }
}

// q'[...]', starting at the q.
qsizetype OracleQuoteLength(const QString &sql, qsizetype pos, bool &closed)
{
    const QChar close = ClosingDelimiter(sql.at(pos + 2));
    for (qsizetype i = pos + 3; i + 1 < sql.size(); ++i) {
        if (sql.at(i) == close && sql.at(i + 1) == QLatin1Char('\'')) {
            closed = true;
            return i + 2 - pos;
        }
    }
    closed = false;
    return sql.size() - pos;
}

bool IsQuoteStart(const QString &sql, qsizetype pos)
{
    const QChar c = sql.at(pos);
    if (c != QLatin1Char('q') && c != QLatin1Char('Q'))
        return false;
    if (At(sql, pos + 1) != QLatin1Char('\'') || pos + 2 >= sql.size() || IsBlank(sql.at(pos + 2)))
        return false;
    // nq'...' is the national form; any other letter before the q makes it a name.
    const QChar before = At(sql, pos - 1);
    if (before == QLatin1Char('n') || before == QLatin1Char('N'))
        return !UDacSqlText::IsNameChar(At(sql, pos - 2));
    return !UDacSqlText::IsNameChar(before);
}

// SkippedLength, and whether the run found its end; a line comment always does.
qsizetype Skipped(const QString &sql, qsizetype pos, bool &closed)
{
    closed = true;
    if (pos < 0 || pos >= sql.size())
        return 0;
    const QChar c = sql.at(pos);
    switch (c.unicode()) {
    case '\'':
    case '"':
        return QuotedLength(sql, pos, c, closed);
    case '-':
        if (At(sql, pos + 1) == QLatin1Char('-')) {
            const qsizetype end = sql.indexOf(QLatin1Char('\n'), pos);
            return (end < 0 ? sql.size() : end) - pos;
        }
        return 0;
    case '/':
        if (At(sql, pos + 1) == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), pos + 2);
            closed = end >= 0;
            return (end < 0 ? sql.size() : end + 2) - pos;
        }
        return 0;
    case 'q':
    case 'Q':
        return IsQuoteStart(sql, pos) ? OracleQuoteLength(sql, pos, closed) : 0;
    default:
        return 0;
    }
}

// The end of the line that starts at lineStart when it holds only "/" and blanks, else -1.
qsizetype SlashLineEnd(const QString &text, qsizetype lineStart)
{
    qsizetype i = lineStart;
    bool slash = false;
    for (; i < text.size() && text.at(i) != QLatin1Char('\n'); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('/') && !slash)
            slash = true;
        else if (!IsBlank(c))
            return -1;
    }
    return slash ? i : -1;
}

bool AtLineStart(const QString &text, qsizetype pos) { return pos == 0 || text.at(pos - 1) == QLatin1Char('\n'); }

qsizetype LineStartOf(const QString &text, qsizetype pos)
{
    while (pos > 0 && text.at(pos - 1) != QLatin1Char('\n'))
        --pos;
    return pos;
}

// Words of a statement's head, upper-cased, skipping blanks and comments between them.
QStringList HeadWords(const QString &text, qsizetype pos, int count, QChar &nextChar)
{
    QStringList words;
    nextChar = QChar();
    while (words.size() < count && pos < text.size()) {
        const QChar c = text.at(pos);
        if (IsBlank(c)) {
            ++pos;
            continue;
        }
        const qsizetype skipped = UDacSqlText::SkippedLength(text, pos);
        if (skipped > 0 && c != QLatin1Char('"') && c != QLatin1Char('\'')) {
            pos += skipped;
            continue;
        }
        if (!c.isLetter()) {
            nextChar = c;
            break;
        }
        const qsizetype start = pos;
        while (pos < text.size() && (text.at(pos).isLetterOrNumber() || text.at(pos) == QLatin1Char('_')))
            ++pos;
        words.append(text.mid(start, pos - start).toUpper());
    }
    return words;
}

enum TStatementKind
{
    skOrdinary,
    skBlock,
    skClientCommand
};

TStatementKind KindOf(const QString &text, qsizetype start)
{
    QChar next;
    const QStringList words = HeadWords(text, start, 5, next);
    if (words.isEmpty())
        return skOrdinary;
    const QString &first = words.first();
    if (first == QLatin1String("DEFINE"))
        return skClientCommand;
    if (first == QLatin1String("DECLARE"))
        return skBlock;
    if (first == QLatin1String("BEGIN")) {
        // SQLite's BEGIN [TRANSACTION] is a statement, not a block.
        static const QStringList transactionWords = {QStringLiteral("TRANSACTION"), QStringLiteral("DEFERRED"),
                                                     QStringLiteral("IMMEDIATE"), QStringLiteral("EXCLUSIVE"),
                                                     QStringLiteral("WORK")};
        if (words.size() == 1)
            return next.isNull() || next == QLatin1Char(';') ? skOrdinary : skBlock;
        return transactionWords.contains(words.at(1)) ? skOrdinary : skBlock;
    }
    if (first != QLatin1String("CREATE"))
        return skOrdinary;
    int index = 1;
    if (words.size() > index + 1 && words.at(index) == QLatin1String("OR")
        && words.at(index + 1) == QLatin1String("REPLACE"))
        index += 2;
    if (words.size() > index
        && (words.at(index) == QLatin1String("EDITIONABLE") || words.at(index) == QLatin1String("NONEDITIONABLE")))
        ++index;
    if (words.size() <= index)
        return skOrdinary;
    static const QStringList blockWords = {QStringLiteral("PROCEDURE"), QStringLiteral("FUNCTION"),
                                           QStringLiteral("PACKAGE"), QStringLiteral("TRIGGER"),
                                           QStringLiteral("TYPE")};
    return blockWords.contains(words.at(index)) ? skBlock : skOrdinary;
}

// From pos, past blanks, comments, stray ";" and "/" lines to the next statement's start.
qsizetype SkipGap(const QString &text, qsizetype pos)
{
    while (pos < text.size()) {
        const QChar c = text.at(pos);
        if (IsBlank(c) || c == QLatin1Char(';')) {
            ++pos;
            continue;
        }
        if (c == QLatin1Char('-') || c == QLatin1Char('/')) {
            const qsizetype skipped = UDacSqlText::SkippedLength(text, pos);
            if (skipped > 0) {
                pos += skipped;
                continue;
            }
        }
        if (c == QLatin1Char('/')) {
            const qsizetype lineEnd = SlashLineEnd(text, LineStartOf(text, pos));
            if (lineEnd >= 0) {
                pos = lineEnd;
                continue;
            }
        }
        break;
    }
    return pos;
}

qsizetype NameEnd(const QString &text, qsizetype pos)
{
    while (pos < text.size() && UDacSqlText::IsNameChar(text.at(pos)))
        ++pos;
    return pos;
}

// Calls found(nameStart, nameEnd, macroStart) for every macro in code.
template<typename Found>
void ForEachMacro(const QString &text, Found found)
{
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype skipped = UDacSqlText::SkippedLength(text, pos);
        if (skipped > 0) {
            pos += skipped;
            continue;
        }
        if (text.at(pos) != QLatin1Char('&')) {
            ++pos;
            continue;
        }
        const qsizetype macroStart = pos;
        qsizetype nameStart = pos + 1;
        if (At(text, nameStart) == QLatin1Char('&'))
            ++nameStart;
        const qsizetype nameEnd = NameEnd(text, nameStart);
        if (nameEnd > nameStart)
            found(nameStart, nameEnd, macroStart);
        pos = nameEnd > nameStart ? nameEnd : nameStart;
    }
}
} // namespace

bool UDacSqlText::IsNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#');
}

qsizetype UDacSqlText::SkippedLength(const QString &sql, qsizetype pos)
{
    bool closed = true;
    return Skipped(sql, pos, closed);
}

UDacSqlText::TUnclosedRun UDacSqlText::FindUnclosedRun(const QString &text)
{
    qsizetype pos = 0;
    while (pos < text.size()) {
        bool closed = true;
        const qsizetype skipped = Skipped(text, pos, closed);
        if (skipped == 0) {
            ++pos;
            continue;
        }
        if (!closed) {
            const QChar c = text.at(pos);
            TUnclosedRun run;
            run.Position = pos;
            run.Line = static_cast<int>(QStringView(text).left(pos).count(QLatin1Char('\n'))) + 1;
            run.What = c == QLatin1Char('/')    ? QStringLiteral("comment \"/*\" has no \"*/\"")
                       : c == QLatin1Char('"') ? QStringLiteral("quoted name has no closing '\"'")
                                               : QStringLiteral("quoted text has no closing quote");
            return run;
        }
        pos += skipped;
    }
    return {};
}

std::vector<QString> UDacSqlText::ParamNames(const QString &sql)
{
    std::vector<QString> names;
    // A statement of many columns has as many parameters: each is checked by hash.
    QSet<QString> known;
    qsizetype pos = 0;
    while (pos < sql.size()) {
        const qsizetype skipped = SkippedLength(sql, pos);
        if (skipped > 0) {
            pos += skipped;
            continue;
        }
        if (sql.at(pos) != QLatin1Char(':')) {
            ++pos;
            continue;
        }
        const QChar next = At(sql, pos + 1);
        // "::" is a cast, ":=" an assignment.
        if (next == QLatin1Char(':') || next == QLatin1Char('=')) {
            pos += 2;
            continue;
        }
        const qsizetype end = NameEnd(sql, pos + 1);
        if (end > pos + 1) {
            const QString name = sql.mid(pos + 1, end - pos - 1);
            const QString key = UStringUtil::CaseInsensitiveKey(name);
            if (!known.contains(key)) {
                known.insert(key);
                names.push_back(name);
            }
        }
        pos = end;
    }
    return names;
}

QStringList UDacSqlText::SplitStatements(const QString &text)
{
    QStringList statements;
    qsizetype pos = SkipGap(text, 0);
    while (pos < text.size()) {
        const qsizetype start = pos;
        const TStatementKind kind = KindOf(text, start);
        qsizetype end = text.size();
        qsizetype next = text.size();
        if (kind == skClientCommand) {
            const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), start);
            pos = SkipGap(text, lineEnd < 0 ? text.size() : lineEnd);
            continue;
        }
        while (pos < text.size()) {
            if (pos > start && AtLineStart(text, pos)) {
                const qsizetype lineEnd = SlashLineEnd(text, pos);
                if (lineEnd >= 0) {
                    end = pos;
                    next = lineEnd;
                    break;
                }
            }
            const qsizetype skipped = SkippedLength(text, pos);
            if (skipped > 0) {
                pos += skipped;
                continue;
            }
            if (kind == skOrdinary && text.at(pos) == QLatin1Char(';')) {
                end = pos;
                next = pos + 1;
                break;
            }
            ++pos;
        }
        while (end > start && IsBlank(text.at(end - 1)))
            --end;
        if (end > start)
            statements.append(text.mid(start, end - start));
        pos = SkipGap(text, next);
    }
    return statements;
}

QStringList UDacSqlText::MacroNames(const QString &text)
{
    QStringList names;
    ForEachMacro(text, [&](qsizetype nameStart, qsizetype nameEnd, qsizetype) {
        const QString name = text.mid(nameStart, nameEnd - nameStart);
        if (!names.contains(name, Qt::CaseInsensitive))
            names.append(name);
    });
    return names;
}

QString UDacSqlText::ReplaceMacros(const QString &text, const TStringList &macros)
{
    if (macros.IsEmpty())
        return text;
    QString result;
    qsizetype copied = 0;
    ForEachMacro(text, [&](qsizetype nameStart, qsizetype nameEnd, qsizetype macroStart) {
        const int index = macros.IndexOfName(text.mid(nameStart, nameEnd - nameStart));
        if (index < 0)
            return;
        result += QStringView(text).mid(copied, macroStart - copied);
        result += macros.ValueFromIndex(index);
        copied = nameEnd;
    });
    if (copied == 0)
        return text;
    result += QStringView(text).mid(copied);
    return result;
}
