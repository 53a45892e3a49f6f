// The libraries and what each may include: its own headers and those of the libraries below
// it, never one above, never a window header below the forms, and an outside library's
// headers only in the one library that stands in for it. The build's link lines would let a
// stray include through as long as some library above happens to be linked; this keeps the
// layers as drawn. Each library also registers its classes by name in one unit only.
//
// A library whose folders stand in an order of their own has an entry for each of those
// rooms, named "<library>/<room>": a room includes only the rooms below it, as a library does.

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

struct TLibrary
{
    QString Name;
    QString Folder;        // from the source root; the longest folder that holds a file owns it
    QStringList Below;     // the libraries it builds on directly
    bool Widgets = false;  // a forms library may include Qt's window headers
    QStringList Outside;   // outside headers only this library may include
};

const QList<TLibrary> &Libraries()
{
    static const QList<TLibrary> libraries{
        {"qm_foundation", "foundation", {}, false, {}},
        {"qm_foundation_forms", "foundation/forms", {"qm_foundation"}, true, {}},
        {"qm_dac", "platform/dac", {"qm_foundation"}, false, {}},
        {"qm_sqlite", "platform/sqlite", {"qm_dac"}, false, {"sqlite3.h"}},
        {"qm_dac_oracle", "platform/oci", {"qm_dac"}, false, {"dlfcn.h"}},
        {"qm_ssh", "platform/ssh", {"qm_foundation"}, false, {"libssh/"}},
        {"qm_database", "database", {"qm_dac_oracle", "qm_ssh"}, false, {}},
        {"qm_database_forms", "database/forms", {"qm_database", "qm_foundation_forms"}, true, {}},
        {"qm_engine", "engine", {"qm_database"}, false, {}},
        {"qm_engine_forms", "engine/forms", {"qm_engine", "qm_foundation_forms"}, true, {}},
        {"qm_wizard", "wizard", {"qm_engine"}, false, {}},
        // The copy wizard's windows: the framework (bases, host, view configuration), the
        // parts' forms on it, the wizards and their pages on both, the registration on top.
        {"qm_wizard_forms/framework", "wizard/forms/framework", {"qm_wizard", "qm_engine_forms", "qm_database_forms"},
         true, {}},
        {"qm_wizard_forms/parts", "wizard/forms/parts", {"qm_wizard_forms/framework"}, true, {}},
        {"qm_wizard_forms/pages", "wizard/forms/pages", {"qm_wizard_forms/parts"}, true, {}},
        {"qm_wizard_forms", "wizard/forms", {"qm_wizard_forms/pages"}, true, {}},
        {"qm_app_tasks", "app/tasks", {"qm_foundation"}, false, {}},
        {"qm_app_tasks_forms", "app/tasks/forms", {"qm_app_tasks", "qm_foundation_forms"}, true, {}},
        {"qm_app", "app", {"qm_wizard", "qm_app_tasks"}, false, {}},
        {"qm_app_forms", "app/forms", {"qm_app", "qm_wizard_forms", "qm_app_tasks_forms"}, true, {}},
        {"quillmere", "app/program", {"qm_app_forms"}, true, {}},
        // The test kind, a kind of its own on the layers it extends.
        {"qm_testkind", "tests/testkind", {"qm_database", "qm_sqlite"}, false, {}},
        {"qm_testkind_engine", "tests/testkind/engine", {"qm_engine", "qm_testkind"}, false, {}},
        {"qm_testkind_forms", "tests/testkind/forms", {"qm_database_forms", "qm_testkind"}, true, {}},
        // The benchmark's programs: the Oracle one on the database layer, the floor of the
        // client library and the plain SQLite copy straight on the libraries they measure.
        {"bench", "bench", {"qm_database"}, false, {"sqlite3.h", "dlfcn.h"}},
    };
    return libraries;
}

const TLibrary *LibraryOfFolder(const QString &path)
{
    const TLibrary *owner = nullptr;
    for (const TLibrary &library : Libraries())
        if (path.startsWith(library.Folder + QLatin1Char('/')) &&
            (!owner || library.Folder.size() > owner->Folder.size()))
            owner = &library;
    return owner;
}

const TLibrary *LibraryNamed(const QString &name)
{
    for (const TLibrary &library : Libraries())
        if (library.Name == name)
            return &library;
    return nullptr;
}

QSet<QString> Reachable(const TLibrary &library)
{
    QSet<QString> reached{library.Name};
    QStringList open{library.Name};
    while (!open.isEmpty()) {
        const TLibrary *next = LibraryNamed(open.takeLast());
        for (const QString &below : next->Below)
            if (!reached.contains(below)) {
                reached.insert(below);
                open << below;
            }
    }
    return reached;
}

// Qt's window headers by their include names ("QDialog", "QtWidgets/QDialog", "qdialog.h").
QSet<QString> WidgetsHeaders()
{
    QSet<QString> names;
    for (const QString &root : {QStringLiteral("/usr/include/x86_64-linux-gnu/qt6/QtWidgets"),
                                QStringLiteral("/usr/include/aarch64-linux-gnu/qt6/QtWidgets"),
                                QStringLiteral("/usr/include/qt6/QtWidgets")}) {
        for (const QString &name : QDir(root).entryList(QDir::Files)) {
            names << name << QStringLiteral("QtWidgets/") + name;
        }
    }
    names << QStringLiteral("QtWidgets");
    return names;
}

// Every include that breaks the graph, as "<file>: <include> (<why>)".
QStringList Breaches(const QString &root, const QSet<QString> &widgetsHeaders)
{
    static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*([<"])([^">]+)[">])"),
                                            QRegularExpression::MultilineOption);
    QSet<QString> outsideNames;
    for (const TLibrary &library : Libraries())
        for (const QString &outside : library.Outside)
            outsideNames << outside;
    QStringList found;
    for (const TLibrary &library : Libraries()) {
        QDirIterator files(root + QLatin1Char('/') + library.Folder, {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                           QDir::Files, QDirIterator::Subdirectories);
        const QSet<QString> reachable = Reachable(library);
        while (files.hasNext()) {
            const QString path = QDir(root).relativeFilePath(files.next());
            if (LibraryOfFolder(path) != &library)
                continue;
            QFile file(root + QLatin1Char('/') + path);
            if (!file.open(QIODevice::ReadOnly)) {
                found << path + QStringLiteral(": cannot be read");
                continue;
            }
            const QString text = QString::fromUtf8(file.readAll());
            for (const QRegularExpressionMatch &match : include.globalMatch(text)) {
                const QString included = match.captured(2);
                if (match.captured(1) == QLatin1String("\"")) {
                    const TLibrary *owner = LibraryOfFolder(included);
                    if (owner && !reachable.contains(owner->Name))
                        found << path + QStringLiteral(": ") + included + QStringLiteral(" (") + owner->Name +
                                     QStringLiteral(" is not below ") + library.Name + QLatin1Char(')');
                    continue;
                }
                if (!library.Widgets && widgetsHeaders.contains(included))
                    found << path + QStringLiteral(": ") + included + QStringLiteral(" (a window header in ") +
                                 library.Name + QLatin1Char(')');
                for (const QString &outside : outsideNames)
                    if ((outside.endsWith(QLatin1Char('/')) ? included.startsWith(outside) : included == outside) &&
                        !library.Outside.contains(outside))
                        found << path + QStringLiteral(": ") + included + QStringLiteral(" (only its stand-in includes it)");
            }
        }
    }
    return found;
}

// The library a room belongs to; a library is its own.
QString LibraryOfRoom(const QString &name)
{
    return name.section(QLatin1Char('/'), 0, 0);
}

// The files of each library that register classes by name, the registries' own code aside:
// a newcomer following a registered name finds every line of a library in one unit, whatever
// room of it the unit stands in.
QHash<QString, QStringList> RegisteringFiles(const QString &root)
{
    static const QRegularExpression registration(QStringLiteral(
        R"(\b(RegisterClass<|RegisterComponentFactory\(|RegisterFrameworkClass\b|RegisterForm\(|)"
        R"(UFormClasses::Register<|UDacProviders::Register\(|RegisterSourceTypeClass\(|)"
        R"(RegisterDestTypeClass\(|TFrameworkClassRegistrar\b))"));
    static const QSet<QString> registries{"foundation/URttiUtil.h",
                                          "foundation/URttiUtil.cpp",
                                          "foundation/forms/UFormClasses.h",
                                          "platform/dac/UDacProvider.h",
                                          "platform/dac/UDacProvider.cpp",
                                          "engine/model/UConvertSessionObjectFactory.h",
                                          "engine/model/UConvertSessionObjectFactory.cpp",
                                          "engine/model/UFrameworkClassRegistrar.h"};
    QHash<QString, QStringList> found;
    for (const TLibrary &library : Libraries()) {
        QDirIterator files(root + QLatin1Char('/') + library.Folder,
                           {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = QDir(root).relativeFilePath(files.next());
            if (LibraryOfFolder(path) != &library || registries.contains(path))
                continue;
            QFile file(root + QLatin1Char('/') + path);
            if (!file.open(QIODevice::ReadOnly))
                found[LibraryOfRoom(library.Name)] << path + QStringLiteral(" (cannot be read)");
            else if (registration.match(QString::fromUtf8(file.readAll())).hasMatch())
                found[LibraryOfRoom(library.Name)] << path;
        }
    }
    for (QStringList &paths : found)
        paths.sort();
    return found;
}

// "<library>: <file>, <file>" for each library registering in more than one file.
QStringList SpreadRegistrations(const QString &root)
{
    QStringList spread;
    const QHash<QString, QStringList> found = RegisteringFiles(root);
    for (auto it = found.cbegin(); it != found.cend(); ++it)
        if (it.value().size() > 1)
            spread << it.key() + QStringLiteral(": ") + it.value().join(QStringLiteral(", "));
    spread.sort();
    return spread;
}

} // namespace

class tst_LibraryGraph : public QObject
{
    Q_OBJECT

private slots:
    void everyLibraryIncludesOnlyBelow()
    {
        const QString root = QStringLiteral(QM_TEST_SOURCE_DIR "/../..");
        for (const TLibrary &library : Libraries())
            QVERIFY2(QFileInfo(root + QLatin1Char('/') + library.Folder).isDir(), qPrintable(library.Folder));
        const QSet<QString> widgets = WidgetsHeaders();
        QVERIFY2(widgets.contains(QStringLiteral("QDialog")), "Qt's window headers are not where the test looks");
        // The breaking includes themselves, not only how many, so that the failure says what to move.
        const QStringList breaches = Breaches(root, widgets);
        QVERIFY2(breaches.isEmpty(), qPrintable(breaches.join(QLatin1Char('\n'))));
    }

    void everyLibraryFolderIsInTheGraph()
    {
        // A new library folder must take its place in the graph, or nothing would check it.
        const QString root = QStringLiteral(QM_TEST_SOURCE_DIR "/../..");
        QStringList unowned;
        for (const QString &top : {"foundation", "platform", "database", "engine", "wizard", "app", "tests/testkind",
                                   "bench"}) {
            QDirIterator files(root + QLatin1Char('/') + top, {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                               QDir::Files, QDirIterator::Subdirectories);
            while (files.hasNext()) {
                const QString path = QDir(root).relativeFilePath(files.next());
                if (!LibraryOfFolder(path))
                    unowned << path;
            }
        }
        QVERIFY2(unowned.isEmpty(), qPrintable(unowned.join(QLatin1Char('\n'))));
    }

    void everyLibraryRegistersInOneUnit()
    {
        const QString root = QStringLiteral(QM_TEST_SOURCE_DIR "/../..");
        const QStringList spread = SpreadRegistrations(root);
        QVERIFY2(spread.isEmpty(), qPrintable(spread.join(QLatin1Char('\n'))));
        // The product's own registrations, so that a check finding nothing is known to look.
        const QHash<QString, QStringList> found = RegisteringFiles(root);
        QCOMPARE(found.value(QStringLiteral("qm_wizard_forms")),
                 QStringList{QStringLiteral("wizard/forms/UWizardFormsClassInit.cpp")});
        QCOMPARE(found.value(QStringLiteral("qm_app")),
                 QStringList{QStringLiteral("app/UHarrowgateSessionObjectFactory.cpp")});
    }

    void spreadRegistrationsAreFound_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("spread");
        QTest::newRow("two units of one library")
            << QStringList{"wizard/parts/UPartsInit.cpp", "wizard/framework/USetsInit.cpp"}
            << QStringList{"qm_wizard: wizard/framework/USetsInit.cpp, wizard/parts/UPartsInit.cpp"};
        QTest::newRow("one unit in each of two libraries")
            << QStringList{"wizard/UWizardClassInit.cpp", "wizard/forms/UWizardFormsClassInit.cpp"}
            << QStringList();
        QTest::newRow("two rooms of one library")
            << QStringList{"wizard/forms/pages/UPagesInit.cpp", "wizard/forms/UWizardFormsClassInit.cpp"}
            << QStringList{"qm_wizard_forms: wizard/forms/UWizardFormsClassInit.cpp, wizard/forms/pages/UPagesInit.cpp"};
        QTest::newRow("the registries' own code")
            << QStringList{"engine/UEngineClassInit.cpp", "engine/model/UConvertSessionObjectFactory.cpp",
                           "engine/model/UFrameworkClassRegistrar.h"}
            << QStringList();
    }
    void spreadRegistrationsAreFound()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, spread);
        QTemporaryDir tree;
        QVERIFY(tree.isValid());
        for (const QString &file : files)
            TTestFiles::Write(tree.filePath(file),
                              QByteArray("void Register() { TRttiUtil::RegisterClass<TPart>(); }\n"));
        TTestFiles::Write(
            tree.filePath(QStringLiteral("engine/io/UReader.cpp")),
            QByteArray("// RegisterClasses() is called by the engine's unit.\nvoid Read() {}\n"));
        QCOMPARE(SpreadRegistrations(tree.path()), spread);
    }

    // The check on small trees of its own, so that a check that finds nothing is known to look.
    void breachesAreFound_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("breaches");
        QTest::newRow("engine includes the wizard")
            << "engine/io/UReader.cpp" << QByteArray("#include \"wizard/parts/UPart.h\"\n") << 1;
        QTest::newRow("dac includes the database") << "platform/dac/UQuery.h"
                                                   << QByteArray("  #  include \"database/UDBHelper.h\"\n") << 1;
        QTest::newRow("sqlite provider includes oracle provider")
            << "platform/sqlite/UDriver.cpp" << QByteArray("#include \"platform/oci/UOciApi.h\"\n") << 1;
        QTest::newRow("engine includes its own forms")
            << "engine/run/URun.cpp" << QByteArray("#include \"engine/forms/UForm.h\"\n") << 1;
        QTest::newRow("app includes app forms") << "app/cmdline/UCmd.cpp"
                                                << QByteArray("#include \"app/forms/UMainForm.h\"\n") << 1;
        QTest::newRow("wizard includes a window header") << "wizard/parts/UPart.cpp"
                                                         << QByteArray("#include <QDialog>\n") << 1;
        QTest::newRow("database includes QtWidgets by folder")
            << "database/UHelper.cpp" << QByteArray("#include <QtWidgets/QWidget>\n") << 1;
        QTest::newRow("engine includes sqlite") << "engine/io/UReader.cpp" << QByteArray("#include <sqlite3.h>\n")
                                                << 1;
        QTest::newRow("database includes libssh") << "database/USsh.cpp"
                                                  << QByteArray("#include <libssh/libssh.h>\n") << 1;
        QTest::newRow("every include downward passes")
            << "wizard/forms/pages/UPage.cpp"
            << QByteArray("#include \"wizard/parts/UPart.h\"\n#include \"engine/forms/UForm.h\"\n"
                          "#include \"database/forms/ULogon.h\"\n#include \"foundation/UObject.h\"\n"
                          "#include <QDialog>\n#include <QString>\n#include \"ui_UPage.h\"\n")
            << 0;
        QTest::newRow("stand-ins include their own") << "platform/sqlite/UDriver.cpp"
                                                     << QByteArray("#include <sqlite3.h>\n#include \"platform/dac/UQuery.h\"\n")
                                                     << 0;
        QTest::newRow("the longest folder owns the file")
            << "app/tasks/forms/UTaskForm.cpp"
            << QByteArray("#include \"app/tasks/UTask.h\"\n#include \"foundation/forms/UDialogs.h\"\n") << 0;
        QTest::newRow("tasks include the app above them")
            << "app/tasks/UTask.cpp" << QByteArray("#include \"app/UApp.h\"\n") << 1;
        QTest::newRow("the wizard's framework includes a page")
            << "wizard/forms/framework/UHost.cpp" << QByteArray("#include \"wizard/forms/pages/UPage.h\"\n") << 1;
        QTest::newRow("the wizard's framework includes a part's form")
            << "wizard/forms/framework/UHost.cpp" << QByteArray("#include \"wizard/forms/parts/UPartForm.h\"\n")
            << 1;
        QTest::newRow("a part's form includes a page")
            << "wizard/forms/parts/UPartForm.cpp" << QByteArray("#include \"wizard/forms/pages/UPage.h\"\n") << 1;
        QTest::newRow("a page includes the registration above it")
            << "wizard/forms/pages/UPage.cpp" << QByteArray("#include \"wizard/forms/UWizardFormsClassInit.h\"\n")
            << 1;
        QTest::newRow("pages include the parts' forms and the framework")
            << "wizard/forms/pages/UPage.cpp"
            << QByteArray("#include \"wizard/forms/parts/UPartForm.h\"\n#include \"wizard/forms/framework/UHost.h\"\n")
            << 0;
        QTest::newRow("the registration includes every room")
            << "wizard/forms/UWizardFormsClassInit.cpp"
            << QByteArray("#include \"wizard/forms/pages/UPage.h\"\n#include \"wizard/forms/parts/UPartForm.h\"\n"
                          "#include \"wizard/forms/framework/UHost.h\"\n")
            << 0;
        QTest::newRow("the test kind includes the engine")
            << "tests/testkind/USqliteHelper.cpp" << QByteArray("#include \"engine/io/UWriter.h\"\n") << 1;
        QTest::newRow("the benchmark includes a window") << "bench/bench.cpp"
                                                         << QByteArray("#include \"app/forms/UMainForm.h\"\n") << 1;
    }
    void breachesAreFound()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, text);
        QFETCH(int, breaches);
        QTemporaryDir tree;
        QVERIFY(tree.isValid());
        TTestFiles::Write(tree.filePath(file), text);
        const QStringList found = Breaches(tree.path(), {QStringLiteral("QDialog"), QStringLiteral("QWidget"),
                                                         QStringLiteral("QtWidgets/QWidget")});
        QVERIFY2(found.size() == breaches, qPrintable(found.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(tst_LibraryGraph)
#include "tst_LibraryGraph.moc"
