#pragma once
// The controls of the destination-schema page of the all-tables wizard: the destination
// schema half of the table destination (schema, the schema's tables) and the import type.

#include "UUIPackage.h"

#include <memory>

class TDestBatchDBUIPackage;
class TDestSchemaUIPackage;

class TSchemaContainUIPackage : public TPartUIPackage
{
    QM_OBJECT(USchemaContainUIPackage, TSchemaContainUIPackage)
public:
    TSchemaContainUIPackage();
    ~TSchemaContainUIPackage() override;
    void Bind(QWidget *form) override;
    TDestSchemaUIPackage *SchemaPackage() const { return m_schemaPackage.get(); }
    TDestBatchDBUIPackage *BatchPackage() const { return m_batchPackage.get(); }

private:
    std::unique_ptr<TDestSchemaUIPackage> m_schemaPackage;
    std::unique_ptr<TDestBatchDBUIPackage> m_batchPackage;
};
