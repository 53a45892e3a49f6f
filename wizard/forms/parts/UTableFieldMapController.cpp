/*
 * Maps the columns of one source to the fields of one target table in a grid. FillSourceFields
 * makes one ticked row per source column, FillDestFields gives the view the target's field names
 * as choices, and AutoMap fills each row's destination. The view stores a destination as the text
 * of a choice and reads it back only while that text is still a choice. Picking a destination runs
 * DestFieldPicked, which moves the current cell and calls DestFieldSelected to apply the matched
 * format; validation checks only the update key.
 */
#include "wizard/forms/parts/UTableFieldMapController.h"

#include "engine/model/UConvertSessionObjectFactory.h"
#include "engine/model/USourceOptions.h"
#include "foundation/UStringList.h"
#include "foundation/UUserDialogs.h"
#include "wizard/forms/framework/UNameLookup.h"
#include "wizard/parts/UDestTableOptions.h"
#include "wizard/parts/UTableDestOptions.h"

#include <QTableWidget>

int TTableFieldMapView::ChoiceIndex(const QString &name) const
{
    return UNameLookup::IndexOf(m_choices, name);
}

QString TTableFieldMapView::GetDestFieldName(int row) const
{
    // Reads the cell and looks it up again, so text that stopped being a choice after
    // SetDestFieldChoices reads as empty; a match returns the choice's own spelling.
    const int index = ChoiceIndex(CellText(row, DestColumn));
    return index < 0 ? QString() : m_choices.at(index);
}

void TTableFieldMapView::SetDestFieldName(int row, const QString &name)
{
    const int index = ChoiceIndex(name);
    SetCellText(row, DestColumn, index < 0 ? QString() : m_choices.at(index));
}

void TTableFieldMapView::SetDestFieldChoices(const QStringList &names)
{
    // Cells already filled are not rewritten here.
    m_choices = names;
}

void TTableFieldMapView::DestFieldPicked(int row, const QString &name)
{
    // Stored before the current cell moves, so DestFieldSelected can read the name here and the
    // row through currentRow.
    m_selectedChoice = name;
    Grid->setCurrentCell(row, DestColumn);
    if (OnDestFieldSelect)
        OnDestFieldSelect(Grid);
}

void TTableFieldMapController::BindUIPackage()
{
    const auto *package = PackageAs<TFieldMapUIPackage>();
    // With no session object factory the package's flag alone decides; TFieldsMapper turns that
    // flag off for its dialog.
    const bool showNullIf = package->OffersNullIf &&
                            (SessionObjectFactory == nullptr || SessionObjectFactory->ShowsNullIfColumn());
    m_tableView = SetView(std::make_unique<TTableFieldMapView>(*package, showNullIf));
    SetFieldMapView(m_tableView);
    m_tableView->OnDestFieldSelect = [this](QObject *sender) { DestFieldSelected(sender); };
    RefreshFormatList();
}

void TTableFieldMapController::SetDestOptions(TDestOptions *destOptions)
{
    m_tableDestOptions = TRttiUtil::Cast<TTableDestOptions>(destOptions);
    // The format list is refreshed when the view is made, not here.
    StoreDestOptions(destOptions);
}

void TTableFieldMapController::FillSourceFields(const QString &)
{
    TTableFieldMapView &view = *m_tableView;
    // The gate stays detached until the scope ends, across every row written below.
    const TEventGate::TDetached detached(view.Gate());
    const TStringList &names = SourceOptions()->OriginColumnNames();
    view.SetRowCount(names.Count());
    for (int row = 0; row < names.Count(); ++row) {
        view.SetRowChecked(row, true);
        view.SetSourceName(row, names[row]);
        view.SetDestFieldName(row, QString());
        // Empty: a source text "NULL" stays a text unless the person asks otherwise.
        view.SetNullIf(row, QString());
    }
}

void TTableFieldMapController::FillDestFields()
{
    m_tableView->SetDestFieldChoices(m_tableDestOptions->GetTableFieldNames().ToQStringList());
}

void TTableFieldMapController::SourceChanged()
{
    // Only the rows are rebuilt; the destination choices stay as they were, unlike in DestChanged.
    FillSourceFields(QString());
    AutoMap();
}

void TTableFieldMapController::DestChanged()
{
    FillSourceFields(QString());
    // Choices are refreshed before AutoMap, which matches against them.
    FillDestFields();
    AutoMap();
}

void TTableFieldMapController::DoLoadSessionOptions()
{
    TFieldMapController::DoLoadSessionOptions();
    if (m_tableView != nullptr && m_tableView->GetMapColumns() && DestOptions()->FieldCount() == 0)
        AutoMap();
}

bool TTableFieldMapController::DoValidate()
{
    return CheckUpdateKey();
}

void TTableFieldMapController::AutoMap()
{
    if (m_tableDestOptions->GetTableFieldNames().IsEmpty() || m_tableView->RowCount() == 0)
        return;
    // MapByName reads OriginColumnNames()[row] for every row, so fewer origin columns than rows
    // ends the map here.
    if (SourceOptions()->OriginColumnCount() < m_tableView->RowCount())
        return;
    MapByName();
}

void TTableFieldMapController::MapByName()
{
    TTableFieldMapView &view = *m_tableView;
    const TEventGate::TDetached detached(view.Gate());
    const TStringList &targets = m_tableDestOptions->GetTableFieldNames();
    const int targetCount = targets.Count();
    const int rowCount = view.RowCount();
    // Worked case: with three rows and three target fields, a row whose trimmed source name and
    // cleaned name match no choice takes the target field at its own position; with four target
    // fields it stays empty and gets no format.
    for (int row = 0; row < rowCount; ++row) {
        view.ClearRow(row);
        const QString name = SourceOptions()->OriginColumnNames()[row].trimmed();
        view.SetDestFieldName(row, name);
        if (view.GetDestFieldName(row).isEmpty())
            view.SetDestFieldName(row, CleanFieldName(name));
        if (view.GetDestFieldName(row).isEmpty() && targetCount == rowCount)
            view.SetDestFieldName(row, targets[row]);
        const QString dest = view.GetDestFieldName(row);
        if (!dest.isEmpty())
            ApplyMatchedFormat(dest, row);
    }
}

bool TTableFieldMapController::CheckUpdateKey()
{
    // A key left from an updating load type means nothing to Append or Replace.
    const QString key =
        m_tableDestOptions->TableOptions()->UsesUpdateKey() ? m_tableDestOptions->GetUpdateKey() : QString();
    if (key.isEmpty())
        return true;
    // Only checked rows count; an unchecked row mapped to the key does not satisfy it.
    for (const int row : m_tableView->CheckedRows())
        if (m_tableView->GetDestFieldName(row) == key)
            return true;
    UUserDialogs::ShowMessage(QStringLiteral("Please check Update Key: ") + key);
    return false;
}

void TTableFieldMapController::DestFieldSelected(QObject *)
{
    // With no current row the formats are left as they are.
    const int row = m_tableView->Grid->currentRow();
    if (row < 0)
        return;
    ApplyMatchedFormat(m_tableView->GetSelectedChoice(), row);
}
