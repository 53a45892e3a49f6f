#include "USchemaContainUIPackage.h"

#include "UDestBatchDBController.h"
#include "UTableDestUIPackage.h"

TSchemaContainUIPackage::TSchemaContainUIPackage()
    : m_schemaPackage(std::make_unique<TDestSchemaUIPackage>()),
      m_batchPackage(std::make_unique<TDestBatchDBUIPackage>())
{}

TSchemaContainUIPackage::~TSchemaContainUIPackage() = default;

void TSchemaContainUIPackage::Bind(QWidget *form)
{
    m_schemaPackage->Bind(form);
    m_batchPackage->Bind(form);
}
