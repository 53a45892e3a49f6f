#pragma once
// The container of the destination items of an all-tables copy: a target schema, how its
// tables are loaded, and the tables it holds, read from the target database.

#include "wizard/framework/UDestSetContainOptions.h"

#include <memory>

class TDBObjectFactory;
class TDestBatchDBOptions;
class TDestSchemaOptions;
class TStringList;

class TSchemaContainOptions final : public TDestSetContainOptions
{
    QM_OBJECT(USchemaContainOptions, TSchemaContainOptions)
public:
    // Takes the process-wide target database object and reads the tables of its current
    // schema.
    TSchemaContainOptions();
    ~TSchemaContainOptions() override;

    // The schema options' keys, then the batch options' keys.
    void SaveToIni(TMyIniFile &ini, const QString &section) const override;
    void LoadFromIni(const TMyIniFile &ini, const QString &section) override;
    bool SameAs(const TDataConvertModel &other) const override;
    // Reads the table names of the destination schema again.
    void AfterLoad() override;
    void CheckBeforeRun() const override;

    // The destination options must be table destination options: they take the schema,
    // the cleaned item name as table, the load type, no fields, and read the table.
    void ConfigDestOptions(TDestOptions &destOptions, const TReferableItems &items) override;
    // Not among the schema's tables, without case.
    bool IsNewItem(const QString &name) const override;
    // The chosen schema; the target connection's database when no schema is chosen.
    QString GetSchemaName() const override;

    QString GetDestSchema() const;
    QString GetLoadType() const;
    const TStringList &TableNames() const { return *m_tableNames; }
    TDestSchemaOptions *DestSchemaOptions() const { return m_destSchemaOptions.get(); }
    TDestBatchDBOptions *BatchOptions() const { return m_batchOptions.get(); }

private:
    void RefreshTableNames();

    std::unique_ptr<TDestSchemaOptions> m_destSchemaOptions;
    std::unique_ptr<TDestBatchDBOptions> m_batchOptions;
    std::unique_ptr<TStringList> m_tableNames;
    TDBObjectFactory *m_dbObject; // not owned
};
