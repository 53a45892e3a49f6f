// The SQL editor: what it colours (a keyword inside a text or comment is not one), comments
// and texts that go on over lines, the fixed-pitch font and the word-wrap switch.

#include "foundation/forms/USqlEditor.h"
#include "tests/support/UScreenshot.h"

#include <QFontInfo>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

namespace {
// The format the highlighter gave the character at `column` of line `line`.
QTextCharFormat FormatAt(TSqlEditor &editor, int line, int column)
{
    const QTextBlock block = editor.document()->findBlockByNumber(line);
    for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
        if (column >= range.start && column < range.start + range.length)
            return range.format;
    }
    return {};
}
} // namespace

class tst_USqlEditor : public QObject
{
    Q_OBJECT

private slots:
    void highlightsByKind()
    {
        TSqlEditor editor;
        editor.setPlainText(QStringLiteral("select 'from x' , 42 -- where\n"
                                           "/* select\n"
                                           "still */ FROM t"));
        const QTextCharFormat keyword = FormatAt(editor, 0, 0);
        QCOMPARE(keyword.fontWeight(), int(QFont::Bold));
        const QTextCharFormat text = FormatAt(editor, 0, 9); // "from" inside the quotes
        QVERIFY(text.fontWeight() != int(QFont::Bold));
        QVERIFY(text.foreground() != keyword.foreground());
        const QTextCharFormat number = FormatAt(editor, 0, 18);
        QVERIFY(number.foreground() != keyword.foreground() && number.foreground() != text.foreground());
        const QTextCharFormat lineComment = FormatAt(editor, 0, 25); // "where" after --
        QVERIFY(lineComment.fontItalic());
        QVERIFY(FormatAt(editor, 1, 4).fontItalic());                    // "select" in the open comment
        QVERIFY(FormatAt(editor, 2, 0).fontItalic());                    // the comment goes on
        QCOMPARE(FormatAt(editor, 2, 9).fontWeight(), int(QFont::Bold)); // FROM after it closes
        UScreenshot::Save(&editor, QStringLiteral("SqlEditor"));
    }

    void quotedTextGoesOnOverLinesWithDoubledQuotes()
    {
        TSqlEditor editor;
        editor.setPlainText(QStringLiteral("select 'it''s\nselect' from dual"));
        QVERIFY(FormatAt(editor, 1, 0).fontWeight() != int(QFont::Bold));
        QCOMPARE(FormatAt(editor, 1, 8).fontWeight(), int(QFont::Bold));
    }

    void fixedPitchAndWordWrap()
    {
        TSqlEditor editor;
        QVERIFY(QFontInfo(editor.font()).fixedPitch());
        QVERIFY(!editor.WordWrap());
        editor.SetWordWrap(true);
        QVERIFY(editor.WordWrap());
        QCOMPARE(editor.lineWrapMode(), QPlainTextEdit::WidgetWidth);
    }
};

QTEST_MAIN(tst_USqlEditor)
#include "tst_USqlEditor.moc"
