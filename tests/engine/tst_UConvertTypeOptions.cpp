/*
 * Qt Test cases for the conversion-type options model. They check how a combined convert type such
 * as "QueryToTable" splits into source and destination types and which shape (one-to-one,
 * set-to-one, set-to-set) it gets. They also cover the type-name helpers, saving to and reloading
 * from an ini-style session file, finding the session section, building options from a file,
 * resolving the unload destination type, and cloning. Each file-based test writes its input into
 * the shared temporary directory and then calls a static reader on that path. Data-driven tests
 * pair a _data method that adds columns and rows with a test method that fetches them per row.
 */
#include "engine/model/UConvertRowsSelectOptions.h"
#include "engine/model/UConvertTypeOptions.h"
#include "engine/model/UConvertTypes.h"
#include "foundation/UException.h"
#include "foundation/UMyIniFile.h"
#include "tests/support/TTestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestConvertTypeOptions : public QObject
{
    Q_OBJECT

private:
    // Shared by every test; rows reuse fixed file names such as "section.uld", so each row
    // overwrites the previous file. QTemporaryDir deletes the directory when the test object is
    // destroyed.
    QTemporaryDir m_dir;

private slots:
    void splitsConvertTypeAndTellsTheShape_data()
    {
        QTest::addColumn<QString>("convertType");
        QTest::addColumn<QString>("sourceType");
        QTest::addColumn<QString>("destType");
        QTest::addColumn<QString>("shape");
        QTest::newRow("table to table") << "TableToTable"
                                        << "Table"
                                        << "Table"
                                        << "1-1";
        QTest::newRow("query to table") << "QueryToTable"
                                        << "Query"
                                        << "Table"
                                        << "1-1";
        QTest::newRow("similar tables") << "TableSetToTable"
                                        << "TableSet"
                                        << "Table"
                                        << "N-1";
        QTest::newRow("schema") << "TableSetToTableSet"
                                << "TableSet"
                                << "TableSet"
                                << "N-N";
        // None of the three shape checks accepts a single source with a set destination, so this
        // row expects the fallback "none".
        QTest::newRow("one to a set belongs nowhere") << "TableToTableSet"
                                                      << "Table"
                                                      << "TableSet"
                                                      << "none";
        // "Set" is only recognised with a capital S, so "Tableset" is a plain type and the pair
        // counts as one-to-one.
        QTest::newRow("lower-case set is no set") << "TablesetToTable"
                                                  << "Tableset"
                                                  << "Table"
                                                  << "1-1";
        // Without "To", both halves come back empty, and the empty pair still classifies as
        // one-to-one.
        QTest::newRow("no To") << "Table"
                               << ""
                               << ""
                               << "1-1";
    }
    void splitsConvertTypeAndTellsTheShape()
    {
        QFETCH(QString, convertType);
        QFETCH(QString, sourceType);
        QFETCH(QString, destType);
        QFETCH(QString, shape);
        const auto options = TConvertTypeOptions::NewFromConvertType(convertType);
        QCOMPARE(options->ConvertType, convertType);
        QCOMPARE(options->SourceType, sourceType);
        QCOMPARE(options->DestType, destType);
        // Building from a convert type alone never fills the store type.
        QVERIFY(options->SourceStoreType.isEmpty());
        // The checks run in order and the first match wins; "none" survives only when all three
        // reject.
        QString actual = QStringLiteral("none");
        if (UConvertTypeOptions::IsOneToOne(*options))
            actual = QStringLiteral("1-1");
        else if (UConvertTypeOptions::IsSetToOne(*options))
            actual = QStringLiteral("N-1");
        else if (UConvertTypeOptions::IsSetToSet(*options))
            actual = QStringLiteral("N-N");
        QCOMPARE(actual, shape);
    }

    void typeNameRules_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("isSet");
        QTest::addColumn<QString>("itemType");
        QTest::addColumn<QString>("itemWord");
        // A set type ends in "Set" and its item type is the name without that suffix; "tables" and
        // "collections" are the specific item words.
        QTest::newRow("table set") << "TableSet" << true << "Table"
                                   << "tables";
        QTest::newRow("collections") << "MongoCollectionSet" << true << "MongoCollection"
                                     << "collections";
        QTest::newRow("file set") << "TxtSet" << true << "Txt"
                                  << "files";
        // Non-set types give an empty item type but still report the default word "files".
        QTest::newRow("table") << "Table" << false << ""
                               << "files";
        QTest::newRow("lower case") << "tableset" << false << ""
                                    << "files";
    }
    void typeNameRules()
    {
        QFETCH(QString, type);
        QFETCH(bool, isSet);
        QFETCH(QString, itemType);
        QFETCH(QString, itemWord);
        QCOMPARE(UConvertTypes::IsSetType(type), isSet);
        QCOMPARE(UConvertTypes::SetTypeToItemType(type), itemType);
        QCOMPARE(UConvertTypes::GetItemWord(type), itemWord);
    }

    void savesInOrderAndLoadsBack()
    {
        const QString fileName = m_dir.filePath(QStringLiteral("save.uld"));
        // The existing key and the following section must survive the save, which proves the save
        // edits only its own section in place.
        TTestFiles::Write(fileName, "[Load]\r\nOther=kept\r\n[SourceDB]\r\nUser=scott\r\n");
        auto options = TConvertTypeOptions::NewFromConvertType(QStringLiteral("QueryToTable"));
        options->SourceStoreType = QStringLiteral("Url");
        options->SaveToFile(fileName, QStringLiteral("Load"));

        QFile file(fileName);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // New keys are appended at the end of [Load], before [SourceDB], in the fixed order
        // ConvertType, SourceType, DestType, SourceStoreType, with CRLF line endings.
        QCOMPARE(file.readAll(),
                 QByteArray("[Load]\r\nOther=kept\r\nConvertType=QueryToTable\r\nSourceType=Query\r\n"
                            "DestType=Table\r\nSourceStoreType=Url\r\n[SourceDB]\r\nUser=scott\r\n"));

        TConvertTypeOptions loaded;
        loaded.LoadFromFile(fileName, QStringLiteral("Load"));
        // SameAs compares all four fields, so clearing only SourceStoreType is enough to break
        // equality.
        QVERIFY(loaded.SameAs(*options));
        loaded.SourceStoreType.clear();
        QVERIFY(!loaded.SameAs(*options));
        QVERIFY(loaded.Description() == QStringLiteral("DataConvertModel class TConvertTypeOptions"));
    }

    void sameAsRefusesAnotherModel()
    {
        TConvertTypeOptions options;
        TConvertRowsSelectOptions other;
        // Comparing against a different model class throws rather than returning false.
        QVERIFY_THROWS_EXCEPTION(EInvalidCast, options.SameAs(other));
    }

    void sessionSection_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("section");
        // Load is preferred even when a Convert section comes earlier, and matching ignores case.
        // For example, "[LOAD]" is found, but the canonical "Load" is returned.
        QTest::newRow("load wins over an earlier convert")
            << QByteArray("[Convert]\r\nA=1\r\n[LOAD]\r\nB=2\r\n") << "Load";
        QTest::newRow("unload") << QByteArray("[Export]\r\n[Unload]\r\n") << "Unload";
        QTest::newRow("convert") << QByteArray("[convert]\r\n") << "Convert";
        // A key named Load inside another section does not count, so no section gives an empty
        // string.
        QTest::newRow("none") << QByteArray("[SourceDB]\r\nLoad=1\r\n") << "";
    }
    void sessionSection()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, section);
        const QString fileName = m_dir.filePath(QStringLiteral("section.uld"));
        TTestFiles::Write(fileName, content);
        QCOMPARE(TConvertTypeOptions::GetSessionSection(fileName), section);
    }

    void newFromSessionFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("found");
        QTest::newRow("complete") << QByteArray("[Load]\r\nConvertType=TableToTable\r\nSourceType=Table\r\n"
                                                "DestType=Table\r\n")
                                  << true;
        // An empty DestType is treated like a missing one, so no options object is created.
        QTest::newRow("empty destination")
            << QByteArray("[Load]\r\nConvertType=TableToTable\r\nSourceType=Table\r\nDestType=\r\n") << false;
        QTest::newRow("no section") << QByteArray("[Other]\r\nSourceType=Table\r\nDestType=Table\r\n")
                                    << false;
    }
    void newFromSessionFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, found);
        const QString fileName = m_dir.filePath(QStringLiteral("new.uld"));
        TTestFiles::Write(fileName, content);
        const auto options = TConvertTypeOptions::NewFromSessionFile(fileName);
        QCOMPARE(options != nullptr, found);
        // ToString joins "Name: value" pairs with ", "; the empty store type leaves nothing after
        // its colon.
        if (found)
            QCOMPARE(options->ToString(),
                     QStringLiteral(
                         "ConvertType: TableToTable, SourceType: Table, DestType: Table, SourceStoreType: "));
    }

    void unloadDestType_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("destType");
        // An explicit DestType wins over FileType.
        QTest::newRow("dest type") << QByteArray("[Unload]\r\nDestType=Excel\r\nFileType=Txt\r\n") << "Excel";
        // "SelectFile" defers to FileType, giving "Xml" here.
        QTest::newRow("select file reads file type")
            << QByteArray("[Unload]\r\nDestType=SelectFile\r\nFileType=Xml\r\n") << "Xml";
        // With DestType absent, FileType is used, and "csv" is normalised to "Txt".
        QTest::newRow("csv is txt") << QByteArray("[Unload]\r\nFileType=csv\r\n") << "Txt";
    }
    void unloadDestType()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, destType);
        const QString fileName = m_dir.filePath(QStringLiteral("unload.uld"));
        TTestFiles::Write(fileName, content);
        QCOMPARE(TConvertTypeOptions::GetUnloadDestType(fileName), destType);
    }

    void cloneFillsEmptyEnds()
    {
        TConvertTypeOptions options;
        options.ConvertType = QStringLiteral("TableToTable");
        options.DestType = QStringLiteral("TableSet");
        // Clone derives the empty SourceType "Table" from ConvertType but keeps the DestType
        // already set, even though ConvertType would give "Table".
        const auto clone = TConvertTypeOptions::Clone(options);
        QCOMPARE(clone->SourceType, QStringLiteral("Table"));
        QCOMPARE(clone->DestType, QStringLiteral("TableSet"));
    }
};

// Runs the suite under a QCoreApplication with no GUI; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestConvertTypeOptions)
#include "tst_UConvertTypeOptions.moc"
