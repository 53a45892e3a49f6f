// The product's session factory as the application object makes it: session files of its
// kinds open by extension, and the product-only objects refuse other types.

#include "app/UHarrowgateSessionObjectFactory.h"
#include "database/UDBLogon.h"
#include "database/UDBObjectFactory.h"
#include "engine/model/UConvertSession.h"
#include "engine/model/UConvertTypeOptions.h"
#include "engine/model/UDataConvertModel.h"
#include "foundation/UException.h"
#include "foundation/UStringList.h"
#include "platform/sqlite/SQLiteUniProvider.h"
#include "platform/dac/UDacConnection.h"
#include "tests/app/UTestKindQuillmere.h"
#include "tests/testkind/engine/UTestKindEngine.h"

#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

class TestHarrowgateSessionObjectFactory : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;

    QString Write(const QString &name, const QString &text)
    {
        QFile file(m_folder.filePath(name));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(text.toUtf8());
        return file.fileName();
    }

    static QString MessageOf(const std::function<void()> &action)
    {
        try {
            action();
        } catch (const Exception &error) {
            return error.Message();
        }
        return QString();
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        qputenv("HOME", QFile::encodeName(m_folder.path()));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           m_folder.filePath(QStringLiteral("registry")));
        TSQLiteUniProvider::Register();
        UTestKind::RegisterEngineClasses();
        TTestKindQuillmere::Instance();
        // One database on both sides, with the tables the sessions name.
        const QString database = Write(QStringLiteral("data.db"), QString());
        TStringList arguments;
        arguments.Add(QStringLiteral("sqlite_database=") + database);
        QVERIFY(SourceDBObject->GetDBLogon()->LoginFromParams(arguments));
        QVERIFY(TargetDBObject->GetDBLogon()->LoginFromParams(arguments));
        SourceDBObject->GetConnection()->ExecSQL(
            QStringLiteral("create table ORDERS (ID integer, CODE text)"));
        SourceDBObject->GetConnection()->ExecSQL(
            QStringLiteral("create table ORDERS_COPY (ID integer, CODE text)"));
    }

    void cleanupTestCase() { TApp::FreeSingleton(); }

    void sessionFileOpensByItsExtension_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("convertType");
        QTest::addColumn<QString>("subKey");
        QTest::newRow("table without ConvertType")
            << "orders.uld"
            << "[Load]\r\nSourceType=Table\r\nDestType=Table\r\nSourceTable=ORDERS\r\nDestTable=ORDERS_"
               "COPY\r\n"
            << "TableToTable"
            << "TableSessions";
        QTest::newRow("all tables without ConvertType")
            << "all.ula"
            << "[Load]\r\nSelectedItems=ORDERS\r\nTableMaps=-1;ORDERS;ORDERS_COPY\r\n"
            << "TableSetToTableSet"
            << "AllSessions";
    }
    void sessionFileOpensByItsExtension()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, keys);
        QFETCH(QString, convertType);
        QFETCH(QString, subKey);
        const QString path = Write(fileName, keys);
        std::unique_ptr<TConvertSession> session = SessionObjectFactory->NewConvertSession(path);
        QCOMPARE(session->ConvertTypeOptions()->ConvertType, convertType);
        QCOMPARE(session->Section(), QStringLiteral("Load"));
        QCOMPARE(session->MostRecentList().KeyPath(),
                 QStringLiteral("Software\\Larkspan\\Quillmere\\") + subKey);
        TStringList recent;
        session->MostRecentList().GetItems(recent);
        QVERIFY(recent.Contains(path));
    }

    void productObjectsOnlyForTableSets_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("typeWord");
        for (const char *operation : {"NewItemMapSourceColumnOptions", "NewItemMapSourceColumnController"})
            QTest::newRow(operation) << operation << "SourceType";
        for (const char *operation : {"NewItemMapDestColumnOptions", "NewItemMapDestColumnController",
                                      "NewItemMapFiledsConfigColumnController"})
            QTest::newRow(operation) << operation << "DestType";
    }
    void productObjectsOnlyForTableSets()
    {
        QFETCH(QString, operation);
        QFETCH(QString, typeWord);
        TConvertSessionObjectFactory &factory = *SessionObjectFactory;
        const std::map<QString, std::function<void(const QString &)>> operations = {
            {QStringLiteral("NewItemMapSourceColumnOptions"),
             [&](const QString &type) { factory.NewItemMapSourceColumnOptions(type); }},
            {QStringLiteral("NewItemMapSourceColumnController"),
             [&](const QString &type) { factory.NewItemMapSourceColumnController(type); }},
            {QStringLiteral("NewItemMapDestColumnOptions"),
             [&](const QString &type) { factory.NewItemMapDestColumnOptions(type); }},
            {QStringLiteral("NewItemMapDestColumnController"),
             [&](const QString &type) { factory.NewItemMapDestColumnController(type); }},
            {QStringLiteral("NewItemMapFiledsConfigColumnController"),
             [&](const QString &type) { factory.NewItemMapFiledsConfigColumnController(type); }},
        };
        // The comparison is exact: a type in other letters is another type.
        QCOMPARE(MessageOf([&] { operations.at(operation)(QStringLiteral("tableset")); }),
                 QStringLiteral("THarrowgateSessionObjectFactory.") + operation + QStringLiteral(" Error ") +
                     typeWord + QStringLiteral(": tableset"));
    }

    void tableSetColumnOptionsAreTheTableOnes()
    {
        QCOMPARE(SessionObjectFactory->NewItemMapSourceColumnOptions(QStringLiteral("TableSet"))->ClassName(),
                 QStringLiteral("TTableItemMapSourceColumnOptions"));
        QCOMPARE(SessionObjectFactory->NewItemMapDestColumnOptions(QStringLiteral("TableSet"))->ClassName(),
                 QStringLiteral("TTableItemMapDestColumnOptions"));
    }

    void otherDialogsGoToTheFramework()
    {
        QCOMPARE(MessageOf([] {
                     SessionObjectFactory->NewDlg(QStringLiteral("TableSet"), QStringLiteral("Dest"));
                 }),
                 QStringLiteral("Error ItemType/DlgType: TableSet/Dest"));
        QVERIFY(!SessionObjectFactory->ShowsNullIfColumn());
    }
};

QTEST_GUILESS_MAIN(TestHarrowgateSessionObjectFactory)
#include "tst_UHarrowgateSessionObjectFactory.moc"
