/*
 * Lists the alias names of the client's tnsnames.ora. ReadAliasFile looks in the TNS_ADMIN folder
 * first, then under the home's network/admin and net80/admin. ParseAliases drops comment lines,
 * splits the rest into name, number and single-character symbol tokens, and keeps each top-level
 * name that stands before an "=". GetOCIAliases logs any Exception instead of passing it on.
 */
#include "database/oracle/UGetOCIAliases.h"

#include "database/oracle/UOraUtil.h"
#include "foundation/UException.h"
#include "foundation/UFileUtil.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "foundation/UStringList.h"
#include "foundation/UStringUtil.h"

#include <QDir>
#include <QFileInfo>
#include <optional>
#include <vector>

namespace {
enum TTokenKind
{
    tkName,
    tkNumber,
    tkSymbol
};

struct TToken
{
    TTokenKind Kind = tkSymbol;
    QString Text;
};

bool IsAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool IsNameStart(QChar c)
{
    return IsAsciiLetter(c) || c == QLatin1Char('_');
}

bool IsNamePart(QChar c)
{
    return IsNameStart(c) || IsDigit(c);
}

std::vector<TToken> Tokenize(const QString &text)
{
    std::vector<TToken> tokens;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        // Every character up to the space, tabs and line breaks included, only separates tokens.
        if (c <= QLatin1Char(' ')) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        if (IsNameStart(c)) {
            while (i < text.size() && IsNamePart(text[i]))
                ++i;
            tokens.push_back({tkName, text.mid(start, i - start)});
        } else if (IsDigit(c)) {
            while (i < text.size() && IsDigit(text[i]))
                ++i;
            tokens.push_back({tkNumber, text.mid(start, i - start)});
        } else {
            // Any other character, such as ".", "=" or "(", becomes a token of its own.
            tokens.push_back({tkSymbol, QString(c)});
            ++i;
        }
    }
    return tokens;
}

// Nothing when no client folder is known; an empty text when the folder has no file.
std::optional<QString> ReadAliasFile()
{
    const QString tnsAdmin = UOraUtil::GetTnsAdmin();
    // The TNS_ADMIN folder wins; if it lacks the file, the search goes on under the home.
    if (!tnsAdmin.isEmpty()) {
        const QString candidate = UGetOCIAliases::JoinPath(tnsAdmin, QStringLiteral("tnsnames.ora"));
        if (QFileInfo(candidate).isFile())
            return UFileUtil::LoadTextFile(candidate);
    }
    const QString home = UOraUtil::GetOracleHome();
    if (home.isEmpty())
        return std::nullopt;
    for (const QString &folder : {QStringLiteral("network/admin"), QStringLiteral("net80/admin")}) {
        const QString candidate = QDir(home).filePath(folder + QStringLiteral("/tnsnames.ora"));
        if (QFileInfo(candidate).isFile())
            return UFileUtil::LoadTextFile(candidate);
    }
    // A known home without the file gives an empty text, which parses to an empty list and so
    // clears the caller's list; no home at all leaves that list as it was.
    return QString();
}
} // namespace

QString UGetOCIAliases::JoinPath(const QString &folder, const QString &fileName)
{
    // Example: "/ora/" and "tnsnames.ora" join as they are, while "/ora" gets a native separator
    // in between.
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')) || folder.endsWith(QDir::separator()))
        return folder + fileName;
    return folder + QDir::separator() + fileName;
}

void UGetOCIAliases::ParseAliases(const QString &text, TStringList &list)
{
    TStringList lines;
    lines.SetText(text);
    QStringList kept;
    for (const QString &line : lines) {
        // Trimmed first, so indented comment lines are dropped too; a "#" after other text on the
        // line is kept.
        if (!UStringUtil::Trim(line).startsWith(QLatin1Char('#')))
            kept.append(line);
    }

    list.Clear();
    // depth counts the open parentheses; only tokens at depth 0 form alias names, so the HOST =
    // ... pairs inside a description are never taken.
    int depth = 0;
    QString previous;
    QString alias;
    for (const TToken &token : Tokenize(kept.join(QLatin1Char('\n')))) {
        if (token.Kind == tkSymbol && token.Text == QStringLiteral("(")) {
            ++depth;
        } else if (token.Kind == tkSymbol && token.Text == QStringLiteral(")")) {
            --depth;
        } else if (depth == 0) {
            // Names, numbers and "-" build up the alias, and "." only marks that the next piece is
            // a domain part. Trace: "orcl.world = (" gives orcl . world =; world after "." is
            // dropped, so "orcl" is added. "db-1.sales = (" gives "db-1.sales".
            if (token.Kind != tkSymbol || token.Text == QStringLiteral("-")) {
                if (previous == QStringLiteral(".")) {
                    if (token.Text.toUpper() != QStringLiteral("WORLD"))
                        alias += QLatin1Char('.') + token.Text;
                } else {
                    alias += token.Text;
                }
            } else if (token.Text == QStringLiteral("=")) {
                // An "=" at depth 0 ends the name and adds whatever has been collected.
                list.Add(alias);
                alias.clear();
            }
        }
        // previous tracks every token, parentheses included, so a domain part counts only directly
        // after its ".".
        previous = token.Text;
    }
}

void UGetOCIAliases::GetOCIAliases(TStringList &list)
{
    try {
        // With no client folder the optional is empty and the list stays untouched.
        if (const std::optional<QString> text = ReadAliasFile())
            ParseAliases(*text, list);
    } catch (const Exception &error) {
        TLog::Global()->Debug(QStringLiteral("UGetOCIAliases.GetOCIAliases: ") + error.Message());
    }
}
