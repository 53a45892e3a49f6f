// The application object in process: what its construction publishes and what its end
// clears, a refused second object, a failed start-up, shared databases, the database texts
// and the captures of the "Global" logger.

#include "app/UDebugHelper.h"
#include "app/UExceptionStat.h"
#include "app/UHarrowgate.h"
#include "app/cmdline/ULogonBatchFileCreator.h"
#include "database/UDBLogon.h"
#include "database/UDBObjectFactory.h"
#include "engine/io/UDBConvertObjectFactory.h"
#include "engine/io/UUniDBReader.h"
#include "engine/model/UConvertSessionObjectFactory.h"
#include "foundation/UException.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "foundation/UStringList.h"
#include "foundation/USystemUtil.h"
#include "platform/sqlite/SQLiteUniProvider.h"
#include "platform/dac/UDacConnection.h"
#include "tests/app/UTestKindQuillmere.h"
#include "tests/testkind/engine/UTestKindEngine.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {
class TSharedDBApp : public TTestKindQuillmere
{
    QM_OBJECT(UTestDBConvertApp, TSharedDBApp)
public:
    static TSharedDBApp *Instance() { return InstanceOf<TSharedDBApp>(); }

protected:
    bool SharesSourceDB() const override { return true; }
};

// A target kind no class is registered for: start-up fails while the services are made.
class TBrokenApp : public TTestKindQuillmere
{
    QM_OBJECT(UTestDBConvertApp, TBrokenApp)
public:
    static TBrokenApp *Instance() { return InstanceOf<TBrokenApp>(); }
    bool IsCommandLine() const override { return CommandLine; }
    static inline bool CommandLine = false;

protected:
    void InitDestDBKind() override { SetDestDBKind(QStringLiteral("NoSuchKind")); }
};

// Takes the path the test asks for; the window path's window is the test's own runner.
class TPathApp : public TTestKindQuillmere
{
    QM_OBJECT(UTestDBConvertApp, TPathApp)
public:
    static TPathApp *Instance() { return InstanceOf<TPathApp>(); }
    bool IsCommandLine() const override { return CommandLine; }
    static inline bool CommandLine = false;
};

// The application object as the class accessor makes it, ended with the scope as its run
// would end it.
template <typename T> struct TAppOwner
{
    TAppOwner() : App(T::Instance()) {}
    ~TAppOwner() { TApp::FreeSingleton(); }
    TApp *App;
};
} // namespace

class TestDBConvertApp : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;

    static void VerifyNothingPublished()
    {
        QVERIFY(SourceDBObject == nullptr);
        QVERIFY(TargetDBObject == nullptr);
        QVERIFY(SourceConvertObjectFactory == nullptr);
        QVERIFY(TargetConvertObjectFactory == nullptr);
        QVERIFY(SessionObjectFactory == nullptr);
        QVERIFY(!FixedDateTimeText);
        QVERIFY(!TApp::IsGUI());
        QVERIFY_THROWS_EXCEPTION(Exception, TApp::Instance());
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        qputenv("HOME", QFile::encodeName(m_folder.path()));
        TSQLiteUniProvider::Register();
        UTestKind::RegisterEngineClasses();
    }

    void withoutObjectTheAccessorsRaise()
    {
        const auto message = [](auto accessor) {
            try {
                accessor();
            } catch (const Exception &error) {
                return error.Message();
            }
            return QString();
        };
        QCOMPARE(message([] { TApp::Instance(); }), QStringLiteral("TApp not create."));
        QCOMPARE(message([] { TConvertApp::GetConvertApp(); }), QStringLiteral("TConvertApp not create."));
        QCOMPARE(message([] { TDBConvertApp::GetDBConvertApp(); }),
                 QStringLiteral("TDBConvertApp not create."));
        QVERIFY(!TApp::IsGUI());
    }

    void constructionPublishesTheServicesAndTheEndClearsThem()
    {
        {
            TAppOwner<TTestKindQuillmere> owner;
            TDBConvertApp *app = TDBConvertApp::GetDBConvertApp();
            QCOMPARE(TApp::Instance(), owner.App);
            QVERIFY(!TApp::IsGUI());
            QVERIFY(SourceDBObject != nullptr && TargetDBObject != nullptr &&
                    SourceDBObject != TargetDBObject);
            QCOMPARE(SourceDBObject->GetName(), QStringLiteral("Sqlite"));
            QCOMPARE(SourceConvertObjectFactory->Connection(), SourceDBObject->GetConnection());
            QCOMPARE(TargetConvertObjectFactory->Connection(), TargetDBObject->GetConnection());
            QCOMPARE(SessionObjectFactory, app->GetSessionObjectFactory());
            QVERIFY(FixedDateTimeText);
            // Nothing is logged on yet.
            QVERIFY(!SourceDBObject->GetDBLogon()->IsConnected());
            TLogonBatchFileCreator *creator = app->GetLogonBatchFileCreator();
            QCOMPARE(creator->SourceLogonOption(), SourceDBObject->GetDBLogon()->GetDBLogonOption());
            QCOMPARE(creator->TargetLogonOption(), TargetDBObject->GetDBLogon()->GetDBLogonOption());

            // A second object is refused and the first one stays.
            QVERIFY_THROWS_EXCEPTION(EAbort, TTestKindQuillmere());
            QCOMPARE(TApp::Instance(), owner.App);
            QVERIFY(SourceDBObject != nullptr);
        }
        VerifyNothingPublished();
    }

    void sharedTargetIsTheSourceObject()
    {
        {
            TAppOwner<TSharedDBApp> owner;
            QVERIFY(SourceDBObject != nullptr);
            QCOMPARE(TargetDBObject, SourceDBObject);
            QCOMPARE(TargetConvertObjectFactory->Connection(), SourceDBObject->GetConnection());
        }
        VerifyNothingPublished();
    }

    void failedStartUpReportsAndLeavesNothing_data()
    {
        QTest::addColumn<bool>("commandLine");
        QTest::addColumn<int>("reports");
        QTest::newRow("window") << false << 1;
        QTest::newRow("command line") << true << 0;
    }
    void failedStartUpReportsAndLeavesNothing()
    {
        QFETCH(bool, commandLine);
        QFETCH(int, reports);
        QStringList shown;
        TExceptionStat::SetReportDialog([&shown](const QString &message) { shown << message; });
        TBrokenApp::CommandLine = commandLine;
        QVERIFY_THROWS_EXCEPTION(EAbort, TBrokenApp::Instance());
        TExceptionStat::SetReportDialog(nullptr);
        QCOMPARE(shown.size(), reports);
        if (reports > 0)
            QVERIFY2(shown.first().contains(QStringLiteral("NoSuchKind")), qPrintable(shown.first()));
        VerifyNothingPublished();
    }

    void databaseTextsOnlyForConnectedDatabases()
    {
        TAppOwner<TTestKindQuillmere> owner;
        TDBConvertApp *app = TDBConvertApp::GetDBConvertApp();
        QCOMPARE(app->GetSourceDBInfo(), QString());
        QCOMPARE(app->GetDestDBInfo(), QString());
        QVERIFY(!app->GetSystemInfo().contains(QStringLiteral("DB Version")));
        // An empty file is an empty SQLite database.
        QFile database(m_folder.filePath(QStringLiteral("info.db")));
        QVERIFY(database.open(QIODevice::WriteOnly));
        database.close();
        TStringList arguments;
        arguments.Add(QStringLiteral("sqlite_database=") + database.fileName());
        QVERIFY(SourceDBObject->GetDBLogon()->LoginFromParams(arguments));
        const QString version = SourceDBObject->GetConnection()->ServerVersion();
        QVERIFY(!version.isEmpty());
        QCOMPARE(app->GetSourceDBInfo(), QStringLiteral("DB Type: Sqlite\r\nVersion: ") + version);
        QCOMPARE(app->GetDestDBInfo(), QString());
        const QStringList info = app->GetSystemInfo().split(QStringLiteral("\r\n"));
        QCOMPARE(info.size(), 4);
        QVERIFY(info.at(1).startsWith(QStringLiteral("System Language: ")));
        QVERIFY(info.at(2).startsWith(QStringLiteral("System Decimal Separator: ")));
        QCOMPARE(info.at(3), QStringLiteral("Source DB Version: ") + version);
    }

    void appNameDropsTheFirstSmallExe_data()
    {
        QTest::addColumn<QString>("programFile");
        QTest::addColumn<QString>("appName");
        QTest::newRow("Linux") << "/opt/quillmere/bin/quillmere"
                               << "quillmere";
        QTest::newRow("Windows") << "C:/Program Files/Quillmere/Quillmere.exe"
                                 << "Quillmere";
        QTest::newRow("capitals stay") << "C:/Quillmere/Quillmere.EXE"
                                       << "Quillmere.EXE";
        QTest::newRow("first only") << "/x/a.exe.exe"
                                    << "a.exe";
    }
    void appNameDropsTheFirstSmallExe()
    {
        QFETCH(QString, programFile);
        QFETCH(QString, appName);
        QCOMPARE(TApp::AppNameOf(programFile), appName);
    }

    void productCodeGivesTheKinds_data()
    {
        QTest::addColumn<QString>("productCode");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::newRow("short names") << "OraToMy"
                                     << "Oracle"
                                     << "Mysql";
        QTest::newRow("more short names") << "SqlToPG"
                                          << "MsSql"
                                          << "Postgres";
        QTest::newRow("other names") << "MdbToDB2"
                                     << "Access"
                                     << "DB2";
        QTest::newRow("no To") << "Quillmere"
                               << ""
                               << "";
    }
    void productCodeGivesTheKinds()
    {
        QFETCH(QString, productCode);
        QFETCH(QString, source);
        QFETCH(QString, target);
        QCOMPARE(TDBConvertApp::SourceKindOfProductCode(productCode), source);
        QCOMPARE(TDBConvertApp::DestKindOfProductCode(productCode), target);
    }

    void errorCaptureKeepsErrorsAndReportsOnce()
    {
        QStringList shown;
        TExceptionStat::SetReportDialog([&shown](const QString &message) { shown << message; });
        TExceptionStat::ReportIfErrors(QStringLiteral("Convert Has Exception."));
        QVERIFY(shown.isEmpty());
        TExceptionStat::Start();
        TLog::Global()->Info(QStringLiteral("only information"));
        QVERIFY(!TExceptionStat::HasErrors());
        TLog::Global()->Error(QStringLiteral("a failure"));
        QVERIFY(TExceptionStat::HasErrors());
        TExceptionStat::ReportIfErrors(QStringLiteral("Convert Has Exception."));
        TExceptionStat::ReportIfErrors(QStringLiteral("Convert Has Exception."));
        QCOMPARE(shown, QStringList{QStringLiteral("Convert Has Exception.")});
        QVERIFY(!TExceptionStat::HasErrors());
        TLog::Global()->Error(QStringLiteral("another failure"));
        TExceptionStat::Stop();
        QVERIFY(!TExceptionStat::HasErrors());
        TExceptionStat::SetReportDialog(nullptr);
    }

    void updateCheckOnlyOnTheWindowPath_data()
    {
        QTest::addColumn<bool>("commandLine");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("window") << false << QStringList{"check before window mode", "window"};
        QTest::newRow("command line") << true << QStringList{};
    }

    // The start-up check starts before the window-mode flag is set and the window opens, and
    // never on the command line.
    void updateCheckOnlyOnTheWindowPath()
    {
        QFETCH(bool, commandLine);
        QFETCH(QStringList, events);
        QStringList seen;
        TApp::SetUpdateCheck([&seen] {
            seen << (TApp::IsGUI() ? QStringLiteral("check in window mode")
                                   : QStringLiteral("check before window mode"));
        });
        THarrowgate::SetWindowRunner([&seen] {
            seen << QStringLiteral("window");
            return 0;
        });
        TPathApp::CommandLine = commandLine;
        TPathApp::Instance()->Run();
        TApp::SetUpdateCheck(nullptr);
        THarrowgate::SetWindowRunner(nullptr);
        QCOMPARE(seen, events);
        VerifyNothingPublished();
    }

    // Window mode writes its errors where "Open Exception File" looks: the product's
    // per-user folder, not one named after the program file.
    void windowModeErrorsGoToTheProductFolder()
    {
        const QString logFile = USystemUtil::GetExceptionLogFile(QStringLiteral("Quillmere"));
        QFile::remove(logFile);
        THarrowgate::SetWindowRunner([] {
            TLog::Global()->Error(QStringLiteral("a window failure"));
            return 0;
        });
        TPathApp::CommandLine = false;
        TPathApp::Instance()->Run();
        THarrowgate::SetWindowRunner(nullptr);
        QFile log(logFile);
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(log.readAll()).contains(QStringLiteral("[error]\ta window failure")));
        const QString programFolder = USystemUtil::GetAppDataRoot() + QLatin1Char('/') +
                                      TApp::AppNameOf(QCoreApplication::applicationFilePath());
        QVERIFY(!QFileInfo::exists(programFolder));
    }

    void debugCaptureKeepsEveryLevel()
    {
        TDebugHelper::Start();
        TLog::Global()->Debug(QStringLiteral("a debug line"));
        TLog::Global()->Error(QStringLiteral("an error line"));
        QVERIFY(TDebugHelper::GetText().contains(QStringLiteral("[debug]\ta debug line")));
        QVERIFY(TDebugHelper::GetText().contains(QStringLiteral("[error]\tan error line")));
        TDebugHelper::Clear();
        QCOMPARE(TDebugHelper::GetText(), QString());
        TDebugHelper::Stop();
        TLog::Global()->Debug(QStringLiteral("after the end"));
        QCOMPARE(TDebugHelper::GetText(), QString());
    }
};

QTEST_GUILESS_MAIN(TestDBConvertApp)
#include "tst_UDBConvertApp.moc"
