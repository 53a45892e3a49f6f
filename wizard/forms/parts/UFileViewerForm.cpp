/*
 * Builds the read-only file viewer dialog and the regular-expression highlighters it chooses
 * among. The constructor makes one highlighter per kind up front, each owned by the dialog and
 * attached to no document. LoadFile detaches the previous one, picks a new one by the lower-cased
 * suffix, fills the editor and only then attaches it, so at most one highlighter paints the editor
 * at a time. ShowFile runs construction, loading and a modal session on the stack.
 */
#include "wizard/forms/parts/UFileViewerForm.h"

#include "foundation/UException.h"
#include "foundation/UFileUtil.h"
#include "foundation/forms/UFixedPitchFont.h"
#include "foundation/forms/USqlEditor.h"

#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TPatternHighlighter::TPatternHighlighter(QObject *parent) : QSyntaxHighlighter(parent) {}

// Each call appends one pattern, so the order of calls is the order in which highlightBlock
// paints.
void TPatternHighlighter::AddPattern(const QString &pattern, const QColor &color, bool bold,
                                     QRegularExpression::PatternOptions options)
{
    QTextCharFormat format;
    format.setForeground(color);
    if (bold)
        format.setFontWeight(QFont::Bold);
    m_patterns.emplace_back(QRegularExpression(pattern, options), format);
}

void TPatternHighlighter::highlightBlock(const QString &text)
{
    // Patterns run in insertion order and setFormat replaces the format of the matched range. In a
    // JSON string "true", the keyword pattern first paints true dark blue and bold, then the later
    // string pattern repaints the whole quoted text plain dark red.
    for (const auto &[expression, format] : m_patterns) {
        // Each call sees one block (one line), so no match crosses a line break, and the ^ and $
        // in the batch and INI patterns mean line start and end.
        QRegularExpressionMatchIterator it = expression.globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            setFormat(static_cast<int>(match.capturedStart()), static_cast<int>(match.capturedLength()),
                      format);
        }
    }
}

TFileViewerForm::TFileViewerForm(QWidget *parent)
    : QDialog(parent), m_editor(new QPlainTextEdit(this)), synJS(new TPatternHighlighter(this)),
      synXML(new TPatternHighlighter(this)), synBat(new TPatternHighlighter(this)),
      synINI(new TPatternHighlighter(this))
{
    setObjectName(QStringLiteral("FileViewerForm"));
    setWindowTitle(QStringLiteral("File"));
    resize(720, 480);
    m_editor->setObjectName(QStringLiteral("edtFileContent"));
    m_editor->setReadOnly(true);
    m_editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_editor->setFont(UFixedPitchFont::Font());
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_editor);
    layout->addWidget(close, 0, Qt::AlignRight);

    synJS->setObjectName(QStringLiteral("synJS"));
    // JSON files are shown with this JavaScript keyword set.
    synJS->AddPattern(
        QStringLiteral("\\b(true|false|null|function|var|let|const|return|if|else|for|while)\\b"),
        Qt::darkBlue, true);
    synJS->AddPattern(QStringLiteral("-?\\b\\d+(\\.\\d+)?([eE][+-]?\\d+)?\\b"), Qt::darkCyan);
    // A string body is a run of escaped characters or characters other than quote and backslash.
    // In "a\"b" the escaped quote therefore does not end the match.
    synJS->AddPattern(QStringLiteral("\"(\\\\.|[^\"\\\\])*\""), Qt::darkRed);
    synXML->setObjectName(QStringLiteral("synXML"));
    synXML->AddPattern(QStringLiteral("</?[A-Za-z_][\\w.:-]*|/?>"), Qt::darkBlue, true);
    // The lookahead keeps the = out of the match. In id="x" only id takes the attribute colour,
    // and the value is left to the string pattern.
    synXML->AddPattern(QStringLiteral("\\b[A-Za-z_][\\w.:-]*(?==)"), Qt::darkMagenta);
    synXML->AddPattern(QStringLiteral("\"[^\"]*\"|'[^']*'"), Qt::darkRed);
    // Added last so that a one-line comment overrides the tag, attribute and string colours inside
    // it.
    synXML->AddPattern(QStringLiteral("<!--.*?-->"), Qt::darkGreen);
    synBat->setObjectName(QStringLiteral("synBat"));
    synBat->AddPattern(QStringLiteral("\\b(echo|set|if|else|goto|call|exit|for|in|do|not|exist)\\b"),
                       Qt::darkBlue, true, QRegularExpression::CaseInsensitiveOption);
    // Matches %NAME% variables as well as %1 or %~1 arguments.
    synBat->AddPattern(QStringLiteral("%[^%\\s]+%|%~?\\d"), Qt::darkMagenta);
    // Comes after the keywords, so a whole rem or :: line turns green over any keyword in it.
    synBat->AddPattern(QStringLiteral("^\\s*(rem\\b|::).*$"), Qt::darkGreen, false,
                       QRegularExpression::CaseInsensitiveOption);
    synINI->setObjectName(QStringLiteral("synINI"));
    // The text before the first = on a line, stopping at ; # or [. For "key = value" this colours
    // "key " including the trailing space.
    synINI->AddPattern(QStringLiteral("^[^=;#\\[]+(?==)"), Qt::darkBlue);
    synINI->AddPattern(QStringLiteral("^\\s*\\[[^\\]]*\\]"), Qt::darkMagenta, true);
    synINI->AddPattern(QStringLiteral("^\\s*[;#].*$"), Qt::darkGreen);
    // Made without a parent and then given the dialog as parent, so it is freed with the dialog
    // like the others. It stays off any document until LoadFile picks it.
    synSQL = new TSqlHighlighter(nullptr);
    synSQL->setParent(this);
    synSQL->setObjectName(QStringLiteral("synSQL"));
}

void TFileViewerForm::LoadFile(const QString &fileName)
{
    setWindowTitle(fileName);
    // suffix() is what follows the last dot, so data.tar.XML gives xml. A name without a dot gives
    // an empty suffix and no highlighter.
    const QString ext = QFileInfo(fileName).suffix().toLower();
    QSyntaxHighlighter *highlighter = nullptr;
    if (ext == QLatin1String("xml"))
        highlighter = synXML;
    else if (ext == QLatin1String("json"))
        highlighter = synJS;
    else if (ext == QLatin1String("sql"))
        highlighter = synSQL;
    else if (ext == QLatin1String("ini"))
        highlighter = synINI;
    else if (ext == QLatin1String("bat"))
        highlighter = synBat;
    // Detaching first stops the old highlighter from formatting the editor's document once another
    // one, or none, is chosen on a later load.
    if (m_current != nullptr)
        m_current->setDocument(nullptr);
    m_current = highlighter;
    m_editor->setPlainText(
        UFileUtil::LoadTextFile(fileName).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // Attached after the text is set, so the new text is highlighted when the highlighter joins
    // the document.
    if (m_current != nullptr)
        m_current->setDocument(m_editor->document());
}

void TFileViewerForm::ShowFile(const QString &fileName)
{
    // exec blocks until Close or the close box, and the form is freed when ShowFile returns.
    TFileViewerForm form;
    form.LoadFile(fileName);
    form.exec();
}
