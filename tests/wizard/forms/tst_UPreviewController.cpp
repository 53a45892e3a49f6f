// The row grids of the wizard on SQLite files: the summary page's preview under the
// destination names with the unmapped columns hidden, the source data grid's widths, and
// the source pages' wrapper that shows the chosen table's or query's rows after a load and
// after every change of the page's own part.

#include "engine/model/UConvertSessionObjectFactory.h"
#include "engine/model/UDestOptions.h"
#include "foundation/forms/UNullCellDelegate.h"
#include "foundation/forms/USqlEditor.h"
#include "tests/support/TPartsSession.h"
#include "tests/support/TScriptedUserDialogs.h"
#include "tests/support/TWizardWalk.h"
#include "tests/support/UScreenshot.h"
#include "tests/wizard/TPartsFixture.h"
#include "wizard/forms/UWizardFormsClassInit.h"
#include "wizard/forms/framework/UPreviewController.h"
#include "wizard/forms/framework/UStringGrid.h"
#include "wizard/forms/pages/UOpenQueryDlg.h"
#include "wizard/forms/pages/UOpenTableDlg.h"
#include "wizard/forms/pages/UPreviewSummaryDlg.h"
#include "wizard/forms/pages/UShowDataSourceController.h"
#include "wizard/parts/UQuerySourceOptions.h"
#include "wizard/parts/UTableDestOptions.h"
#include "wizard/parts/UTableSourceOptions.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using UStringGrid::Cell;

namespace {
// The pages' source parts by the "_Origin" types, as the product registers them.
class TShowDataFactory : public TPartsSessionFactory
{
protected:
    void RegisterClasses() override
    {
        TPartsSessionFactory::RegisterClasses();
        namespace Kind = UConvertSessionObjectFactory;
        for (const QString &type : {QStringLiteral("Table"), QStringLiteral("Query")}) {
            const QString origin = type + QStringLiteral("_Origin");
            RegisterSourceTypeClass(origin, Kind::SourceUIPackage, type + QStringLiteral("SourceUIPackage"));
            RegisterSourceTypeClass(origin, Kind::SourceController,
                                    type + QStringLiteral("SourceController"));
            RegisterSourceTypeClass(type, Kind::SourceUIPackage, QStringLiteral("ShowDataSourceUIPackage"));
            RegisterSourceTypeClass(type, Kind::SourceController, QStringLiteral("ShowDataSourceController"));
        }
        UWizardFormsClassInit::RegisterClasses(*this);
    }
};

QStringList Headers(const QTableWidget *grid)
{
    QStringList headers;
    for (int c = 1; c < grid->columnCount(); ++c)
        headers << Cell(grid, c, 0);
    return headers;
}

QStringList Column(const QTableWidget *grid, int column)
{
    QStringList values;
    for (int r = 1; r <= grid->rowCount(); ++r)
        values << Cell(grid, column, r);
    return values;
}

// The summary page's preview with its part wired as the wizard wires it.
struct TPreviewPage
{
    TPreviewPage(TSourceOptions &source, TDestOptions &dest)
    {
        Package.Bind(&Page);
        Controller.SetSourceOptions(&source);
        Controller.SetDestOptions(&dest);
        Controller.SetUIPackage(&Package);
        Controller.LoadSessionOptions();
    }

    TPreviewSummaryDlg Page;
    TGridPreviewUIPackage Package;
    TGridPreviewController Controller;
};

template <typename Form> struct TShowDataPage
{
    TShowDataPage(TConvertSessionObjectFactory &factory, const QString &type, TSourceOptions &options,
                  const QString &setType = QStringLiteral("SetType1To1"), bool withGrid = true)
        : Package(factory.NewSourcePart<TShowDataSourceUIPackage>(
              type, UConvertSessionObjectFactory::SourceUIPackage)),
          Controller(factory.NewSourcePart<TShowDataSourceController>(
              type, UConvertSessionObjectFactory::SourceController))
    {
        if (!withGrid)
            delete Page.template findChild<QTableWidget *>(QStringLiteral("grdData"));
        Package->SetSetType(setType);
        Package->Bind(&Page);
        Controller->SetSetType(setType);
        Controller->OnChange = [this](QObject *) { ++Changes; };
        Controller->SetModel(&options);
        Controller->SetUIPackage(Package.get());
        Controller->LoadSessionOptions();
    }
    template <typename T> T *Find(const char *name) const
    {
        return Page.template findChild<T *>(QLatin1String(name));
    }

    Form Page;
    std::unique_ptr<TShowDataSourceUIPackage> Package;
    std::unique_ptr<TShowDataSourceController> Controller;
    int Changes = 0;
};

} // namespace

class TestPreviewController : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TPartsFixture> m_parts;
    std::unique_ptr<TShowDataFactory> m_factory;

    template <typename T> std::unique_ptr<T> Loaded(const QStringList &lines)
    {
        auto options = m_parts->LoadPart<T>(QStringLiteral("part.uld"), QStringLiteral("Load"), lines);
        // As the session does after loading its models; a blank query has nothing to read.
        if (!lines.isEmpty())
            options->AfterLoad();
        return options;
    }

private slots:
    void init()
    {
        m_parts = std::make_unique<TPartsFixture>();
        m_factory = TConvertSessionObjectFactory::Create<TShowDataFactory>();
        TPartsDatabase &source = *m_parts->Source;
        source.Exec(QStringLiteral("create table wide (a text, b text, c text, d text, e text)"));
        source.Exec(QStringLiteral("insert into wide values ('a1', 'b1', 'c1', 'd1', 'e1'), "
                                   "('a2', 'b2', 'c2', 'd2', 'e2')"));
        source.Exec(QStringLiteral("create table alpha (id integer, name text)"));
        source.Exec(QStringLiteral("insert into alpha values (1, 'one'), (2, 'two')"));
        source.Exec(QStringLiteral("create table beta (code text)"));
        source.Exec(QStringLiteral("insert into beta values ('b')"));
        m_parts->Target->Exec(QStringLiteral("create table target (x text, z text)"));
    }
    void cleanup()
    {
        m_factory.reset();
        m_parts.reset();
    }

    void previewShowsDestinationNamesAndHidesUnmapped()
    {
        auto source =
            Loaded<TTableSourceOptions>({QStringLiteral("SourceTable=wide"), QStringLiteral("Columns=1|3"),
                                         QStringLiteral("SelectedColumnNames=a|c")});
        auto dest = Loaded<TTableDestOptions>(
            {QStringLiteral("DestTable=target"), QStringLiteral("DestFields=X;;|Z;;")});
        QCOMPARE(dest->FieldCount(), 2);
        TPreviewPage preview(*source, *dest);
        preview.Page.show();
        UScreenshot::Save(&preview.Page, QStringLiteral("PreviewSummary"));

        QTableWidget *grid = preview.Package.grdPreview;
        QCOMPARE(Headers(grid),
                 (QStringList{QStringLiteral("X"), QString(), QStringLiteral("Z"), QString(), QString()}));
        QCOMPARE(Column(grid, 0), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
        QCOMPARE(Column(grid, 3), (QStringList{QStringLiteral("c1"), QStringLiteral("c2")}));
        for (int hidden : {2, 4, 5})
            QCOMPARE(grid->columnWidth(hidden), 0);
        QVERIFY(grid->columnWidth(1) > 0);

        // A new map names the headers again; the rows stay.
        source->ClearSelectedColumns();
        source->AddSelectedColumn(1, QStringLiteral("b"));
        dest->ClearFields();
        TDestItemInfo info;
        info.FieldName = QStringLiteral("Z");
        dest->AddField(info);
        preview.Controller.FieldMapChanged(nullptr);
        QCOMPARE(Headers(grid),
                 (QStringList{QString(), QStringLiteral("Z"), QString(), QString(), QString()}));
        QVERIFY(grid->columnWidth(2) > 0);
        QCOMPARE(grid->columnWidth(1), 0);
        QCOMPARE(Column(grid, 2), (QStringList{QStringLiteral("b1"), QStringLiteral("b2")}));

        preview.Controller.SelectField(2);
        QCOMPARE(grid->selectedItems().size(), 2);
        QCOMPARE(grid->selectedItems().at(0)->column(), 2);
    }

    void previewAndDataGridShowNullApartFromTexts()
    {
        m_parts->Source->Exec(QStringLiteral("create table holes (a text, b text, c text)"));
        m_parts->Source->Exec(QStringLiteral("insert into holes values (null, '', '(null)')"));
        auto source = Loaded<TTableSourceOptions>({QStringLiteral("SourceTable=holes")});
        auto dest = Loaded<TTableDestOptions>({QStringLiteral("DestTable=target")});
        QVERIFY(source->SampleIsNull(0, 0));
        QVERIFY(!source->SampleIsNull(0, 1));
        QVERIFY(!source->SampleIsNull(0, 2));
        TPreviewPage preview(*source, *dest);
        preview.Page.show();
        UScreenshot::Save(&preview.Page, QStringLiteral("PreviewSummary-nulls"));
        TShowDataPage<TOpenTableDlg> page(*m_factory, QStringLiteral("Table"), *source);
        const QList<QTableWidget *> grids{preview.Package.grdPreview, page.Find<QTableWidget>("grdData")};
        for (QTableWidget *grid : grids) {
            QVERIFY(grid != nullptr);
            QVERIFY(dynamic_cast<TNullCellDelegate *>(grid->itemDelegate()) != nullptr);
            QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("(null)"));
            QCOMPARE(grid->item(0, 2)->text(), QString());
            QCOMPARE(grid->item(0, 3)->text(), QStringLiteral("(null)"));
            QVERIFY(TNullCellDelegate::IsNull(grid->model()->index(0, 1)));
            QVERIFY(!TNullCellDelegate::IsNull(grid->model()->index(0, 2)));
            QVERIFY(!TNullCellDelegate::IsNull(grid->model()->index(0, 3)));
        }
    }

    void previewOfSourceWithoutColumnsIsEmpty()
    {
        auto source = Loaded<TTableSourceOptions>({QStringLiteral("SourceTable=nothing_here")});
        auto dest = Loaded<TTableDestOptions>({QStringLiteral("DestTable=target")});
        TPreviewPage preview(*source, *dest);
        QCOMPARE(preview.Package.grdPreview->columnCount(), 2);
        QCOMPARE(preview.Package.grdPreview->rowCount(), 1);
        QCOMPARE(Cell(preview.Package.grdPreview, 1, 1), QString());
    }

    void dataGridWidthFollowsLongValues_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("fitted"); // the value the column is as wide as; none: 200
        const QString forty(40, QLatin1Char('x'));
        QTest::newRow("one long value") << QStringList{forty} << forty;
        QTest::newRow("then a short one") << QStringList{forty, QStringLiteral("s")} << QString();
        QTest::newRow("short values")
            << QStringList{QStringLiteral("s"), QStringLiteral("ss")} << QStringLiteral("ss");
        // Wide letters: as many characters as the font's points would allow, cut.
        QTest::newRow("wide letters")
            << QStringList{QStringLiteral("WWWWMMMM")} << QStringLiteral("WWWWMMMM");
    }
    void dataGridWidthFollowsLongValues()
    {
        QFETCH(QStringList, values);
        QFETCH(QString, fitted);
        m_parts->Source->Exec(QStringLiteral("create table texts (v text)"));
        for (const QString &value : values)
            m_parts->Source->Exec(QStringLiteral("insert into texts values ('%1')").arg(value));
        auto source = Loaded<TTableSourceOptions>({QStringLiteral("SourceTable=texts")});
        QTableWidget grid;
        UStringGrid::SetUp(&grid);
        QFont font = grid.font();
        font.setPointSize(8);
        grid.setFont(font);
        TSourceDataGridMapper mapper;
        mapper.Grid = &grid;
        mapper.SourceOptions = source.get();
        mapper.Fill();
        QCOMPARE(Headers(&grid), QStringList{QStringLiteral("v")});
        QCOMPARE(Column(&grid, 1), values);
        // The value shows whole in the grid's own font, and so does the header's name.
        const int width = fitted.isEmpty() ? 200
                                           : qMax(UStringGrid::TextWidth(&grid, fitted),
                                                  grid.horizontalHeader()->sectionSizeHint(1));
        QCOMPARE(grid.columnWidth(1), width);
        if (!fitted.isEmpty())
            QVERIFY(grid.columnWidth(1) >= grid.fontMetrics().horizontalAdvance(fitted));
    }

    void tablePageShowsRowsOfLoadedAndChosenTable()
    {
        TScriptedUserDialogs dialogs;
        auto options = Loaded<TTableSourceOptions>({QStringLiteral("SourceTable=beta")});
        TShowDataPage<TOpenTableDlg> page(*m_factory, QStringLiteral("Table"), *options);
        QTableWidget *grid = page.Find<QTableWidget>("grdData");
        QCOMPARE(Headers(grid), QStringList{QStringLiteral("code")});
        QCOMPARE(Column(grid, 1), QStringList{QStringLiteral("b")});
        QCOMPARE(page.Changes, 0);

        QComboBox *tables = page.Find<QComboBox>("cbbSourceTable");
        tables->setFocus();
        tables->setCurrentIndex(tables->findText(QStringLiteral("alpha")));
        page.Page.show();
        UScreenshot::Save(&page.Page, QStringLiteral("OpenTable"));
        QCOMPARE(page.Changes, 1);
        QCOMPARE(Headers(grid), (QStringList{QStringLiteral("id"), QStringLiteral("name")}));
        QCOMPARE(Column(grid, 0), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
        QCOMPARE(Column(grid, 2), (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
        QVERIFY(dialogs.Messages().isEmpty());
    }

    // The source page's data grid shows every column's name whole, short and wide ones alike,
    // whatever the values beneath.
    void dataGridHeadersShowWhole()
    {
        TScriptedUserDialogs dialogs;
        m_parts->Source->Exec(
            QStringLiteral("create table SALES (ID integer, AMOUNT real, W text, CUSTOMER_NAME text)"));
        m_parts->Source->Exec(
            QStringLiteral("insert into SALES values (1, 2.5, 'x', 'A'), (2, 40, '', 'MMMMMMMMMMMM')"));
        auto options = Loaded<TTableSourceOptions>({QStringLiteral("SourceTable=beta")});
        TShowDataPage<TOpenTableDlg> page(*m_factory, QStringLiteral("Table"), *options);
        page.Page.resize(624, 442);
        page.Page.show();
        UWizardWalk::PickByKeys(*page.Find<QComboBox>("cbbSourceTable"), QStringLiteral("SALES"));
        QTableWidget *grid = page.Find<QTableWidget>("grdData");
        QCOMPARE(Headers(grid), (QStringList{"ID", "AMOUNT", "W", "CUSTOMER_NAME"}));
        QHeaderView *header = grid->horizontalHeader();
        for (int column = 1; column < grid->columnCount(); ++column) {
            QVERIFY2(header->sectionSize(column) >= header->sectionSizeHint(column),
                     qPrintable(Cell(grid, column, 0) + QStringLiteral(": %1 < %2")
                                                            .arg(header->sectionSize(column))
                                                            .arg(header->sectionSizeHint(column))));
            QCOMPARE(grid->horizontalHeaderItem(column)->toolTip(), Cell(grid, column, 0));
        }
        // The values too: each column is as wide as its cells ask.
        for (int column = 1; column < grid->columnCount(); ++column)
            QVERIFY2(grid->columnWidth(column) >=
                         static_cast<QAbstractItemView *>(grid)->sizeHintForColumn(column),
                     qPrintable(Cell(grid, column, 0)));
        UScreenshot::Save(&page.Page, QStringLiteral("OpenTable"));
    }

    // The SQL window shows a binary cell as upper-case hexadecimal; both row grids of the
    // wizard show the same text for it, and a text cell as it is.
    void binaryCellsShowInHexadecimal()
    {
        TScriptedUserDialogs dialogs;
        m_parts->Source->Exec(QStringLiteral("create table pics (id integer, img blob, note text)"));
        m_parts->Source->Exec(QStringLiteral(
            "insert into pics values (1, x'00FF7F80', 'zero'), (2, x'', 'empty'), (3, null, 'none')"));
        auto options = Loaded<TTableSourceOptions>({QStringLiteral("SourceTable=beta")});
        TShowDataPage<TOpenTableDlg> page(*m_factory, QStringLiteral("Table"), *options);
        page.Page.show();
        QComboBox *tables = page.Find<QComboBox>("cbbSourceTable");
        UWizardWalk::PickByKeys(*tables, QStringLiteral("pics"));
        UScreenshot::Save(&page.Page, QStringLiteral("OpenTableBinary"));
        // An empty value stays empty; a NULL is "(null)" (greyed by the grids' delegate).
        const QStringList shown{QStringLiteral("00FF7F80"), QString(), QStringLiteral("(null)")};
        QTableWidget *grid = page.Find<QTableWidget>("grdData");
        QCOMPARE(Headers(grid),
                 (QStringList{QStringLiteral("id"), QStringLiteral("img"), QStringLiteral("note")}));
        QCOMPARE(Column(grid, 2), shown);
        QCOMPARE(Column(grid, 3),
                 (QStringList{QStringLiteral("zero"), QStringLiteral("empty"), QStringLiteral("none")}));
        // The rows the run and the detection read keep the bytes themselves.
        QCOMPARE(options->SampleRows().at(0)[1].toLatin1(), QByteArray::fromHex("00FF7F80"));

        auto dest = Loaded<TTableDestOptions>({QStringLiteral("DestTable=target")});
        TPreviewPage preview(*options, *dest);
        preview.Page.show();
        UScreenshot::Save(&preview.Page, QStringLiteral("PreviewSummaryBinary"));
        QCOMPARE(Column(preview.Package.grdPreview, 2), shown);
        QVERIFY(dialogs.Messages().isEmpty());
    }

    void queryPageShowsRowsOnShowData()
    {
        TScriptedUserDialogs dialogs;
        auto options = Loaded<TQuerySourceOptions>({});
        TShowDataPage<TOpenQueryDlg> page(*m_factory, QStringLiteral("Query"), *options);
        TSqlEditor *editor = page.Find<TSqlEditor>("edtSql");
        editor->setFocus();
        QTest::keyClicks(editor, QStringLiteral("select name, id * 10 as tens from alpha order by id"));
        QTableWidget *grid = page.Find<QTableWidget>("grdData");
        QCOMPARE(Headers(grid), QStringList{QString()});

        QTest::mouseClick(page.Find<QPushButton>("btnGetFields"), Qt::LeftButton);
        page.Page.show();
        UScreenshot::Save(&page.Page, QStringLiteral("OpenQuery"));
        QCOMPARE(page.Changes, 1);
        QCOMPARE(Headers(grid), (QStringList{QStringLiteral("name"), QStringLiteral("tens")}));
        QCOMPARE(Column(grid, 2), (QStringList{QStringLiteral("10"), QStringLiteral("20")}));
        QVERIFY(page.Controller->ValidateSessionOptions());
    }

    void pageWithoutGridAndSetOfItems()
    {
        auto options = Loaded<TTableSourceOptions>({QStringLiteral("SourceTable=beta")});
        TShowDataPage<TOpenTableDlg> bare(*m_factory, QStringLiteral("Table"), *options,
                                          QStringLiteral("SetType1To1"), false);
        QCOMPARE(bare.Package->DataGrid, nullptr);
        QComboBox *tables = bare.Find<QComboBox>("cbbSourceTable");
        tables->setCurrentIndex(tables->findText(QStringLiteral("alpha")));
        QCOMPARE(bare.Changes, 1);
        QCOMPARE(options->GetSourceTable(), QStringLiteral("alpha"));

        TShowDataPage<TOpenTableDlg> set(*m_factory, QStringLiteral("Table"), *options,
                                         QStringLiteral("SetTypeNTo1"));
        QVERIFY(!set.Find<QComboBox>("cbbSourceTable")->isEnabled());
    }
};

QTEST_MAIN(TestPreviewController)
#include "tst_UPreviewController.moc"
