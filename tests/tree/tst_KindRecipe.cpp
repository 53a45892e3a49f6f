// The README's recipe for a database kind names, file for file, what a new kind touches, with
// the test kind as its worked example. A unit added to the test kind that the recipe does not
// name, or a file the recipe names that is gone, leaves a newcomer following a recipe that
// is no longer true.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

namespace {
QString Root() { return QFileInfo(QStringLiteral(QM_TEST_SOURCE_DIR "/../..")).absoluteFilePath(); }

// The README's section "Adding a database kind", up to the next heading.
QString RecipeSection()
{
    QFile readme(Root() + QStringLiteral("/README.md"));
    if (!readme.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QString text = QString::fromUtf8(readme.readAll());
    const qsizetype start = text.indexOf(QStringLiteral("### Adding a database kind"));
    if (start < 0)
        return {};
    const qsizetype end = text.indexOf(QStringLiteral("\n#"), start + 1);
    return text.mid(start, end < 0 ? -1 : end - start);
}
} // namespace

class tst_KindRecipe : public QObject
{
    Q_OBJECT

private slots:
    void namesEveryUnitOfTheTestKind()
    {
        const QString recipe = RecipeSection();
        QVERIFY2(!recipe.isEmpty(), "the README has no recipe for a database kind");
        QStringList unnamed;
        QDirIterator files(Root() + QStringLiteral("/tests/testkind"), {QStringLiteral("*.h"), QStringLiteral("*.cpp"),
                                                                      QStringLiteral("*.html")},
                           QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QFileInfo file(files.next());
            // The fixtures (T...) help the tests build files of the kind; they are no part of it.
            if (file.fileName().startsWith(QLatin1Char('T')))
                continue;
            if (!recipe.contains(file.completeBaseName()))
                unnamed << QDir(Root()).relativeFilePath(file.filePath());
        }
        unnamed.removeDuplicates();
        unnamed.sort();
        QCOMPARE(unnamed, QStringList());
    }

    void namesOnlyFilesThatExist()
    {
        const QString recipe = RecipeSection();
        static const QRegularExpression path(QStringLiteral(R"(`((?:app|database|engine|platform|tests)/[^`*]+)`)"));
        QStringList missing;
        int paths = 0;
        for (const QRegularExpressionMatch &match : path.globalMatch(recipe)) {
            ++paths;
            const QString named = Root() + QLatin1Char('/') + match.captured(1);
            // A unit is named without its extension.
            if (!QFileInfo::exists(named) && !QFileInfo::exists(named + QStringLiteral(".h")))
                missing << match.captured(1);
        }
        QVERIFY2(paths > 10, "the recipe names no files where the test looks");
        QCOMPARE(missing, QStringList());
    }
};

QTEST_GUILESS_MAIN(tst_KindRecipe)
#include "tst_KindRecipe.moc"
