/*
 * Implements the field-mapping grid's view and controller. The view creates missing cells on
 * demand, installs a delegate whose combo editors draw on the view's destination choices and
 * format list, and validates the checked rows. Program fills run with the gate detached, so only
 * the person's edits reach DoChange. The controller saves the checked rows into the source's
 * selected columns and the destination's field list, and loads them back by matching stored
 * entries to rows. It also writes the grid to a '|'- and ';'-joined mapping text and rebuilds the
 * grid from one.
 */
#include "wizard/forms/framework/UFieldMapController.h"

#include "engine/model/UDateFormatMatcher.h"
#include "engine/model/UDestOptions.h"
#include "engine/model/USourceOptions.h"
#include "foundation/UBoolText.h"
#include "foundation/UException.h"
#include "foundation/UStringList.h"
#include "foundation/UStringUtil.h"
#include "foundation/UUserDialogs.h"
#include "wizard/framework/UListValueText.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QStyledItemDelegate>
#include <QTableWidget>


namespace {
// Drop-down editors: the destination column from the view's choices (when it has any), the
// format column from the format list, which also takes a format typed by hand.
class TFieldMapDelegate final : public QStyledItemDelegate
{
public:
    // Parented to the grid, which deletes it; m_view is its only link back to the view.
    TFieldMapDelegate(TFieldMapView &view, QObject *grid) : QStyledItemDelegate(grid), m_view(&view) {}
    // The grid outlives the view that fills it.
    void Detach() { m_view = nullptr; }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        // After Detach the grid keeps working with the default text editors.
        if (m_view == nullptr)
            return QStyledItemDelegate::createEditor(parent, option, index);
        const bool dest = index.column() == TFieldMapView::DestColumn;
        const QStringList choices = dest ? m_view->DestFieldChoices() : m_view->FormatList();
        // Example: the destination column with no choices, or the include, source or NULLIF
        // column, gets the default editor; the format column always gets a combo, even for an
        // empty format list.
        if ((!dest && index.column() != TFieldMapView::FormatColumn) || (dest && choices.isEmpty()))
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto *combo = new QComboBox(parent);
        combo->setObjectName(dest ? QStringLiteral("cbbDestField") : QStringLiteral("cbbFormat"));
        // Only the format combo is editable, so a destination field can only be picked from the
        // choices, while a format may also be typed.
        combo->setEditable(!dest);
        // An empty entry takes the field off the row.
        if (dest)
            combo->addItem(QString());
        combo->addItems(choices);
        // commitData and closeEditor are non-const signals, so this const method emits them
        // through a cast pointer.
        auto *self = const_cast<TFieldMapDelegate *>(this);
        // Picking an entry commits and closes at once instead of waiting for focus to leave; the
        // combo is the context, so the connection dies with it.
        QObject::connect(combo, &QComboBox::activated, combo, [self, combo] {
            emit self->commitData(combo);
            emit self->closeEditor(combo);
        });
        return combo;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *combo = qobject_cast<QComboBox *>(editor);
        if (combo == nullptr)
            return QStyledItemDelegate::setEditorData(editor, index);
        const QString text = index.data().toString();
        // MatchFixedString compares without case, so a stored "name" selects the entry "NAME"; an
        // unmatched text leaves the destination combo on its first, empty entry.
        const int found = combo->findText(text, Qt::MatchFixedString);
        if (found >= 0)
            combo->setCurrentIndex(found);
        else if (combo->isEditable())
            combo->setEditText(text);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        auto *combo = qobject_cast<QComboBox *>(editor);
        // Without a view, the destination cell falls back to storing the combo's text as plain
        // data.
        if (combo == nullptr || m_view == nullptr)
            return QStyledItemDelegate::setModelData(editor, model, index);
        const QString text = combo->currentText();
        // A format goes straight into the cell; the destination goes through the view's virtual
        // setter, so a subclass keeps it its own way.
        if (index.column() != TFieldMapView::DestColumn) {
            model->setData(index, text);
            return;
        }
        // The name is set first so that DestFieldPicked reads the row as it now stands.
        m_view->SetDestFieldName(index.row(), text);
        m_view->DestFieldPicked(index.row(), text);
    }

private:
    TFieldMapView *m_view;
};
} // namespace

// The check box and buttons may be absent; the view tests each of them for null, while the grid is
// always dereferenced.
void TFieldMapUIPackage::Bind(QWidget *form)
{
    cbMapColumns = UUIPackage::FindControl<QCheckBox>(form, QStringLiteral("cbMapColumns"));
    grdFields = UUIPackage::GetControl<QTableWidget>(form, QStringLiteral("grdFields"));
    btnSelectAll = UUIPackage::FindControl<QAbstractButton>(form, QStringLiteral("btnSelectAll"));
    btnSelectNone = UUIPackage::FindControl<QAbstractButton>(form, QStringLiteral("btnSelectNone"));
}

TFieldMapView::TFieldMapView(const TFieldMapUIPackage &package, bool showNullIf)
    : MapColumns(package.cbMapColumns), Grid(package.grdFields), SelectAllButton(package.btnSelectAll),
      SelectNoneButton(package.btnSelectNone)
{
    // Ensures at least five columns, so the NULLIF index 4 is valid even on a form designed with
    // fewer.
    if (Grid->columnCount() < NullIfColumn + 1)
        Grid->setColumnCount(NullIfColumn + 1);
    // The QPointer in m_delegate turns null if the grid deletes the delegate first.
    m_delegate = new TFieldMapDelegate(*this, Grid);
    Grid->setItemDelegate(m_delegate);
    // These are plain connections, not gated events, so they fire even while detached; CheckAll
    // detaches so the per-row itemChanged signals do not each report, and one DoChange follows.
    if (SelectAllButton != nullptr)
        QObject::connect(SelectAllButton, &QAbstractButton::clicked, SelectAllButton, [this] {
            CheckAll(true);
            DoChange(SelectAllButton);
        });
    if (SelectNoneButton != nullptr)
        QObject::connect(SelectNoneButton, &QAbstractButton::clicked, SelectNoneButton, [this] {
            CheckAll(false);
            DoChange(SelectNoneButton);
        });
    // Every edit of a cell (a check, a chosen field, a format, a NULLIF text) is a change.
    RegisterEvent(Grid, QStringLiteral("OnEditChange"), &QTableWidget::itemChanged,
                  [this] { DoChange(Grid); });
    // Without the check box the grid is never hidden, and mapping counts as on.
    if (MapColumns != nullptr) {
        RegisterEvent(MapColumns, QStringLiteral("OnClick"), &QCheckBox::toggled, [this] {
            ShowGrid(MapColumns->isChecked());
            DoChange(MapColumns);
        });
        ShowGrid(false);
    }
    // Example: hiding an 80-wide NULLIF column adds 40 to the source and destination columns. With
    // the format column shown, 5 is taken back from each of them and the format column gains 8, so
    // each name column nets 35.
    if (!showNullIf) {
        const int width = Grid->columnWidth(NullIfColumn);
        Grid->setColumnHidden(NullIfColumn, true);
        Widen(SourceColumn, width / 2);
        Widen(DestColumn, width / 2);
        if (!Grid->isColumnHidden(FormatColumn)) {
            Widen(SourceColumn, -5);
            Widen(DestColumn, -5);
            Widen(FormatColumn, 8);
        }
    }
}

TFieldMapView::~TFieldMapView()
{
    // The delegate may live on in the grid, so its back pointer is cut here; the QPointer check
    // covers a grid that is already gone.
    if (m_delegate != nullptr)
        static_cast<TFieldMapDelegate *>(m_delegate.data())->Detach();
}

void TFieldMapView::Widen(int column, int by)
{
    // Clamped at zero, so a negative adjustment never asks for a negative width.
    Grid->setColumnWidth(column, qMax(0, Grid->columnWidth(column) + by));
}

void TFieldMapView::ShowGrid(bool visible)
{
    for (QWidget *widget : {static_cast<QWidget *>(Grid), static_cast<QWidget *>(SelectAllButton),
                            static_cast<QWidget *>(SelectNoneButton)})
        if (widget != nullptr)
            widget->setVisible(visible);
}

void TFieldMapView::CheckAll(bool checked)
{
    // Detaching here also covers CellItem's own nested detach; the gate re-attaches only what was
    // attached when the scope began.
    const TEventGate::TDetached detached(Gate());
    for (int row = 0; row < RowCount(); ++row)
        SetRowChecked(row, checked);
}

QTableWidgetItem *TFieldMapView::CellItem(int row, int column) const
{
    // Readers such as CellText and IsRowChecked treat a missing item as empty; setters and
    // FocusRow create it here.
    QTableWidgetItem *item = Grid->item(row, column);
    if (item != nullptr)
        return item;
    item = new QTableWidgetItem;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only the include cell is checkable and the source name is read-only; the destination, format
    // and NULLIF cells take edits.
    if (column == IncludeColumn) {
        flags |= Qt::ItemIsUserCheckable;
        item->setCheckState(Qt::Unchecked);
    } else if (column != SourceColumn) {
        flags |= Qt::ItemIsEditable;
    }
    item->setFlags(flags);
    // Made while the program reads or fills: no change of the person's.
    const TEventGate::TDetached detached(const_cast<TFieldMapView *>(this)->Gate());
    Grid->setItem(row, column, item);
    return item;
}

QString TFieldMapView::CellText(int row, int column) const
{
    const QTableWidgetItem *item = Grid->item(row, column);
    return item == nullptr ? QString() : item->text();
}

void TFieldMapView::SetCellText(int row, int column, const QString &text)
{
    CellItem(row, column)->setText(text);
}

int TFieldMapView::RowCount() const
{
    return Grid->rowCount();
}

void TFieldMapView::SetRowCount(int count)
{
    // Only the rows added get an include cell, so growing from 3 to 5 rows creates the items in
    // rows 3 and 4; shrinking just drops rows.
    const int before = Grid->rowCount();
    Grid->setRowCount(count);
    for (int row = before; row < count; ++row)
        CellItem(row, IncludeColumn);
}

bool TFieldMapView::IsRowChecked(int row) const
{
    const QTableWidgetItem *item = Grid->item(row, IncludeColumn);
    // A row without an include item counts as unchecked.
    return item != nullptr && item->checkState() == Qt::Checked;
}

void TFieldMapView::SetRowChecked(int row, bool checked)
{
    CellItem(row, IncludeColumn)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

QString TFieldMapView::GetSourceName(int row) const
{
    return CellText(row, SourceColumn);
}

void TFieldMapView::SetSourceName(int row, const QString &name)
{
    SetCellText(row, SourceColumn, name);
}

QString TFieldMapView::GetFormat(int row) const
{
    return CellText(row, FormatColumn);
}

void TFieldMapView::SetFormat(int row, const QString &format)
{
    SetCellText(row, FormatColumn, format);
}

QString TFieldMapView::GetNullIf(int row) const
{
    return CellText(row, NullIfColumn);
}

void TFieldMapView::SetNullIf(int row, const QString &text)
{
    SetCellText(row, NullIfColumn, text);
}

void TFieldMapView::ClearRow(int row)
{
    // SetDestFieldName belongs to the subclass, so clearing also goes through its storage.
    SetDestFieldName(row, QString());
    SetFormat(row, QString());
    SetNullIf(row, QString());
}

QList<int> TFieldMapView::CheckedRows() const
{
    QList<int> rows;
    for (int row = 0; row < RowCount(); ++row)
        if (IsRowChecked(row))
            rows << row;
    return rows;
}

bool TFieldMapView::GetMapColumns() const
{
    return MapColumns == nullptr || MapColumns->isChecked();
}

void TFieldMapView::SetMapColumns(bool mapColumns)
{
    if (MapColumns == nullptr)
        return;
    const TEventGate::TDetached detached(Gate());
    // Detached so toggled does not run the registered handler; visibility is set directly instead.
    MapColumns->setChecked(mapColumns);
    ShowGrid(mapColumns);
}

void TFieldMapView::SetFormatList(const QStringList &formats)
{
    // Kept even when empty, so the format editor then offers no entries.
    m_formats = formats;
    if (formats.isEmpty()) {
        // Example: a hidden 61-wide format column adds (61+1)/2 = 31 to each name column; a column
        // that is already hidden is skipped, so its room is never given twice.
        if (!Grid->isColumnHidden(FormatColumn)) {
            const int width = Grid->columnWidth(FormatColumn);
            Grid->setColumnHidden(FormatColumn, true);
            Widen(SourceColumn, (width + 1) / 2);
            Widen(DestColumn, (width + 1) / 2);
        }
        return;
    }
    // FormatsChanged, empty in the base, runs only for a non-empty list.
    FormatsChanged();
}

void TFieldMapView::FocusRow(int row)
{
    // Focus, current cell and selection together mark the culprit; scrolling creates the source
    // item if the row lacks one.
    Grid->setFocus();
    Grid->setCurrentCell(row, SourceColumn);
    Grid->selectRow(row);
    Grid->scrollToItem(CellItem(row, SourceColumn));
}

bool TFieldMapView::Validate()
{
    if (!GetMapColumns())
        return true;
    const QList<int> checked = CheckedRows();
    if (checked.isEmpty()) {
        UUserDialogs::ShowMessage(QStringLiteral("please select table fields."));
        Grid->setFocus();
        return false;
    }
    for (const int row : checked)
        if (GetDestFieldName(row).isEmpty()) {
            // Messages count from 1: row 0 is "field #1".
            UUserDialogs::ShowMessage(QStringLiteral("please config field #") + QString::number(row + 1));
            FocusRow(row);
            return false;
        }
    // Names are compared exactly, case included, and the first hit returns. Example: checked rows
    // 1 and 4 sharing a name give "field #5 ... field #2", and row 4 is focused.
    for (const int i : checked)
        for (const int j : checked)
            if (i != j && GetDestFieldName(i) == GetDestFieldName(j)) {
                UUserDialogs::ShowMessage(
                    QStringLiteral("field #%1 should not same as field #%2 please change it.")
                        .arg(j + 1)
                        .arg(i + 1));
                FocusRow(j);
                return false;
            }
    return true;
}

void TFieldMapController::SetDestOptions(TDestOptions *destOptions)
{
    StoreDestOptions(destOptions);
    const TDateFormatMatcher *matcher = destOptions == nullptr ? nullptr : destOptions->DateFormatMatcher();
    // Only a matcher with a parser refreshes the list here; otherwise the format column stays as
    // it is.
    if (matcher != nullptr && matcher->GetDateFormatParser() != nullptr)
        RefreshFormatList();
}

QString TFieldMapController::MatchDateFormat(const QString &fieldName, int row)
{
    // Empty when either options side or the matcher is missing.
    if (m_destOptions == nullptr || m_sourceOptions == nullptr ||
        m_destOptions->DateFormatMatcher() == nullptr)
        return QString();
    return m_destOptions->DateFormatMatcher()->MatchFormat(fieldName, row, m_sourceOptions->SampleRows());
}

void TFieldMapController::ApplyMatchedFormat(const QString &fieldName, int row)
{
    // Needs a view; it overwrites the row's format, and an empty match clears it.
    m_fieldMapView->SetFormat(row, MatchDateFormat(fieldName, row));
}

void TFieldMapController::RefreshFormatList()
{
    // Does nothing until both the view and the destination options are set, so it can be called
    // from either setup path.
    if (m_fieldMapView == nullptr || m_destOptions == nullptr)
        return;
    const TDateFormatMatcher *matcher = m_destOptions->DateFormatMatcher();
    // No matcher gives an empty list, which hides the format column.
    m_fieldMapView->SetFormatList(matcher == nullptr ? QStringList()
                                                     : matcher->GetFormatList().ToQStringList());
}

QString TFieldMapController::CleanFieldName(const QString &name)
{
    QString cleaned = name;
    // Example: a.b:c\d becomes a_b_c_d.
    for (const QChar c : {QLatin1Char('.'), QLatin1Char(':'), QLatin1Char('\\')})
        cleaned.replace(c, QLatin1Char('_'));
    return cleaned;
}

void TFieldMapController::DoSaveSessionOptions()
{
    if (m_fieldMapView == nullptr)
        return;
    TFieldMapView &view = *m_fieldMapView;
    // The switch is saved even when off, so a reload restores it.
    m_sourceOptions->MapColumns = view.GetMapColumns();
    if (!m_sourceOptions->MapColumns)
        return;
    // Both lists are cleared and refilled in one pass, so the n-th selected column pairs with the
    // n-th mapped field.
    m_sourceOptions->ClearSelectedColumns();
    m_destOptions->ClearFields();
    for (const int row : view.CheckedRows()) {
        m_sourceOptions->AddSelectedColumn(row, view.GetSourceName(row));
        TDestItemInfo info;
        info.FieldName = view.GetDestFieldName(row);
        info.DataFormat = view.GetFormat(row);
        info.NullIf = view.GetNullIf(row);
        info.Flag = view.GetRowFlag(row);
        m_destOptions->AddMappedField(info);
    }
}

void TFieldMapController::DoLoadSessionOptions()
{
    if (m_fieldMapView == nullptr)
        return;
    TFieldMapView &view = *m_fieldMapView;
    // The whole load is a program fill, the Fill calls included, so the gate stays detached until
    // the end of the method.
    const TEventGate::TDetached detached(view.Gate());
    view.SetMapColumns(m_sourceOptions->MapColumns);
    if (!view.GetMapColumns())
        return;
    FillSourceFields(QString());
    FillDestFields();
    // Resolution is skipped when no selected column names are stored.
    if (!m_sourceOptions->SelectedColumnNames->IsEmpty())
        m_sourceOptions->ResolveSelectedColumns();
    const TSourceOptions &source = *m_sourceOptions;
    const TDestOptions &dest = *m_destOptions;
    const int fields = dest.FieldCount();
    // k counts the rows kept checked so far and is the default index into the stored fields.
    int k = 0;
    for (int j = 0; j < view.RowCount(); ++j) {
        // With no selection stored, every row is taken as selected.
        if (source.SelectedColumnCount() > 0 && !source.IsColumnSelected(j)) {
            view.SetRowChecked(j, false);
            view.SetDestFieldName(j, QString());
            continue;
        }
        view.SetRowChecked(j, true);
        if (fields > 0) {
            int entry = k;
            // Example: with 5 rows, columns 1 and 3 selected and 2 stored fields, rows 0, 2 and 4
            // are unchecked, row 1 takes entry 0 and row 3 takes entry 1.
            if (fields >= view.RowCount()) {
                // The stored list covers every column: the entry is the selected position.
                const int position = source.IndexOfSelectedColumn(k);
                if (position >= 0)
                    entry = position;
            }
            // An index past the stored list leaves the row checked with whatever it already shows.
            if (entry < fields) {
                view.SetDestFieldName(j, dest.GetFieldName(entry));
                view.SetFormat(j, dest.GetDataFormat(entry));
                view.SetNullIf(j, dest.GetNullIf(entry));
                view.SetRowFlag(j, dest.GetFieldFlag(entry));
            }
        }
        ++k;
    }
}

QString TFieldMapController::GetMappingText() const
{
    // Needs a view; unlike save and load, this method does not test for one.
    const TFieldMapView &view = *m_fieldMapView;
    QStringList entries;
    for (int row = 0; row < view.RowCount(); ++row)
        entries << QStringList{UBoolText::ListPart(view.IsRowChecked(row)), view.GetSourceName(row),
                               view.GetDestFieldName(row), view.GetFormat(row),
                               UBoolText::ListPart(view.GetRowFlag(row))}
                       .join(QLatin1Char(';'));
    return entries.join(QLatin1Char('|'));
}

void TFieldMapController::SetMappingText(const QString &text)
{
    TFieldMapView &view = *m_fieldMapView;
    const TEventGate::TDetached detached(view.Gate());
    // The kind fills its rows and choices first; the row count is then set to the number of
    // entries.
    FillSourceFields(text);
    FillDestFields();
    TStringList entries;
    UStringUtil::Split(text, QLatin1Char('|'), entries);
    view.SetRowCount(entries.Count());
    for (int row = 0; row < entries.Count(); ++row) {
        const QStringList parts = entries[row].split(QLatin1Char(';'));
        // Three parts are the minimum. A missing format reads as empty and a missing flag as
        // false, and rows before a bad entry stay filled when it raises.
        if (parts.size() < 3)
            throw EConvertError(QStringLiteral("Field map entry %1 \"%2\": fewer than 3 parts")
                                    .arg(row + 1)
                                    .arg(entries[row]));
        view.SetRowChecked(row, UBoolText::ReadListPart(parts[0]));
        view.SetSourceName(row, parts[1]);
        view.SetDestFieldName(row, parts[2]);
        view.SetFormat(row, parts.size() >= 4 ? parts[3] : QString());
        view.SetRowFlag(row, parts.size() >= 5 && UBoolText::ReadListPart(parts[4]));
    }
}
