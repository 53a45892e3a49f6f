#pragma once
// The choice of source items of a set of tables: a source schema and the tables (and views)
// of it that are copied. Serves similar tables into one table and all tables of a schema.

#include "wizard/framework/USourceSetChoiceOptions.h"

#include <memory>

class TSourceItemsOptions;
class TSourceSchemaOptions;

class TSchemaChoiceOptions final : public TSourceSetChoiceOptions
{
    QM_OBJECT(USchemaChoiceOptions, TSchemaChoiceOptions)
public:
    // Reads the candidates of the source database's current schema.
    TSchemaChoiceOptions();
    ~TSchemaChoiceOptions() override;

    // The schema options' keys, then the items options' keys.
    void SaveToIni(TMyIniFile &ini, const QString &section) const override;
    void LoadFromIni(const TMyIniFile &ini, const QString &section) override;
    bool SameAs(const TDataConvertModel &other) const override;

    // Raises naming the key when nothing is chosen: a set without items cannot be loaded.
    QString GetFirstItem() const override;
    int GetItemCount() const override;
    // The source options must be table source options: they take the schema and the table.
    void ConfigSourceOptions(TSourceOptions &sourceOptions, int index) override;
    // Without case.
    int IndexOfItem(const QString &name) const override;
    const TStringList &GetItems() const override;
    // The chosen schema; the source connection's database when no schema is chosen.
    QString GetSchemaName() const override;

    // The chosen schema as it stands.
    QString GetSourceSchema() const;
    TSourceSchemaOptions *SchemaOptions() const { return m_schemaOptions.get(); }
    TSourceItemsOptions *ItemsOptions() const { return m_itemsOptions.get(); }

private:
    std::unique_ptr<TSourceSchemaOptions> m_schemaOptions;
    std::unique_ptr<TSourceItemsOptions> m_itemsOptions;
};
