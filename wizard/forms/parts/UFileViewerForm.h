#pragma once
// The "File" window: a written text file, read-only, highlighted by its extension (XML,
// JSON as JavaScript, SQL, INI, batch files).

#include <QDialog>
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <vector>

class QPlainTextEdit;

// Highlights by a few patterns, each in its format; a later pattern paints over an earlier.
class TPatternHighlighter final : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    explicit TPatternHighlighter(QObject *parent);
    void AddPattern(const QString &pattern, const QColor &color, bool bold = false,
                    QRegularExpression::PatternOptions options = QRegularExpression::NoPatternOption);

protected:
    void highlightBlock(const QString &text) override;

private:
    std::vector<std::pair<QRegularExpression, QTextCharFormat>> m_patterns;
};

class TFileViewerForm final : public QDialog
{
    Q_OBJECT
public:
    explicit TFileViewerForm(QWidget *parent = nullptr);

    // Caption := the file name; the highlighter of the lower-cased extension (none for
    // another one); the file's text.
    void LoadFile(const QString &fileName);
    // A new window without owner, shown modally and freed.
    static void ShowFile(const QString &fileName);

    QPlainTextEdit *Editor() const { return m_editor; }
    // The highlighter in use, or nullptr.
    QSyntaxHighlighter *Highlighter() const { return m_current; }

private:
    QPlainTextEdit *m_editor;
    QSyntaxHighlighter *m_current = nullptr;
    TPatternHighlighter *synJS;
    TPatternHighlighter *synXML;
    TPatternHighlighter *synBat;
    QSyntaxHighlighter *synSQL;
    TPatternHighlighter *synINI;
};
