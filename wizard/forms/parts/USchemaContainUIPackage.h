#pragma once
// The controls of the destination-schema page of the all-tables wizard: the destination
// schema half of the table destination (schema, the schema's tables) and the import type.

#include "wizard/forms/framework/UUIPackage.h"

#include <memory>

class TDestBatchDBUIPackage;
class TDestSchemaUIPackage;

class TSchemaContainUIPackage final : public TCompositeUIPackage
{
    QM_OBJECT(USchemaContainUIPackage, TSchemaContainUIPackage)
public:
    TSchemaContainUIPackage();
    TDestSchemaUIPackage *SchemaPackage() const { return m_schemaPackage; }
    TDestBatchDBUIPackage *BatchPackage() const { return m_batchPackage; }

private:
    TDestSchemaUIPackage *m_schemaPackage = nullptr;
    TDestBatchDBUIPackage *m_batchPackage = nullptr;
};
