// Sessions and session files: hand-made files of every kind, loaded and saved through a
// factory of memory parts.
#include "engine/model/UConvertItem.h"
#include "engine/model/UConvertMiscOptions.h"
#include "engine/model/UConvertRowsSelectOptions.h"
#include "engine/model/UConvertSession.h"
#include "engine/model/UMostRecentList.h"
#include "foundation/UException.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "foundation/UMemoryLogAppender.h"
#include "foundation/URegistryUtil.h"
#include "tests/support/TMemorySession.h"
#include "tests/support/TTestFiles.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Fixtures are read from the data folder of the source tree, named at build time by
// QM_TEST_SOURCE_DIR; tests only ever change copies made by Fixture.
const QString DataDir = QStringLiteral(QM_TEST_SOURCE_DIR "/data/");

QByteArray ReadFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(fileName));
    return file.readAll();
}

// Reads the most-recent list stored under the product key plus subKey, in the list's own order,
// newest first.
QStringList RecentFiles(const QString &subKey)
{
    TMostRecentList list;
    list.SetKeyPath(TMostRecentList::ProductKey() + subKey);
    TStringList items;
    list.GetItems(items);
    return items.ToQStringList();
}

// The list stores names with native separators, so expected names are converted in the same way
// before they are compared.
QString Native(const QString &fileName)
{
    return QDir::toNativeSeparators(fileName);
}

TMemorySourceOptions *MemorySource(const TConvertSession &session)
{
    return TRttiUtil::Cast<TMemorySourceOptions>(session.SourceSetOptions()->SourceOptions());
}

TMemoryDestOptions *MemoryDest(const TConvertSession &session)
{
    return TRttiUtil::Cast<TMemoryDestOptions>(session.DestSetOptions()->DestOptions());
}
} // namespace

class TestConvertSession : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TConvertSessionObjectFactory> m_factory;

    // A copy of a fixture in the test folder.
    QString Fixture(const QString &name, const QString &as = QString())
    {
        // Any copy and backup left by an earlier test are removed first, so a .bak found later can
        // only come from the save under test.
        const QString target = m_dir.filePath(as.isEmpty() ? name : as);
        QFile::remove(target);
        QFile::remove(target + QStringLiteral(".bak"));
        TTestFiles::Write(target, ReadFile(DataDir + name));
        return target;
    }

    // A session with no file, made from the convert type TableToTable alone.
    std::unique_ptr<TConvertSession> NewTableSession()
    {
        return m_factory->NewSessionFromTypeOptions(
            TConvertTypeOptions::NewFromConvertType(QStringLiteral("TableToTable")));
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // The recent-file lists written through the registry facade land in this temporary store;
        // listingTheNewestFileAgainWritesNothing reads it as a file under registry.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           m_dir.filePath(QStringLiteral("registry")));
        m_factory = TConvertSessionObjectFactory::Create<TMemorySessionFactory>();
    }

    void init()
    {
        // Each test starts with empty recent lists and the same memory tables: ORDERS of 25 rows,
        // ORDERS_2024 of 3 and CUSTOMERS of 2. The sample size checked in
        // similarTablesRunItemByItem depends on these counts.
        TRegistryFacade::DeleteKey(QStringLiteral("Software"));
        MemoryTables().clear();
        MemoryTables().insert(QStringLiteral("ORDERS"), OrdersTable(25));
        MemoryTables().insert(QStringLiteral("ORDERS_2024"), OrdersTable(3));
        MemoryTables().insert(QStringLiteral("CUSTOMERS"), OrdersTable(2));
    }

    void loadThenSaveKeepsEveryByte_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("convertType");
        QTest::addColumn<QString>("subKey");
        // Each fixture's extension goes with one convert type and its own recent-list key; the
        // schema session is listed under AllSessions.
        QTest::newRow("table") << "table.uld"
                               << "TableToTable"
                               << "TableSessions";
        QTest::newRow("query") << "query.ulq"
                               << "QueryToTable"
                               << "QuerySessions";
        QTest::newRow("similar tables") << "similar.uls"
                                        << "TableSetToTable"
                                        << "SimilarTablesSessions";
        QTest::newRow("schema") << "schema.ula"
                                << "TableSetToTableSet"
                                << "AllSessions";
    }
    void loadThenSaveKeepsEveryByte()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, convertType);
        QFETCH(QString, subKey);
        const QString fileName = Fixture(fixture);
        const QByteArray original = ReadFile(fileName);
        // Loading alone must leave the session unmodified and list the file as its most recent
        // entry.
        std::unique_ptr<TConvertSession> session = m_factory->NewConvertSession(fileName);
        QCOMPARE(session->ConvertTypeOptions()->ConvertType, convertType);
        QCOMPARE(session->Section(), QStringLiteral("Load"));
        QVERIFY(!session->IsModified());
        session->SaveToFile(fileName);
        // Loading and saving again must give back every byte of the file, and the backup holds the
        // bytes that were there before the save.
        QCOMPARE(ReadFile(fileName), original);
        QCOMPARE(ReadFile(fileName + QStringLiteral(".bak")), original);
        QCOMPARE(RecentFiles(subKey), QStringList({Native(fileName)}));
    }

    void tableSessionReadsItsModels()
    {
        std::unique_ptr<TConvertSession> session =
            m_factory->NewConvertSession(Fixture(QStringLiteral("table.uld")));
        TMemorySourceOptions *source = MemorySource(*session);
        // The file holds Columns=1|3|4, but the model holds 0, 2 and 3: numbers are one-based in
        // the file and zero-based in memory, as the columns case of
        // oneChangedOptionChangesOnlyItsLine shows the other way round.
        QCOMPARE(source->Columns->ToQStringList(), QStringList({"0", "2", "3"}));
        QCOMPARE(source->SelectedColumnNames->ToQStringList(), QStringList({"ID", "NAME", "PRICE"}));
        QVERIFY(source->MapColumns);
        QCOMPARE(static_cast<int>(source->SampleRows().size()), 10);
        QCOMPARE(source->OriginColumnNames().Count(), 5);
        QCOMPARE(MemoryDest(*session)->FieldCount(), 3);
        QCOMPARE(session->MiscOptions()->ErrorsToAllow, 50);
        // Six models, with the convert type first and the misc options last.
        QCOMPARE(session->ModelCount(), 6);
        QCOMPARE(session->Model(0), session->ConvertTypeOptions());
        QCOMPARE(session->Model(5), session->MiscOptions());
        // The description joins its From and To lines with CRLF.
        QCOMPARE(session->Description(), QStringLiteral("From : Memory: ORDERS\r\nTo : Memory: ORDERS_COPY"));
    }

    void oneChangedOptionChangesOnlyItsLine_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("errors to allow")
            << 0 << QByteArray("ErrorsToAllow=50") << QByteArray("ErrorsToAllow=7");
        QTest::newRow("map columns") << 1 << QByteArray("MapColumns=1") << QByteArray("MapColumns=0");
        QTest::newRow("columns") << 2 << QByteArray("Columns=1|3|4") << QByteArray("Columns=2|1");
        // Line breaks of both kinds in the filter, LF and CRLF, are saved on one line as {<br>},
        // so the value never spans lines of the file.
        QTest::newRow("multi-line text")
            << 3 << QByteArray("Filter=") << QByteArray("Filter=a{<br>}b{<br>}c");
    }
    void oneChangedOptionChangesOnlyItsLine()
    {
        QFETCH(int, option);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        const QString fileName = Fixture(QStringLiteral("table.uld"));
        const QByteArray original = ReadFile(fileName);
        std::unique_ptr<TConvertSession> session = m_factory->NewConvertSession(fileName);
        TMemorySourceOptions *source = MemorySource(*session);
        switch (option) {
        case 0:
            session->MiscOptions()->ErrorsToAllow = 7;
            break;
        case 1:
            source->MapColumns = false;
            break;
        case 2:
            // The zero-based columns 1 and 0 are saved as 2|1, shifted up by one.
            source->Columns->Assign(TStringList(QStringList({"1", "0"})));
            break;
        case 3:
            source->Filter = QStringLiteral("a\nb\r\nc");
            break;
        }
        QVERIFY(session->IsModified());
        session->SaveToFile(fileName);
        QByteArray expected = original;
        // Only the one line is swapped in the expected bytes; the check that it now differs guards
        // against a before line missing from the fixture, which would make the comparison pass
        // with nothing changed.
        expected.replace("\r\n" + before + "\r\n", "\r\n" + after + "\r\n");
        QVERIFY(expected != original);
        QCOMPARE(ReadFile(fileName), expected);
        QCOMPARE(ReadFile(fileName + QStringLiteral(".bak")), original);
        // A successful save clears the modified flag.
        QVERIFY(!session->IsModified());
    }

    void newSessionJoinsAFileWithLogonSections()
    {
        // The file holds only logon sections: the save must keep them byte for byte at its start
        // and add the Load section after them.
        const QByteArray logons =
            "[SourceDB]\r\noracle_username=scott\r\n\r\n[TargetDB]\r\noracle_username=tiger\r\n";
        const QString fileName = m_dir.filePath(QStringLiteral("logons.uld"));
        TTestFiles::Write(fileName, logons);
        std::unique_ptr<TConvertSession> session = NewTableSession();
        MemorySource(*session)->SetSourceName(QStringLiteral("ORDERS"));
        session->SaveToFile(fileName);
        const QByteArray saved = ReadFile(fileName);
        QVERIFY(saved.startsWith(logons));
        QVERIFY(saved.mid(logons.size())
                    .startsWith("[Load]\r\nConvertType=TableToTable\r\nSourceType=Table\r\n"));

        std::unique_ptr<TConvertSession> loaded = m_factory->NewConvertSession(fileName);
        QCOMPARE(MemorySource(*loaded)->Table, QStringLiteral("ORDERS"));
        QVERIFY(!loaded->IsModified());
    }

    void backupHoldsTheTextOfTheSaveBefore()
    {
        const QString fileName = m_dir.filePath(QStringLiteral("twice.uld"));
        std::unique_ptr<TConvertSession> session = NewTableSession();
        // The first save of a new file has nothing to back up, so no .bak appears.
        session->SaveToFile(fileName);
        QVERIFY(!QFile::exists(fileName + QStringLiteral(".bak")));
        const QByteArray first = ReadFile(fileName);
        session->MiscOptions()->LogFile = QStringLiteral("second.log");
        session->SaveToFile(fileName);
        // The second save's backup holds exactly the text of the first save.
        QCOMPARE(ReadFile(fileName + QStringLiteral(".bak")), first);
        QVERIFY(ReadFile(fileName).contains("LogFile=second.log\r\n"));
    }

    // A model that cannot be written must leave the file whole and out of the list.
    void failedSaveLeavesTheFileAsItWas()
    {
        const QString fileName = Fixture(QStringLiteral("table.uld"));
        const QByteArray original = ReadFile(fileName);
        std::unique_ptr<TConvertSession> session = m_factory->NewConvertSession(fileName);
        // A change to a model that is written before the failing one; it must not reach the file.
        session->MiscOptions()->ErrorsToAllow = 1; // written before the failing model
        TDestItemInfo info;
        // A field name with a line break makes SaveToFile raise EArgumentError.
        info.FieldName = QStringLiteral("TWO\nLINES");
        MemoryDest(*session)->AddField(info);
        QVERIFY_THROWS_EXCEPTION(EArgumentError, session->SaveToFile(fileName));
        // The file keeps its original bytes although ErrorsToAllow was changed: no part of the
        // failed save reaches it.
        QCOMPARE(ReadFile(fileName), original);

        const QString newFile = m_dir.filePath(QStringLiteral("never.uld"));
        QVERIFY_THROWS_EXCEPTION(EArgumentError, session->SaveToFile(newFile));
        // A failed save to a new name creates no file and adds no recent-list entry; the list
        // still holds only the file that was loaded.
        QVERIFY(!QFile::exists(newFile));
        QCOMPARE(RecentFiles(QStringLiteral("TableSessions")), QStringList({Native(fileName)}));
        // The session still belongs to the file it came from, not to the one never written.
        QCOMPARE(session->FileName(), fileName);
        QCOMPARE(session->GetFileName(), fileName);

        std::unique_ptr<TConvertSession> unsaved = NewTableSession();
        MemoryDest(*unsaved)->AddField(info);
        // A session that has never been saved stays without a file name and stays modified after
        // the failed save.
        QVERIFY_THROWS_EXCEPTION(EArgumentError, unsaved->SaveToFile(newFile));
        QVERIFY(unsaved->FileName().isEmpty());
        QVERIFY(unsaved->IsModified());
    }

    void emptyConvertTypeComesFromTheExtension()
    {
        const QString fileName = Fixture(QStringLiteral("query.ulq"), QStringLiteral("untyped.ulq"));
        QByteArray content = ReadFile(fileName);
        // With the type blanked, loading takes QueryToTable from the .ulq extension and still
        // reads the other models: the table, the two-line filter and the skipped rows.
        content.replace("ConvertType=QueryToTable", "ConvertType=");
        TTestFiles::Write(fileName, content);
        std::unique_ptr<TConvertSession> session = m_factory->NewConvertSession(fileName);
        QCOMPARE(session->ConvertTypeOptions()->ConvertType, QStringLiteral("QueryToTable"));
        QCOMPARE(MemorySource(*session)->Table, QStringLiteral("ORDERS"));
        // The filter's lines are restored joined by CRLF.
        QCOMPARE(MemorySource(*session)->Filter, QStringLiteral("PRICE > 10\r\nand QTY < 5"));
        QCOMPARE(session->RowsSelectOptions()->SkipRows, 10);
        QCOMPARE(RecentFiles(QStringLiteral("QuerySessions")), QStringList({Native(fileName)}));
    }

    void loadStopsAtTheModelThatFails()
    {
        const QString fileName = Fixture(QStringLiteral("table.uld"), QStringLiteral("broken.uld"));
        QByteArray content = ReadFile(fileName);
        // "three" is no column number, so loading raises EConvertError at the source model. The
        // convert type read before it keeps its Table source type, and the misc options after it
        // keep their initial 0.
        content.replace("Columns=1|3|4", "Columns=1|three");
        TTestFiles::Write(fileName, content);
        std::unique_ptr<TConvertSession> session = NewTableSession();
        QVERIFY_THROWS_EXCEPTION(EConvertError, session->LoadFromFile(fileName));
        QCOMPARE(session->ConvertTypeOptions()->SourceType, QStringLiteral("Table"));
        QCOMPARE(session->MiscOptions()->ErrorsToAllow, 0); // never reached
    }

    void mostRecentListKeepsTenNewestFirst()
    {
        QStringList files;
        // Twelve saves: the list keeps only the ten newest, files 11 down to 2, newest first.
        for (int i = 0; i < 12; ++i) {
            files << m_dir.filePath(QStringLiteral("recent%1.uld").arg(i));
            NewTableSession()->SaveToFile(files.last());
        }
        QStringList expected;
        for (int i = 11; i >= 2; --i)
            expected << Native(files[i]);
        QCOMPARE(RecentFiles(QStringLiteral("TableSessions")), expected);

        // Loading an entry that is already listed moves it to the top without a second copy.
        m_factory->NewConvertSession(files[5]); // loading lists it again, at the top
        expected.removeAll(Native(files[5]));
        expected.prepend(Native(files[5]));
        QCOMPARE(RecentFiles(QStringLiteral("TableSessions")), expected);
        const QString key = TMostRecentList::ProductKey() + QStringLiteral("TableSessions");
        // Store values are named 1 to 10, with 1 the newest and 10 the oldest; there is never an
        // 11.
        QCOMPARE(TRegistryFacade::ReadString(key, QStringLiteral("1")), Native(files[5]));
        QCOMPARE(TRegistryFacade::ReadString(key, QStringLiteral("10")), Native(files[2]));
        QVERIFY(!TRegistryFacade::ValueExists(key, QStringLiteral("11")));

        TMostRecentList list;
        list.SetKeyPath(key);
        // Removing an entry moves the later ones up, so after one of ten is removed, the value 10
        // no longer exists.
        list.Remove(files[11]); // no gap is left behind
        expected.removeAll(Native(files[11]));
        QCOMPARE(RecentFiles(QStringLiteral("TableSessions")), expected);
        QVERIFY(!TRegistryFacade::ValueExists(key, QStringLiteral("10")));
        list.Clear();
        QVERIFY(RecentFiles(QStringLiteral("TableSessions")).isEmpty());
    }

    // A scheduled run loads the same file every time: the store, which every write replaces
    // and syncs, is written only when the list changes.
    void listingTheNewestFileAgainWritesNothing()
    {
        const QString first = m_dir.filePath(QStringLiteral("first.uld"));
        const QString second = m_dir.filePath(QStringLiteral("second.uld"));
        NewTableSession()->SaveToFile(first);
        // The second file was saved last, so it heads the list.
        NewTableSession()->SaveToFile(second);
        // A comment is dropped by any write of the store, so it shows whether one happened.
        const QString store = m_dir.filePath(QStringLiteral("registry/Quillmere/registry.conf"));
        QByteArray marked = ReadFile(store) + "; not written since\n";
        TTestFiles::Write(store, marked);

        // Loading the file already at the top leaves the list as it was, so the store keeps the
        // marker; loading the other one reorders the list, and that write drops the marker.
        m_factory->NewConvertSession(second);
        QVERIFY(ReadFile(store).contains("; not written since"));
        m_factory->NewConvertSession(first);
        QVERIFY(!ReadFile(store).contains("; not written since"));
        QCOMPARE(RecentFiles(QStringLiteral("TableSessions")), QStringList({Native(first), Native(second)}));
    }

    void savingTheModelsAloneMakesNoBackupAndNoEntry()
    {
        const QString fileName = Fixture(QStringLiteral("table.uld"), QStringLiteral("recent.uld"));
        std::unique_ptr<TConvertSession> session = NewTableSession();
        // SaveModels writes into the existing file, whose SourceDB section survives, but it is not
        // a full save: there is no backup, no recent entry and no file name bound to the session.
        session->SaveModels(fileName);
        QVERIFY(!QFile::exists(fileName + QStringLiteral(".bak")));
        QVERIFY(RecentFiles(QStringLiteral("TableSessions")).isEmpty());
        QVERIFY(ReadFile(fileName).contains("[SourceDB]\r\n"));
        QVERIFY(session->FileName().isEmpty());
    }

    void newSessionIsBlankAndModified()
    {
        std::unique_ptr<TConvertSession> session = NewTableSession();
        // A new session counts as modified and blank, its description has empty From and To parts,
        // and with no file GetFileName gives the description.
        QVERIFY(session->IsModified());
        QVERIFY(session->IsBlank());
        QCOMPARE(session->Description(), QStringLiteral("From : \r\nTo : "));
        QCOMPARE(session->GetFileName(), session->Description());
        MemoryDest(*session)->Table = QStringLiteral("T");
        QVERIFY(!session->IsBlank());
        const QString fileName = m_dir.filePath(QStringLiteral("blank.uld"));
        session->SaveToFile(fileName);
        QCOMPARE(session->GetFileName(), fileName);
        QVERIFY(!session->IsModified());
        MemoryDest(*session)->Table.clear();
        // After the save, emptying the table again makes the session modified but not blank,
        // because it now has a file.
        QVERIFY(!session->IsBlank()); // a session with a file is worth asking about
        QVERIFY(session->IsModified());
    }

    void configOneHandsTheItemItsOptions()
    {
        TMemoryLogAppender log;
        // The appender collects what the models log during ConfigOne and is removed straight after
        // it, so only that output is in the text.
        TLog::Global()->AddAppender(&log);
        std::unique_ptr<TConvertSession> session =
            m_factory->NewConvertSession(Fixture(QStringLiteral("table.uld")));
        QCOMPARE(session->ItemCount(), 1);
        session->ConfigOne(0);
        TLog::Global()->RemoveAppender(&log);
        const TConvertItem *item = session->ConvertItem();
        // The item is given the session's own option objects, not copies: the pointers are equal.
        QCOMPARE(item->SourceOptions, session->SourceSetOptions()->SourceOptions());
        QCOMPARE(item->DestOptions, session->DestSetOptions()->DestOptions());
        QCOMPARE(item->RowsSelectOptions, session->RowsSelectOptions());
        QCOMPARE(item->MiscOptions, session->MiscOptions());
        QVERIFY(!item->NeedsSample);
        const QString text = log.GetText();
        const qsizetype convertType =
            text.indexOf(QLatin1String("DataConvertModel class TConvertTypeOptions"));
        const qsizetype source = text.indexOf(QLatin1String("DataConvertModel class TTest1ItemSourceSet"));
        const qsizetype misc = text.indexOf(QLatin1String("DataConvertModel class TConvertMiscOptions"));
        // The models log in session order: the convert type, then the source set, then the misc
        // options.
        QVERIFY(convertType >= 0 && convertType < source && source < misc);
        QVERIFY(session->CanConvertCurrent());
        // A destination that takes only the structure makes the current item one that cannot be
        // converted.
        MemoryDest(*session)->StructOnly = true;
        QVERIFY(!session->CanConvertCurrent());
        QCOMPARE(session->CurrentSourceName(), QStringLiteral("ORDERS"));
        QCOMPARE(session->CurrentDestName(), QStringLiteral("ORDERS_COPY"));
    }

    void similarTablesRunItemByItem()
    {
        std::unique_ptr<TConvertSession> session =
            m_factory->NewConvertSession(Fixture(QStringLiteral("similar.uls")));
        QCOMPARE(session->ItemCount(), 2);
        QCOMPARE(MemorySource(*session)->SetType(), QStringLiteral("SetTypeNTo1"));
        // The second of the two similar tables is ORDERS_2024. Its item needs a sample, and the
        // sample has 3 rows because the table has 3; the target is shared, and this is its last
        // item but not its first.
        session->ConfigOne(1);
        QVERIFY(session->ConvertItem()->NeedsSample);
        QCOMPARE(session->CurrentSourceName(), QStringLiteral("ORDERS_2024"));
        QCOMPARE(static_cast<int>(MemorySource(*session)->SampleRows().size()), 3);
        const TDestOptions *dest = session->DestSetOptions()->DestOptions();
        QVERIFY(dest->IsSharedTarget && !dest->IsFirstItem && dest->IsLastItem);
        // After the item is converted, its index is recorded in the item map.
        session->AfterConvertOne(1);
        QCOMPARE(static_cast<TTestItemMap *>(session->ItemMapOptions())->ConvertedItems,
                 std::vector<int>({1}));
    }

    void schemaItemsGetTheirOwnTarget()
    {
        std::unique_ptr<TConvertSession> session =
            m_factory->NewConvertSession(Fixture(QStringLiteral("schema.ula")));
        QCOMPARE(session->ItemCount(), 2);
        // In a schema session, each item is mapped to its own table in the target schema.
        session->ConfigOne(1);
        QCOMPARE(session->CurrentDestName(), QStringLiteral("TARGET.CUSTOMERS"));
        QVERIFY(session->DestSetOptions()->DestOptions()->IsMappedItem);
        QCOMPARE(session->Description(),
                 QStringLiteral("From : Memory tables: ORDERS,CUSTOMERS\r\nTo : Memory schema: TARGET"));
    }

    void runLogMustNotOverwriteAFileSource_data()
    {
        QTest::addColumn<QString>("logFile");
        QTest::addColumn<bool>("refused");
        // The log file is compared with the source file by exact name: only the same case is
        // refused.
        QTest::newRow("same file") << "orders.txt" << true;
        QTest::newRow("other case") << "ORDERS.TXT" << false;
        QTest::newRow("other file") << "run.log" << false;
    }
    void runLogMustNotOverwriteAFileSource()
    {
        QFETCH(QString, logFile);
        QFETCH(bool, refused);
        MemoryTables().insert(QStringLiteral("orders.txt"), OrdersTable(2));
        auto session = m_factory->NewSessionFromTypeOptions(
            TConvertTypeOptions::NewFromConvertType(QStringLiteral("TxtToTable")));
        session->SourceSetOptions()->SourceOptions()->SetSourceName(QStringLiteral("orders.txt"));
        session->MiscOptions()->LogFile = logFile;
        try {
            session->ConfigOne(0);
            QVERIFY(!refused);
        } catch (const Exception &e) {
            QVERIFY(refused);
            QCOMPARE(e.Message(), QStringLiteral("Log File can not set to Source Data File."));
        }
    }

    void comparisonNeedsASessionOfTheClass()
    {
        // A session of another class: comparing a convert session with it raises EInvalidCast
        // instead of returning false.
        class TOtherSession : public TTaskSession
        {
        public:
            bool SameAs(const TTaskSession &) const override { return false; }
            void SaveModels(const QString &) override {}
            bool IsBlank() const override { return true; }
            std::unique_ptr<TTaskSession> NewComparisonSession() const override { return nullptr; }
            QString Description() const override { return QString(); }
        };
        TOtherSession other;
        QVERIFY_THROWS_EXCEPTION(EInvalidCast, NewTableSession()->SameAs(other));
    }

    void processWideFactoryIsTheDefault()
    {
        // With no factory given and no process-wide factory set, construction raises. The
        // process-wide factory is set only for the one construction and reset to null straight
        // after, so no other test depends on it.
        QVERIFY_THROWS_EXCEPTION(Exception, TConvertSession(TConvertTypeOptions::NewFromConvertType(
                                                QStringLiteral("TableToTable"))));
        SessionObjectFactory = m_factory.get();
        TConvertSession session(TConvertTypeOptions::NewFromConvertType(QStringLiteral("TableToTable")));
        SessionObjectFactory = nullptr;
        QCOMPARE(&session.Factory(), m_factory.get());
        QVERIFY(session.SourceSetOptions()->SourceOptions() != nullptr);
    }
};

QTEST_GUILESS_MAIN(TestConvertSession)
#include "tst_UConvertSession.moc"
