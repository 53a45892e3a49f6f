/*
 * Adds the Map Fields column to the table item map and opens a field map dialog per row. The view
 * puts an icon in each row's fields cell and reports clicks on it, and picks in the row's
 * destination list, through OnConfigFields and OnDestPicked. TFieldsMapper owns the dialog and its
 * UI package and drives a TTableFieldMapController, either from the text stored for the item in
 * FieldsMaps or from a fresh map by name. The column controller points the mapper at the source
 * and destination sets, stores the dialog's text under the source name, clears it when a new
 * destination is picked, and validates the stored texts.
 */
#include "wizard/forms/parts/UTableItemMapFiledsConfigColumnController.h"

#include "engine/model/UDestSetOptions.h"
#include "engine/model/USourceSetOptions.h"
#include "foundation/UBoolText.h"
#include "foundation/UException.h"
#include "foundation/UStringList.h"
#include "foundation/UUserDialogs.h"
#include "wizard/forms/framework/UFieldMapController.h"
#include "wizard/forms/framework/UGridCells.h"
#include "wizard/forms/framework/UItemMapColumnViews.h"
#include "wizard/forms/framework/UItemMapUIPackage.h"
#include "wizard/forms/parts/UMapFieldsDlg.h"
#include "wizard/forms/parts/UTableFieldMapController.h"
#include "wizard/framework/UItemMapItem.h"
#include "wizard/framework/UListValueText.h"
#include "wizard/framework/UNItemSourceSetOptions.h"
#include "wizard/framework/UNToNItemMapOptions.h"
#include "wizard/parts/UTableItemMapDestColumnOptions.h"

#include <QApplication>
#include <QComboBox>
#include <QStyle>
#include <QTableWidget>

using namespace UItemMapGrid;

namespace {
// Validation never raises: a flag that is no boolean counts as not selected.
bool IsSelectedFlag(const QString &text)
{
    return UBoolText::ReadOr(text, false);
}
} // namespace

TItemMapFiledsConfigColumnView::TItemMapFiledsConfigColumnView(TItemMapUIPackage &package)
    : m_grid(*package.grdTables)
{
    // Qt passes the row first and then the column; CellClick takes the column first.
    QObject::connect(&m_grid, &QTableWidget::cellClicked, &m_grid, [this](int row, int column) {
        UUserDialogs::Guarded([this, row, column] { CellClick(column, row); });
    });
    QObject::connect(m_grid.model(), &QAbstractItemModel::rowsInserted, &m_grid,
                     [this](const QModelIndex &, int first, int last) { AddIcons(first, last); });
    // Icons go to the rows present now and to each row inserted later.
    AddIcons(0, m_grid.rowCount() - 1);
}

void TItemMapFiledsConfigColumnView::AddIcons(int first, int last)
{
    const QIcon icon = m_grid.style()->standardIcon(QStyle::SP_FileDialogDetailedView);
    for (int row = first; row <= last; ++row) {
        auto *cell = new QTableWidgetItem(icon, QString());
        // Without ItemIsEditable the icon cell cannot be typed into.
        cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        cell->setToolTip(QStringLiteral("Map Fields"));
        m_grid.setItem(row, FieldsColumn, cell);
        // The destination half made the row's list before this half heard of the row.
        if (QComboBox *list = DestCell(m_grid, row))
            QObject::connect(list, &QComboBox::activated, list, [this, row] {
                // OnDestPicked is read at pick time, so it may be set after the row is wired. The
                // activated signal fires only on a person's pick, so rows matched by code keep
                // their stored maps.
                if (OnDestPicked)
                    UUserDialogs::Guarded([this, row] { OnDestPicked(row); });
            });
    }
}

void TItemMapFiledsConfigColumnView::CellClick(int column, int row)
{
    if (column != FieldsColumn || row < 0 || row >= RowCount())
        return;
    // Rows still marked to be created are refused before the handler runs; the handler itself goes
    // by the grid's current row, not the row passed here.
    if (UItemMapItem::IsToBeCreated(DestNameAt(row))) {
        UUserDialogs::ShowMessage(QStringLiteral("You need choice a destination item before config fields."));
        return;
    }
    if (OnConfigFields)
        OnConfigFields(m_grid);
}

int TItemMapFiledsConfigColumnView::RowCount() const
{
    return m_grid.rowCount();
}

bool TItemMapFiledsConfigColumnView::IsRowChecked(int row) const
{
    return UItemMapGrid::IsRowChecked(m_grid, row);
}

QString TItemMapFiledsConfigColumnView::SourceNameAt(int row) const
{
    return UItemMapGrid::SourceNameAt(m_grid, row);
}

QString TItemMapFiledsConfigColumnView::DestNameAt(int row) const
{
    return UItemMapGrid::DestNameAt(m_grid, row);
}

int TItemMapFiledsConfigColumnView::SelectedRow() const
{
    return m_grid.currentRow();
}

void TItemMapFiledsConfigColumnView::FocusRow(int row)
{
    UGridCells::FocusRow(m_grid, row);
}

TFieldsMapper::TFieldsMapper()
    : m_package(std::make_unique<TFieldMapUIPackage>()), m_dialog(std::make_unique<TMapFieldsDlg>())
{
    // The controls are looked up in the dialog, so the package is bound once for the mapper's
    // whole life.
    m_package->Bind(m_dialog.get());
    // A map of a whole table carries no NULLIF text: the column stays out of sight.
    m_package->OffersNullIf = false;
}

TFieldsMapper::~TFieldsMapper() = default;

void TFieldsMapper::SetController(TFieldMapController *controller)
{
    // Must come before Execute: LoadMap and InitMap use this controller, which then works on the
    // dialog's controls.
    m_controller = controller;
    m_controller->SetUIPackage(m_package.get());
}

bool TFieldsMapper::Execute(const QString &itemName)
{
    // Set first, since Prepare looks the item up in FieldsMaps by this name.
    ItemName = itemName;
    Prepare();
    return m_dialog->Execute();
}

void TFieldsMapper::Prepare()
{
    // An empty stored text, as DestPicked leaves it, starts a fresh map just as a missing text
    // does.
    if (FieldsMaps != nullptr && !FieldsMaps->Values(ItemName).isEmpty())
        LoadMap();
    else
        InitMap();
}

void TFieldsMapper::LoadMap()
{
    m_controller->SetSourceOptions(SourceOptions);
    m_controller->SetDestOptions(DestOptions);
    // The options come first, so the stored text is read against this item's source and
    // destination.
    m_controller->SetMappingText(FieldsMaps->Values(ItemName));
}

void TFieldsMapper::InitMap()
{
    m_controller->SetSourceOptions(SourceOptions);
    m_controller->SetDestOptions(DestOptions);
    // DestChanged rebuilds the rows and the choices and maps them by name.
    m_controller->DestChanged();
}

QString TFieldsMapper::GetMappingText() const
{
    return m_controller->GetMappingText();
}

TTableItemMapFiledsConfigColumnController::TTableItemMapFiledsConfigColumnController()
    : m_fieldMapController(std::make_unique<TTableFieldMapController>()),
      m_mapper(std::make_unique<TFieldsMapper>())
{
    m_mapper->SetController(m_fieldMapController.get());
}

TTableItemMapFiledsConfigColumnController::~TTableItemMapFiledsConfigColumnController() = default;

void TTableItemMapFiledsConfigColumnController::SetModel(TDataConvertModel *model)
{
    TItemMapFiledsConfigColumnController::SetModel(model);
    m_itemMap = TRttiUtil::Cast<TNToNItemMapOptions>(model);
    m_destColumnOptions = TRttiUtil::Cast<TTableItemMapDestColumnOptions>(m_itemMap->DestColumnOptions());
    // The mapper shares these option objects and points at the FieldsMaps list itself, so whatever
    // it stores is what DoValidate later reads.
    m_mapper->SourceOptions = m_destColumnOptions->SourceSet()->SourceOptions();
    m_mapper->DestOptions = m_destColumnOptions->DestSet()->DestOptions();
    m_mapper->FieldsMaps = &m_destColumnOptions->FieldsMaps();
}

void TTableItemMapFiledsConfigColumnController::BindUIPackage()
{
    m_view = SetView(std::make_unique<TItemMapFiledsConfigColumnView>(*PackageAs<TItemMapUIPackage>()));
    m_view->OnConfigFields = [this](QTableWidget &grid) { ConfigFieldsClick(grid); };
    m_view->OnDestPicked = [this](int row) { DestPicked(row); };
}

void TTableItemMapFiledsConfigColumnController::ConfigFieldsClick(QTableWidget &)
{
    // SelectedRow is -1 when there is no current row; EditFields turns that away.
    EditFields(m_view->SelectedRow());
}

void TTableItemMapFiledsConfigColumnController::EditFields(int row)
{
    if (row < 0 || row >= m_view->RowCount())
        return;
    // The sets are pointed at this row's items before the dialog fills from them; the map is
    // stored only when Execute returns true.
    ConfigRow(row);
    if (m_mapper->Execute(m_view->SourceNameAt(row)))
        StoreRowMap(row);
}

void TTableItemMapFiledsConfigColumnController::ConfigRow(int row)
{
    auto *sourceSet = TRttiUtil::Cast<TNItemSourceSetOptions>(m_destColumnOptions->SourceSet());
    // The grid may list the items in another order than the source set chose them.
    const int index = sourceSet->IndexOfItem(m_view->SourceNameAt(row));
    // An item name the source set does not know falls back to the grid row.
    sourceSet->ConfigItem(index >= 0 ? index : row);
    const QString destName = m_view->DestNameAt(row);
    m_destColumnOptions->DestSet()->ConfigItem({destName, destName});
}

bool TTableItemMapFiledsConfigColumnController::HasDestTable(int row) const
{
    const QString destName = m_view->DestNameAt(row);
    // An empty destination or one still to be created means there is no table, and StoreRowMap
    // then stores nothing.
    return !destName.isEmpty() && !UItemMapItem::IsToBeCreated(destName);
}

// A row's automatic map, the column of the same position among it, is only ever shown in the
// "Map Fields" dialog: stored for a row no one looked at, it would send a column into another
// column of its position on every run. A row without a map of its own maps by name at the run,
// which refuses a column without a target column of its name.
void TTableItemMapFiledsConfigColumnController::BuildDefaultFieldMaps() {}

void TTableItemMapFiledsConfigColumnController::DestPicked(int row)
{
    // The stored map named the old table's columns; the empty value sends the next dialog for this
    // row down the fresh-map path.
    if (row >= 0 && row < m_view->RowCount())
        m_destColumnOptions->FieldsMaps().SetValues(m_view->SourceNameAt(row), QString());
}

void TTableItemMapFiledsConfigColumnController::StoreRowMap(int row)
{
    if (HasDestTable(row))
        m_destColumnOptions->FieldsMaps().SetValues(m_view->SourceNameAt(row), m_mapper->GetMappingText());
}

// Nothing to load here: the maps are read from the options when a dialog opens.
void TTableItemMapFiledsConfigColumnController::DoLoadSessionOptions() {}

bool TTableItemMapFiledsConfigColumnController::DoValidate()
{
    for (int row = 0; row < m_view->RowCount(); ++row) {
        // Unticked rows and rows still to be created are not checked.
        if (!m_view->IsRowChecked(row) || UItemMapItem::IsToBeCreated(m_view->DestNameAt(row)))
            continue;
        const QString source = m_view->SourceNameAt(row);
        const QString prefix =
            QStringLiteral("please config table #") + QString::number(row + 1) + QLatin1Char(' ') + source;
        const TStringList &maps = m_destColumnOptions->FieldsMaps();
        // No map of its own: the run maps the row by name.
        if (maps.IndexOfName(source) < 0)
            continue;
        // Stored text is a list of entries split by '|', each split by ';' into a selection flag
        // and two names; parts.value returns empty for a missing part, so a short entry counts as
        // unnamed.
        const QStringList entries = maps.Values(source).split(QLatin1Char('|'));
        for (int k = 0; k < entries.size(); ++k) {
            const QStringList parts = entries[k].split(QLatin1Char(';'));
            const bool selected = IsSelectedFlag(parts.value(0));
            // Worked case: grid row index 2 with source Orders, whose second entry reads as
            // selected but has an empty third part, shows "please config table #3 Orders field #2"
            // followed by a space and that entry's second part.
            if (selected && (parts.value(1).isEmpty() || parts.value(2).isEmpty())) {
                UUserDialogs::ShowMessage(prefix + QStringLiteral(" field #") + QString::number(k + 1) +
                                          QLatin1Char(' ') + parts.value(1));
                m_view->FocusRow(row);
                return false;
            }
        }
    }
    return true;
}
