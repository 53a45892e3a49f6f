#include "USchemaContainUIPackage.h"

#include "UDestBatchDBController.h"
#include "UTableDestUIPackage.h"

TSchemaContainUIPackage::TSchemaContainUIPackage()
    : m_schemaPackage(AddPart(std::make_unique<TDestSchemaUIPackage>())),
      m_batchPackage(AddPart(std::make_unique<TDestBatchDBUIPackage>()))
{}
