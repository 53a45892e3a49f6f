/*
 * Fills the summary page's preview grid from the source's sample rows and names its columns after
 * the destination fields. Grid column 0 numbers the rows and grid column c + 1 holds source column
 * c, while string-grid row 0 holds the headers. Loading session options fills the headers, then
 * the data, then hides unselected columns; a source change refills only the data, and a field-map
 * change redoes only the headers and the hiding. Each step returns early while the grid or the
 * options it needs are null.
 */
#include "wizard/forms/framework/UPreviewController.h"

#include "engine/model/UDestOptions.h"
#include "engine/model/USourceOptions.h"
#include "foundation/UNullCell.h"
#include "foundation/forms/UNullCellDelegate.h"
#include "wizard/forms/framework/UStringGrid.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStringList>
#include <QTableWidget>

using namespace UStringGrid;

void TGridPreviewUIPackage::Bind(QWidget *form)
{
    grdPreview = UUIPackage::FindControl<QTableWidget>(form, QStringLiteral("grdPreview"));
}

void TGridPreviewController::BindUIPackage()
{
    m_grid = PackageAs<TGridPreviewUIPackage>()->grdPreview;
    // SetUp and the delegate are applied only to a found grid; without grdPreview every later call
    // stops at its null check.
    if (m_grid != nullptr) {
        SetUp(m_grid);
        m_grid->setItemDelegate(new TNullCellDelegate(m_grid));
    }
}

void TGridPreviewController::DoLoadSessionOptions()
{
    // Headers come first so that FillData's saved header row already holds the field names, and
    // hiding comes last so that the widths FillData sets do not reopen hidden columns.
    FillHeader();
    FillData();
    HideUnmapped();
}

void TGridPreviewController::SourceChanged()
{
    FillData();
}

void TGridPreviewController::FieldMapChanged(QObject *)
{
    FillHeader();
    HideUnmapped();
}

void TGridPreviewController::SelectField(int column)
{
    // The column is a grid column index; with no rows only the scrolling part runs.
    if (m_grid == nullptr || column < 0 || column >= ColCount(m_grid))
        return;
    m_grid->clearSelection();
    if (m_grid->rowCount() > 0)
        m_grid->setRangeSelected(QTableWidgetSelectionRange(0, column, m_grid->rowCount() - 1, column), true);
    const QHeaderView *header = m_grid->horizontalHeader();
    // The view scrolls only when the header is wider than the viewport, moving the scroll bar to
    // the column's left-edge position.
    if (header->length() > m_grid->viewport()->width())
        m_grid->horizontalScrollBar()->setValue(header->sectionPosition(column));
}

void TGridPreviewController::FillData()
{
    if (m_grid == nullptr || SourceOptions() == nullptr)
        return;
    const TSourceOptions &source = *SourceOptions();
    // The headers are the field map's; a refill of the data keeps them.
    QStringList headers;
    // Cell and SetCell take the column first, then the string-grid row.
    for (int c = 0; c < ColCount(m_grid); ++c)
        headers << Cell(m_grid, c, 0);
    m_grid->clearContents();
    // The reset leaves the row-number column, one data column, the header row and one empty data
    // row, so a source with no columns or samples still shows an empty body.
    SetColCount(m_grid, 2);
    SetRowCount(m_grid, 2);
    SetCell(m_grid, 0, 0, QString());
    m_grid->setColumnWidth(1, 64);
    const int columns = source.OriginColumnCount();
    // With three origin columns the grid gets four columns: column 0 for row numbers and columns 1
    // to 3 with their saved headers; a column past the saved list gets an empty header.
    if (columns > 0) {
        SetColCount(m_grid, columns + 1);
        for (int c = 1; c <= columns; ++c) {
            SetCell(m_grid, c, 0, c < headers.size() ? headers.at(c) : QString());
            FitHeader(m_grid, c);
            SetCell(m_grid, c, 1, QString());
        }
    }
    const TSampleRows &rows = source.SampleRows();
    // At most TSourceOptions::SampleRowCount samples are shown, and the row count grows by one per
    // sample: three samples end at SetRowCount(4), the header plus rows 1 to 3.
    for (int r = 0; r < static_cast<int>(rows.size()) && r < TSourceOptions::SampleRowCount; ++r) {
        SetRowCount(m_grid, r + 2);
        m_grid->setColumnWidth(0, 20);
        SetCell(m_grid, 0, r + 1, QString::number(r + 1));
        const TStringList &values = rows[r];
        // Values past the grid's last column are dropped; a row of five values under three origin
        // columns fills only grid columns 1 to 3.
        for (int c = 0; c < values.Count() && c + 1 < ColCount(m_grid); ++c) {
            // A null sample shows UNullCell::Text() and its item carries true under
            // UNullCell::Role, so it can be told apart from a real value with the same text.
            const bool null = source.SampleIsNull(r, c);
            const QString text = null ? UNullCell::Text() : source.SampleText(r, c);
            SetCell(m_grid, c + 1, r + 1, text);
            // Row 0 of the string grid is the header: sample row r is the widget's row r.
            m_grid->item(r, c + 1)->setData(UNullCell::Role, null);
            FitColumn(m_grid, c + 1, text);
        }
    }
}

void TGridPreviewController::SetHeader(int sourceColumn)
{
    // Both options are dereferenced without a check; FillHeader, the only caller, checks them
    // first.
    const TSourceOptions &source = *SourceOptions();
    const TDestOptions &dest = *DestOptions();
    int position = source.IndexOfSelectedColumn(sourceColumn);
    // No stored selection means every column in its own order.
    if (position < 0 && source.SelectedColumnCount() == 0)
        position = sourceColumn;
    // A position outside the destination's fields, or a column the grid lacks, leaves that header
    // as it was.
    if (position < 0 || position >= dest.FieldCount() || sourceColumn + 1 >= ColCount(m_grid))
        return;
    const QString name = dest.GetFieldName(position);
    SetCell(m_grid, sourceColumn + 1, 0, name);
    FitHeader(m_grid, sourceColumn + 1);
}

void TGridPreviewController::FillHeader()
{
    if (m_grid == nullptr || SourceOptions() == nullptr || DestOptions() == nullptr)
        return;
    const int fields = DestOptions()->FieldCount();
    const int columns = SourceOptions()->OriginColumnCount();
    // The grid only grows here, so every origin column has a header cell.
    if (ColCount(m_grid) < columns + 1)
        SetColCount(m_grid, columns + 1);
    // Equal counts name every column; otherwise each header is blanked and only selected columns
    // are named again. With no fields or no columns the headers stay as they were.
    if (fields == columns) {
        for (int c = 0; c < columns; ++c)
            SetHeader(c);
    } else if (fields > 0 && columns > 0) {
        for (int c = 0; c < columns; ++c) {
            SetCell(m_grid, c + 1, 0, QString());
            if (SourceOptions()->IsColumnSelected(c))
                SetHeader(c);
        }
    }
}

void TGridPreviewController::HideUnmapped()
{
    if (m_grid == nullptr || SourceOptions() == nullptr)
        return;
    const TSourceOptions &source = *SourceOptions();
    // Nothing stored selects every column.
    if (source.SelectedColumnCount() == 0)
        return;
    // Hidden columns get width zero instead of being removed, which keeps grid column c + 1
    // aligned with source column c; nothing here widens a column that was hidden before.
    for (int c = 0; c < source.OriginColumnCount(); ++c)
        if (!source.IsColumnSelected(c) && c + 1 < ColCount(m_grid))
            m_grid->setColumnWidth(c + 1, 0);
}
