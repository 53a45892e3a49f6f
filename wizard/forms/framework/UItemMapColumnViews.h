#pragma once
// The halves of the item-map grid of two sets ("grdTables": 0 "Include", 1 "Source Item",
// 2 "Destination Item", 3 "Fields", 4 "Result", 5 "Rows"): the source half lists the source
// items with their "Include" boxes and the two select buttons; the destination half reads
// the rows. The database kinds' columns set up the cells they own in SetUpColumns.

#include "wizard/forms/framework/UDataConvertView.h"

#include <memory>

class QComboBox;
class QTableWidget;
class TDBObjectFactory;
class TItemMapUIPackage;
class TStringList;

namespace UItemMapGrid {
inline constexpr int IncludeColumn = 0;
inline constexpr int SourceItemColumn = 1;
inline constexpr int DestItemColumn = 2;
inline constexpr int FieldsColumn = 3;
inline constexpr int ResultColumn = 4;
inline constexpr int RowsColumn = 5;
bool IsRowChecked(const QTableWidget &grid, int row);
QString SourceNameAt(const QTableWidget &grid, int row);
// The list of a row's "Destination Item" cell; nullptr before the destination half made it.
QComboBox *DestCell(const QTableWidget &grid, int row);
// The chosen entry of the row's list; empty when none is chosen.
QString DestNameAt(const QTableWidget &grid, int row);
// The rows of a statement on the source or the target database in a "View Data" window;
// returns when the window closes.
void ShowSourceRows(const QString &sql);
void ShowTargetRows(const QString &sql);
} // namespace UItemMapGrid

class TItemMapSourceColumnView : public TDataConvertView
{
    QM_OBJECT(UItemMapColumnViews, TItemMapSourceColumnView)
public:
    explicit TItemMapSourceColumnView(TItemMapUIPackage &package);
    // "please select items" when no row is checked.
    bool Validate() override;
    virtual void SetUpColumns() {}
    // One checked row per name.
    void FillItems(const TStringList &names);
    // With rows: each checked exactly when its name is among the names, without case; the
    // rows stay. Without rows: FillItems.
    void SetCheckedItems(const TStringList &names);
    std::unique_ptr<TStringList> GetCheckedItems() const;
    QString SourceNameAt(int row) const;
    void SelectAll(bool checked);
    // For columns whose items are chosen elsewhere: no "Include" and no select buttons.
    void HideSelection();
    QTableWidget &Grid() const;

protected:
    TItemMapUIPackage &Package() const { return m_package; }

private:
    TItemMapUIPackage &m_package;
};

class TItemMapDestColumnView : public TDataConvertView
{
    QM_OBJECT(UItemMapColumnViews, TItemMapDestColumnView)
public:
    explicit TItemMapDestColumnView(TItemMapUIPackage &package);
    virtual void SetUpColumns() {}
    int RowCount() const;
    bool IsRowChecked(int row) const;
    QString SourceNameAt(int row) const;
    QTableWidget &Grid() const;

protected:
    TItemMapUIPackage &Package() const { return m_package; }

private:
    TItemMapUIPackage &m_package;
};
