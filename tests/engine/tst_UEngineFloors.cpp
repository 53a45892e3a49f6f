// The engine's folders are floors: io (with oracle beside it), then model, then run, then
// forms. A file may include its own floor's headers and those below, never one above, so
// each floor builds and reads without the ones on top of it.

#include "tests/support/TTestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QHash<QString, int> &FloorLevels()
{
    static const QHash<QString, int> levels{
        {QStringLiteral("io"), 0},  {QStringLiteral("oracle"), 0}, {QStringLiteral("model"), 1},
        {QStringLiteral("run"), 2}, {QStringLiteral("forms"), 3},
    };
    return levels;
}

// Every include of a floor's file that names a header of a higher floor, as
// "<folder>/<file> -> <folder>/<header>". A header is found by its folder when the include
// writes one ("engine/run/UOutputer.h"), else by its file name, which is unique in the tree.
QStringList UpwardIncludes(const QString &engineRoot, const QString &floor)
{
    QHash<QString, QString> floorOfHeader;
    for (auto it = FloorLevels().cbegin(); it != FloorLevels().cend(); ++it) {
        const QDir folder(engineRoot + QLatin1Char('/') + it.key());
        for (const QString &header : folder.entryList({QStringLiteral("*.h")}, QDir::Files))
            floorOfHeader.insert(header, it.key());
    }
    static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*"([^"]+)\")"),
                                            QRegularExpression::MultilineOption);
    static const QRegularExpression engineFolder(QStringLiteral(R"(^engine/([a-z]+)/)"));
    const int level = FloorLevels().value(floor);
    QStringList found;
    const QDir folder(engineRoot + QLatin1Char('/') + floor);
    for (const QString &name : folder.entryList({QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files)) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            return {QStringLiteral("cannot read ") + file.fileName()};
        const QString text = QString::fromUtf8(file.readAll());
        for (const QRegularExpressionMatch &match : include.globalMatch(text)) {
            const QString path = match.captured(1);
            const QRegularExpressionMatch written = engineFolder.match(path);
            const QString target =
                written.hasMatch() ? written.captured(1) : floorOfHeader.value(QFileInfo(path).fileName());
            if (FloorLevels().contains(target) && FloorLevels().value(target) > level)
                found << floor + QLatin1Char('/') + name + QStringLiteral(" -> ") + target + QLatin1Char('/') +
                             QFileInfo(path).fileName();
        }
    }
    return found;
}
} // namespace

class tst_UEngineFloors : public QObject
{
    Q_OBJECT

private slots:
    void noFloorIncludesOneAbove_data()
    {
        QTest::addColumn<QString>("floor");
        for (const QString &floor : {QStringLiteral("io"), QStringLiteral("oracle"), QStringLiteral("model"),
                                     QStringLiteral("run"), QStringLiteral("forms")})
            QTest::newRow(qPrintable(floor)) << floor;
    }
    void noFloorIncludesOneAbove()
    {
        QFETCH(QString, floor);
        const QString engineRoot = QStringLiteral(QM_TEST_SOURCE_DIR "/../../engine");
        QVERIFY2(QFileInfo::exists(engineRoot + QLatin1Char('/') + floor), qPrintable(engineRoot));
        QCOMPARE(UpwardIncludes(engineRoot, floor), QStringList());
    }

    // The check itself, on a small tree of its own: an include upward is found whether it
    // writes the header's folder or only its name, and includes downward or outside the
    // engine pass.
    void upwardIncludesAreFound_data()
    {
        QTest::addColumn<QString>("floor");
        QTest::addColumn<QByteArray>("includes");
        QTest::addColumn<QStringList>("expected");
        const QString io = QStringLiteral("io/UReader.cpp -> ");
        QTest::newRow("io names a model header") << "io" << QByteArray("#include \"UModel.h\"\n")
                                                 << QStringList{io + "model/UModel.h"};
        QTest::newRow("io writes a run header's folder")
            << "io" << QByteArray("#include \"engine/run/URun.h\"\n") << QStringList{io + "run/URun.h"};
        QTest::newRow("oracle names a forms header")
            << "oracle" << QByteArray("  #  include \"UForm.h\"\n")
            << QStringList{QStringLiteral("oracle/UReader.cpp -> forms/UForm.h")};
        QTest::newRow("model names run and forms headers")
            << "model" << QByteArray("#include \"URun.h\"\n#include \"engine/forms/UForm.h\"\n")
            << QStringList{QStringLiteral("model/UReader.cpp -> run/URun.h"),
                           QStringLiteral("model/UReader.cpp -> forms/UForm.h")};
        QTest::newRow("run names a forms header")
            << "run" << QByteArray("#include \"UForm.h\"\n")
            << QStringList{QStringLiteral("run/UReader.cpp -> forms/UForm.h")};
        QTest::newRow("downward and outside the engine pass")
            << "forms"
            << QByteArray("#include \"URun.h\"\n#include \"engine/model/UModel.h\"\n#include \"UIo.h\"\n"
                          "#include \"UObject.h\"\n#include <QString>\n")
            << QStringList();
        QTest::newRow("oracle beside io passes")
            << "io" << QByteArray("#include \"UOracle.h\"\n#include \"engine/oracle/UOracle.h\"\n") << QStringList();
    }
    void upwardIncludesAreFound()
    {
        QFETCH(QString, floor);
        QFETCH(QByteArray, includes);
        QFETCH(QStringList, expected);
        QTemporaryDir tree;
        QVERIFY(tree.isValid());
        const QString root = tree.path();
        TTestFiles::Write(root + "/io/UIo.h", "#pragma once\n");
        TTestFiles::Write(root + "/oracle/UOracle.h", "#pragma once\n");
        TTestFiles::Write(root + "/model/UModel.h", "#pragma once\n");
        TTestFiles::Write(root + "/run/URun.h", "#pragma once\n");
        TTestFiles::Write(root + "/forms/UForm.h", "#pragma once\n");
        TTestFiles::Write(root + QLatin1Char('/') + floor + "/UReader.cpp", includes);
        QCOMPARE(UpwardIncludes(root, floor), expected);
    }
};

QTEST_GUILESS_MAIN(tst_UEngineFloors)
#include "tst_UEngineFloors.moc"
