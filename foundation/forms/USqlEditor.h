#pragma once
// The one SQL editor of every page and window that edits SQL: highlighting of keywords,
// strings, comments and numbers, a fixed-pitch font, switchable word wrap and the standard
// edit pop-up menu (undo, cut, copy, paste, select all).

#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

class TSqlHighlighter final : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    explicit TSqlHighlighter(QTextDocument *document);

protected:
    void highlightBlock(const QString &text) override;

private:
    QRegularExpression m_keywords;
    QRegularExpression m_numbers;
    QTextCharFormat m_keywordFormat;
    QTextCharFormat m_stringFormat;
    QTextCharFormat m_commentFormat;
    QTextCharFormat m_numberFormat;
};

class TSqlEditor final : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit TSqlEditor(QWidget *parent = nullptr);

    void SetWordWrap(bool wrap);
    bool WordWrap() const;
    TSqlHighlighter *Highlighter() const { return m_highlighter; }

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    TSqlHighlighter *m_highlighter;
};
