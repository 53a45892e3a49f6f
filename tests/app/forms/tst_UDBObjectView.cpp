// The object browser on SQLite database files, driven through its tree, schema list and
// pop-up menu as a person would: the tree of a kind without schemas and of one with
// schemas, a table named "Views", dropping with Cancel and with OK, names holding quotes
// and blanks dropped exactly, view-only structure, and views reaching the data handler.

#include "app/UDBConvertApp.h"
#include "app/forms/UDBInfoDlg.h"
#include "app/forms/UDBObjectView.h"
#include "database/UDBDictionary.h"
#include "database/UDBLogon.h"
#include "database/UDBObjectFactory.h"
#include "database/forms/UCreateTableDlg.h"
#include "foundation/UException.h"
#include "foundation/UStringList.h"
#include "foundation/forms/UWidgetDialogs.h"
#include "platform/dac/UDacConnection.h"
#include "platform/dac/UDacProvider.h"
#include "platform/dac/UDacQuery.h"
#include "platform/sqlite/SQLiteUniProvider.h"
#include "platform/sqlite/USQLiteDriver.h"
#include "tests/app/UTestKindQuillmere.h"
#include "tests/support/TAccessibleNames.h"
#include "tests/support/TModalDriver.h"
#include "tests/support/TScriptedUserDialogs.h"
#include "tests/support/UScreenshot.h"
#include "tests/testkind/UTestKind.h"
#include "tests/testkind/engine/UTestKindEngine.h"

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <memory>

namespace {
// Returns the column-0 captions of the item's direct children in tree order; a node without
// children gives an empty list.
QStringList Texts(const QTreeWidgetItem *folder)
{
    QStringList texts;
    for (int i = 0; i < folder->childCount(); ++i)
        texts.append(folder->child(i)->text(0));
    return texts;
}

// Returns the combo box's item texts in list order.
QStringList Items(const QComboBox *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->itemText(i));
    return texts;
}
} // namespace

// Each test logs on to a new SQLite file through LogOn and works the browser through its tree,
// schema list and popup menu.
class TestDBObjectView : public QObject
{
    Q_OBJECT

private:
    // Holds browse.db, other.db and info.db; the files are removed from disk when the test object
    // is destroyed.
    QTemporaryDir m_dir;
    // Created in LogOn and reset in cleanup, after the view that was given a pointer to it.
    std::unique_ptr<TDBObjectFactory> m_database;
    std::unique_ptr<TDBObjectPanel> m_panel;
    std::unique_ptr<TDBObjectView> m_view;
    // Records the SQL of the selected object each time the view calls OnViewData, in call order.
    QStringList m_viewed;

    // A database object logged on to a new file; with schemas, the connection runs under a
    // provider name of its own, so the dictionary offers SQLite's attached databases.
    void LogOn(bool withSchemas)
    {
        const QString file = m_dir.filePath(QStringLiteral("browse.db"));
        // The file is deleted first, so ForceCreateDatabase always starts from an empty database
        // holding only the objects created below.
        QFile::remove(file);
        m_database = std::make_unique<TDBObjectFactory>(QStringLiteral("Sqlite"));
        TDacConnection *connection = m_database->GetConnection();
        // The provider name must be set before logon; it is the name registered in initTestCase
        // with its own connection factory.
        if (withSchemas)
            connection->ProviderName = QStringLiteral("SchemaSQLite");
        connection->SpecificOptions.SetValues(QStringLiteral("ForceCreateDatabase"), QStringLiteral("True"));
        TStringList params;
        params.Add(QStringLiteral("sqlite_database=") + file);
        QVERIFY(m_database->GetDBLogon()->LoginFromParams(params));
        // Inside a quoted identifier a doubled quote stands for one quote. So the tables are named
        // "beta" with its quote marks, it's "odd", and two words, next to a table literally called
        // Views.
        for (const char *statement : {
                 "create table alpha (id integer primary key, name text not null)",
                 "create table \"Views\" (id integer)",
                 "create table beta (id integer)",
                 "create table \"\"\"beta\"\"\" (id integer)",
                 "create table \"it's \"\"odd\"\"\" (id integer)",
                 "create table \"two words\" (id integer)",
                 "create view v_alpha as select name from alpha",
             })
            connection->ExecSQL(QString::fromLatin1(statement));
        // Only with schemas is a second file attached as "other", holding the single table gamma.
        if (withSchemas) {
            const QString other = m_dir.filePath(QStringLiteral("other.db"));
            QFile::remove(other);
            connection->ExecSQL(QStringLiteral("attach database '") + other + QStringLiteral("' as other"));
            connection->ExecSQL(QStringLiteral("create table other.gamma (id integer)"));
        }
        m_panel = std::make_unique<TDBObjectPanel>(QStringLiteral("Source"));
        m_panel->resize(320, 420);
        // A menu action added by the panel's owner before the view takes the menu. The caption
        // check later shows the browser's items are placed ahead of it.
        m_panel->PopupMenu()
            ->addAction(QStringLiteral("Table To Table"))
            ->setObjectName(QStringLiteral("actOwn"));
        m_view = std::make_unique<TDBObjectView>();
        // The view is handed the panel's controls before SetDB, which fills the tree and schema
        // list through them.
        m_view->SetControls(m_panel->Tree(), m_panel->SchemaLabel(), m_panel->SchemaList(),
                            m_panel->PopupMenu());
        // The view passes only a sender; the SQL is read back from the view at the moment of the
        // call.
        m_view->OnViewData = [this](QObject *) { m_viewed.append(m_view->GetSelectedObjectSql()); };
        m_view->SetDB(m_database.get());
        m_panel->show();
    }

    QTreeWidget *Tree() const { return m_panel->Tree(); }
    // Searches only the direct children of the first top-level item and returns null when no child
    // has that caption, so a tree must be loaded.
    QTreeWidgetItem *Folder(const QString &name) const
    {
        QTreeWidgetItem *root = Tree()->topLevelItem(0);
        for (int i = 0; i < root->childCount(); ++i)
            if (root->child(i)->text(0) == name)
                return root->child(i);
        return nullptr;
    }
    // Matching on the parent folder tells the table "Views" apart from the Views folder node. The
    // item is clicked as a person would, and if none matches the test fails via QFAIL.
    void Select(const QString &folder, const QString &name)
    {
        const QList<QTreeWidgetItem *> found = Tree()->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        for (QTreeWidgetItem *item : found)
            if (item->parent() == Folder(folder)) {
                Tree()->scrollToItem(item);
                QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {},
                                  Tree()->visualItemRect(item).center());
                QCOMPARE(Tree()->currentItem(), item);
                return;
            }
        QFAIL(qPrintable(QStringLiteral("no node ") + folder + QLatin1Char('/') + name));
    }
    // Finds a menu action by its object name, or null when no such action exists.
    QAction *MenuItem(const char *name) const
    {
        return m_panel->PopupMenu()->findChild<QAction *>(QString::fromLatin1(name));
    }
    // Reads the table names from SQLite's catalogue, independent of the tree, in SQLite's byte
    // ordering of names.
    QStringList TablesInDatabase() const
    {
        TDacQuery query(m_database->GetConnection());
        query.SetSQL(QStringLiteral("select name from sqlite_master where type = 'table' order by name"));
        query.Open();
        QStringList names;
        for (; !query.Eof(); query.Next())
            names.append(query.Fields(0).AsString());
        return names;
    }

private slots:
    void initTestCase()
    {
        // Registers the plain SQLite provider, plus the "SchemaSQLite" name whose factory makes
        // the driver connection used by LogOn(true).
        TSQLiteUniProvider::Register();
        UDacProviders::Register(QStringLiteral("SchemaSQLite"),
                                [] { return std::make_unique<TSQLiteDriverConnection>(); });
        UTestKind::RegisterEngineClasses();
        QStandardPaths::setTestModeEnabled(true);
    }

    void cleanup()
    {
        // Drops any modal handlers a test registered but never used, so none fires in the next
        // test.
        TModalDriver::StopAll();
        // The view goes first because it holds the panel's controls and the database pointer.
        m_view.reset();
        m_panel.reset();
        m_database.reset();
        m_viewed.clear();
    }

    void treeShowsDatabaseTablesAndViews_data()
    {
        QTest::addColumn<bool>("withSchemas");
        QTest::newRow("kind without schemas") << false;
        QTest::newRow("kind with schemas") << true;
    }
    void treeShowsDatabaseTablesAndViews()
    {
        QFETCH(bool, withSchemas);
        LogOn(withSchemas);
        QCOMPARE(Tree()->topLevelItemCount(), 1);
        QTreeWidgetItem *root = Tree()->topLevelItem(0);
        // In both rows the root starts out captioned with the database file's path.
        QCOMPARE(root->text(0), m_dir.filePath(QStringLiteral("browse.db")));
        QCOMPARE(Texts(root), (QStringList{QStringLiteral("Tables"), QStringLiteral("Views")}));
        // The table named "Views" is a table; the views go under the root's own node.
        QCOMPARE(Texts(Folder(QStringLiteral("Tables"))),
                 (QStringList{QStringLiteral("\"beta\""), QStringLiteral("Views"), QStringLiteral("alpha"),
                              QStringLiteral("beta"), QStringLiteral("it's \"odd\""),
                              QStringLiteral("two words")}));
        QCOMPARE(Texts(Folder(QStringLiteral("Views"))), QStringList{QStringLiteral("v_alpha")});
        QVERIFY(root->isExpanded());
        // The schema label and list are shown only for the provider with schemas.
        QCOMPARE(m_panel->SchemaLabel()->isVisible(), withSchemas);
        QCOMPARE(m_panel->SchemaList()->isVisible(), withSchemas);
        // With nothing selected, every browser item is enabled except Drop Table and View Table
        // Struct.
        for (QAction *action : m_view->MenuItems())
            QCOMPARE(action->isEnabled(),
                     action != MenuItem("pmiDropTable") && action != MenuItem("pmiViewTableStruct"));
        // The browser's items come first, the main window's own after them.
        QStringList captions;
        for (QAction *action : m_panel->PopupMenu()->actions())
            captions.append(action->isSeparator() ? QStringLiteral("-") : action->text().remove(QLatin1Char('&')));
        QCOMPARE(captions, (QStringList{"Refresh", "Create Table", "Drop Table", "View Table Struct",
                                        "View Table Data", "-", "Table To Table"}));
        UScreenshot::Save(m_panel.get(),
                          withSchemas ? QStringLiteral("BrowserWithSchemas") : QStringLiteral("Browser"));
        if (!withSchemas) {
            // Without schemas, the view reports an empty schema.
            QCOMPARE(m_view->GetSchema(), QString());
            return;
        }

        QComboBox *schemas = m_panel->SchemaList();
        QVERIFY(schemas->isEnabled());
        // The attached database is offered, while "main" stays current and is the dictionary's
        // default schema.
        QVERIFY(Items(schemas).contains(QStringLiteral("other")));
        QCOMPARE(schemas->currentText(), QStringLiteral("main"));
        QCOMPARE(m_database->GetDBDictionary()->DefaultSchema, QStringLiteral("main"));
        schemas->setFocus();
        // End moves to the last entry, which the next check expects to be "other". The tree then
        // reloads for that schema, with the schema as the root's caption and only gamma under
        // Tables.
        QTest::keyClick(schemas, Qt::Key_End);
        QCOMPARE(schemas->currentText(), QStringLiteral("other"));
        QCOMPARE(root->text(0), QStringLiteral("other"));
        QCOMPARE(Texts(Folder(QStringLiteral("Tables"))), QStringList{QStringLiteral("gamma")});
        QCOMPARE(Texts(Folder(QStringLiteral("Views"))), QStringList());
        // Changing the schema in the list also changes the dictionary's default schema.
        QCOMPARE(m_database->GetDBDictionary()->DefaultSchema, QStringLiteral("other"));
        Select(QStringLiteral("Tables"), QStringLiteral("gamma"));
        MenuItem("pmiViewTableData")->trigger();
        // With a schema chosen, the data SQL qualifies the table with the schema and quotes both
        // names.
        QCOMPARE(m_viewed, QStringList{QStringLiteral("select * from \"other\".\"gamma\"")});
        UScreenshot::Save(m_panel.get(), QStringLiteral("BrowserOtherSchema"));
    }

    // A selected view has no table name but is the selected object. Both the menu item and a
    // double-click hand it to the data handler, while the table commands stay disabled.
    void viewReachesDataHandlerButNotTableCommands()
    {
        LogOn(false);
        TScriptedUserDialogs dialogs;
        Select(QStringLiteral("Views"), QStringLiteral("v_alpha"));
        QCOMPARE(m_view->GetSelectedTable(), QString());
        QCOMPARE(m_view->GetSelectedObject(), QStringLiteral("v_alpha"));
        QVERIFY(!MenuItem("pmiDropTable")->isEnabled());
        QVERIFY(!MenuItem("pmiViewTableStruct")->isEnabled());
        MenuItem("pmiViewTableData")->trigger();
        const QTreeWidgetItem *item = Tree()->currentItem();
        QTest::mouseDClick(Tree()->viewport(), Qt::LeftButton, {}, Tree()->visualItemRect(item).center());
        // Two entries, one from the menu item and one from the double-click, each with the view's
        // name quoted and no schema.
        QCOMPARE(m_viewed, (QStringList{QStringLiteral("select * from \"v_alpha\""),
                                        QStringLiteral("select * from \"v_alpha\"")}));
        // Called directly with no table selected, the commands only say so.
        m_view->DropTable();
        m_view->ViewTableStruct();
        QCOMPARE(dialogs.MessageTexts(), (QStringList{QStringLiteral("Please select a table."),
                                                      QStringLiteral("Please select a table.")}));
        // No confirmation question was asked, so neither command got as far as dropping.
        QVERIFY(dialogs.Questions().isEmpty());

        // The table named Views sits under Tables, so selecting it enables Drop Table and reports
        // it as the selected table.
        Select(QStringLiteral("Tables"), QStringLiteral("Views"));
        QVERIFY(MenuItem("pmiDropTable")->isEnabled());
        QCOMPARE(m_view->GetSelectedTable(), QStringLiteral("Views"));
    }

    // Cancel and OK on a plain name, then OK on names that only drop correctly if quoted.
    void dropAsksAndDropsExactlyTheSelectedTable_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("answer");
        QTest::newRow("cancel") << QStringLiteral("alpha") << false;
        QTest::newRow("ok") << QStringLiteral("alpha") << true;
        QTest::newRow("name holding quotes") << QStringLiteral("it's \"odd\"") << true;
        QTest::newRow("name looking quoted") << QStringLiteral("\"beta\"") << true;
        QTest::newRow("name holding a blank") << QStringLiteral("two words") << true;
        QTest::newRow("table named Views") << QStringLiteral("Views") << true;
    }
    void dropAsksAndDropsExactlyTheSelectedTable()
    {
        QFETCH(QString, table);
        QFETCH(bool, answer);
        LogOn(false);
        // The scripted dialogs answer every question with this row's answer.
        TScriptedUserDialogs dialogs{answer};
        const QStringList before = TablesInDatabase();
        Select(QStringLiteral("Tables"), table);
        MenuItem("pmiDropTable")->trigger();

        // The question shows the table's name exactly as stored, without added quoting.
        QCOMPARE(dialogs.Questions(), QStringList{QStringLiteral("Drop table ") + table + QLatin1Char('?')});
        QStringList expected = before;
        // The expected list loses only the chosen table, and only when the answer is OK; on Cancel
        // both database and tree stay unchanged.
        if (answer)
            expected.removeOne(table);
        QCOMPARE(TablesInDatabase(), expected);
        QStringList shown = Texts(Folder(QStringLiteral("Tables")));
        // Sorting the tree's captions makes the comparison independent of the order the tree lists
        // them in.
        std::sort(shown.begin(), shown.end());
        QCOMPARE(shown, expected);
        QCOMPARE(Texts(Folder(QStringLiteral("Views"))), QStringList{QStringLiteral("v_alpha")});
        QVERIFY(dialogs.Messages().isEmpty());
    }

    // The question a person meets is Qt's own box with OK and Cancel, and the button pressed
    // decides.
    void dropQuestionOffersOkAndCancel_data()
    {
        // The column holds the QMessageBox standard button, stored as an int.
        QTest::addColumn<int>("button");
        QTest::newRow("cancel keeps the table") << int(QMessageBox::Cancel);
        QTest::newRow("ok drops it") << int(QMessageBox::Ok);
    }
    void dropQuestionOffersOkAndCancel()
    {
        QFETCH(int, button);
        LogOn(false);
        // The real widget dialogs are installed, and the scope guard removes them however the test
        // ends.
        TWidgetUserDialogs dialogs;
        UUserDialogs::Install(&dialogs);
        const auto uninstall = qScopeGuard([] { UUserDialogs::Install(nullptr); });
        Select(QStringLiteral("Tables"), QStringLiteral("alpha"));
        QMessageBox::StandardButtons offered;
        QString question;
        // If the wanted button is not offered, the box is closed with NoButton so the test does
        // not hang. The check on the offered buttons then fails instead.
        TModalDriver::OnNextModal([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            QVERIFY(box != nullptr);
            UScreenshot::Save(box, QStringLiteral("DropQuestion"));
            offered = box->standardButtons();
            question = box->text();
            if (QAbstractButton *pressed = box->button(QMessageBox::StandardButton(button)))
                QTest::mouseClick(pressed, Qt::LeftButton);
            else
                box->done(QMessageBox::NoButton);
        });
        MenuItem("pmiDropTable")->trigger();
        QCOMPARE(offered, QMessageBox::StandardButtons(QMessageBox::Ok | QMessageBox::Cancel));
        QCOMPARE(question, QStringLiteral("Drop table alpha?"));
        // The table survives in the database and in the tree exactly when Cancel was pressed.
        QCOMPARE(TablesInDatabase().contains(QStringLiteral("alpha")), button == QMessageBox::Cancel);
        QCOMPARE(Texts(Folder(QStringLiteral("Tables"))).contains(QStringLiteral("alpha")),
                 button == QMessageBox::Cancel);
    }

    // The exception propagates out of DropTable, and the tree is not refreshed, so beta still
    // shows there.
    void failedDropRaisesAndLeavesTree()
    {
        LogOn(false);
        TScriptedUserDialogs dialogs{true};
        Select(QStringLiteral("Tables"), QStringLiteral("beta"));
        // Gone behind the browser's back: the statement fails, and the tree is not refreshed.
        m_database->GetConnection()->ExecSQL(QStringLiteral("drop table beta"));
        QVERIFY_THROWS_EXCEPTION(Exception, m_view->DropTable());
        QVERIFY(Texts(Folder(QStringLiteral("Tables"))).contains(QStringLiteral("beta")));
    }

    // Viewing the structure of alpha shows its two columns and hides the insert button. Typing
    // into the name, the name cell and the Not Null box changes nothing, and OK closes the dialog
    // without creating a table.
    void structureShowsViewOnly()
    {
        LogOn(false);
        Select(QStringLiteral("Tables"), QStringLiteral("alpha"));
        QStringList seen;
        QStringList unnamed;
        TModalDriver::WhenShown(QStringLiteral("CreateTableDlg"), [&seen, &unnamed](QWidget *dialog) {
            unnamed = TAccessibleNames::Unnamed(dialog);
            auto *columns = dialog->findChild<QTableWidget *>(QStringLiteral("grdColumns"));
            for (int row = 0; row < columns->rowCount(); ++row)
                seen.append(columns->item(row, TCreateTableDlg::colFieldName)->text() + QLatin1Char(' ') +
                            columns->item(row, TCreateTableDlg::colDataType)->text());
            seen.append(dialog->findChild<QToolButton *>(QStringLiteral("btnInsertColumn"))->isVisible()
                            ? QStringLiteral("insert shown")
                            : QStringLiteral("insert hidden"));
            seen.append(dialog->windowTitle());
            // A person tries to change what is shown: the name, a cell, the "Not Null" box.
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("edtTableName"));
            // The typed x leaves the name at "alpha", as the fifth expected entry shows.
            QTest::keyClicks(name, QStringLiteral("x"));
            seen.append(name->text());
            const QRect nameCell = columns->visualItemRect(columns->item(1, TCreateTableDlg::colFieldName));
            QTest::mouseDClick(columns->viewport(), Qt::LeftButton, {}, nameCell.center());
            // After the double-click and typed y, the cell still reads "name".
            QTest::keyClicks(columns->viewport(), QStringLiteral("y"));
            QTableWidgetItem *notNull = columns->item(1, TCreateTableDlg::colNotNull);
            const QRect box = columns->visualItemRect(notNull);
            // The check-box cell is clicked near its left edge and Space is sent to it; the box
            // must still show the not-null set when alpha was created.
            QTest::mouseClick(columns->viewport(), Qt::LeftButton, {},
                              QPoint(box.left() + 10, box.center().y()));
            columns->setCurrentItem(notNull);
            QTest::keyClick(columns, Qt::Key_Space);
            seen.append(columns->item(1, TCreateTableDlg::colFieldName)->text() +
                        (notNull->checkState() == Qt::Checked ? QStringLiteral(" not null")
                                                              : QStringLiteral(" null")));
            UScreenshot::Save(dialog, QStringLiteral("TableStruct"));
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("OKBtn")), Qt::LeftButton);
        });
        MenuItem("pmiViewTableStruct")->trigger();
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
        QCOMPARE(seen, (QStringList{QStringLiteral("id integer"), QStringLiteral("name text"),
                                    QStringLiteral("insert hidden"), QStringLiteral("alpha"),
                                    QStringLiteral("alpha"), QStringLiteral("name not null")}));
        QVERIFY(!m_view->StructDialog()->isVisible());
        QVERIFY(!m_view->StructDialog()->Created());
        // Still the six tables created in LogOn, so nothing was created or dropped.
        QCOMPARE(TablesInDatabase().size(), 6);
    }

    // A table is made directly on the connection, and the create dialog is cancelled. Its
    // appearance in the tree shows the browser refreshes even after Cancel, while in create mode
    // the insert button is visible.
    void createTableRefreshesEvenWhenCancelled()
    {
        LogOn(false);
        m_database->GetConnection()->ExecSQL(QStringLiteral("create table made_elsewhere (id integer)"));
        bool shown = false;
        TModalDriver::WhenShown(QStringLiteral("CreateTableDlg"), [&shown](QWidget *dialog) {
            shown = true;
            QVERIFY(dialog->findChild<QToolButton *>(QStringLiteral("btnInsertColumn"))->isVisible());
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("CancelBtn")), Qt::LeftButton);
        });
        MenuItem("pmiCreateTable")->trigger();
        QVERIFY(shown);
        QVERIFY(Texts(Folder(QStringLiteral("Tables"))).contains(QStringLiteral("made_elsewhere")));
    }

    // Clear leaves no tree items and no schemas, disables every browser item and leaves nothing
    // selected.
    void clearEmptiesAndDisables()
    {
        LogOn(true);
        m_view->Clear();
        QCOMPARE(Tree()->topLevelItemCount(), 0);
        QCOMPARE(m_panel->SchemaList()->count(), 0);
        for (QAction *action : m_view->MenuItems())
            QVERIFY(!action->isEnabled());
        QCOMPARE(m_view->GetSelectedObject(), QString());
        // A new logon reuses the same five items.
        m_view->SetDB(m_database.get());
        QCOMPARE(m_view->MenuItems().size(), 5);
        QCOMPARE(m_panel->PopupMenu()->actions().size(), 7);
        QVERIFY(MenuItem("pmiRefresh")->isEnabled());
    }

    void databaseInformationShowsBothSidesAndCopies()
    {
        // Creates the application singleton that provides the source and target database objects;
        // the guard frees it at scope exit.
        TTestKindQuillmere::Instance();
        const auto freeApp = qScopeGuard([] { TApp::FreeSingleton(); });
        TStringList params;
        params.Add(QStringLiteral("sqlite_database=") + m_dir.filePath(QStringLiteral("info.db")));
        SourceDBObject->GetConnection()->SpecificOptions.SetValues(QStringLiteral("ForceCreateDatabase"),
                                                                   QStringLiteral("True"));
        QVERIFY(SourceDBObject->GetDBLogon()->LoginFromParams(params));
        // The expected text is built from the version the connection itself reports.
        const QString version = SourceDBObject->GetConnection()->ServerVersion();

        TDBInfoDlg dialog;
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Database Information"));
        auto *info = dialog.findChild<QPlainTextEdit *>(QStringLiteral("memInfo"));
        const QString expected =
            QStringLiteral("[Source DB]\nDB Type: Sqlite\nVersion: ") + version + QLatin1Char('\n');
        // With only the source logged on, the text holds only the source section.
        QCOMPARE(info->toPlainText(), expected);
        UScreenshot::Save(&dialog, QStringLiteral("DBInfoDlg"));
        QM_VERIFY_ALL_NAMED(&dialog);

        // Both sides once the target is logged on too; the shown text's own selection stays.
        QVERIFY(TargetDBObject->GetDBLogon()->LoginFromParams(params));
        // Hiding and showing again rebuilds the text, which now has a target section after a blank
        // line.
        dialog.hide();
        dialog.show();
        const QString both = expected + QStringLiteral("\n[Target DB]\nDB Type: Sqlite\nVersion: ") +
                             version + QLatin1Char('\n');
        QCOMPARE(info->toPlainText(), both);
        // Clearing first means the clipboard can only match if the Copy button put the text there.
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btnCopy")), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), both);
        // Copying leaves the text box without a selection.
        QVERIFY(!info->textCursor().hasSelection());
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btnClose")), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
    }
};

QTEST_MAIN(TestDBObjectView)
#include "tst_UDBObjectView.moc"
