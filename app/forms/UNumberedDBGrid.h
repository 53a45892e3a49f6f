#pragma once
// The SQL window's result grid: the indicator column numbers the rows and widens as the
// numbers grow (never narrowing), and the last thing picked (a column by its title, a row by
// its number, a cell, or everything by the corner) is copied as tab-separated text. Values
// stay on one line: a column grows to fit the rows in view as later rows arrive or scroll
// in, up to MaxFittedWidth; a value cut there shows whole in its tool tip.

#include "app/forms/UDBGridSelectOptions.h"

#include <QTableView>
#include <functional>

class TFittedColumns;
class TSqlResultModel;

class TNumberedDBGrid : public QTableView
{
    Q_OBJECT

public:
    explicit TNumberedDBGrid(QWidget *parent = nullptr);

    // The widest a column grows to fit its values; wider values are cut.
    static constexpr int MaxFittedWidth = 200;

    void setModel(QAbstractItemModel *model) override;
    // Each column as wide as its title and the values read so far, at most MaxFittedWidth.
    void FitColumns();
    TSqlResultModel *ResultModel() const { return m_model; }
    TDBGridSelectOptions &SelectOptions() { return m_selectOptions; }
    int IndicatorWidth() const { return m_indicatorWidth; }

    // Puts the selection on the clipboard; nothing when the grid has no rows or nothing is
    // picked. A column or everything reads the rest of the rows first, through FetchAll when
    // it is set: the text goes on the clipboard once every row is in, and nothing at all when
    // they do not all come (the reading refused or failed, the grid gone meanwhile).
    void CopySelection();
    // The text the selection copies (empty for nothing).
    QString SelectionText();
    // Reads the rest of the rows before Ctrl+End goes to the last one or a copy takes them
    // all, and returns once the reading has ended; `allIn` (may be empty) runs once every row
    // is in the model, not after a refusal or a failure. Without it the model is asked block
    // by block.
    std::function<void(std::function<void()> allIn)> FetchAll;

signals:
    // A data cell was clicked (after it became the picked cell).
    void CellClicked(const QModelIndex &index);

protected:
    void resizeEvent(QResizeEvent *event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;

private:
    void UpdateIndicatorWidth();
    // The text of a selection of `kind` on the rows read so far; `row` is the current one.
    QString SelectionText(TDBGridSelectOptions::TSelectKind kind, int column, int row) const;
    QString RowText(int row) const;

    TSqlResultModel *m_model = nullptr;
    TDBGridSelectOptions m_selectOptions;
    int m_indicatorWidth = 30;
    int m_lastRecordNumber = 0;
    TFittedColumns *m_fittedColumns = nullptr;
};
