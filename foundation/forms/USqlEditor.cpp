#include "foundation/forms/USqlEditor.h"

#include "foundation/forms/UFixedPitchFont.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QStringList>
#include <memory>

namespace {
// Block states carried from line to line: a block comment or a quoted text that goes on.
enum TBlockState
{
    bsNormal = 0,
    bsComment = 1,
    bsString = 2,
    bsQuotedName = 3
};

const QStringList &Keywords()
{
    static const QStringList keywords = {
        QStringLiteral("ADD"),        QStringLiteral("ALL"),       QStringLiteral("ALTER"),
        QStringLiteral("AND"),        QStringLiteral("ANY"),       QStringLiteral("AS"),
        QStringLiteral("ASC"),        QStringLiteral("BEGIN"),     QStringLiteral("BETWEEN"),
        QStringLiteral("BY"),         QStringLiteral("CASE"),      QStringLiteral("CHECK"),
        QStringLiteral("COLUMN"),     QStringLiteral("COMMENT"),   QStringLiteral("COMMIT"),
        QStringLiteral("CONSTRAINT"), QStringLiteral("CREATE"),    QStringLiteral("DECLARE"),
        QStringLiteral("DEFAULT"),    QStringLiteral("DELETE"),    QStringLiteral("DESC"),
        QStringLiteral("DISTINCT"),   QStringLiteral("DROP"),      QStringLiteral("ELSE"),
        QStringLiteral("END"),        QStringLiteral("EXCEPTION"), QStringLiteral("EXISTS"),
        QStringLiteral("FOR"),        QStringLiteral("FOREIGN"),   QStringLiteral("FROM"),
        QStringLiteral("FULL"),       QStringLiteral("FUNCTION"),  QStringLiteral("GRANT"),
        QStringLiteral("GROUP"),      QStringLiteral("HAVING"),    QStringLiteral("IF"),
        QStringLiteral("IN"),         QStringLiteral("INDEX"),     QStringLiteral("INNER"),
        QStringLiteral("INSERT"),     QStringLiteral("INTERSECT"), QStringLiteral("INTO"),
        QStringLiteral("IS"),         QStringLiteral("JOIN"),      QStringLiteral("KEY"),
        QStringLiteral("LEFT"),       QStringLiteral("LIKE"),      QStringLiteral("LOOP"),
        QStringLiteral("MERGE"),      QStringLiteral("MINUS"),     QStringLiteral("NOT"),
        QStringLiteral("NULL"),       QStringLiteral("ON"),        QStringLiteral("OR"),
        QStringLiteral("ORDER"),      QStringLiteral("OUTER"),     QStringLiteral("PACKAGE"),
        QStringLiteral("PRIMARY"),    QStringLiteral("PROCEDURE"), QStringLiteral("REFERENCES"),
        QStringLiteral("RETURN"),     QStringLiteral("REVOKE"),    QStringLiteral("RIGHT"),
        QStringLiteral("ROLLBACK"),   QStringLiteral("SELECT"),    QStringLiteral("SEQUENCE"),
        QStringLiteral("SET"),        QStringLiteral("TABLE"),     QStringLiteral("THEN"),
        QStringLiteral("TRIGGER"),    QStringLiteral("TRUNCATE"),  QStringLiteral("UNION"),
        QStringLiteral("UNIQUE"),     QStringLiteral("UPDATE"),    QStringLiteral("USING"),
        QStringLiteral("VALUES"),     QStringLiteral("VIEW"),      QStringLiteral("WHEN"),
        QStringLiteral("WHERE"),      QStringLiteral("WHILE"),     QStringLiteral("WITH"),
    };
    return keywords;
}

// Where a text that opens at `from` ends (just past its closing quote), or -1 when it goes on
// past the line. A doubled quote stands for one quote inside the text.
int QuotedEnd(const QString &text, int from, QChar quote)
{
    for (int at = from; at < text.size(); ++at) {
        if (text.at(at) != quote)
            continue;
        if (at + 1 < text.size() && text.at(at + 1) == quote) {
            ++at;
            continue;
        }
        return at + 1;
    }
    return -1;
}
} // namespace

TSqlHighlighter::TSqlHighlighter(QTextDocument *document)
    : QSyntaxHighlighter(document),
      m_keywords(QStringLiteral("\\b(") + Keywords().join(QLatin1Char('|')) + QStringLiteral(")\\b"),
                 QRegularExpression::CaseInsensitiveOption),
      m_numbers(QStringLiteral("\\b\\d+(\\.\\d+)?([eE][+-]?\\d+)?\\b"))
{
    m_keywordFormat.setForeground(QColor(0, 0, 160));
    m_keywordFormat.setFontWeight(QFont::Bold);
    m_stringFormat.setForeground(QColor(160, 0, 160));
    m_commentFormat.setForeground(QColor(0, 128, 0));
    m_commentFormat.setFontItalic(true);
    m_numberFormat.setForeground(QColor(0, 128, 128));
}

void TSqlHighlighter::highlightBlock(const QString &text)
{
    // Words and numbers first; strings and comments are laid over them, so a keyword inside
    // a text or a comment reads as part of it.
    for (auto match = m_keywords.globalMatch(text); match.hasNext();) {
        const auto found = match.next();
        setFormat(found.capturedStart(), found.capturedLength(), m_keywordFormat);
    }
    for (auto match = m_numbers.globalMatch(text); match.hasNext();) {
        const auto found = match.next();
        setFormat(found.capturedStart(), found.capturedLength(), m_numberFormat);
    }

    setCurrentBlockState(bsNormal);
    int at = 0;
    const int previous = previousBlockState();
    if (previous == bsComment || previous == bsString || previous == bsQuotedName) {
        int end = -1;
        if (previous == bsComment) {
            const int close = text.indexOf(QStringLiteral("*/"));
            end = close < 0 ? -1 : close + 2;
        } else {
            end = QuotedEnd(text, 0, previous == bsString ? QLatin1Char('\'') : QLatin1Char('"'));
        }
        const QTextCharFormat &format = previous == bsComment ? m_commentFormat : m_stringFormat;
        if (end < 0) {
            setFormat(0, text.size(), format);
            setCurrentBlockState(previous);
            return;
        }
        setFormat(0, end, format);
        at = end;
    }
    while (at < text.size()) {
        const QChar c = text.at(at);
        if (c == QLatin1Char('-') && at + 1 < text.size() && text.at(at + 1) == QLatin1Char('-')) {
            setFormat(at, text.size() - at, m_commentFormat);
            return;
        }
        if (c == QLatin1Char('/') && at + 1 < text.size() && text.at(at + 1) == QLatin1Char('*')) {
            const int close = text.indexOf(QStringLiteral("*/"), at + 2);
            if (close < 0) {
                setFormat(at, text.size() - at, m_commentFormat);
                setCurrentBlockState(bsComment);
                return;
            }
            setFormat(at, close + 2 - at, m_commentFormat);
            at = close + 2;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const int end = QuotedEnd(text, at + 1, c);
            if (end < 0) {
                setFormat(at, text.size() - at, m_stringFormat);
                setCurrentBlockState(c == QLatin1Char('\'') ? bsString : bsQuotedName);
                return;
            }
            setFormat(at, end - at, m_stringFormat);
            at = end;
            continue;
        }
        ++at;
    }
}

TSqlEditor::TSqlEditor(QWidget *parent)
    : QPlainTextEdit(parent), m_highlighter(new TSqlHighlighter(document()))
{
    setFont(UFixedPitchFont::Font());
    SetWordWrap(false);
}

void TSqlEditor::SetWordWrap(bool wrap)
{
    setLineWrapMode(wrap ? WidgetWidth : NoWrap);
}

bool TSqlEditor::WordWrap() const
{
    return lineWrapMode() != NoWrap;
}

void TSqlEditor::contextMenuEvent(QContextMenuEvent *event)
{
    std::unique_ptr<QMenu> menu(createStandardContextMenu(event->pos()));
    menu->setObjectName(QStringLiteral("pmEdit"));
    menu->exec(event->globalPos());
}
