// Every page of the copy wizards is a unit of its own, its header and source named for the
// class (TOpenTableDlg in UOpenTableDlg.h and UOpenTableDlg.cpp), as the rest of the tree
// names units: a newcomer following a page's name from the factory's page list finds its file
// at once, and a page's change touches no other page's file.

#include "tests/support/TTestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString PagesFolder = QStringLiteral("wizard/forms/pages/");

// The page classes declared under pages/, each with its header: the classes whose bases lead
// to the wizard frame's page, TWizardDlg, through any headers of the wizard's windows.
QHash<QString, QString> PageHeaders(const QString &root)
{
    static const QRegularExpression declaration(
        QStringLiteral(R"(^\s*class\s+(T\w+)(?:\s+final)?\s*:\s*public\s+(T\w+))"),
        QRegularExpression::MultilineOption);
    QHash<QString, QString> baseOf;
    QHash<QString, QString> headerOf;
    QDirIterator files(root + QStringLiteral("/wizard/forms"), {QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = QDir(root).relativeFilePath(files.next());
        QFile file(root + QLatin1Char('/') + path);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(path));
        for (const QRegularExpressionMatch &match : declaration.globalMatch(QString::fromUtf8(file.readAll()))) {
            baseOf.insert(match.captured(1), match.captured(2));
            headerOf.insert(match.captured(1), path);
        }
    }
    QHash<QString, QString> pages;
    for (auto it = headerOf.cbegin(); it != headerOf.cend(); ++it) {
        QSet<QString> seen;
        QString base = baseOf.value(it.key());
        while (!base.isEmpty() && base != QLatin1String("TWizardDlg") && !seen.contains(base)) {
            seen.insert(base);
            base = baseOf.value(base);
        }
        if (base == QLatin1String("TWizardDlg") && it.value().startsWith(PagesFolder))
            pages.insert(it.key(), it.value());
    }
    return pages;
}

// "<class>: <what is wrong>" for each page whose header or source is not named for it.
QStringList Misplaced(const QString &root)
{
    QStringList found;
    const QHash<QString, QString> pages = PageHeaders(root);
    for (auto it = pages.cbegin(); it != pages.cend(); ++it) {
        const QString unit = PagesFolder + QLatin1Char('U') + it.key().mid(1);
        if (it.value() != unit + QStringLiteral(".h"))
            found << it.key() + QStringLiteral(": declared in ") + it.value();
        else if (!QFileInfo::exists(root + QLatin1Char('/') + unit + QStringLiteral(".cpp")))
            found << it.key() + QStringLiteral(": no ") + unit + QStringLiteral(".cpp");
    }
    found.sort();
    return found;
}

} // namespace

class tst_PageUnits : public QObject
{
    Q_OBJECT

private slots:
    void everyPageIsAUnitNamedForIt()
    {
        const QString root = QStringLiteral(QM_TEST_SOURCE_DIR "/../..");
        // The pages the factory makes by name, so that a check finding nothing is known to look.
        const QHash<QString, QString> pages = PageHeaders(root);
        for (const char *page : {"TOpenTableDlg", "TOpenQueryDlg", "TSelectSourceDBSchemaDlg", "TSetTableDlg",
                                 "TSelectDestDBSchemaDlg", "TItemMapDlg", "TSimpleSummaryDlg", "TPreviewSummaryDlg",
                                 "TOutputDlg", "TOutputAllDlg", "TOpenUrlDlg"})
            QVERIFY2(pages.contains(QLatin1String(page)), page);
        const QStringList misplaced = Misplaced(root);
        QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced.join(QLatin1Char('\n'))));
    }

    // The check on small trees of its own.
    void misplacedPagesAreFound_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("misplaced");
        QTest::newRow("two pages in one header")
            << QStringList{"wizard/forms/pages/UWizardPages.h", "wizard/forms/pages/UWizardPages.cpp"}
            << QByteArray("class TOpenTableDlg final : public TWizardDlg\n{\n};\n\n"
                          "class TSimpleSummaryDlg final : public TSummaryDlg\n{\n};\n")
            << QStringList{"TOpenTableDlg: declared in wizard/forms/pages/UWizardPages.h",
                           "TSimpleSummaryDlg: declared in wizard/forms/pages/UWizardPages.h"};
        QTest::newRow("a page on a page beside it")
            << QStringList{"wizard/forms/pages/UOutputDlg.h", "wizard/forms/pages/UOutputDlg.cpp"}
            << QByteArray("class TOutputDlg : public TConvertDlg\n{\n};\n"
                          "class TOutputAllDlg : public TOutputDlg\n{\n};\n")
            << QStringList{"TOutputAllDlg: declared in wizard/forms/pages/UOutputDlg.h"};
        QTest::newRow("a page without its source")
            << QStringList{"wizard/forms/pages/UOpenTableDlg.h"}
            << QByteArray("class TOpenTableDlg final : public TWizardDlg\n{\n};\n")
            << QStringList{"TOpenTableDlg: no wizard/forms/pages/UOpenTableDlg.cpp"};
        QTest::newRow("a page in its own unit")
            << QStringList{"wizard/forms/pages/UOpenTableDlg.h", "wizard/forms/pages/UOpenTableDlg.cpp"}
            << QByteArray("class TOpenTableDlg final : public TWizardDlg\n{\n};\n") << QStringList();
        QTest::newRow("controllers and dialogs beside the pages")
            << QStringList{"wizard/forms/pages/UConvertRowsSelectController.h"}
            << QByteArray("class TConvertRowsSelectController final : public TDataConvertController\n{\n};\n"
                          "class TConvertMiscController final : public TDataConvertController\n{\n};\n"
                          "class TSessionSaveDlg final : public QDialog\n{\n};\n")
            << QStringList();
    }
    void misplacedPagesAreFound()
    {
        QFETCH(QStringList, files);
        QFETCH(QByteArray, text);
        QFETCH(QStringList, misplaced);
        QTemporaryDir tree;
        QVERIFY(tree.isValid());
        // The frame's own pages stand in the framework, where no page of a wizard is looked for.
        TTestFiles::Write(tree.filePath(QStringLiteral("wizard/forms/framework/UWizardDlg.h")),
                          QByteArray("class TSummaryDlg : public TWizardDlg\n{\n};\n"
                                     "class TConvertDlg : public TWizardDlg\n{\n};\n"));
        for (const QString &file : files)
            TTestFiles::Write(tree.filePath(file), file.endsWith(QLatin1String(".h")) ? text : QByteArray());
        QCOMPARE(Misplaced(tree.path()), misplaced);
    }
};

QTEST_GUILESS_MAIN(tst_PageUnits)
#include "tst_PageUnits.moc"
