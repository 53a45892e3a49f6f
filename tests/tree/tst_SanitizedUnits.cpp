// The sanitized program instruments whole folders: the entry and the command line, the run,
// the data-access layer, the Oracle provider and dialect, the engine's readers and writers.
// A unit of those folders missing from its build would run unsanitized with nothing to say
// so; this holds that the build's list has every one.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTest>

class tst_SanitizedUnits : public QObject
{
    Q_OBJECT

private slots:
    void everyUnitOfTheInstrumentedFoldersIsSanitized()
    {
        QFile list(QStringLiteral(QM_TEST_BINARY_DIR "/sanitized_units.txt"));
        if (!list.exists())
            QSKIP("the build makes no sanitized program");
        QVERIFY(list.open(QIODevice::ReadOnly | QIODevice::Text));
        QSet<QString> units;
        for (const QByteArray &line : list.readAll().split('\n'))
            if (!line.trimmed().isEmpty())
                units << QFileInfo(QString::fromUtf8(line.trimmed())).absoluteFilePath();

        const QString root = QFileInfo(QStringLiteral(QM_TEST_SOURCE_DIR "/../..")).absoluteFilePath();
        QStringList wanted{root + QStringLiteral("/app/UProgramEntry.cpp")};
        for (const QString &folder : {"app/cmdline", "engine/run", "engine/io", "engine/oracle", "database/oracle",
                                      "platform/dac", "platform/oci"})
            for (const QFileInfo &unit : QDir(root + QLatin1Char('/') + folder).entryInfoList({QStringLiteral("*.cpp")}))
                wanted << unit.absoluteFilePath();
        QVERIFY2(wanted.size() > 40, "the instrumented folders are not where the test looks");

        QStringList missing;
        for (const QString &unit : wanted)
            if (!units.contains(unit))
                missing << QDir(root).relativeFilePath(unit);
        QCOMPARE(missing, QStringList());
    }
};

QTEST_GUILESS_MAIN(tst_SanitizedUnits)
#include "tst_SanitizedUnits.moc"
