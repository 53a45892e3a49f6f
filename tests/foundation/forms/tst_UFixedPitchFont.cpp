// The font of texts read by columns: a desktop monospace font that the font system counts as
// fixed pitch is kept as it is; one that it does not (Noto Sans Mono is such a font) gives way
// to a family that is, at the same size, and the SQL editor takes that choice.

#include "foundation/forms/UFixedPitchFont.h"
#include "foundation/forms/USqlEditor.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTest>

namespace {
// An installed family the font system does not count as fixed pitch; empty when none is.
QString ProportionalFamily()
{
    for (const QString &family : QFontDatabase::families())
        if (!QFontDatabase::isFixedPitch(family) && !QFontInfo(QFont(family)).fixedPitch() &&
            QFontInfo(QFont(family)).family() == family)
            return family;
    return QString();
}
} // namespace

class tst_UFixedPitchFont : public QObject
{
    Q_OBJECT

private slots:
    void fixedPitchDesktopFontIsKept()
    {
        const QFont desktop = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        if (!QFontInfo(desktop).fixedPitch())
            QSKIP("this desktop's monospace font is not fixed pitch to the font system");
        QCOMPARE(UFixedPitchFont::Choose(desktop), desktop);
    }

    void notFixedPitchFontGivesWayAtTheSameSize_data()
    {
        QTest::addColumn<int>("pointSize");
        QTest::newRow("9 points") << 9;
        QTest::newRow("14 points") << 14;
    }
    void notFixedPitchFontGivesWayAtTheSameSize()
    {
        QFETCH(int, pointSize);
        const QString family = ProportionalFamily();
        if (family.isEmpty())
            QSKIP("no proportional font installed");
        QFont preferred(family, pointSize);
        QVERIFY(!QFontInfo(preferred).fixedPitch());

        const QFont chosen = UFixedPitchFont::Choose(preferred);
        QVERIFY2(QFontInfo(chosen).fixedPitch(), qPrintable(QFontInfo(chosen).family()));
        QVERIFY(QFontInfo(chosen).family() != family);
        QCOMPARE(chosen.pointSize(), pointSize);
        // Every character takes the same width, so columns line up.
        const QFontMetrics metrics(chosen);
        QCOMPARE(metrics.horizontalAdvance(QStringLiteral("iiiiiiiiii")),
                 metrics.horizontalAdvance(QStringLiteral("MMMMMMMMMM")));
    }

    void sqlEditorTakesTheChoice()
    {
        TSqlEditor editor;
        QCOMPARE(editor.font(), UFixedPitchFont::Font());
        QVERIFY(QFontInfo(editor.font()).fixedPitch());
    }
};

QTEST_MAIN(tst_UFixedPitchFont)
#include "tst_UFixedPitchFont.moc"
