/*
 * Runs the source-items page: a schema sub-controller and an items sub-controller, each bound to
 * its half of the options model and of the UI package. The items grid is filled from the schema
 * options' table names. A schema change refreshes those names and refills the grid with every row
 * ticked, and that change is not passed on. Changes of the items half go up through ViewChanged.
 * The ticks live only in the grid until DoSaveSessionOptions copies them into the options, and
 * FillItems waits until both the model and the package are set.
 */
#include "wizard/forms/parts/USchemaChoiceController.h"

#include "database/UDBDictionary.h"
#include "database/UDBObjectFactory.h"
#include "foundation/UStringList.h"
#include "foundation/UUserDialogs.h"
#include "foundation/forms/UWaitCursor.h"
#include "wizard/forms/framework/UGridCells.h"
#include "wizard/forms/framework/USourceSqlRunner.h"
#include "wizard/forms/parts/USchemaChoiceUIPackage.h"
#include "wizard/forms/parts/UTableSourceController.h"
#include "wizard/forms/parts/UTableSourceUIPackage.h"
#include "wizard/parts/UPartObjects.h"
#include "wizard/parts/USchemaChoiceOptions.h"
#include "wizard/parts/USourceItemsOptions.h"
#include "wizard/parts/USourceSchemaOptions.h"

#include <QAbstractButton>
#include <QTableWidget>

namespace {
// Column 0 holds the Include check box; column 1 holds the name and also the button delegate that
// shows the table's data.
const int IncludeColumn = 0;
const int NameColumn = 1;
} // namespace

TSourceItemsView::TSourceItemsView(TSourceItemsUIPackage &package) : m_package(package)
{
    // The select buttons are required by the package, so they are connected without a check; only
    // the grid can be missing.
    QObject::connect(m_package.btnSelectAll, &QAbstractButton::clicked, m_package.btnSelectAll,
                     [this] { SelectAll(true); });
    QObject::connect(m_package.btnSelectNone, &QAbstractButton::clicked, m_package.btnSelectNone,
                     [this] { SelectAll(false); });
    if (QTableWidget *grid = m_package.grdTableList) {
        auto *buttons = new TGridButtonDelegate(grid);
        // A click on a name cell's button reports its row, which ShowData turns into a query.
        grid->setItemDelegateForColumn(NameColumn, buttons);
        QObject::connect(buttons, &TGridButtonDelegate::ButtonClicked, grid,
                         [this](int row) { UUserDialogs::Guarded([this, row] { ShowData(row); }); });
    }
}

bool TSourceItemsView::Validate()
{
    // A page without a grid has no checked items, so it never passes.
    if (!GetCheckedItems()->IsEmpty())
        return true;
    UUserDialogs::ShowMessage(QStringLiteral("Please select items."));
    if (m_package.grdTableList != nullptr)
        m_package.grdTableList->setFocus();
    return false;
}

void TSourceItemsView::FillItems(const TStringList &names)
{
    QTableWidget *grid = m_package.grdTableList;
    if (grid == nullptr)
        return;
    // Events are detached so that rebuilding the grid is not taken as the person's change.
    TEventGate::TDetached detached(Gate());
    // Dropping to zero rows first removes every old cell; for example, 3 names over 5 old rows
    // leave 3 fresh ticked rows.
    grid->setRowCount(0);
    grid->setRowCount(names.Count());
    for (int row = 0; row < names.Count(); ++row) {
        UGridCells::SetChecked(*grid, row, IncludeColumn, true);
        UGridCells::SetText(*grid, row, NameColumn, names[row]);
    }
}

void TSourceItemsView::SetCheckedItems(const TStringList &names)
{
    QTableWidget *grid = m_package.grdTableList;
    if (grid == nullptr)
        return;
    // A row whose name is not among the names is unticked; names {A, C} over rows A, B, C tick A
    // and C, and "a" would not match A.
    const QStringList wanted = names.ToQStringList();
    TEventGate::TDetached detached(Gate());
    for (int row = 0; row < grid->rowCount(); ++row)
        UGridCells::SetChecked(*grid, row, IncludeColumn,
                               wanted.contains(UGridCells::Text(*grid, row, NameColumn), Qt::CaseSensitive));
}

// The caller owns the new list, which holds names in grid row order and is empty without a grid.
std::unique_ptr<TStringList> TSourceItemsView::GetCheckedItems() const
{
    auto names = std::make_unique<TStringList>();
    if (const QTableWidget *grid = m_package.grdTableList)
        for (int row = 0; row < grid->rowCount(); ++row)
            if (UGridCells::IsChecked(*grid, row, IncludeColumn))
                names->Add(UGridCells::Text(*grid, row, NameColumn));
    return names;
}

void TSourceItemsView::SelectAll(bool checked)
{
    if (m_package.grdTableList != nullptr)
        UGridCells::CheckAll(*m_package.grdTableList, IncludeColumn, checked);
}

void TSourceItemsView::ShowData(int row) const
{
    // The grid is used unchecked here, because only the grid's own delegate calls this.
    TDBDictionary &dictionary = *UPartObjects::SourceDB().GetDBDictionary();
    USourceSqlRunner::RunSourceSql(
        dictionary.GetSelectSql(SchemaName, UGridCells::Text(*m_package.grdTableList, row, NameColumn)));
}

void TSourceItemsController::SetModel(TDataConvertModel *model)
{
    TDataConvertController::SetModel(model);
    m_options = TRttiUtil::Cast<TSourceItemsOptions>(model);
}

void TSourceItemsController::BindUIPackage()
{
    // SetView takes the new view, and the returned pointer is kept for load and save.
    m_view = SetView(std::make_unique<TSourceItemsView>(*PackageAs<TSourceItemsUIPackage>()));
}

void TSourceItemsController::DoLoadSessionOptions()
{
    TEventGate::TDetached detached(m_view->Gate());
    m_view->SetCheckedItems(m_options->SelectedItems());
}

void TSourceItemsController::DoSaveSessionOptions()
{
    // The saved selection is replaced by the names ticked right now.
    m_options->SelectedItems().Assign(*m_view->GetCheckedItems());
}

void TSourceItemsController::FillItems(const QString &schemaName, const TStringList &names)
{
    // Before BindUIPackage there is no view, so nothing is filled.
    if (m_view == nullptr)
        return;
    // Stored before the fill so that ShowData selects from the schema the rows belong to.
    m_view->SchemaName = schemaName;
    m_view->FillItems(names);
}

TSchemaChoiceController::TSchemaChoiceController()
    : m_schemaController(std::make_unique<TSourceSchemaController>()),
      m_itemsController(std::make_unique<TSourceItemsController>())
{
    // The schema half's changes end in SchemaChanged, while the items half reports its sender to
    // ViewChanged.
    m_schemaController->OnChange = [this](QObject *) { SchemaChanged(); };
    m_itemsController->OnChange = [this](QObject *sender) { ViewChanged(sender); };
    AddSubController(m_schemaController.get());
    AddSubController(m_itemsController.get());
}

TSchemaChoiceController::~TSchemaChoiceController() = default;

void TSchemaChoiceController::SetModel(TDataConvertModel *model)
{
    TDataConvertController::SetModel(model);
    m_options = TRttiUtil::Cast<TSchemaChoiceOptions>(model);
    BindSubControllers({{m_schemaController.get(), m_options->SchemaOptions()},
                        {m_itemsController.get(), m_options->ItemsOptions()}});
    // This fills only if InitUIForSubControllers already set the package; otherwise that call
    // fills later.
    FillItems();
}

void TSchemaChoiceController::InitUIForSubControllers()
{
    // The package is one of FillItems' two conditions, so whichever of SetModel and this runs
    // second fills the grid.
    m_package = PackageAs<TSchemaChoiceUIPackage>();
    BindSubControllers({{m_schemaController.get(), m_package->SchemaPackage()},
                        {m_itemsController.get(), m_package->ItemsPackage()}});
    FillItems();
}

void TSchemaChoiceController::DoLoadSessionOptions()
{
    FillItems();
}

void TSchemaChoiceController::FillItems()
{
    if (m_package == nullptr || m_options == nullptr)
        return;
    // The schema name from the options goes along with its table names, and every row starts
    // ticked.
    m_itemsController->FillItems(m_options->GetSourceSchema(), m_options->SchemaOptions()->TableNames());
}

void TSchemaChoiceController::SchemaChanged()
{
    // The cursor covers both the table-name refresh and the refill. The refresh must come first,
    // or the grid would show the old schema's tables.
    TWaitCursor wait;
    m_options->SchemaOptions()->RefreshTableNames();
    FillItems();
}
