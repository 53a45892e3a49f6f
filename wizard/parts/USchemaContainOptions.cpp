/*
 * Holds the destination side of a set copy. A destination-schema part names the schema, a batch
 * part gives the load type and the pre-run checks, and a cached list holds the table names read
 * from the target database for that schema. The list decides whether an item names an existing
 * table. ConfigDestOptions uses that answer to give each item's table destination its schema, its
 * table name and its load type. The list is read in the constructor unless the object is made for
 * a load, and again in AfterLoad, so it follows the schema loaded from the file.
 */
#include "wizard/parts/USchemaContainOptions.h"

#include "database/UDBDictionary.h"
#include "database/UDBObjectFactory.h"
#include "engine/model/UDestSetOptions.h"
#include "foundation/URttiUtil.h"
#include "foundation/UStringList.h"
#include "wizard/parts/UDestBatchDBOptions.h"
#include "wizard/parts/UDestSchemaOptions.h"
#include "wizard/parts/UPartObjects.h"
#include "wizard/parts/UTableDestOptions.h"

TSchemaContainOptions::TSchemaContainOptions()
    : m_destSchemaOptions(std::make_unique<TDestSchemaOptions>()),
      m_batchOptions(std::make_unique<TDestBatchDBOptions>()), m_tableNames(std::make_unique<TStringList>()),
      m_dbObject(&UPartObjects::TargetDB())
{
    // A load reads them for the schema it sets (AfterLoad).
    if (!MadeForLoad())
        RefreshTableNames();
}

TSchemaContainOptions::~TSchemaContainOptions() = default;

void TSchemaContainOptions::SaveToIni(TMyIniFile &ini, const QString &section) const
{
    m_destSchemaOptions->SaveToIni(ini, section);
    m_batchOptions->SaveToIni(ini, section);
}

void TSchemaContainOptions::LoadFromIni(const TMyIniFile &ini, const QString &section)
{
    m_destSchemaOptions->LoadFromIni(ini, section);
    m_batchOptions->LoadFromIni(ini, section);
}

bool TSchemaContainOptions::SameAs(const TDataConvertModel &other) const
{
    const auto *contain = TRttiUtil::Cast<const TSchemaContainOptions>(&other);
    return m_destSchemaOptions->SameAs(*contain->m_destSchemaOptions) &&
           m_batchOptions->SameAs(*contain->m_batchOptions);
}

void TSchemaContainOptions::AfterLoad()
{
    RefreshTableNames();
}

void TSchemaContainOptions::CheckBeforeRun() const
{
    m_batchOptions->CheckBeforeRun();
}

void TSchemaContainOptions::RefreshTableNames()
{
    // CaseSensitive is set on each refresh, after the names are copied, so that IsNewItem's
    // lookups ignore case.
    m_tableNames->Assign(m_dbObject->GetDBDictionary()->GetTableNames(GetDestSchema()));
    m_tableNames->CaseSensitive = false;
}

void TSchemaContainOptions::ConfigDestOptions(TDestOptions &destOptions, const TReferableItems &items)
{
    auto *tableDest = TRttiUtil::Cast<TTableDestOptions>(&destOptions);
    tableDest->SetSchema(GetDestSchema());
    // The cleaned name is for a table to be made: an existing one keeps its own.
    tableDest->SetTable(IsNewItem(items.DestItemName) ? CleanItemName(items.DestItemName) : items.DestItemName);
    tableDest->SetLoadType(m_batchOptions->RunLoadType());
    // The fields are cleared before AfterLoad, so the table destination keeps the columns it reads
    // from the target table and carries no field list over from an earlier item.
    tableDest->ClearFields();
    tableDest->AfterLoad();
}

bool TSchemaContainOptions::IsNewItem(const QString &name) const
{
    // With the list not case sensitive, "orders" counts as the existing table "ORDERS", so it is
    // not a new item.
    return m_tableNames->IndexOf(name) < 0;
}

QString TSchemaContainOptions::GetSchemaName() const
{
    const QString schema = GetDestSchema();
    return schema.isEmpty() ? m_dbObject->GetDBDictionary()->GetDatabaseName() : schema;
}

QString TSchemaContainOptions::GetDestSchema() const
{
    return m_destSchemaOptions->DestSchema;
}

QString TSchemaContainOptions::GetLoadType() const
{
    return m_batchOptions->LoadType;
}
