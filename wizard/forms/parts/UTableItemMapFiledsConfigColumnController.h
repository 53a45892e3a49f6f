#pragma once
// The "Fields" column of the all-tables item map: a click on a row's "Fields" cell opens the
// "Map Fields" dialog on that pair of tables, with the row's map or else the automatic one.
// Only a map the person accepts is stored; the run reads it from the session, and maps a row
// without one by name.

#include "wizard/forms/framework/UItemMapColumnControllers.h"

#include <functional>
#include <memory>

class QTableWidget;
class TDestOptions;
class TFieldMapController;
class TFieldMapUIPackage;
class TItemMapUIPackage;
class TMapFieldsDlg;
class TNToNItemMapOptions;
class TSourceOptions;
class TStringList;
class TTableFieldMapController;
class TTableItemMapDestColumnOptions;

class TItemMapFiledsConfigColumnView final : public TDataConvertView
{
    QM_OBJECT(UTableItemMapFiledsConfigColumnController, TItemMapFiledsConfigColumnView)
public:
    explicit TItemMapFiledsConfigColumnView(TItemMapUIPackage &package);
    // Only the "Fields" column: a row still "To Be Created" has no fields to map yet.
    void CellClick(int column, int row);
    int RowCount() const;
    bool IsRowChecked(int row) const;
    QString SourceNameAt(int row) const;
    QString DestNameAt(int row) const;
    int SelectedRow() const;
    void FocusRow(int row);
    QTableWidget &Grid() const { return m_grid; }
    std::function<void(QTableWidget &grid)> OnConfigFields;
    // The person picked another destination in a row's list.
    std::function<void(int row)> OnDestPicked;

private:
    void AddIcons(int first, int last);

    QTableWidget &m_grid;
};

// The dialog and the field-map part shown in it, for one item at a time.
class TFieldsMapper
{
public:
    TFieldsMapper();
    ~TFieldsMapper();
    // The controller's view is made over the dialog's grid.
    void SetController(TFieldMapController *controller);
    // The stored map of the item when there is one, else the automatic one; then the dialog.
    bool Execute(const QString &itemName);
    void Prepare();
    void LoadMap();
    void InitMap();
    QString GetMappingText() const;
    TMapFieldsDlg &Dialog() const { return *m_dialog; }

    TSourceOptions *SourceOptions = nullptr;
    TDestOptions *DestOptions = nullptr;
    TStringList *FieldsMaps = nullptr;
    QString ItemName;

private:
    std::unique_ptr<TFieldMapUIPackage> m_package;
    std::unique_ptr<TMapFieldsDlg> m_dialog;
    TFieldMapController *m_controller = nullptr;
};

class TTableItemMapFiledsConfigColumnController final : public TItemMapFiledsConfigColumnController
{
    QM_OBJECT(UTableItemMapFiledsConfigColumnController, TTableItemMapFiledsConfigColumnController)
public:
    TTableItemMapFiledsConfigColumnController();
    ~TTableItemMapFiledsConfigColumnController() override;
    void SetModel(TDataConvertModel *model) override;
    void BindUIPackage() override;
    // A destination the person picks leaves the row without a map: the map of the former
    // table would not fit it.
    void DestPicked(int row);
    void DoLoadSessionOptions() override;
    // The ticked entries of a ticked row's map, when it has one, must be whole:
    // "please config table #<row> <source> field #<entry> <source field>".
    bool DoValidate() override;
    // Stores no automatic map.
    void BuildDefaultFieldMaps() override;

    void ConfigFieldsClick(QTableWidget &grid);
    void EditFields(int row);
    // The source set takes the row's table, the destination set its destination table.
    void ConfigRow(int row);
    void StoreRowMap(int row);

    TItemMapFiledsConfigColumnView *FieldsView() const { return m_view; }
    TFieldsMapper &Mapper() const { return *m_mapper; }

private:
    bool HasDestTable(int row) const;

    TItemMapFiledsConfigColumnView *m_view = nullptr;
    TNToNItemMapOptions *m_itemMap = nullptr;
    TTableItemMapDestColumnOptions *m_destColumnOptions = nullptr;
    std::unique_ptr<TTableFieldMapController> m_fieldMapController;
    std::unique_ptr<TFieldsMapper> m_mapper;
};
