/*
 * Wraps a source part with a grid of sample rows. In Init, the package and the controller each ask
 * the factory for the inner part of the given source type and add it as a part or a
 * sub-controller, and SetSetType passes down to that part. SetModel and InitUIForSubControllers
 * bind the inner controller to the same model and to the inner package. They also give the grid
 * mapper the source options and the page's grdData grid. The mapper refills the grid on each inner
 * change and on each session load.
 */
#include "wizard/forms/pages/UShowDataSourceController.h"

#include "engine/model/UConvertSessionObjectFactory.h"
#include "engine/model/USourceOptions.h"
#include "foundation/UNullCell.h"
#include "foundation/forms/UNullCellDelegate.h"
#include "wizard/forms/framework/UStringGrid.h"

#include <QTableWidget>

using namespace UStringGrid;
namespace Kind = UConvertSessionObjectFactory;

void TSourceDataGridMapper::Fill()
{
    // Fill does nothing until both the grid and the options are set, which happens in SetModel and
    // InitUIForSubControllers.
    if (Grid == nullptr || SourceOptions == nullptr)
        return;
    const int columns = SourceOptions->OriginColumnCount();
    const TSampleRows &rows = SourceOptions->SampleRows();
    const int rowCount = static_cast<int>(rows.size());
    // Rows of an earlier source must not show under the new one's names.
    Grid->clearContents();
    // One extra column and one extra row hold the row numbers and the column names. With no
    // columns or no rows the count is still 2. For example, 3 columns and 0 rows give a grid of 4
    // by 2.
    SetColCount(Grid, columns == 0 ? 2 : columns + 1);
    SetRowCount(Grid, rowCount == 0 ? 2 : rowCount + 1);
    SetCell(Grid, 0, 0, QString());
    // The row numbers, at most two digits, and a blank's room.
    Grid->setColumnWidth(0, TextWidth(Grid, QStringLiteral("99 ")));
    const TStringList &names = SourceOptions->OriginColumnNames();
    for (int c = 0; c < columns; ++c) {
        SetCell(Grid, c + 1, 0, names[c]);
        // An unnamed column keeps its current width. A named one is first set to 0, so its width
        // comes from this source's caption and values and not from a width left by an earlier
        // source.
        if (!names[c].isEmpty()) {
            Grid->setColumnWidth(c + 1, 0);
            FitHeader(Grid, c + 1);
        }
    }
    for (int r = 0; r < rowCount; ++r) {
        SetCell(Grid, 0, r + 1, QString::number(r + 1));
        const TStringList &values = rows[r];
        // Stops at both the row's own value count and the column count, so a short row leaves its
        // trailing cells blank after the clear above.
        for (int c = 0; c < values.Count() && c < columns; ++c) {
            const bool null = SourceOptions->SampleIsNull(r, c);
            const QString text = null ? UNullCell::Text() : SourceOptions->SampleText(r, c);
            SetCell(Grid, c + 1, r + 1, text);
            // Each cell records whether it is null in UNullCell::Role, so the null-cell delegate
            // installed in Bind can tell a null from a real value that reads the same.
            Grid->item(r, c + 1)->setData(UNullCell::Role, null);
            FitColumn(Grid, c + 1, text);
        }
    }
}

TShowDataSourceUIPackage::TShowDataSourceUIPackage(const QString &sourceTypeName)
    : m_sourceTypeName(sourceTypeName)
{}

// Once: the factory completes what it is asked for as that class, after its creator did.
void TShowDataSourceUIPackage::Init(TConvertSessionObjectFactory &factory)
{
    // A second Init keeps the first inner package. Only the pointer that AddPart returns is
    // stored.
    if (m_innerPackage != nullptr)
        return;
    m_innerPackage =
        AddPart(factory.NewSourcePart<TSourceUIPackage>(m_sourceTypeName, Kind::SourceUIPackage));
    // Passes on the set type the wrapper already has, so an inner package made after SetSetType
    // still receives it.
    m_innerPackage->SetSetType(SetType());
}

void TShowDataSourceUIPackage::Bind(QWidget *form)
{
    TSourceUIPackage::Bind(form);
    // Uses FindControl, not GetControl, because a page without grdData is allowed. DataGrid then
    // stays null, and the mapper is never given a grid.
    DataGrid = UUIPackage::FindControl<QTableWidget>(form, QStringLiteral("grdData"));
    if (DataGrid != nullptr) {
        SetUp(DataGrid);
        DataGrid->setItemDelegate(new TNullCellDelegate(DataGrid));
    }
}

void TShowDataSourceUIPackage::SetSetType(const QString &setType)
{
    TSourceUIPackage::SetSetType(setType);
    if (m_innerPackage != nullptr)
        m_innerPackage->SetSetType(setType);
}

TShowDataSourceController::TShowDataSourceController(const QString &sourceTypeName)
    : m_sourceTypeName(sourceTypeName), m_gridMapper(std::make_unique<TSourceDataGridMapper>())
{}

TShowDataSourceController::~TShowDataSourceController() = default;

void TShowDataSourceController::Init(TConvertSessionObjectFactory &factory)
{
    // A repeated Init keeps the first inner controller and its change hook.
    if (m_innerController != nullptr)
        return;
    m_innerController = factory.NewSourcePart<TSourceController>(m_sourceTypeName, Kind::SourceController);
    m_innerController->SetSetType(SetType());
    // Each change of the inner controller first refills the grid and then reports the change as
    // this controller's own through ViewChanged.
    m_innerController->OnChange = [this](QObject *sender) { InnerChanged(sender); };
    AddSubController(m_innerController.get());
}

void TShowDataSourceController::SetModel(TDataConvertModel *model)
{
    TSourceController::SetModel(model);
    // The inner controller works on the same model as the wrapper. The mapper gets the source
    // options cast from it, and Fill does nothing while that pointer is null.
    BindSubControllers({{m_innerController.get(), model}});
    m_gridMapper->SourceOptions = TRttiUtil::Cast<TSourceOptions>(model);
}

void TShowDataSourceController::InitUIForSubControllers()
{
    auto *package = PackageAs<TShowDataSourceUIPackage>();
    BindSubControllers({{m_innerController.get(), package->InnerPackage()}});
    // A package without grdData leaves the mapper's Grid as it was.
    if (package->DataGrid != nullptr)
        m_gridMapper->Grid = package->DataGrid;
}

void TShowDataSourceController::DoLoadSessionOptions()
{
    m_gridMapper->Fill();
}

void TShowDataSourceController::InnerChanged(QObject *sender)
{
    // Changes that arrive before the UI is bound skip the fill but are still reported.
    if (m_gridMapper->Grid != nullptr)
        m_gridMapper->Fill();
    ViewChanged(sender);
}

void TShowDataSourceController::SetSourceItem(const QString &itemName)
{
    // Init must have run first, because the inner controller is used here without a check.
    m_innerController->SetSourceItem(itemName);
}

void TShowDataSourceController::SetSetType(const QString &setType)
{
    TSourceController::SetSetType(setType);
    if (m_innerController != nullptr)
        m_innerController->SetSetType(setType);
}
