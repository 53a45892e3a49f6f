#pragma once
// The table source part's views and controllers: the schema half lists the schemas of the
// source database, the table half the tables (and views) of the chosen schema, and the part
// joins them so that a schema change refills the table list and a table change names the
// source. Every list is filled with the events detached, so only the person's choices count
// as changes.

#include "wizard/forms/framework/USourceController.h"

#include <QString>
#include <memory>

class TDBDictionary;
class TSourceSchemaOptions;
class TSourceSchemaUIPackage;
class TSourceTableOptions;
class TSourceTableUIPackage;
class TTableSourceOptions;

class TSourceSchemaView final : public TDataConvertView
{
    QM_OBJECT(UTableSourceController, TSourceSchemaView)
public:
    // A database kind without schemas shows no schema controls.
    TSourceSchemaView(TSourceSchemaUIPackage &package, TDBDictionary &dictionary);
    // An empty list passes: the kind has no schemas.
    bool Validate() override;
    // Says "Source DB Schema: "<name>" not exists." when the list has no such schema;
    // an empty name changes nothing.
    void SelectSchema(const QString &name);
    TSourceSchemaUIPackage &Package() const { return m_package; }

private:
    TSourceSchemaUIPackage &m_package;
    TDBDictionary &m_dictionary;
};

class TSourceTableView final : public TDataConvertView
{
    QM_OBJECT(UTableSourceController, TSourceTableView)
public:
    TSourceTableView(TSourceTableUIPackage &package, TDBDictionary &dictionary);
    bool Validate() override;
    // Each refills the table list only when the value changes.
    void SetSchemaName(const QString &schemaName);
    void SetShowViews(bool showViews);
    // Says "Source DB Table: "<name>" not exists." when the list has no such table.
    void SelectTable(const QString &name);
    // The table's rows in a new source SQL window of the main window.
    void ShowData();
    // The page's line under the table names why the table's rows cannot be shown; empty
    // hides it. A page without that line shows nothing.
    void ShowReadError(const QString &message);

    const QString &SchemaName() const { return m_schemaName; }
    bool ShowViews() const { return m_showViews; }
    TSourceTableUIPackage &Package() const { return m_package; }

private:
    // Keeps the chosen table when the new list still has it.
    void FillTableList();

    TSourceTableUIPackage &m_package;
    TDBDictionary &m_dictionary;
    QString m_schemaName;
    bool m_showViews = false;
};

class TSourceSchemaController final : public TDataConvertController
{
    QM_OBJECT(UTableSourceController, TSourceSchemaController)
public:
    void DoSaveSessionOptions() override;
    void DoLoadSessionOptions() override;
    void BindUIPackage() override;
    void SetModel(TDataConvertModel *model) override;
    TSourceSchemaOptions *Options() const { return m_options; }
    TSourceSchemaView *SchemaView() const { return m_view; }

private:
    TSourceSchemaOptions *m_options = nullptr;
    TSourceSchemaView *m_view = nullptr;
};

class TSourceTableController final : public TDataConvertController
{
    QM_OBJECT(UTableSourceController, TSourceTableController)
public:
    void DoSaveSessionOptions() override;
    void DoLoadSessionOptions() override;
    void BindUIPackage() override;
    void SetModel(TDataConvertModel *model) override;
    TSourceTableOptions *Options() const { return m_options; }
    TSourceTableView *TableView() const { return m_view; }

private:
    TSourceTableOptions *m_options = nullptr;
    TSourceTableView *m_view = nullptr;
};

class TTableSourceController : public TSourceController
{
    QM_OBJECT(UTableSourceController, TTableSourceController)
public:
    // Schema first, so loading and saving walk the schema before the table.
    TTableSourceController();
    ~TTableSourceController() override;
    void InitUIForSubControllers() override;
    void SetModel(TDataConvertModel *model) override;
    void SetSourceItem(const QString &itemName) override;
    // The chosen table names the source; then the part reports its change.
    virtual void TableChanged(QObject *sender);
    // A loaded session whose table cannot be read says so on the page too.
    void DoLoadSessionOptions() override;

    TTableSourceOptions *Options() const { return m_options; }
    TSourceSchemaController *SchemaController() const { return m_schemaController.get(); }
    TSourceTableController *TableController() const { return m_tableController.get(); }

private:
    // The table list follows the schema; the schema alone changes no source.
    void SchemaChanged();
    // A table whose rows cannot be read (dropped since the list was read, a view on a
    // missing table, no right to select) stays chosen: the page says why it shows no rows.
    void ShowReadError();

    TTableSourceOptions *m_options = nullptr;
    std::unique_ptr<TSourceSchemaController> m_schemaController;
    std::unique_ptr<TSourceTableController> m_tableController;
};
