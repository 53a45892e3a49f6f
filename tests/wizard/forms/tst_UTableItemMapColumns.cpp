// The item-map page of the all-tables wizard on SQLite files: a stored map shown in the grid
// and saved back unchanged; stored destinations read in any letter case and a "To Be Created"
// row taking a table the target now has; a new choice of source tables matched to the
// target's tables by name with automatic column maps; the "Fields" cell and its "Map Fields"
// dialog; the page's messages; a run's new tables shown afterwards; the rows of a source or
// destination table shown from its row.

#include "database/forms/UViewDataForm.h"
#include "platform/dac/UDacGridModel.h"
#include "tests/support/TModalDriver.h"
#include "tests/support/TScriptedUserDialogs.h"
#include "tests/support/UScreenshot.h"
#include "tests/wizard/TSetsFixture.h"
#include "wizard/forms/framework/UFieldMapController.h"
#include "wizard/forms/framework/UGridCells.h"
#include "wizard/forms/framework/UItemMapColumnViews.h"
#include "wizard/forms/framework/UItemMapController.h"
#include "wizard/forms/framework/UItemMapUIPackage.h"
#include "wizard/forms/pages/UItemMapDlg.h"
#include "wizard/forms/parts/UMapFieldsDlg.h"
#include "wizard/forms/parts/UTableItemMapDestColumnController.h"
#include "wizard/forms/parts/UTableItemMapFiledsConfigColumnController.h"
#include "wizard/forms/parts/UTableItemMapSourceColumnController.h"
#include "wizard/framework/UListValueText.h"
#include "wizard/framework/UNItemSourceSetOptions.h"
#include "wizard/framework/UNToNItemMapOptions.h"
#include "wizard/parts/UItemMapDestChoices.h"
#include "wizard/parts/USchemaChoiceOptions.h"
#include "wizard/parts/USourceItemsOptions.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {
// Replaces three factory methods so the N-to-N map controller builds the table kinds of the
// source, destination and fields-config column controllers; the string argument is not used.
class TItemMapSessionFactory : public TSetsSessionFactory
{
    QM_OBJECT(UItemMapSessionFactory, TItemMapSessionFactory)
public:
    std::unique_ptr<TObject> NewItemMapSourceColumnController(const QString &) override
    {
        return std::make_unique<TTableItemMapSourceColumnController>();
    }
    std::unique_ptr<TObject> NewItemMapDestColumnController(const QString &) override
    {
        return std::make_unique<TTableItemMapDestColumnController>();
    }
    std::unique_ptr<TObject> NewItemMapFiledsConfigColumnController(const QString &) override
    {
        return std::make_unique<TTableItemMapFiledsConfigColumnController>();
    }
};

// The item-map page with its controller wired as the view configuration wires it.
struct TItemMapPage
{
    // The package binds to the page before the controller takes it, and the controller gets the
    // factory before its model. The page is shown last so the grid has on-screen geometry for the
    // simulated clicks.
    TItemMapPage(TConvertSessionObjectFactory &factory, TConvertSession &session)
        : Controller(*session.ConvertTypeOptions())
    {
        Package.Bind(&Page);
        Controller.Init(factory);
        Controller.SetModel(session.ItemMapOptions());
        Controller.SetUIPackage(&Package);
        Page.show();
    }
    QTableWidget &Grid() const { return *Package.grdTables; }
    // The cast holds only because TItemMapSessionFactory above makes the destination column
    // controller a TTableItemMapDestColumnController.
    TTableItemMapDestColumnView &DestView() const
    {
        return *static_cast<TTableItemMapDestColumnController *>(Controller.DestColumnController())
                    ->DestView();
    }
    // Same cast as in DestView, resting on the factory's fields-config controller.
    TTableItemMapFiledsConfigColumnController &Fields() const
    {
        return *static_cast<TTableItemMapFiledsConfigColumnController *>(
            Controller.FieldsConfigColumnController());
    }
    // Gives each grid row as "source>destination", for example "BONUS>To Be Created", so a whole
    // grid can be checked with one QCOMPARE.
    QStringList Rows() const
    {
        QStringList rows;
        for (int row = 0; row < Grid().rowCount(); ++row)
            rows << UItemMapGrid::SourceNameAt(Grid(), row) + QLatin1String(">") +
                        UItemMapGrid::DestNameAt(Grid(), row);
        return rows;
    }
    // Clicks the centre of the row's "Fields" cell on the viewport, the widget that takes mouse
    // events for the grid.
    void ClickFields(int row)
    {
        const QRect cell = Grid().visualItemRect(Grid().item(row, UItemMapGrid::FieldsColumn));
        QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, cell.center());
    }

    // Declaration order matters: Page, Package and Controller are built in this order and
    // destroyed in reverse, so the controller goes before the package and page it points to.
    TItemMapDlg Page;
    TItemMapUIPackage Package;
    TNToNItemMapController Controller;
};

// Dereferences the cast result, so it is meant only for sessions whose item-map options are
// N-to-N, as every session in this test is.
TNToNItemMapOptions &MapOf(TConvertSession &session)
{
    return *TRttiUtil::Cast<TNToNItemMapOptions>(session.ItemMapOptions());
}

// The destination column options hold FieldsMaps, one "table=entries" value per source table that
// has a map of its own.
TTableItemMapDestColumnOptions &DestColumnOf(TConvertSession &session)
{
    return *TRttiUtil::Cast<TTableItemMapDestColumnOptions>(MapOf(session).DestColumnOptions());
}
} // namespace

class TestTableItemMapColumns : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSetsFixture> m_sets;
    // Rebuilt in init for each test, so no session state carries over between tests.
    std::unique_ptr<TItemMapSessionFactory> m_factory;

    // Writes the fixed lines of an all-tables conversion plus the test's own lines into section
    // "Load" of "all.ula" and returns the file's path.
    QString AllTablesFile(const QStringList &extra)
    {
        QStringList lines = {QStringLiteral("ConvertType=TableSetToTableSet"),
                             QStringLiteral("SourceType=TableSet"),
                             QStringLiteral("DestType=TableSet"),
                             QStringLiteral("SourceSchema=main"),
                             QStringLiteral("DestSchema=main"),
                             QStringLiteral("LoadType=Replace")};
        return m_sets->WriteIni(QStringLiteral("all.ula"), QStringLiteral("Load"), lines << extra);
    }
    std::unique_ptr<TConvertSession> LoadAllTables(const QStringList &extra)
    {
        return m_factory->NewConvertSession(AllTablesFile(extra));
    }

private slots:
    // The source has EMP with 2 rows, DEPT with 1 and BONUS with 1. The target has EMP, DEPT and
    // EMP_HIST but no BONUS, so BONUS can only go to "To Be Created".
    void init()
    {
        m_sets = std::make_unique<TSetsFixture>();
        m_factory = TConvertSessionObjectFactory::Create<TItemMapSessionFactory>();
        TPartsDatabase &source = *m_sets->Source;
        source.Exec(QStringLiteral("create table EMP (EMPNO integer, ENAME text, NOTE text)"));
        source.Exec(QStringLiteral("insert into EMP values (7369, 'SMITH', 'x'), (7499, 'ALLEN', 'y')"));
        source.Exec(QStringLiteral("create table DEPT (DEPTNO integer, DNAME text)"));
        source.Exec(QStringLiteral("insert into DEPT values (10, 'ACCOUNTING')"));
        source.Exec(QStringLiteral("create table BONUS (ENAME text, SAL integer)"));
        source.Exec(QStringLiteral("insert into BONUS values ('KING', 5000)"));
        TPartsDatabase &target = *m_sets->Target;
        target.Exec(QStringLiteral("create table EMP (EMPNO integer, ENAME text, NOTE text)"));
        target.Exec(QStringLiteral("create table DEPT (DEPTNO integer, DNAME text)"));
        target.Exec(QStringLiteral("create table EMP_HIST (EMPNO integer)"));
    }
    // The factory is released before the fixture that owns the database files.
    void cleanup()
    {
        m_factory.reset();
        m_sets.reset();
    }

    void storedMapShowsAndSavesBackUnchanged()
    {
        TScriptedUserDialogs dialogs;
        // Each TableMaps entry is "flag;source;destination", with entries split by "|". NOTE's
        // field entry has an empty destination and 0 where the others have -1.
        const QStringList stored = {
            QStringLiteral("SelectedItems=BONUS,DEPT,EMP"),
            QStringLiteral("TableMaps=-1;EMP;EMP|-1;DEPT;DEPT|-1;BONUS;To Be Created"),
            QStringLiteral("FieldsMaps=EMP=-1;EMPNO;EMPNO;;0|-1;ENAME;ENAME;;0|0;NOTE;;;0,"
                           "DEPT=-1;DEPTNO;DEPTNO;;0|-1;DNAME;DNAME;;0")};
        auto session = LoadAllTables(stored);
        TItemMapPage page(*m_factory, *session);
        // Fills the grid from the stored TableMaps and FieldsMaps.
        page.Controller.LoadSessionOptions();
        UScreenshot::Save(&page.Page, QStringLiteral("ItemMap"));

        QCOMPARE(page.Rows(), (QStringList{QStringLiteral("EMP>EMP"), QStringLiteral("DEPT>DEPT"),
                                           QStringLiteral("BONUS>To Be Created")}));
        // The tables are chosen on the source-items page.
        QVERIFY(page.Grid().isColumnHidden(UItemMapGrid::IncludeColumn));
        QVERIFY(page.Package.btnSelectAll->isHidden());
        QVERIFY(page.Grid().isColumnHidden(UItemMapGrid::ResultColumn));
        QVERIFY(page.Controller.ValidateSessionOptions());
        // Writes the grid back into the session before the session is saved to a file.
        page.Controller.SaveSessionOptions();
        const QString saved = m_sets->FilePath(QStringLiteral("saved.ula"));
        session->SaveToFile(saved);
        // Reads each key, for example "TableMaps", back from the saved file and compares the whole
        // line with the stored one.
        for (const QString &line : stored) {
            const QString key = line.section(QLatin1Char('='), 0, 0);
            QCOMPARE(key + QLatin1Char('=') + TPartsFixture::Read(saved, QStringLiteral("Load"), key), line);
        }
        QVERIFY(dialogs.Messages().isEmpty());
    }

    void storedDestinationsInAnyCaseAndTablesNowThere()
    {
        auto session = LoadAllTables(
            {QStringLiteral("SelectedItems=EMP,DEPT,BONUS"),
             QStringLiteral("TableMaps=-1;EMP;emp|-1;DEPT;to be created|-1;BONUS;TO BE CREATED"),
             QStringLiteral("FieldsMaps=\"EMP=-1;EMPNO;EMPNO;;0\"")});
        TItemMapPage page(*m_factory, *session);
        page.Controller.LoadSessionOptions();

        QCOMPARE(page.Rows(), (QStringList{QStringLiteral("EMP>EMP"), QStringLiteral("DEPT>DEPT"),
                                           QStringLiteral("BONUS>To Be Created")}));
        // DEPT found its table and has no map of its own (the run maps it by name); the stored
        // map of EMP stays.
        const TStringList &maps = DestColumnOf(*session).FieldsMaps();
        QCOMPARE(maps.Values(QStringLiteral("EMP")), QStringLiteral("-1;EMPNO;EMPNO;;0"));
        QCOMPARE(maps.IndexOfName(QStringLiteral("DEPT")), -1);
        QCOMPARE(maps.IndexOfName(QStringLiteral("BONUS")), -1);
    }

    void newSourceTablesMatchTheTargetByName()
    {
        // Builds a session from the convert type alone, with no file, so the page starts from an
        // empty map.
        auto session = m_factory->NewSessionFromTypeOptions(
            TConvertTypeOptions::NewFromConvertType(QStringLiteral("TableSetToTableSet")));
        auto *sourceSet = TRttiUtil::Cast<TNItemSourceSetOptions>(session->SourceSetOptions());
        auto *choice = TRttiUtil::Cast<TSchemaChoiceOptions>(sourceSet->ChoiceOptions());
        // The order chosen here is the row order; the lowercase "emp" still matches the target's
        // EMP.
        choice->ItemsOptions()->SelectedItems().SetCommaText(QStringLiteral("emp,BONUS,DEPT"));
        TItemMapPage page(*m_factory, *session);
        // SourceChanged, not LoadSessionOptions, builds the rows from the chosen source tables.
        page.Controller.SourceChanged();

        QCOMPARE(page.Rows(), (QStringList{QStringLiteral("emp>EMP"), QStringLiteral("BONUS>To Be Created"),
                                           QStringLiteral("DEPT>DEPT")}));
        // The choices are the target's tables, in name order, followed by "To Be Created".
        QCOMPARE(page.DestView().Choices().Choices().ToQStringList(),
                 (QStringList{QStringLiteral("DEPT"), QStringLiteral("EMP"), QStringLiteral("EMP_HIST"),
                              QStringLiteral("To Be Created")}));
        // No row has a map of its own until a person accepts one.
        TStringList &maps = DestColumnOf(*session).FieldsMaps();
        QCOMPARE(maps.Count(), 0);

        // A person picks another target for a row; the map made for the former one goes.
        maps.SetValues(QStringLiteral("BONUS"), QStringLiteral("-1;ENAME;ENAME;;0"));
        QComboBox *cell = UItemMapGrid::DestCell(page.Grid(), 1);
        cell->setFocus();
        // Up moves row 1 from "To Be Created", the last choice, to EMP_HIST, the one before it.
        QTest::keyClick(cell, Qt::Key_Up);
        QCOMPARE(cell->currentText(), QStringLiteral("EMP_HIST"));
        QCOMPARE(maps.IndexOfName(QStringLiteral("BONUS")), -1);
        page.Controller.SaveSessionOptions();
        // The saved item at index 1 is BONUS's row, now holding the new destination.
        QCOMPARE(MapOf(*session).Items().at(1).DestItemName, QStringLiteral("EMP_HIST"));
    }

    void uncheckedRowsAreSkippedByTheRun()
    {
        // The page lists the tables chosen on the source page; a stored map without one of
        // them leaves its row out of the copy.
        auto session = LoadAllTables(
            {QStringLiteral("SelectedItems=EMP,BONUS,DEPT"),
             QStringLiteral("TableMaps=-1;EMP;EMP|-1;DEPT;DEPT"),
             QStringLiteral("FieldsMaps=\"EMP=-1;EMPNO;EMPNO;;0\",\"DEPT=-1;DEPTNO;DEPTNO;;0\"")});
        TItemMapPage page(*m_factory, *session);
        // SourceChanged builds a row for each selected table, and LoadSessionOptions then applies
        // the stored TableMaps. BONUS is not in them, so its row, row 1, is left unchecked.
        page.Controller.SourceChanged();
        page.Controller.LoadSessionOptions();
        QVERIFY(!UItemMapGrid::IsRowChecked(page.Grid(), 1));
        page.Controller.SaveSessionOptions();

        TNToNItemMapOptions &map = MapOf(*session);
        // Only the two checked rows become items. Item 1 is DEPT, which sits at grid row 2.
        QCOMPARE(map.ItemCount(), 2);
        QCOMPARE(map.GetOriginIndex(1), 2);
        // ConfigItem(1) points the session's source and destination at DEPT.
        map.ConfigItem(1);
        QCOMPARE(session->SourceSetOptions()->SourceOptions()->SourceName(), QStringLiteral("DEPT"));
        // Keeps the text after the last dot, so a qualified destination such as "main.DEPT"
        // compares as "DEPT".
        QCOMPARE(session->DestSetOptions()->DestOptions()->GetDestText().section(QLatin1Char('.'), -1),
                 QStringLiteral("DEPT"));
    }

    void fieldsCellOpensTheMapOfItsRow()
    {
        TScriptedUserDialogs dialogs;
        auto session = LoadAllTables({QStringLiteral("SelectedItems=EMP,BONUS"),
                                      QStringLiteral("TableMaps=-1;EMP;EMP|-1;BONUS;To Be Created")});
        TItemMapPage page(*m_factory, *session);
        page.Controller.LoadSessionOptions();
        // No FieldsMaps line was stored, so EMP has no map of its own yet.
        QCOMPARE(DestColumnOf(*session).FieldsMaps().IndexOfName(QStringLiteral("EMP")), -1);

        // Row 1 is BONUS with "To Be Created", which has no destination item, so only a message
        // appears and no dialog opens.
        page.ClickFields(1);
        QCOMPARE(dialogs.MessageTexts(),
                 QStringList{QStringLiteral("You need choice a destination item before config fields.")});

        // The dialog shows the automatic map; Cancel stores nothing; OK after taking NOTE out
        // stores the map shown.
        TModalDriver::WhenModal([](QWidget *modal) {
            QVERIFY(qobject_cast<TMapFieldsDlg *>(modal) != nullptr);
            auto *fields = modal->findChild<QTableWidget *>(QStringLiteral("grdFields"));
            // Row 2 is NOTE; column 2 holds its destination, which the automatic map fills with
            // NOTE.
            QCOMPARE(UGridCells::Text(*fields, 2, 2), QStringLiteral("NOTE"));
            QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("CancelBtn")), Qt::LeftButton);
        });
        page.ClickFields(0);
        // After Cancel EMP still has no stored map.
        QCOMPARE(DestColumnOf(*session).FieldsMaps().IndexOfName(QStringLiteral("EMP")), -1);
        TModalDriver::WhenModal([](QWidget *modal) {
            auto *fields = modal->findChild<QTableWidget *>(QStringLiteral("grdFields"));
            // One row for each of EMP's three columns: EMPNO, ENAME and NOTE.
            QCOMPARE(fields->rowCount(), 3);
            QCOMPARE(UGridCells::Text(*fields, 2, 1), QStringLiteral("NOTE"));
            // The hidden NULLIF column's room goes to the others: every header shows whole,
            // with no need to scroll.
            QVERIFY(fields->isColumnHidden(TFieldMapView::NullIfColumn));
            const QHeaderView *header = fields->horizontalHeader();
            QVERIFY2(header->length() <= fields->viewport()->width(), qPrintable(QString::number(header->length())));
            // Checks each visible column up to NullIfColumn, which is hidden.
            for (int column = TFieldMapView::SourceColumn; column < TFieldMapView::NullIfColumn; ++column) {
                QVERIFY2(header->sectionSize(column) >= header->sectionSizeHint(column),
                         qPrintable(fields->horizontalHeaderItem(column)->text()));
            }
            // Clicks 10 pixels in from the left of NOTE's first cell, where the check box is,
            // taking NOTE out.
            const QRect box = fields->visualItemRect(fields->item(2, 0));
            QTest::mouseClick(fields->viewport(), Qt::LeftButton, {},
                              QPoint(box.left() + 10, box.center().y()));
            UScreenshot::Save(modal, QStringLiteral("MapFields"));
            QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("OKBtn")), Qt::LeftButton);
        });
        page.ClickFields(0);
        // NOTE's entry keeps its destination, but its leading field turns from -1 to 0 because it
        // was taken out.
        QCOMPARE(DestColumnOf(*session).FieldsMaps().Values(QStringLiteral("EMP")),
                 QStringLiteral("-1;EMPNO;EMPNO;;0|-1;ENAME;ENAME;;0|0;NOTE;NOTE;;0"));
        // The only message is the one from the BONUS click above.
        QCOMPARE(dialogs.Messages().size(), 1);
    }

    void pageMessages_data()
    {
        QTest::addColumn<QString>("fieldsMaps");
        QTest::addColumn<bool>("dropDestination");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("focusedRow");
        // Row 1 is DEPT. The message counts tables from 1 ("#2"), while the focused row counts
        // from 0.
        QTest::newRow("no destination") << "\"EMP=-1;EMPNO;EMPNO;;0\",\"DEPT=-1;DEPTNO;DEPTNO;;0\"" << true
                                        << "please config dest table #2" << 1;
        // A row without a map of its own is mapped by name at the run: nothing to say here.
        QTest::newRow("no map") << "\"EMP=-1;EMPNO;EMPNO;;0\"" << false << QString() << -1;
        // ENAME's entry has an empty destination; the message names table #1 EMP and field #2
        // ENAME, and focus goes to grid row 0.
        QTest::newRow("entry without destination")
            << "\"EMP=-1;EMPNO;EMPNO;;0|-1;ENAME;;;0\",\"DEPT=-1;DEPTNO;DEPTNO;;0\"" << false
            << "please config table #1 EMP field #2 ENAME" << 0;
    }
    void pageMessages()
    {
        QFETCH(QString, fieldsMaps);
        QFETCH(bool, dropDestination);
        QFETCH(QString, message);
        QFETCH(int, focusedRow);
        TScriptedUserDialogs dialogs;
        auto session = LoadAllTables(
            {QStringLiteral("SelectedItems=EMP,DEPT"), QStringLiteral("TableMaps=-1;EMP;EMP|-1;DEPT;DEPT")});
        TItemMapPage page(*m_factory, *session);
        page.Controller.LoadSessionOptions();
        TStringList &maps = DestColumnOf(*session).FieldsMaps();
        // Drops the maps that were loaded so that only this case's FieldsMaps text is in force.
        maps.Clear();
        UListValueText::ReadCommaTextValue(fieldsMaps, maps, false);
        if (dropDestination)
            UItemMapGrid::DestCell(page.Grid(), 1)->setCurrentIndex(-1);

        // An empty expected message means the page must validate and say nothing.
        if (message.isEmpty()) {
            QVERIFY(page.Controller.ValidateSessionOptions());
            QCOMPARE(dialogs.MessageTexts(), QStringList());
            return;
        }
        QVERIFY(!page.Controller.ValidateSessionOptions());
        QCOMPARE(dialogs.MessageTexts(), QStringList{message});
        // Failed validation moves the grid's current row to the row the message names.
        QCOMPARE(page.Grid().currentRow(), focusedRow);
    }

    void noTickedTableIsSaid()
    {
        TScriptedUserDialogs dialogs;
        auto session =
            LoadAllTables({QStringLiteral("SelectedItems=EMP"), QStringLiteral("TableMaps=-1;EMP;EMP")});
        TItemMapPage page(*m_factory, *session);
        page.Controller.LoadSessionOptions();
        // Unticking the only row leaves no table in the copy.
        UGridCells::SetChecked(page.Grid(), 0, UItemMapGrid::IncludeColumn, false);
        QVERIFY(!page.Controller.ValidateSessionOptions());
        // The controller and the destination view each fail and each add their own message, in the
        // order checked below.
        QVERIFY(!page.DestView().Validate());
        QCOMPARE(dialogs.MessageTexts(), (QStringList{QStringLiteral("please select items"),
                                                      QStringLiteral("please select tables")}));
    }

    void tablesTheRunMadeShowAfterIt()
    {
        auto session = LoadAllTables({QStringLiteral("SelectedItems=EMP,BONUS"),
                                      QStringLiteral("TableMaps=-1;EMP;EMP|-1;BONUS;To Be Created")});
        TItemMapPage page(*m_factory, *session);
        page.Controller.LoadSessionOptions();
        page.Controller.SaveSessionOptions();
        int failed = -1;
        // failed starts at -1 so the comparison below fails if Run never sets it; 0 means no item
        // failed.
        m_sets->Run(*session, &failed);
        QCOMPARE(failed, 0);
        // AfterConvert reads the target again; BONUS now exists, so its row shows BONUS and BONUS
        // is among the choices.
        page.Controller.AfterConvert();
        QCOMPARE(page.Rows(), (QStringList{QStringLiteral("EMP>EMP"), QStringLiteral("BONUS>BONUS")}));
        QVERIFY(page.DestView().Choices().Choices().Contains(QStringLiteral("BONUS")));
        // The single BONUS row from the source was copied.
        QCOMPARE(m_sets->Target->Rows(QStringLiteral("select * from BONUS")).size(), size_t(1));
    }

    void rowButtonsShowTheTablesRows_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("rows");
        // The source-item button on row 0 shows EMP's 2 source rows; the Rows button on row 1
        // shows the target's DEPT, which is empty.
        QTest::newRow("source item") << int(UItemMapGrid::SourceItemColumn) << 0 << 2;
        QTest::newRow("destination rows") << int(UItemMapGrid::RowsColumn) << 1 << 0;
    }
    void rowButtonsShowTheTablesRows()
    {
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(int, rows);
        auto session = LoadAllTables(
            {QStringLiteral("SelectedItems=EMP,DEPT"), QStringLiteral("TableMaps=-1;EMP;EMP|-1;DEPT;DEPT")});
        TItemMapPage page(*m_factory, *session);
        page.Controller.LoadSessionOptions();
        // The run page shows "Rows" during and after a run.
        page.Grid().setColumnHidden(UItemMapGrid::RowsColumn, false);
        // Starts at -1 so the comparison fails if no view-data dialog opens.
        int shown = -1;
        TModalDriver::WhenModal([&shown](QWidget *modal) {
            auto *form = qobject_cast<TViewDataForm *>(modal);
            QVERIFY(form != nullptr);
            shown = form->Model().rowCount();
            UScreenshot::Save(form, QStringLiteral("ViewData"));
            form->close();
        });
        // Clicks the centre of the cell's button rather than of the whole cell, since only the
        // button opens the form.
        const QRect cell = page.Grid().visualRect(page.Grid().model()->index(row, column));
        QTest::mouseClick(page.Grid().viewport(), Qt::LeftButton, {},
                          TGridButtonDelegate::ButtonRect(cell).center());
        QCOMPARE(shown, rows);
    }
};

QTEST_MAIN(TestTableItemMapColumns)
#include "tst_UTableItemMapColumns.moc"
