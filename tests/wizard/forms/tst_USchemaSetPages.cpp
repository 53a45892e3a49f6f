// The schema pages of the set wizards on SQLite files: the source-items page (schema, "Show
// Views", the tables ticked for the copy, Select All / None, a new schema ticking all its
// tables, "Please select items.", a row's "..." asking for its data) and the destination
// schema page (schema, its tables, the import type), each loaded from a session file and
// saved back unchanged.

#include "tests/support/TScriptedUserDialogs.h"
#include "tests/support/TSqliteFile.h"
#include "tests/support/UScreenshot.h"
#include "tests/wizard/TPartsFixture.h"
#include "tests/wizard/forms/TRecordingSqlRunners.h"
#include "wizard/forms/framework/UGridCells.h"
#include "wizard/forms/framework/USourceSqlRunner.h"
#include "wizard/forms/pages/USelectDestDBSchemaDlg.h"
#include "wizard/forms/pages/USelectSourceDBSchemaDlg.h"
#include "wizard/forms/parts/UDestBatchDBController.h"
#include "wizard/forms/parts/USchemaChoiceController.h"
#include "wizard/forms/parts/USchemaChoiceUIPackage.h"
#include "wizard/forms/parts/USchemaContainController.h"
#include "wizard/forms/parts/USchemaContainUIPackage.h"
#include "wizard/parts/UDestBatchDBOptions.h"
#include "wizard/parts/USchemaChoiceOptions.h"
#include "wizard/parts/USchemaContainOptions.h"
#include "wizard/parts/USourceItemsOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

namespace {
// Collects one column's text from every row, top to bottom, so the grid's order can be compared
// with an expected list.
QStringList Column(const QTableWidget &grid, int column)
{
    QStringList texts;
    for (int row = 0; row < grid.rowCount(); ++row)
        texts << UGridCells::Text(grid, row, column);
    return texts;
}

// Returns the names in column 1 of rows whose column-0 box is ticked, in grid order. Expected
// lists therefore follow the grid's order, not the order in the session file.
QStringList Ticked(const QTableWidget &grid)
{
    QStringList texts;
    for (int row = 0; row < grid.rowCount(); ++row)
        if (UGridCells::IsChecked(grid, row, 0))
            texts << UGridCells::Text(grid, row, 1);
    return texts;
}

// Where a person clicks to tick a row's box.
QPoint CheckBoxPoint(QTableWidget &grid, int row)
{
    // Ten pixels in from the cell's left edge, at mid-height, aims at the box at the start of the
    // cell rather than at the cell's centre.
    const QRect cell = grid.visualItemRect(grid.item(row, 0));
    return QPoint(cell.left() + 10, cell.center().y());
}

// Saves the options under section Load and returns the file's bytes, so two saves can be compared
// byte for byte.
QByteArray Saved(const TDataConvertModel &options, const QString &path)
{
    return TPartsFixture::Saved(options, path, QStringLiteral("Load"));
}

// The source-items page with its part wired as the source set wires it.
struct TSourceItemsPage
{
    // Same wiring order as the query page: bind, count changes, set model and package, then load
    // into the widgets.
    explicit TSourceItemsPage(TSchemaChoiceOptions &options)
    {
        Package.Bind(&Page);
        Controller.OnChange = [this](QObject *) { ++Changes; };
        Controller.SetModel(&options);
        Controller.SetUIPackage(&Package);
        Controller.LoadSessionOptions();
    }
    template <typename T> T *Find(const char *name) const { return Page.findChild<T *>(QLatin1String(name)); }
    // Dereferences the child, so the page must have grdTableList.
    QTableWidget &Grid() const { return *Find<QTableWidget>("grdTableList"); }

    TSelectSourceDBSchemaDlg Page;
    TSchemaChoiceUIPackage Package;
    TSchemaChoiceController Controller;
    int Changes = 0;
};
} // namespace

class TestSchemaSetPages : public QObject
{
    Q_OBJECT

    std::unique_ptr<TPartsFixture> m_parts;

    // Writes the lines to an ini file under section Load and loads it into a new T; T must offer
    // LoadFromFile(path, section).
    template <typename T> std::unique_ptr<T> Loaded(const QString &name, const QStringList &lines)
    {
        auto options = std::make_unique<T>();
        options->LoadFromFile(m_parts->WriteIni(name, QStringLiteral("Load"), lines), QStringLiteral("Load"));
        return options;
    }

private slots:
    void init()
    {
        m_parts = std::make_unique<TPartsFixture>();
        TPartsDatabase &source = *m_parts->Source;
        // Four tables, one with a blank in its name, plus a view over SALES1. All are in main.
        for (const char *table : {"SALES1", "SALES2", "SALES 3", "OTHER"})
            source.Exec(
                QStringLiteral("create table \"%1\" (ID integer, NAME text)").arg(QLatin1String(table)));
        source.Exec(QStringLiteral("create view V_SALES as select * from SALES1"));
        // A second schema: another file attached to the source connection.
        const QString archivePath = m_parts->FilePath(QStringLiteral("archive.db"));
        // OLD_B is made before OLD_A, yet later lists show OLD_A first, so the listing sorts by
        // name rather than by creation order.
        TSqliteFile::Make(archivePath, {QStringLiteral("create table OLD_B (X integer)"),
                                        QStringLiteral("create table OLD_A (X integer)")});
        // Attaching on the source connection makes both main and archive visible through that one
        // connection.
        source.Object->GetConnection()->ExecSQL(
            QStringLiteral("attach database '%1' as archive").arg(archivePath));
    }
    void cleanup() { m_parts.reset(); }

    // The target's second schema, as the source's.
    void AttachTargetArchive()
    {
        // A separate file, so the target's archive schema holds only OLD_T.
        const QString path = m_parts->FilePath(QStringLiteral("target-archive.db"));
        TSqliteFile::Make(path, {QStringLiteral("create table OLD_T (X integer)")});
        m_parts->Target->Object->GetConnection()->ExecSQL(
            QStringLiteral("attach database '%1' as archive").arg(path));
    }

    void sourceItemsLoadAndSaveBackUnchanged_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("ticked");
        // Each row gives the session lines and the names expected as ticked, in grid order.
        QTest::newRow("similar tables, a name with a blank")
            << QStringList{QStringLiteral("SourceSchema=main"), QStringLiteral("ShowViews=0"),
                           QStringLiteral("SelectedItems=\"SALES 3\",SALES1")}
            << QStringList{QStringLiteral("SALES 3"), QStringLiteral("SALES1")};
        QTest::newRow("all tables with views")
            << QStringList{QStringLiteral("SourceSchema=main"), QStringLiteral("ShowViews=1"),
                           QStringLiteral("SelectedItems=OTHER,V_SALES")}
            << QStringList{QStringLiteral("OTHER"), QStringLiteral("V_SALES")};
        QTest::newRow("another schema")
            << QStringList{QStringLiteral("SourceSchema=archive"), QStringLiteral("ShowViews=0"),
                           QStringLiteral("SelectedItems=OLD_B")}
            << QStringList{QStringLiteral("OLD_B")};
    }
    void sourceItemsLoadAndSaveBackUnchanged()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, ticked);
        TScriptedUserDialogs dialogs;
        auto options = Loaded<TSchemaChoiceOptions>(QStringLiteral("set.uls"), lines);
        // before comes from the loaded options and after from the options once the controller has
        // written the page back. Equal bytes show that the round trip keeps everything, such as
        // the quoted "SALES 3".
        const QByteArray before = Saved(*options, m_parts->FilePath(QStringLiteral("before.uls")));
        TSourceItemsPage page(*options);
        // Shown so the page lays out for the screenshot and the grid has real cell geometry.
        page.Page.show();
        UScreenshot::Save(&page.Page, QStringLiteral("SelectSourceDBSchema"));

        QCOMPARE(Ticked(page.Grid()), ticked);
        QCOMPARE(page.Find<QComboBox>("cbbSourceSchema")->currentText(), options->GetSourceSchema());
        page.Controller.SaveSessionOptions();
        QCOMPARE(Saved(*options, m_parts->FilePath(QStringLiteral("after.uls"))), before);
        QVERIFY(page.Controller.ValidateSessionOptions());
        QVERIFY(dialogs.Messages().isEmpty());
        QCOMPARE(page.Changes, 0);
    }

    void tickingAndSelectButtonsChooseTheItems()
    {
        TScriptedUserDialogs dialogs;
        auto options =
            Loaded<TSchemaChoiceOptions>(QStringLiteral("set.uls"), {QStringLiteral("SourceSchema=main"),
                                                                     QStringLiteral("SelectedItems=SALES1")});
        TSourceItemsPage page(*options);
        page.Page.show();
        page.Page.activateWindow();
        // Waits for the window to be active so clicks reach the viewport and the focus check later
        // is meaningful.
        QVERIFY(QTest::qWaitForWindowActive(&page.Page));
        QTableWidget &grid = page.Grid();
        // Views are hidden and the names are sorted, so the rows run OTHER, SALES 3, SALES1,
        // SALES2.
        QCOMPARE(Column(grid, 1), (QStringList{QStringLiteral("OTHER"), QStringLiteral("SALES 3"),
                                               QStringLiteral("SALES1"), QStringLiteral("SALES2")}));

        // Row 3 is SALES2, so its tick joins SALES1.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CheckBoxPoint(grid, 3));
        QCOMPARE(Ticked(grid), (QStringList{QStringLiteral("SALES1"), QStringLiteral("SALES2")}));
        // Ticks tell nobody until the page is saved.
        QCOMPARE(page.Changes, 0);
        // The model still holds one item until SaveAndNotify writes both and raises one OnChange.
        QCOMPARE(options->GetItemCount(), 1);
        page.Controller.SaveAndNotify();
        QCOMPARE(options->GetItems().ToQStringList(),
                 (QStringList{QStringLiteral("SALES1"), QStringLiteral("SALES2")}));
        QCOMPARE(page.Changes, 1);

        QTest::mouseClick(page.Find<QPushButton>("btnSelectNone"), Qt::LeftButton);
        QVERIFY(Ticked(grid).isEmpty());
        // With nothing ticked, validation refuses with one message and moves focus to the grid.
        QVERIFY(!page.Controller.ValidateSessionOptions());
        QCOMPARE(dialogs.MessageTexts(), QStringList{QStringLiteral("Please select items.")});
        QCOMPARE(QApplication::focusWidget(), &grid);

        QTest::mouseClick(page.Find<QPushButton>("btnSelectAll"), Qt::LeftButton);
        // Select All ticks every row, so the ticked list equals the whole name column.
        QCOMPARE(Ticked(grid), Column(grid, 1));
        QVERIFY(page.Controller.ValidateSessionOptions());
    }

    void newSchemaOrViewsTickEveryTable_data()
    {
        QTest::addColumn<bool>("byShowViews");
        QTest::addColumn<QStringList>("rows");
        // Each row shows the grid after the change, with every row ticked.
        QTest::newRow("schema changed")
            << false << QStringList{QStringLiteral("OLD_A"), QStringLiteral("OLD_B")};
        QTest::newRow("views shown") << true
                                     << QStringList{QStringLiteral("OTHER"), QStringLiteral("SALES 3"),
                                                    QStringLiteral("SALES1"), QStringLiteral("SALES2"),
                                                    QStringLiteral("V_SALES")};
    }
    void newSchemaOrViewsTickEveryTable()
    {
        QFETCH(bool, byShowViews);
        QFETCH(QStringList, rows);
        // Loaded with only SALES2 ticked. Changing the schema or showing views refills the list
        // and ticks every row without OnChange; only SaveSessionOptions writes the new items and
        // schema into the model.
        auto options =
            Loaded<TSchemaChoiceOptions>(QStringLiteral("set.ula"), {QStringLiteral("SourceSchema=main"),
                                                                     QStringLiteral("SelectedItems=SALES2")});
        TSourceItemsPage page(*options);
        page.Page.show();
        QCOMPARE(Ticked(page.Grid()), QStringList{QStringLiteral("SALES2")});
        if (byShowViews) {
            // Loaded without ShowViews, the box starts unticked, so one click adds V_SALES to the
            // list.
            QTest::mouseClick(page.Find<QCheckBox>("chkShowViews"), Qt::LeftButton);
        } else {
            // A kind without schemas hides the combo; SQLite's attached databases still count.
            QComboBox *schemas = page.Find<QComboBox>("cbbSourceSchema");
            // findText gives -1 when no item matches, and setCurrentIndex(-1) clears the choice,
            // so the attach in init is what makes this row pass.
            schemas->setCurrentIndex(schemas->findText(QStringLiteral("archive")));
        }
        QCOMPARE(Column(page.Grid(), 1), rows);
        QCOMPARE(Ticked(page.Grid()), rows);
        QCOMPARE(page.Changes, 0);
        page.Controller.SaveSessionOptions();
        QCOMPARE(options->GetItems().ToQStringList(), rows);
        QCOMPARE(options->GetSourceSchema(),
                 byShowViews ? QStringLiteral("main") : QStringLiteral("archive"));
    }

    void rowButtonAsksForTheTablesData()
    {
        auto options =
            Loaded<TSchemaChoiceOptions>(QStringLiteral("set.uls"), {QStringLiteral("SourceSchema=main"),
                                                                     QStringLiteral("SelectedItems=SALES1")});
        TSourceItemsPage page(*options);
        page.Page.show();
        QTableWidget &grid = page.Grid();
        TRecordingSourceRunner runner;
        USourceSqlRunner::Install(&runner);
        // Row 1 is SALES 3 in the sorted list. ButtonRect gives the "..." area inside the name
        // cell, and clicking its centre sends the runner a select with schema and name each
        // double-quoted, so the blank survives.
        const QRect cell = grid.visualItemRect(grid.item(1, 1));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                          TGridButtonDelegate::ButtonRect(cell).center());
        USourceSqlRunner::Install(nullptr);
        QCOMPARE(runner.Statements, QStringList{QStringLiteral("select * from \"main\".\"SALES 3\"")});
        // The button only shows; the tick stays as it was.
        QCOMPARE(Ticked(grid), QStringList{QStringLiteral("SALES1")});
    }

    void destinationSchemaLoadsAndSavesBack()
    {
        TScriptedUserDialogs dialogs;
        // Made as EMP then DEPT, yet listed as DEPT, EMP.
        m_parts->Target->Exec(QStringLiteral("create table EMP (ID integer)"));
        m_parts->Target->Exec(QStringLiteral("create table DEPT (ID integer)"));
        AttachTargetArchive();
        const QStringList lines = {QStringLiteral("DestSchema=main"), QStringLiteral("LoadType=Append")};
        auto options = Loaded<TSchemaContainOptions>(QStringLiteral("set.ula"), lines);
        const QByteArray before = Saved(*options, m_parts->FilePath(QStringLiteral("before.ula")));
        TSelectDestDBSchemaDlg page;
        TSchemaContainUIPackage package;
        package.Bind(&page);
        TSchemaContainController controller;
        int changes = 0;
        controller.OnChange = [&changes](QObject *) { ++changes; };
        controller.SetModel(options.get());
        controller.SetUIPackage(&package);
        controller.LoadSessionOptions();
        page.show();
        UScreenshot::Save(&page, QStringLiteral("SelectDestDBSchema"));

        // The destination grid shows names in column 0, not column 1 as on the source page.
        auto *tables = page.findChild<QTableWidget *>(QStringLiteral("grdTableList"));
        QCOMPARE(Column(*tables, 0), (QStringList{QStringLiteral("DEPT"), QStringLiteral("EMP")}));
        QVERIFY(page.findChild<QRadioButton *>(QStringLiteral("rbAppend"))->isChecked());
        controller.SaveSessionOptions();
        QCOMPARE(Saved(*options, m_parts->FilePath(QStringLiteral("after.ula"))), before);
        QVERIFY(controller.ValidateSessionOptions());
        QCOMPARE(changes, 0);

        // Another schema is a change of the destination set: its tables are listed and known.
        QComboBox *schemas = page.findChild<QComboBox *>(QStringLiteral("cbbDestSchema"));
        // Unlike the source page, changing the schema here raises OnChange and writes the model at
        // once.
        schemas->setCurrentIndex(schemas->findText(QStringLiteral("archive")));
        QCOMPARE(changes, 1);
        QCOMPARE(options->GetDestSchema(), QStringLiteral("archive"));
        QCOMPARE(Column(*tables, 0), QStringList{QStringLiteral("OLD_T")});
        // old_t matches OLD_T, so the name check ignores case. EMP lives in main, not archive, so
        // for the new schema it counts as new.
        QVERIFY(!options->IsNewItem(QStringLiteral("old_t")));
        QVERIFY(options->IsNewItem(QStringLiteral("EMP")));
        QVERIFY(dialogs.Messages().isEmpty());
    }

    void importTypeLoadsAndSavesBack_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("saved");
        // 0 and 1 map to names, stored text is kept as it is, and an unknown value ticks no radio
        // button and saves as empty.
        QTest::newRow("0 is Replace") << "0"
                                      << "Replace"
                                      << "Replace";
        QTest::newRow("1 is Append") << "1"
                                     << "Append"
                                     << "Append";
        QTest::newRow("text kept") << "Struct Only"
                                   << "Struct Only"
                                   << "Struct Only";
        QTest::newRow("unknown chooses none") << "Merge"
                                              << ""
                                              << "";
    }
    void importTypeLoadsAndSavesBack()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(QString, saved);
        auto options =
            Loaded<TDestBatchDBOptions>(QStringLiteral("set.ula"), {QStringLiteral("LoadType=") + stored});
        TSelectDestDBSchemaDlg page;
        TDestBatchDBUIPackage package;
        package.Bind(&page);
        TDestBatchDBController controller;
        int changes = 0;
        controller.OnChange = [&changes](QObject *) { ++changes; };
        controller.SetModel(options.get());
        controller.SetUIPackage(&package);
        controller.LoadSessionOptions();
        page.show();

        // The view reports the load type from the radio buttons, so shown is what the page
        // displays.
        QCOMPARE(controller.BatchView()->GetLoadType(), shown);
        QCOMPARE(changes, 0);
        controller.SaveSessionOptions();
        QCOMPARE(options->LoadType, saved);

        // Clicking a radio button writes the model at once and raises one OnChange.
        QTest::mouseClick(page.findChild<QRadioButton *>(QStringLiteral("rbStructOnly")), Qt::LeftButton);
        QCOMPARE(options->LoadType, QStringLiteral("Struct Only"));
        QCOMPARE(changes, 1);
    }
};

// Creates the application and runs each private slot, with init and cleanup around each.
QTEST_MAIN(TestSchemaSetPages)
#include "tst_USchemaSetPages.moc"
