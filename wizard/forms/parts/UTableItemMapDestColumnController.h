#pragma once
// The "Destination Item" column of the all-tables item map: a list per row of the
// destination schema's tables and "To Be Created", matched to each source table by name,
// and the "Rows" button that shows the destination table's rows.

#include "wizard/forms/framework/UItemMapColumnControllers.h"
#include "wizard/forms/framework/UItemMapColumnViews.h"
#include "wizard/framework/UItemMapItem.h"

#include <functional>
#include <memory>

class QComboBox;
class TItemMapDestChoices;
class TNToNItemMapOptions;
class TTableItemMapDestColumnOptions;

class TTableItemMapDestColumnView final : public TItemMapDestColumnView
{
    QM_OBJECT(UTableItemMapDestColumnController, TTableItemMapDestColumnView)
public:
    explicit TTableItemMapDestColumnView(TItemMapUIPackage &package);
    ~TTableItemMapDestColumnView() override;
    // A ticked row without a destination: "please config dest table #<row>"; no ticked row:
    // "please select tables".
    bool Validate() override;
    // The target's tables of its current schema, matched to the rows.
    void SetUpColumns() override;
    // The names, then "To Be Created".
    void SetDestChoices(const TStringList &names);
    // Every row ticked, its destination the table named like its source, else "To Be Created".
    void AutoMatch();
    // Adds the name to the choices when it is none.
    void SetDestName(int row, const QString &name);
    // Empty when the row has no destination.
    QString GetDestName(int row) const;
    void LoadItems(const TItemMapItemList &items);
    // One item per row, in grid order.
    void SaveItems(TItemMapItemList &items) const;
    // The row's destination table in a "View Data" window on the target database; nothing for
    // a table still to be created.
    void ShowDestData(int row);
    const TItemMapDestChoices &Choices() const { return *m_choices; }
    std::function<QString(const QString &destItemName)> SelectSqlOf;

private:
    // Each row has its list; rows the source half adds get theirs here.
    void AddCells(int first, int last);
    void FillCell(QComboBox &cell) const;
    void SetIndex(int row, int index);

    std::unique_ptr<TItemMapDestChoices> m_choices;
};

class TTableItemMapDestColumnController final : public TItemMapDestColumnController
{
    QM_OBJECT(UTableItemMapDestColumnController, TTableItemMapDestColumnController)
public:
    void BindUIPackage() override;
    void DoLoadSessionOptions() override;
    void DoSaveSessionOptions() override;
    void RefreshDestView() override;
    // The tables of the destination set's schema become the choices.
    void DestSetChanged(QObject *sender) override;
    // Rows the run created a table for show it.
    void ResolveNewItems() override;
    TTableItemMapDestColumnView *DestView() const { return m_view; }

private:
    TTableItemMapDestColumnView *m_view = nullptr;
};
