// The main window on the Oracle kind, offscreen, with the classes registered as the program
// registers them and the client-library double behind the provider: both sides logged on
// through the Oracle logon forms as a person fills them, the caption naming both, the object
// browsers showing the double's catalog, and source SQL windows showing a query's rows and a
// browsed table's. A target SQL window runs a query and statements that change rows; a table
// copy is started from the menu, walked, run, saved and closed, its rows then in the target.

#include "app/UQuillmere.h"
#include "app/forms/UAppFormsClassInit.h"
#include "app/forms/UAppSettings.h"
#include "app/forms/UDBConvertFormManager.h"
#include "app/forms/ULogonBatchFileCreateDlg.h"
#include "app/forms/UMDIPager.h"
#include "app/forms/UMainForm.h"
#include "app/forms/USqlForm.h"
#include "app/forms/USqlResultModel.h"
#include "database/UDBLogon.h"
#include "database/UDBObjectFactory.h"
#include "database/UDatabaseClassInit.h"
#include "database/forms/UDBToDBLogonForm.h"
#include "database/forms/UDatabaseFormsClassInit.h"
#include "database/forms/UOracleLogonForm.h"
#include "engine/UEngineClassInit.h"
#include "engine/model/UConvertSessionObjectFactory.h"
#include "foundation/UException.h"
#include "foundation/URegistryUtil.h"
#include "foundation/forms/USqlEditor.h"
#include "tests/app/forms/TMainFormViews.h"
#include "tests/app/tasks/TFormDriver.h"
#include "tests/doubles/oci/OciDoubleSupport.h"
#include "tests/support/TModalDriver.h"
#include "tests/support/TScriptedUserDialogs.h"
#include "tests/support/TWizardWalk.h"
#include "tests/support/UScreenshot.h"
#include "wizard/forms/UWizardFormsClassInit.h"
#include "wizard/forms/framework/USessionManager.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

namespace {
const QString SourceAlias = QStringLiteral("QMSOURCE");
const QString TargetAlias = QStringLiteral("QMTARGET");

using TMainFormViews::Names;

QStringList Items(const QComboBox *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

void TypeInto(QLineEdit *edit, const QString &text)
{
    edit->clear();
    QTest::keyClicks(edit, text);
}

// A table's rows read through a connection of its own, one text each, columns joined by "|".
QStringList StoredRows(const QString &alias, const QString &select)
{
    std::unique_ptr<IDacDriverConnection> connection = OciTest::Open(alias);
    QStringList rows;
    for (const std::vector<TDacValue> &row : OciTest::Query(*connection, select).Rows) {
        QStringList values;
        for (const TDacValue &value : row)
            values << (value.IsNull() ? QStringLiteral("<null>") : value.AsString());
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}

// The rows an SQL window's grid shows, in the same form.
QStringList ShownRows(const TSqlForm &window)
{
    QStringList rows;
    const TSqlResultModel *model = window.ResultModel();
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList values;
        for (int column = 0; column < model->columnCount(); ++column)
            values << model->index(row, column).data().toString();
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}

// The editor's text replaced by what a person types, then Run.
void TypeAndRun(TSqlForm &window, const QString &sql)
{
    window.Editor()->clear();
    const QStringList lines = sql.split(QLatin1Char('\n'));
    for (qsizetype line = 0; line < lines.size(); ++line) {
        if (line > 0)
            QTest::keyClick(window.Editor(), Qt::Key_Return);
        QTest::keyClicks(window.Editor(), lines[line]);
    }
    Click(&window, "tbRun");
}
} // namespace

class TestOracleMainForm : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_settings;
    // The window path's manager: it asks for the file when the run page saves.
    TSessionManager m_sessionManager;

    // Each side's Oracle form filled as a person fills it (user, password, the connect
    // string typed as an alias), its own Connect, then Ok.
    static void LogOnWhenAsked(bool &formsWereOracle)
    {
        TModalDriver::WhenShown(QStringLiteral("DBToDBLogonForm"), [&formsWereOracle](QWidget *window) {
            auto *logon = qobject_cast<TDBToDBLogonForm *>(window);
            QTabWidget *tabs = Control<QTabWidget>(window, "pgcDB");
            const QList<std::pair<TDBLogonForm *, QString>> sides = {{logon->SourceForm(), SourceAlias},
                                                                     {logon->TargetForm(), TargetAlias}};
            formsWereOracle = true;
            for (int side = 0; side < 2; ++side) {
                TDBLogonForm *form = sides[side].first;
                formsWereOracle = formsWereOracle && qobject_cast<TOracleLogonForm *>(form) != nullptr;
                tabs->setCurrentIndex(side);
                TypeInto(Control<QLineEdit>(form, "edtUsername"), QStringLiteral("scott"));
                TypeInto(Control<QLineEdit>(form, "edtPassword"), QStringLiteral("secret"));
                TypeInto(Control<QComboBox>(form, "cbbAliases")->lineEdit(), sides[side].second);
                Click(form, "btnConnect");
            }
            UScreenshot::Save(window, QStringLiteral("OracleLogon"));
            Click(window, "btConnect");
            // A side that did not connect keeps the window open: closed, the test reports
            // the messages instead of waiting.
            if (window->isVisible())
                window->close();
        });
    }

    // Shown as the program shows it: the logon asked for by itself through the Oracle forms,
    // then the start dialog closed.
    static void ShowLoggedOn(TMainForm &form)
    {
        bool formsWereOracle = false;
        LogOnWhenAsked(formsWereOracle);
        bool startShown = false;
        TMainFormViews::CloseStartDialogWhenShown(startShown);
        form.show();
        QTRY_VERIFY(startShown);
        QVERIFY(formsWereOracle);
        QVERIFY(form.actLogoff->isEnabled());
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        // As the program starts: its own classes, the application object, then the window
        // path's classes.
        UDatabaseClassInit::RegisterClasses();
        UEngineClassInit::RegisterClasses();
        UDatabaseFormsClassInit::RegisterClasses();
        TQuillmere::Instance();
        UAppFormsClassInit::RegisterClasses();
        UWizardFormsClassInit::RegisterClasses(*SessionObjectFactory);
        UWizardFormsClassInit::RegisterPages(*SessionObjectFactory);
        TRegistryFacade::DeleteKey(QStringLiteral("Software"));
        TAppSettings::Load();
        SessionManager = &m_sessionManager;

        std::unique_ptr<IDacDriverConnection> source = OciTest::Open(SourceAlias);
        OciTest::Exec(*source, QStringLiteral("CREATE TABLE CUSTOMERS (ID NUMBER(9) PRIMARY KEY, "
                                              "NAME VARCHAR2(40))"));
        for (const auto &[id, name] : {std::pair{1, "Ada"}, {2, "Grace"}, {3, "Linus"}})
            OciTest::Exec(*source, QStringLiteral("INSERT INTO CUSTOMERS (ID, NAME) VALUES (%1, '%2')")
                                       .arg(id)
                                       .arg(QLatin1String(name)));
        OciTest::Exec(*source, QStringLiteral("COMMIT"));
        OciTest::Exec(*source, QStringLiteral("CREATE VIEW V_CUSTOMERS AS SELECT ID, NAME FROM CUSTOMERS"));
        std::unique_ptr<IDacDriverConnection> target = OciTest::Open(TargetAlias);
        OciTest::Exec(*target,
                      QStringLiteral("CREATE TABLE CUSTOMERS_COPY (ID NUMBER(9), NAME VARCHAR2(40))"));
    }

    void cleanupTestCase()
    {
        TModalDriver::StopAll();
        SessionManager = nullptr;
        TApp::FreeSingleton();
    }

    // No wait reaches into the next test, and no test starts logged on.
    void cleanup()
    {
        TModalDriver::StopAll();
        for (TDBObjectFactory *database : {SourceDBObject, TargetDBObject})
            database->GetDBLogon()->Logoff();
    }

    void logsOnBrowsesAndQueriesTheOracleDatabases()
    {
        TScriptedUserDialogs messages;
        TMainForm form;
        ShowLoggedOn(form);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(messages.MessageTexts(), QStringList());
        QVERIFY(SourceDBObject->GetDBLogon()->IsConnected());
        QVERIFY(TargetDBObject->GetDBLogon()->IsConnected());
        QCOMPARE(form.windowTitle(),
                 QStringLiteral("Quillmere -- Source Oracle: scott@QMSOURCE  Target Oracle: scott@QMTARGET"));

        // Each browser on its user's schema, with what the catalog holds there.
        auto *sourceSchema = Control<QComboBox>(&form, "cbbSourceSchema");
        QCOMPARE(Items(sourceSchema), (QStringList{"PUBLIC", "SCOTT", "SYS", "SYSTEM"}));
        QCOMPARE(sourceSchema->currentText(), QStringLiteral("SCOTT"));
        QCOMPARE(Control<QComboBox>(&form, "cbbTargetSchema")->currentText(), QStringLiteral("SCOTT"));
        auto *sourceTree = Control<QTreeWidget>(&form, "tvSourceDB");
        auto *targetTree = Control<QTreeWidget>(&form, "tvTargetDB");
        QCOMPARE(Names(sourceTree, QStringLiteral("Tables")), QStringList{"CUSTOMERS"});
        QCOMPARE(Names(sourceTree, QStringLiteral("Views")), QStringList{"V_CUSTOMERS"});
        QCOMPARE(Names(targetTree, QStringLiteral("Tables")), QStringList{"CUSTOMERS_COPY"});
        QCOMPARE(Names(targetTree, QStringLiteral("Views")), QStringList());

        // A source SQL window, a query typed and run.
        form.actQuerySource->trigger();
        QCOMPARE(form.ChildTabs()->count(), 1);
        QCOMPARE(form.ChildTabs()->tabText(0), QStringLiteral("Source Oracle: Query"));
        QMdiSubWindow *child = form.FormManager().Pager()->ChildOfTab(0);
        auto *window = child != nullptr ? qobject_cast<TSqlForm *>(child->widget()) : nullptr;
        QVERIFY(window != nullptr);
        QCOMPARE(window->DB(), SourceDBObject);
        QTest::keyClicks(window->Editor(), QStringLiteral("select ID, NAME from CUSTOMERS order by ID"));
        Click(window, "tbRun");
        QVERIFY(window->GridShown());
        const TSqlResultModel *rows = window->ResultModel();
        QCOMPARE(rows->rowCount(), 3);
        QCOMPARE(rows->columnCount(), 2);
        QCOMPARE(rows->headerData(1, Qt::Horizontal).toString(), QStringLiteral("NAME"));
        QCOMPARE(rows->index(0, 0).data().toString(), QStringLiteral("1"));
        QCOMPARE(rows->index(1, 1).data().toString(), QStringLiteral("Grace"));
        QCOMPARE(rows->index(2, 1).data().toString(), QStringLiteral("Linus"));
        QCOMPARE(messages.MessageTexts(), QStringList());
        UScreenshot::Save(&form, QStringLiteral("OracleMainForm"));

        // A double click on a table of the browser: its rows, named by the user's schema.
        QTreeWidgetItem *table =
            sourceTree->findItems(QStringLiteral("CUSTOMERS"), Qt::MatchExactly | Qt::MatchRecursive)
                .value(0);
        QVERIFY(table != nullptr);
        const QPoint tableCentre = sourceTree->visualItemRect(table).center();
        QTest::mouseClick(sourceTree->viewport(), Qt::LeftButton, {}, tableCentre);
        QTest::mouseDClick(sourceTree->viewport(), Qt::LeftButton, {}, tableCentre);
        QCOMPARE(form.ChildTabs()->count(), 2);
        QCOMPARE(form.ChildTabs()->tabText(1),
                 QStringLiteral("Source Oracle: select * from \"SCOTT\".\"CUSTOMERS\""));
        auto *data = qobject_cast<TSqlForm *>(form.FormManager().Pager()->ChildOfTab(1)->widget());
        QVERIFY(data != nullptr && data->GridShown());
        QCOMPARE(data->ResultModel()->rowCount(), 3);
        QCOMPARE(messages.MessageTexts(), QStringList());

        form.actLogoff->trigger();
        QTRY_COMPARE(form.ChildTabs()->count(), 0);
        QCOMPARE(form.windowTitle(), QStringLiteral("Quillmere -- Not Logged On"));
        QVERIFY(!SourceDBObject->GetDBLogon()->IsConnected());
        QCOMPARE(sourceTree->topLevelItemCount(), 0);
    }

    // The target's SQL window: a query shows the target's rows; a statement that changes rows
    // tells how many it changed, and the change is in the target database for every session.
    void targetSqlWindowQueriesAndChangesRows_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("affected");
        QTest::addColumn<QStringList>("rowsAfter");
        QTest::newRow("insert") << "insert into ITEMS (ID, NAME) values (3, 'nib')"
                                << "1 Affected" << QStringList{"1|pen", "2|ink", "3|nib"};
        QTest::newRow("update") << "update ITEMS set NAME = upper(NAME)"
                                << "2 Affected" << QStringList{"1|PEN", "2|INK"};
        QTest::newRow("delete") << "delete from ITEMS where ID = 1"
                                << "1 Affected" << QStringList{"2|ink"};
        QTest::newRow("script") << "insert into ITEMS (ID, NAME) values (3, 'nib');\n"
                                   "update ITEMS set NAME = 'cap' where ID >= 2;"
                                << "3 Affected" << QStringList{"1|pen", "2|cap", "3|cap"};
    }
    void targetSqlWindowQueriesAndChangesRows()
    {
        QFETCH(QString, statement);
        QFETCH(QString, affected);
        QFETCH(QStringList, rowsAfter);
        {
            std::unique_ptr<IDacDriverConnection> target = OciTest::Open(TargetAlias);
            OciTest::DropIfExists(*target, QStringLiteral("ITEMS"));
            OciTest::Exec(*target, QStringLiteral("CREATE TABLE ITEMS (ID NUMBER(9), NAME VARCHAR2(20))"));
            OciTest::Exec(*target, QStringLiteral("INSERT INTO ITEMS (ID, NAME) VALUES (1, 'pen')"));
            OciTest::Exec(*target, QStringLiteral("INSERT INTO ITEMS (ID, NAME) VALUES (2, 'ink')"));
            OciTest::Exec(*target, QStringLiteral("COMMIT"));
        }
        TScriptedUserDialogs messages;
        TMainForm form;
        ShowLoggedOn(form);

        form.actQueryTarget->trigger();
        QCOMPARE(form.ChildTabs()->count(), 1);
        QCOMPARE(form.ChildTabs()->tabText(0), QStringLiteral("Target Oracle: Query"));
        auto *window = qobject_cast<TSqlForm *>(form.FormManager().Pager()->ChildOfTab(0)->widget());
        QVERIFY(window != nullptr);
        QCOMPARE(window->DB(), TargetDBObject);
        const QString select = QStringLiteral("select ID, NAME from ITEMS order by ID");
        TypeAndRun(*window, select);
        QVERIFY(window->GridShown());
        QCOMPARE(ShownRows(*window), (QStringList{"1|pen", "2|ink"}));

        TypeAndRun(*window, statement);
        QVERIFY(!window->GridShown());
        QCOMPARE(window->Info()->toPlainText().section(QLatin1Char('\n'), 0, 0), affected);
        QCoreApplication::sendPostedEvents();
        UScreenshot::Save(&form, QStringLiteral("OracleTargetSql-") + QLatin1String(QTest::currentDataTag()));
        TypeAndRun(*window, select);
        QCOMPARE(ShownRows(*window), rowsAfter);
        QCOMPARE(StoredRows(TargetAlias, select), rowsAfter);
        QCOMPARE(messages.MessageTexts(), QStringList());
    }

    // A procedure the server makes but cannot compile (success with ORA-24344) is shown as a
    // failed statement is, red, with the unit's errors from ALL_ERRORS.
    void sqlWindowShowsAUnitThatDoesNotCompileAsAnError()
    {
        TScriptedUserDialogs messages;
        TMainForm form;
        ShowLoggedOn(form);
        form.actQueryTarget->trigger();
        auto *window = qobject_cast<TSqlForm *>(form.FormManager().Pager()->ChildOfTab(0)->widget());
        QVERIFY(window != nullptr);
        TypeAndRun(*window, QStringLiteral("create or replace procedure BROKEN is begin delete from NOWHERE; end;"));
        const QString shown = window->Info()->toPlainText();
        QVERIFY2(shown.contains(QStringLiteral("ORA-24344: success with compilation error\n"
                                               "PROCEDURE SCOTT.BROKEN, line 1, column 27: PL/SQL: ORA-00942: table or "
                                               "view does not exist\n"
                                               "PROCEDURE SCOTT.BROKEN, line 1, column 27: PL/SQL: SQL Statement ignored")),
                 qPrintable(shown));
        QCOMPARE(window->Info()->palette().color(QPalette::Text), QColor(Qt::red));
        QCoreApplication::sendPostedEvents();
        UScreenshot::Save(&form, QStringLiteral("OracleSqlWindow-compilation-error"));
        QCOMPARE(messages.MessageTexts(), QStringList());
    }

    // On Oracle the SQL window waits for the server in non-blocking mode: while the execution
    // is under way (the double's round trip takes a second), "Executing..." is in view and the
    // window answers; the rows then arrive as ever.
    void sqlWindowAnswersWhileTheServerWorks()
    {
        TScriptedUserDialogs messages;
        TMainForm form;
        ShowLoggedOn(form);
        form.actQuerySource->trigger();
        auto *window = qobject_cast<TSqlForm *>(form.FormManager().Pager()->ChildOfTab(0)->widget());
        QVERIFY(window != nullptr);
        QStringList seen;
        QTimer::singleShot(300, window, [&] {
            seen << window->Info()->toPlainText() << (window->Running() ? "running" : "idle");
            UScreenshot::Save(&form, QStringLiteral("OracleSqlWindow-running"));
        });
        qputenv("QUILLMERE_OCI_DOUBLE_LATENCY_MS", "1000");
        const auto noLatency = qScopeGuard([] { qunsetenv("QUILLMERE_OCI_DOUBLE_LATENCY_MS"); });
        TypeAndRun(*window, QStringLiteral("select ID, NAME from CUSTOMERS order by ID"));
        QCOMPARE(seen, (QStringList{"Executing...", "running"}));
        QVERIFY(window->GridShown());
        QCOMPARE(ShownRows(*window), (QStringList{"1|Ada", "2|Grace", "3|Linus"}));
        QCOMPARE(messages.MessageTexts(), QStringList());
    }

    // A table copied into a table of the other database from the menu, over a row that the
    // Replace drops; the session saved from the run page and the wizard closed.
    void tableCopiedFromTheMenuIsSavedAndClosed()
    {
        {
            std::unique_ptr<IDacDriverConnection> target = OciTest::Open(TargetAlias);
            OciTest::Exec(*target, QStringLiteral("INSERT INTO CUSTOMERS_COPY (ID, NAME) VALUES (9, 'Old')"));
            OciTest::Exec(*target, QStringLiteral("COMMIT"));
        }
        TScriptedUserDialogs messages;
        TMainForm form;
        ShowLoggedOn(form);
        const QString session = QDir(m_settings.path()).filePath(QStringLiteral("customers.uld"));
        const QString copied = QStringLiteral("select ID, NAME from CUSTOMERS_COPY order by ID");
        QStringList rowsOfTheRun;
        bool closed = false;
        UWizardWalk::WhenWizardShown([&](TWizardHost *host) {
            TWizardDlg *source = host->CurrentPage();
            UWizardWalk::Choose(Find<QComboBox>(source, "cbbSourceTable"), QStringLiteral("CUSTOMERS"));
            UWizardWalk::Next(source);
            TWizardDlg *dest = host->CurrentPage();
            QVERIFY(dest != source);
            UWizardWalk::Choose(Find<QComboBox>(dest, "cbbDestTable"), QStringLiteral("CUSTOMERS_COPY"));
            UWizardWalk::Choose(Find<QComboBox>(dest, "cbbLoadType"), QStringLiteral("Replace"));
            UWizardWalk::Next(dest);
            TWizardDlg *summary = host->CurrentPage();
            QVERIFY2(qobject_cast<TSummaryDlg *>(summary) != nullptr,
                     qPrintable(messages.MessageTexts().join(QLatin1Char('\n'))));
            UWizardWalk::Next(summary);
            QVERIFY(qobject_cast<TConvertDlg *>(host->CurrentPage()) != nullptr);
            UScreenshot::Save(host, QStringLiteral("OracleRun"));
            rowsOfTheRun = StoredRows(TargetAlias, copied);
            UWizardWalk::AnswerSaveDialog(session);
            QTest::mouseClick(Find<QPushButton>(host->CurrentPage(), "btnSaveConfig"), Qt::LeftButton);
            UWizardWalk::CloseFromRunPage(host, messages);
            closed = !host->isVisible();
        });
        form.actWizardTable->trigger();
        QCOMPARE(rowsOfTheRun, (QStringList{"1|Ada", "2|Grace", "3|Linus"}));
        QVERIFY(closed);
        QFile saved(session);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.readAll().contains("CUSTOMERS_COPY"));
        QVERIFY2(messages.Messages().isEmpty(), qPrintable(messages.MessageTexts().join(QLatin1Char('\n'))));
    }
    // The source browser on a schema as a DBA keeps one: a partitioned, an index-organized
    // (with its overflow segment), a temporary and a trigger-keyed table among the tables, the
    // synonym and the segment nowhere; the temporary table's rows, opened from the browser,
    // are those of the program's own session, none of the session that wrote them.
    void objectBrowserListsADbaSchemasTablesOnly()
    {
        std::unique_ptr<IDacDriverConnection> source = OciTest::Open(SourceAlias);
        const QStringList objects = {
            "CREATE TABLE SALES_BY_YEAR (ID NUMBER(9) PRIMARY KEY, SOLD DATE) PARTITION BY RANGE (SOLD) "
            "(PARTITION P2023 VALUES LESS THAN (DATE '2024-01-01'), PARTITION PMAX VALUES LESS THAN (MAXVALUE))",
            "CREATE TABLE NOTES_IOT (ID NUMBER(9) PRIMARY KEY, BODY VARCHAR2(400)) ORGANIZATION INDEX OVERFLOW",
            "CREATE GLOBAL TEMPORARY TABLE SCRATCH (ID NUMBER(9), NOTE VARCHAR2(20)) ON COMMIT PRESERVE ROWS",
            "CREATE SEQUENCE KEYED_SQ",
            "CREATE TABLE KEYED (ID NUMBER(9) PRIMARY KEY, NAME VARCHAR2(20))",
            "CREATE TRIGGER KEYED_KEY BEFORE INSERT ON KEYED FOR EACH ROW BEGIN :NEW.ID := KEYED_SQ.NEXTVAL; END;",
            "CREATE SYNONYM CUSTOMERS_SYN FOR CUSTOMERS",
            "INSERT INTO SCRATCH (ID, NOTE) VALUES (1, 'theirs')",
            "COMMIT"};
        const auto drop = qScopeGuard([&source] {
            for (const char *sql : {"DROP SYNONYM CUSTOMERS_SYN", "DROP TABLE KEYED", "DROP SEQUENCE KEYED_SQ",
                                    "TRUNCATE TABLE SCRATCH", "DROP TABLE SCRATCH", "DROP TABLE NOTES_IOT",
                                    "DROP TABLE SALES_BY_YEAR"}) {
                try {
                    OciTest::Exec(*source, QString::fromLatin1(sql));
                } catch (const Exception &) {
                    // not made
                }
            }
        });
        for (const QString &sql : objects)
            OciTest::Exec(*source, sql);
        QCOMPARE(OciTest::Query(*source, QStringLiteral("SELECT COUNT(*) FROM USER_TABLES WHERE IOT_TYPE = "
                                                        "'IOT_OVERFLOW'"))
                     .Rows.at(0)
                     .at(0)
                     .AsString(),
                 QStringLiteral("1"));

        TScriptedUserDialogs messages;
        TMainForm form;
        ShowLoggedOn(form);
        auto *sourceTree = Control<QTreeWidget>(&form, "tvSourceDB");
        QStringList tables = Names(sourceTree, QStringLiteral("Tables"));
        tables.sort();
        QCOMPARE(tables, (QStringList{"CUSTOMERS", "KEYED", "NOTES_IOT", "SALES_BY_YEAR", "SCRATCH"}));
        QCOMPARE(Names(sourceTree, QStringLiteral("Views")), QStringList{"V_CUSTOMERS"});

        QTreeWidgetItem *scratch =
            sourceTree->findItems(QStringLiteral("SCRATCH"), Qt::MatchExactly | Qt::MatchRecursive).value(0);
        QVERIFY(scratch != nullptr);
        const QPoint centre = sourceTree->visualItemRect(scratch).center();
        QTest::mouseClick(sourceTree->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(sourceTree->viewport(), Qt::LeftButton, {}, centre);
        QCOMPARE(form.ChildTabs()->count(), 1);
        auto *data = qobject_cast<TSqlForm *>(form.FormManager().Pager()->ChildOfTab(0)->widget());
        QVERIFY(data != nullptr && data->GridShown());
        QCOMPARE(data->ResultModel()->rowCount(), 0);
        QCoreApplication::sendPostedEvents();
        UScreenshot::Save(&form, QStringLiteral("OracleBrowserDbaSchema"));
        QCOMPARE(messages.MessageTexts(), QStringList());
    }
};

QTEST_MAIN(TestOracleMainForm)
#include "tst_OracleMainForm.moc"
