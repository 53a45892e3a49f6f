#pragma once
// The table destination part's views and controllers: the schema half lists the schemas of
// the target database (and, on the schema page, that schema's tables), the table half the
// tables of the chosen schema with the load type and the update key, and the part joins
// them so that a schema change refills the table list and a source change proposes the
// source's name as the target table. Every fill runs with the events detached, so only the
// person's choices count as changes.

#include "wizard/forms/framework/UDestController.h"

#include <QString>
#include <memory>

class TDBDictionary;
class TDestSchemaOptions;
class TDestSchemaUIPackage;
class TDestTableCreator;
class TDestTableOptions;
class TDestTableUIPackage;
class TTableDestOptions;

class TDestSchemaView final : public TDataConvertView
{
    QM_OBJECT(UTableDestController, TDestSchemaView)
public:
    // A database kind without schemas shows no schema controls; the schemas are listed all
    // the same, so the current one is still saved.
    TDestSchemaView(TDestSchemaUIPackage &package, TDBDictionary &dictionary);
    // The dictionary's schemas, the current schema chosen.
    void FillSchemas();
    // The schema of that name (without case); a name the list lacks chooses the first
    // schema, an empty name none. Then the table list follows.
    void SelectSchema(const QString &name);
    // The chosen schema's tables in the grid; nothing on a page without the grid.
    void FillTableList();
    QString GetSchema() const;
    TDestSchemaUIPackage &Package() const { return m_package; }

private:
    void SchemaChange();

    TDestSchemaUIPackage &m_package;
    TDBDictionary &m_dictionary;
};

class TDestTableView final : public TDataConvertView
{
    QM_OBJECT(UTableDestController, TDestTableView)
public:
    // Raises when there is no target database object (the table creator needs it).
    TDestTableView(TDestTableUIPackage &package, TDBDictionary &dictionary);
    ~TDestTableView() override;
    // "select table name", "select load type", "select update key" (the last only for the
    // load types that update), each focusing its control.
    bool Validate() override;

    void FillTables();
    // A schema other than the current one (with case) refills the tables and keeps the
    // chosen table when the schema has one of that name.
    void SetSchema(const QString &name);
    QString GetTable() const;
    // The table of that name (without case), or none; the update keys follow.
    void SetTable(const QString &name);
    // SetTable, then a change when a table is chosen.
    void SetTableAndNotify(const QString &name);
    // The table's single-column unique keys first, then its other columns in table order.
    void FillUpdateKeys();
    QString GetLoadType() const;
    void SetLoadType(const QString &loadType);
    // The update key shows only for "Update" and "Upsert".
    void ShowUpdateKey();
    QString GetUpdateKey() const;
    // A name that is not among the keys leaves the key empty.
    void SetUpdateKey(const QString &name);
    // What "Create New Table" proposes the table from; not owned.
    void SetSourceOptions(TObject *sourceOptions);

    const QString &CurrentSchema() const { return m_schema; }
    TDestTableUIPackage &Package() const { return m_package; }
    TDestTableCreator &Creator() const { return *m_creator; }

private:
    void TableChange();
    void LoadTypeChange();
    void NewTableClick();
    void RefreshTablesClick();
    // The table's rows, or its row count, in a new target SQL window of the main window.
    void ShowTableDataClick();
    void ShowTableCountClick();

    TDestTableUIPackage &m_package;
    TDBDictionary &m_dictionary;
    QString m_schema;
    std::unique_ptr<TDestTableCreator> m_creator;
};

class TDestSchemaController final : public TDataConvertController
{
    QM_OBJECT(UTableDestController, TDestSchemaController)
public:
    void DoSaveSessionOptions() override;
    void DoLoadSessionOptions() override;
    void BindUIPackage() override;
    void SetModel(TDataConvertModel *model) override;
    TDestSchemaOptions *Options() const { return m_options; }
    TDestSchemaView *SchemaView() const { return m_view; }

private:
    TDestSchemaOptions *m_options = nullptr;
    TDestSchemaView *m_view = nullptr;
};

class TDestTableController final : public TDestController
{
    QM_OBJECT(UTableDestController, TDestTableController)
public:
    void DoSaveSessionOptions() override;
    void DoLoadSessionOptions() override;
    void BindUIPackage() override;
    void SetModel(TDataConvertModel *model) override;
    // Also to the view, once there is one.
    void SetSourceOptions(TSourceOptions *sourceOptions) override;
    // The part's View shows the target; this half has none of its own.
    void View() override {}
    void SchemaChanged(const TDestSchemaOptions &schemaOptions);
    // Proposes the source's title as the target table.
    void SourceItemChanged();
    TDestTableOptions *Options() const { return m_options; }
    TDestTableView *TableView() const { return m_view; }

private:
    TDestTableOptions *m_options = nullptr;
    TDestTableView *m_view = nullptr;
};

class TTableDestController final : public TDestController
{
    QM_OBJECT(UTableDestController, TTableDestController)
public:
    // Schema first, so loading and saving walk the schema before the table.
    TTableDestController();
    ~TTableDestController() override;
    void InitUIForSubControllers() override;
    void SetModel(TDataConvertModel *model) override;
    void SetSourceOptions(TSourceOptions *sourceOptions) override;
    void SourceChanged() override;
    // The target table's rows in a modal SQL window on the target database.
    void View() override;

    TTableDestOptions *Options() const { return m_options; }
    TDestSchemaController *SchemaController() const { return m_schemaController.get(); }
    TDestTableController *TableController() const { return m_tableController.get(); }

private:
    TTableDestOptions *m_options = nullptr;
    std::unique_ptr<TDestSchemaController> m_schemaController;
    std::unique_ptr<TDestTableController> m_tableController;
};
