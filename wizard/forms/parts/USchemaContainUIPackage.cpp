/*
 * Builds the destination-schema page's package from a destination-schema part and a batch part,
 * added in that order.
 */
#include "wizard/forms/parts/USchemaContainUIPackage.h"

#include "wizard/forms/parts/UDestBatchDBController.h"
#include "wizard/forms/parts/UTableDestUIPackage.h"

TSchemaContainUIPackage::TSchemaContainUIPackage()
    : m_schemaPackage(AddPart(std::make_unique<TDestSchemaUIPackage>())),
      m_batchPackage(AddPart(std::make_unique<TDestBatchDBUIPackage>()))
{}
