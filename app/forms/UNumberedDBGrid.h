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
    // picked. A column or everything reads the rest of the rows first.
    void CopySelection();
    // The text the selection copies (empty for nothing).
    QString SelectionText();
    // Reads the rest of the rows before Ctrl+End goes to the last one; without it the model
    // is asked block by block.
    std::function<void()> FetchAll;

signals:
    // A data cell was clicked (after it became the picked cell).
    void CellClicked(const QModelIndex &index);

protected:
    void resizeEvent(QResizeEvent *event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;

private:
    void UpdateIndicatorWidth();

    TSqlResultModel *m_model = nullptr;
    TDBGridSelectOptions m_selectOptions;
    int m_indicatorWidth = 30;
    int m_lastRecordNumber = 0;
    TFittedColumns *m_fittedColumns = nullptr;
};
