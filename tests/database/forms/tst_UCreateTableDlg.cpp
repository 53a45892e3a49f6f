// The create-table dialog and its commands on the SQLite test kind: filling from a source
// table and from a query's field types, the grid rules, every check with its culprit cell,
// view-only mode, "View SQL", and real statements run on a database file.

#include "database/UDBDictionary.h"
#include "database/UDBLogon.h"
#include "database/UDBObjectFactory.h"
#include "database/UDestTableSource.h"
#include "database/UTableCreator.h"
#include "database/UTableInfo.h"
#include "database/forms/UCreateTableCommand.h"
#include "database/forms/UCreateTableDlg.h"
#include "database/forms/USqlMessageForm.h"
#include "foundation/UStringList.h"
#include "platform/sqlite/SQLiteUniProvider.h"
#include "platform/dac/UDacConnection.h"
#include "platform/dac/UDacQuery.h"
#include "tests/support/TAccessibleNames.h"
#include "tests/support/TFormControls.h"
#include "tests/support/TModalDriver.h"
#include "tests/support/TScriptedUserDialogs.h"
#include "tests/support/TSqliteFile.h"
#include "tests/support/UScreenshot.h"
#include "tests/testkind/UTestKind.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

namespace {
struct TOutcome
{
    QString Message;
    bool IsError = false;
    QString Sql;
};

// Closes the message window once it shows, keeping what it said.
void CloseMessageWindow(TOutcome &outcome)
{
    TModalDriver::OnNextModal([&outcome](QWidget *modal) {
        auto *form = qobject_cast<TSqlMessageForm *>(modal);
        if (form == nullptr)
            return;
        outcome.Message = form->Message();
        outcome.IsError = form->IsErrorMessage();
        outcome.Sql = form->Sql();
        UScreenshot::Save(form, QStringLiteral("SqlMessageForm"));
        form->findChild<QPushButton *>(QStringLiteral("btnClose"))->click();
    });
}

QStringList Column(QTableWidget *grid, int column)
{
    QStringList texts;
    for (int row = 0; row < grid->rowCount(); ++row)
        texts.append(grid->item(row, column)->text());
    return texts;
}
} // namespace

class TestCreateTableDlg : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TDBObjectFactory> m_source;
    std::unique_ptr<TDBObjectFactory> m_target;
    std::unique_ptr<TTableCreator> m_creator;
    std::unique_ptr<TCreateTableDlg> m_dialog;

    std::unique_ptr<TDBObjectFactory> LoggedOn(const QString &fileName)
    {
        TSqliteFile::Make(m_dir.filePath(fileName));
        auto database = std::make_unique<TDBObjectFactory>(QStringLiteral("Sqlite"));
        TStringList params;
        params.Add(QStringLiteral("sqlite_database=") + m_dir.filePath(fileName));
        database->GetDBLogon()->LoginFromParams(params);
        return database;
    }

    QStringList Rows(const QString &sql)
    {
        TDacQuery query(m_target->GetConnection());
        query.SetSQL(sql);
        query.Open();
        QStringList rows;
        while (!query.Eof()) {
            rows.append(query.Fields(0).AsString());
            query.Next();
        }
        return rows;
    }

    QTableWidget *Columns() { return Find<QTableWidget>(m_dialog.get(), "grdColumns"); }
    QTableWidget *Indexes() { return Find<QTableWidget>(m_dialog.get(), "grdIndexes"); }

    void AddColumn(const QString &name, const QString &type, bool primaryKey = false)
    {
        QTableWidget *grid = Columns();
        grid->setCurrentCell(grid->rowCount() - 1, 0);
        QTest::mouseClick(Find<QToolButton>(m_dialog.get(), "btnInsertColumn"), Qt::LeftButton);
        const int row = grid->currentRow();
        grid->item(row, TCreateTableDlg::colFieldName)->setText(name);
        grid->item(row, TCreateTableDlg::colDataType)->setText(type);
        if (primaryKey) {
            grid->item(row, TCreateTableDlg::colNotNull)->setCheckState(Qt::Checked);
            grid->item(row, TCreateTableDlg::colPrimaryKey)->setCheckState(Qt::Checked);
        }
    }

    void AddIndex(const QString &name, const QString &columns)
    {
        Find<QTabWidget>(m_dialog.get(), "pcTable")->setCurrentIndex(1);
        QTableWidget *grid = Indexes();
        grid->setCurrentCell(grid->rowCount() - 1, 0);
        QTest::mouseClick(Find<QToolButton>(m_dialog.get(), "btnInsertIndex"), Qt::LeftButton);
        const int row = grid->currentRow();
        grid->item(row, TCreateTableDlg::colIndexName)->setText(name);
        grid->item(row, TCreateTableDlg::colIndexColumns)->setText(columns);
    }

    void SetTableName(const QString &name)
    {
        QLineEdit *edit = Find<QLineEdit>(m_dialog.get(), "edtTableName");
        edit->clear();
        QTest::keyClicks(edit, name);
    }

    void ClickOk() { QTest::mouseClick(Find<QPushButton>(m_dialog.get(), "OKBtn"), Qt::LeftButton); }

private slots:
    void initTestCase()
    {
        TSQLiteUniProvider::Register();
        UTestKind::RegisterDatabaseClasses();
    }

    void init()
    {
        m_source = LoggedOn(QStringLiteral("source.db"));
        m_target = LoggedOn(QStringLiteral("target.db"));
        SourceDBObject = m_source.get();
        TargetDBObject = m_target.get();
        m_creator = TDBObjectFactory::CreateTableCreator(QStringLiteral("Sqlite"));
        m_creator->SetSqlExecutor(m_target->GetSqlExecutor());
        m_dialog = std::make_unique<TCreateTableDlg>();
        m_dialog->SetTableCreator(m_creator.get());
        m_dialog->SetDBDictionary(m_target->GetDBDictionary());
        m_dialog->show();
    }

    void cleanup()
    {
        m_dialog.reset();
        m_creator.reset();
        SourceDBObject = nullptr;
        TargetDBObject = nullptr;
        m_source->GetConnection()->ExecSQL(QStringLiteral("DROP TABLE IF EXISTS SRC"));
        m_target->GetConnection()->ExecSQL(QStringLiteral("DROP TABLE IF EXISTS ORDERS"));
        m_target->GetConnection()->ExecSQL(QStringLiteral("DROP TABLE IF EXISTS OTHER"));
        m_source.reset();
        m_target.reset();
        UDestTableSource::SetReader(nullptr);
    }

    void opensEmptyWithoutAFieldTypeMode()
    {
        QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Create Table"));
        QCOMPARE(Columns()->rowCount(), 0);
        QComboBox *mode = Find<QComboBox>(m_dialog.get(), "cbbFieldTypeMode");
        QCOMPARE(mode->currentIndex(), -1);
        QCOMPARE(mode->itemText(0), QStringLiteral("Auto Detect"));
        QStringList headers;
        for (int column = 0; column < Columns()->columnCount(); ++column)
            headers.append(Columns()->horizontalHeaderItem(column)->text());
        QCOMPARE(headers, QStringList({"Field Name", "Data Type", "Default ", "Not Null", "Primary Key",
                                       "Auto Increament"}));
        QCOMPARE(Find<QToolButton>(m_dialog.get(), "btnChangeView")->text(), QStringLiteral("View Form"));
        QVERIFY(!Find<QWidget>(m_dialog.get(), "pnlSql")->isVisible());
        UScreenshot::Save(m_dialog.get(), QStringLiteral("CreateTableDlgEmpty"));
        QVERIFY2(TAccessibleNames::Unnamed(m_dialog.get()).isEmpty(),
                 qPrintable(TAccessibleNames::Unnamed(m_dialog.get()).join(", ")));
    }

    // More rows than the grid shows bring its vertical scroll bar; every caption still shows
    // whole, with no horizontal scrolling, empty and full.
    void everyCaptionFitsAlsoWithAScrollBar()
    {
        QTableWidget *grid = Columns();
        const auto verify = [grid] {
            QHeaderView *header = grid->horizontalHeader();
            QStringList widths;
            for (int column = 0; column < grid->columnCount(); ++column)
                widths << QString::number(header->sectionSize(column));
            QTRY_VERIFY2(!grid->horizontalScrollBar()->isVisible(),
                         qPrintable(widths.join(' ') + QStringLiteral(" in ") +
                                    QString::number(grid->viewport()->width())));
            for (int column = 0; column < grid->columnCount(); ++column) {
                if (grid->isColumnHidden(column))
                    continue;
                const QString caption = grid->horizontalHeaderItem(column)->text();
                QVERIFY2(header->sectionSize(column) >= header->sectionSizeHint(column), qPrintable(caption));
                QVERIFY2(header->sectionViewportPosition(column) + header->sectionSize(column) <=
                             grid->viewport()->width(),
                         qPrintable(caption));
            }
        };
        verify();
        for (int row = 0; row < 20; ++row)
            AddColumn(QStringLiteral("COLUMN_%1").arg(row), QStringLiteral("integer"));
        QTRY_VERIFY(grid->verticalScrollBar()->isVisible());
        verify();
        QVERIFY(!grid->isColumnHidden(TCreateTableDlg::colAutoIncrement));
        UScreenshot::Save(m_dialog.get(), QStringLiteral("CreateTableDlgFull"));
    }

    void definitionFromASourceTableMakesCollidingNamesUnique()
    {
        m_source->GetConnection()->ExecSQL(QStringLiteral(
            "CREATE TABLE SRC (\"ID\" integer NOT NULL PRIMARY KEY, \"I#D\" text, \"I$D\" real "
            "DEFAULT 1.5)"));
        m_source->GetConnection()->ExecSQL(QStringLiteral("CREATE INDEX SRC_REAL ON SRC (\"I$D\")"));
        UDestTableSource::SetReader([](TObject &) {
            TDestTableSource source;
            source.IsTable = true;
            source.SourceKindName = QStringLiteral("Sqlite");
            source.SourceSchema = QStringLiteral("main");
            source.SourceTable = QStringLiteral("SRC");
            source.ItemTitle = QStringLiteral("SRC");
            return source;
        });
        TDestTableCreator creator;
        TObject sourceOptions;
        creator.SetSourceOptions(&sourceOptions);
        creator.DestSchema = QStringLiteral("main");
        QStringList names;
        QStringList types;
        QStringList indexes;
        bool primaryKey = false;
        TModalDriver::OnNextModal([&](QWidget *modal) {
            auto *grid = modal->findChild<QTableWidget *>(QStringLiteral("grdColumns"));
            names = Column(grid, TCreateTableDlg::colFieldName);
            types = Column(grid, TCreateTableDlg::colDataType);
            primaryKey = grid->item(0, TCreateTableDlg::colPrimaryKey)->checkState() == Qt::Checked;
            indexes = Column(modal->findChild<QTableWidget *>(QStringLiteral("grdIndexes")),
                             TCreateTableDlg::colIndexName);
            UScreenshot::Save(modal, QStringLiteral("CreateTableDlgFromTable"));
            modal->findChild<QPushButton *>(QStringLiteral("CancelBtn"))->click();
        });
        QVERIFY(!creator.Execute());
        QCOMPARE(names, QStringList({"ID", "ID_001", "ID_001_001"}));
        QCOMPARE(types.size(), 3);
        QVERIFY(primaryKey);
        QCOMPARE(indexes, QStringList{"SRC_REAL"});
        QCOMPARE(creator.GetNewTableName(), QStringLiteral("SRC"));
    }

    void queryFieldTypesProposeTheTableData()
    {
        UDestTableSource::SetReader([](TObject &) {
            TDestTableSource source;
            source.ItemTitle = QStringLiteral("Data");
            source.FieldTypes.Add(QStringLiteral("NAME=ftString"));
            source.FieldTypes.Add(QStringLiteral("QTY=ftInteger"));
            return source;
        });
        TDestTableCreator creator;
        TObject sourceOptions;
        creator.SetSourceOptions(&sourceOptions);
        QStringList types;
        QString mode;
        TModalDriver::OnNextModal([&](QWidget *modal) {
            types = Column(modal->findChild<QTableWidget *>(QStringLiteral("grdColumns")),
                           TCreateTableDlg::colDataType);
            mode = modal->findChild<QComboBox *>(QStringLiteral("cbbFieldTypeMode"))->currentText();
            modal->findChild<QPushButton *>(QStringLiteral("CancelBtn"))->click();
        });
        QVERIFY(!creator.Execute());
        QCOMPARE(types, QStringList({"varchar(255)", "integer"}));
        QCOMPARE(mode, QStringLiteral("Auto Detect"));
        QCOMPARE(creator.GetNewTableName(), QStringLiteral("Data"));
    }

    void fieldTypeModeForcesOneTypeAndAutoDetectRestores()
    {
        TStringList fields;
        fields.Add(QStringLiteral("A=integer"));
        fields.Add(QStringLiteral("B=real"));
        m_dialog->SetFieldList(&fields);
        m_dialog->LoadFieldList();
        QComboBox *mode = Find<QComboBox>(m_dialog.get(), "cbbFieldTypeMode");
        mode->setCurrentText(m_creator->GetTextTypes()[1]);
        QCOMPARE(Column(Columns(), TCreateTableDlg::colDataType),
                 QStringList({m_creator->GetTextTypes()[1], m_creator->GetTextTypes()[1]}));
        Columns()->item(1, TCreateTableDlg::colFieldName)->setText(QStringLiteral("RENAMED"));
        mode->setCurrentText(QStringLiteral("Auto Detect"));
        QCOMPARE(Column(Columns(), TCreateTableDlg::colDataType), QStringList({"integer", ""}));
    }

    void dataTypeIsChosenFromTheCreatorsTypes()
    {
        AddColumn(QStringLiteral("ID"), QString());
        QTableWidget *grid = Columns();
        grid->editItem(grid->item(0, TCreateTableDlg::colDataType));
        auto *editor = grid->viewport()->findChild<QComboBox *>();
        QVERIFY(editor != nullptr);
        QCOMPARE(editor->count(), m_creator->GetDataTypes().Count());
        editor->setCurrentText(QStringLiteral("real"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(grid->item(0, TCreateTableDlg::colDataType)->text(), QStringLiteral("real"));
    }

    void escapeAfterASuccessCountsAsCancel()
    {
        SetTableName(QStringLiteral("ORDERS"));
        AddColumn(QStringLiteral("ID"), QStringLiteral("integer"));
        TOutcome outcome;
        CloseMessageWindow(outcome);
        ClickOk();
        QVERIFY(m_dialog->Created());
        m_dialog->show();
        QTest::keyClick(m_dialog.get(), Qt::Key_Escape);
        QVERIFY(!m_dialog->isVisible());
        QVERIFY(!m_dialog->Created());
    }

    void uncheckingNotNullClearsKeyAndAutoIncrement()
    {
        AddColumn(QStringLiteral("ID"), QStringLiteral("integer"));
        QTableWidget *grid = Columns();
        const auto ticked = [grid](int column) { return grid->item(0, column)->checkState() == Qt::Checked; };
        grid->item(0, TCreateTableDlg::colPrimaryKey)->setCheckState(Qt::Checked);
        grid->item(0, TCreateTableDlg::colAutoIncrement)->setCheckState(Qt::Checked);
        grid->item(0, TCreateTableDlg::colNotNull)->setCheckState(Qt::Checked);
        QVERIFY(ticked(TCreateTableDlg::colPrimaryKey) && ticked(TCreateTableDlg::colAutoIncrement));
        grid->item(0, TCreateTableDlg::colNotNull)->setCheckState(Qt::Unchecked);
        QVERIFY(!ticked(TCreateTableDlg::colPrimaryKey));
        QVERIFY(!ticked(TCreateTableDlg::colAutoIncrement));
        grid->item(0, TCreateTableDlg::colPrimaryKey)->setCheckState(Qt::Checked);
        grid->item(0, TCreateTableDlg::colNotNull)->setCheckState(Qt::Checked);
        QVERIFY(ticked(TCreateTableDlg::colPrimaryKey));
        QVERIFY(!ticked(TCreateTableDlg::colAutoIncrement));
    }

    void insertAndDeleteRows()
    {
        TScriptedUserDialogs dialogs;
        QToolButton *remove = Find<QToolButton>(m_dialog.get(), "btnDeleteColumn");
        QTest::mouseClick(remove, Qt::LeftButton);
        QCOMPARE(dialogs.MessageTexts(), QStringList());
        AddColumn(QStringLiteral("A"), QStringLiteral("integer"));
        AddColumn(QStringLiteral("C"), QStringLiteral("integer"));
        Columns()->setCurrentCell(0, 0);
        QTest::mouseClick(Find<QToolButton>(m_dialog.get(), "btnInsertColumn"), Qt::LeftButton);
        Columns()->item(1, 0)->setText(QStringLiteral("B"));
        QCOMPARE(Column(Columns(), 0), QStringList({"A", "B", "C"}));
        Columns()->setCurrentCell(-1, -1);
        QTest::mouseClick(remove, Qt::LeftButton);
        QCOMPARE(dialogs.MessageTexts(), QStringList{"Please select the COLUMN you want to delete."});
        Columns()->setCurrentCell(1, 0);
        QTest::mouseClick(remove, Qt::LeftButton);
        QCOMPARE(Column(Columns(), 0), QStringList({"A", "C"}));
        // Without a selection a new index goes to the top, as unique.
        Indexes()->setCurrentCell(-1, -1);
        QTest::mouseClick(Find<QToolButton>(m_dialog.get(), "btnInsertIndex"), Qt::LeftButton);
        QCOMPARE(Indexes()->rowCount(), 1);
        QCOMPARE(Indexes()->item(0, TCreateTableDlg::colIndexType)->text(), QStringLiteral("UNIQUE"));
        Indexes()->setCurrentCell(-1, -1);
        QTest::mouseClick(Find<QToolButton>(m_dialog.get(), "btnDeleteIndex"), Qt::LeftButton);
        QCOMPARE(dialogs.MessageTexts().last(),
                 QStringLiteral("Please select the INDEX you want to delete."));
    }

    void checksStopAtTheCulpritCell_data()
    {
        QTest::addColumn<QString>("case_");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::newRow("no table name") << "noname"
                                       << "Please input Table Name"
                                       << "" << -1 << -1;
        QTest::newRow("table name with blank") << "blankname"
                                               << "Table Name can not contain char \"    \"."
                                               << "" << -1 << -1;
        QTest::newRow("no columns") << "nocolumns"
                                    << "No Field, Please add"
                                    << "grdColumns" << -1 << -1;
        QTest::newRow("empty field name") << "emptyfield"
                                          << "Please input Field Name, Row: 2"
                                          << "grdColumns" << 1 << 0;
        QTest::newRow("field name with #") << "badfield"
                                           << "Field Name can not contain char \" #  \". Row: 2"
                                           << "grdColumns" << 1 << 0;
        QTest::newRow("no type") << "notype"
                                 << "Please select Data Type, Row: 2"
                                 << "grdColumns" << 1 << 1;
        QTest::newRow("blob key") << "blobkey"
                                  << "can not set primary key to data type blob"
                                  << "grdColumns" << 1 << 4;
        QTest::newRow("duplicate column") << "dupcolumn"
                                          << "Duplicate column name \"ID\" at row 1 and row 2"
                                          << "grdColumns" << 1 << 0;
        QTest::newRow("empty index name") << "emptyindex"
                                          << "Please input Index Name, Row: 1"
                                          << "grdIndexes" << 0 << 0;
        QTest::newRow("index without columns") << "indexcolumns"
                                               << "Please input Columns, Row: 1"
                                               << "grdIndexes" << 0 << 1;
        QTest::newRow("duplicate index") << "dupindex"
                                         << "Duplicate index name \"IX\" at row 1 and row 2"
                                         << "grdIndexes" << 1 << 0;
    }
    void checksStopAtTheCulpritCell()
    {
        QFETCH(QString, case_);
        QFETCH(QString, message);
        QFETCH(QString, grid);
        QFETCH(int, row);
        QFETCH(int, column);
        SetTableName(case_ == QLatin1String("noname")      ? QString()
                     : case_ == QLatin1String("blankname") ? QStringLiteral("a b")
                                                           : QStringLiteral("ORDERS"));
        if (case_ != QLatin1String("nocolumns"))
            AddColumn(QStringLiteral("ID"), QStringLiteral("integer"), true);
        if (case_ == QLatin1String("emptyfield"))
            AddColumn(QStringLiteral("  "), QStringLiteral("integer"));
        else if (case_ == QLatin1String("badfield"))
            AddColumn(QStringLiteral("A#B"), QStringLiteral("integer"));
        else if (case_ == QLatin1String("notype"))
            AddColumn(QStringLiteral("A"), QString());
        else if (case_ == QLatin1String("blobkey"))
            AddColumn(QStringLiteral("A"), QStringLiteral("blob"), true);
        else if (case_ == QLatin1String("dupcolumn"))
            AddColumn(QStringLiteral(" ID "), QStringLiteral("integer"));
        if (case_ == QLatin1String("emptyindex"))
            AddIndex(QString(), QStringLiteral("ID"));
        else if (case_ == QLatin1String("indexcolumns"))
            AddIndex(QStringLiteral("IX"), QString());
        else if (case_ == QLatin1String("dupindex")) {
            AddIndex(QStringLiteral("IX"), QStringLiteral("ID"));
            AddIndex(QStringLiteral("IX"), QStringLiteral("ID"));
        }
        Find<QTabWidget>(m_dialog.get(), "pcTable")
            ->setCurrentIndex(grid == QLatin1String("grdColumns") ? 1 : 0);
        TScriptedUserDialogs dialogs;
        ClickOk();
        QCOMPARE(dialogs.MessageTexts(), QStringList{message});
        QVERIFY(m_dialog->isVisible());
        QVERIFY(!m_dialog->Created());
        if (grid.isEmpty()) {
            QCOMPARE(m_dialog->focusWidget(), Find<QWidget>(m_dialog.get(), "edtTableName"));
        } else {
            QTableWidget *culprit = Find<QTableWidget>(m_dialog.get(), qPrintable(grid));
            QCOMPARE(Find<QTabWidget>(m_dialog.get(), "pcTable")->currentWidget(), culprit->parentWidget());
            QCOMPARE(m_dialog->focusWidget(), culprit);
            if (row >= 0) {
                QCOMPARE(culprit->currentRow(), row);
                QCOMPARE(culprit->currentColumn(), column);
            }
        }
        QVERIFY(!m_target->GetDBDictionary()
                     ->GetTableNames(QStringLiteral("main"))
                     .Contains(QStringLiteral("ORDERS")));
    }

    void viewSqlShowsTheStatementsWithoutChecks()
    {
        AddColumn(QStringLiteral("ID"), QStringLiteral("integer"), true);
        TScriptedUserDialogs dialogs;
        m_dialog->pmiViewSQLClick();
        QCOMPARE(dialogs.MessageTexts(), QStringList());
        QCOMPARE(Find<QToolButton>(m_dialog.get(), "btnChangeView")->text(), QStringLiteral("View SQL"));
        QVERIFY(Find<QWidget>(m_dialog.get(), "pnlSql")->isVisible());
        QVERIFY(!Find<QWidget>(m_dialog.get(), "pnlDesign")->isVisible());
        const QString sql = Find<QPlainTextEdit>(m_dialog.get(), "synSql")->toPlainText();
        QVERIFY2(sql.startsWith(QStringLiteral("create table ")), qPrintable(sql));
        QVERIFY2(sql.contains(QStringLiteral("ID")), qPrintable(sql));
        UScreenshot::Save(m_dialog.get(), QStringLiteral("CreateTableDlgSql"));
        m_dialog->pmiViewFormClick();
        QCOMPARE(Find<QToolButton>(m_dialog.get(), "btnChangeView")->text(), QStringLiteral("View Form"));
        QVERIFY(Find<QWidget>(m_dialog.get(), "pnlDesign")->isVisible());
    }

    void viewOnlyOkClosesAndRunsNothing()
    {
        m_dialog->SetViewOnly();
        for (const char *name : {"btnInsertColumn", "btnDeleteColumn", "btnInsertIndex", "btnDeleteIndex"})
            QVERIFY2(!Find<QWidget>(m_dialog.get(), name)->isVisible(), name);
        TTableInfo info(QStringLiteral("main"), QStringLiteral("ORDERS"));
        info.FieldNames.Add(QStringLiteral("ID"));
        info.FieldTypes.SetValues(QStringLiteral("ID"), QStringLiteral("integer"));
        m_dialog->LoadTableInfo(info);
        TScriptedUserDialogs dialogs;
        ClickOk();
        QVERIFY(!m_dialog->isVisible());
        QVERIFY(!m_dialog->Created());
        QCOMPARE(dialogs.MessageTexts(), QStringList());
        QVERIFY(!m_target->GetDBDictionary()
                     ->GetTableNames(QStringLiteral("main"))
                     .Contains(QStringLiteral("ORDERS")));
    }

    void createsTheTableAndItsIndexOnTheDatabaseFile()
    {
        SetTableName(QStringLiteral("ORDERS"));
        AddColumn(QStringLiteral("ID"), QStringLiteral("integer"), true);
        AddColumn(QStringLiteral("CUSTOMER"), QStringLiteral("varchar(255)"));
        AddIndex(QStringLiteral("IX_CUSTOMER"), QStringLiteral("CUSTOMER"));
        UScreenshot::Save(m_dialog.get(), QStringLiteral("CreateTableDlgFilled"));
        TOutcome outcome;
        CloseMessageWindow(outcome);
        TScriptedUserDialogs dialogs;
        ClickOk();
        QCOMPARE(dialogs.MessageTexts(), QStringList());
        QCOMPARE(outcome.Message, QStringLiteral("Table created."));
        QVERIFY(!outcome.IsError);
        QVERIFY2(outcome.Sql.contains(QStringLiteral("IX_CUSTOMER")), qPrintable(outcome.Sql));
        QVERIFY(m_dialog->Created());
        QVERIFY(!m_dialog->isVisible());
        QVERIFY(m_target->GetDBDictionary()
                    ->GetTableNames(QStringLiteral("main"))
                    .Contains(QStringLiteral("ORDERS")));
        QCOMPARE(
            Rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'ORDERS' "
                                "AND sql IS NOT NULL")),
            QStringList{"IX_CUSTOMER_ORDERS"});
    }

    void aRejectedStatementIsShownAndTheDialogStaysOpen()
    {
        m_target->GetConnection()->ExecSQL(QStringLiteral("CREATE TABLE ORDERS (ID integer)"));
        SetTableName(QStringLiteral("ORDERS"));
        AddColumn(QStringLiteral("ID"), QStringLiteral("integer"));
        TScriptedUserDialogs dialogs;
        ClickOk();
        QCOMPARE(dialogs.Messages().size(), 1);
        QCOMPARE(dialogs.Messages().at(0).type, mtError);
        QVERIFY2(dialogs.Messages().at(0).text.startsWith(QStringLiteral("Table create failed.")),
                 qPrintable(dialogs.Messages().at(0).text));
        QVERIFY2(dialogs.Messages().at(0).text.contains(QStringLiteral("already exists")),
                 qPrintable(dialogs.Messages().at(0).text));
        QVERIFY(m_dialog->isVisible());
        QVERIFY(!m_dialog->Created());
    }

    void aFailedIndexStillReportsTheCreatedTable()
    {
        // Index names are unique in the whole database: one of that name is already there.
        m_target->GetConnection()->ExecSQL(QStringLiteral("CREATE TABLE OTHER (X integer)"));
        m_target->GetConnection()->ExecSQL(QStringLiteral("CREATE INDEX IX_TAKEN_ORDERS ON OTHER (X)"));
        SetTableName(QStringLiteral("ORDERS"));
        AddColumn(QStringLiteral("ID"), QStringLiteral("integer"));
        AddIndex(QStringLiteral("IX_TAKEN"), QStringLiteral("ID"));
        TOutcome outcome;
        CloseMessageWindow(outcome);
        TScriptedUserDialogs dialogs;
        ClickOk();
        QVERIFY2(outcome.IsError, qPrintable(outcome.Message + QLatin1Char('|') + outcome.Sql));
        QVERIFY2(
            outcome.Message.startsWith(QStringLiteral("Table ORDERS created, but an index create failed: ")),
            qPrintable(outcome.Message));
        QVERIFY2(outcome.Message.contains(QStringLiteral("already exists")), qPrintable(outcome.Message));
        QCOMPARE(outcome.Sql, QStringLiteral("create unique index \"IX_TAKEN_ORDERS\" on \"ORDERS\" (\"ID\")"));
        QVERIFY(m_dialog->Created());
        QVERIFY(!m_dialog->isVisible());
        QVERIFY(m_target->GetDBDictionary()
                    ->GetTableNames(QStringLiteral("main"))
                    .Contains(QStringLiteral("ORDERS")));
    }

    void newTableCreatorOpensAnEmptyDialogAndKeepsTheName()
    {
        TNewTableCreator creator;
        creator.SetDBObject(m_target.get());
        TOutcome outcome;
        TModalDriver::OnNextModal([&](QWidget *modal) {
            auto *dialog = qobject_cast<TCreateTableDlg *>(modal);
            QVERIFY(dialog != nullptr);
            QCOMPARE(dialog->findChild<QTableWidget *>(QStringLiteral("grdColumns"))->rowCount(), 0);
            m_dialog.reset(dialog);
            SetTableName(QStringLiteral("ORDERS"));
            AddColumn(QStringLiteral("ID"), QStringLiteral("integer"));
            m_dialog.release();
            CloseMessageWindow(outcome);
            dialog->findChild<QPushButton *>(QStringLiteral("OKBtn"))->click();
        });
        QVERIFY(creator.Execute());
        QCOMPARE(creator.GetNewTableName(), QStringLiteral("ORDERS"));
        QCOMPARE(outcome.Message, QStringLiteral("Table created."));
    }
};

QTEST_MAIN(TestCreateTableDlg)
#include "tst_UCreateTableDlg.moc"
