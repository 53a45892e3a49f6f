/*
 * Combines a source-schema part and a source-items part into the choice of a set of source items.
 * The schema part holds the schema name, and the items part holds the chosen names in order.
 * Saving, loading and comparing pass through to both parts, with the schema part first. Every item
 * query reads the items part's selected list. ConfigSourceOptions hands one of those items,
 * together with the schema, to a table source, so it expects an index below GetItemCount, such as
 * one from IndexOfItem.
 */
#include "wizard/parts/USchemaChoiceOptions.h"

#include "database/UDBDictionary.h"
#include "database/UDBObjectFactory.h"
#include "foundation/UException.h"
#include "foundation/URttiUtil.h"
#include "foundation/UStringList.h"
#include "wizard/parts/UPartObjects.h"
#include "wizard/parts/USourceItemsOptions.h"
#include "wizard/parts/USourceSchemaOptions.h"
#include "wizard/parts/UTableSourceOptions.h"

TSchemaChoiceOptions::TSchemaChoiceOptions()
    : m_schemaOptions(std::make_unique<TSourceSchemaOptions>()),
      m_itemsOptions(std::make_unique<TSourceItemsOptions>())
{}

TSchemaChoiceOptions::~TSchemaChoiceOptions() = default;

void TSchemaChoiceOptions::SaveToIni(TMyIniFile &ini, const QString &section) const
{
    m_schemaOptions->SaveToIni(ini, section);
    m_itemsOptions->SaveToIni(ini, section);
}

void TSchemaChoiceOptions::LoadFromIni(const TMyIniFile &ini, const QString &section)
{
    m_schemaOptions->LoadFromIni(ini, section);
    m_itemsOptions->LoadFromIni(ini, section);
}

// Equal only when both parts are equal. The items are compared only if the schemas already match,
// because && stops at the first false.
bool TSchemaChoiceOptions::SameAs(const TDataConvertModel &other) const
{
    const auto *choice = TRttiUtil::Cast<const TSchemaChoiceOptions>(&other);
    return m_schemaOptions->SameAs(*choice->m_schemaOptions) &&
           m_itemsOptions->SameAs(*choice->m_itemsOptions);
}

QString TSchemaChoiceOptions::GetFirstItem() const
{
    // Checked before indexing, so an empty choice raises a message naming the key instead of
    // reading a first entry that is not there.
    if (GetItems().IsEmpty())
        throw Exception(QStringLiteral("TSchemaChoiceOptions.GetFirstItem: no source item is selected "
                                       "(SelectedItems is empty)"));
    return GetItems()[0];
}

int TSchemaChoiceOptions::GetItemCount() const
{
    return GetItems().Count();
}

void TSchemaChoiceOptions::ConfigSourceOptions(TSourceOptions &sourceOptions, int index)
{
    auto *tableSource = TRttiUtil::Cast<TTableSourceOptions>(&sourceOptions);
    tableSource->SetSourceSchema(GetSourceSchema());
    // The index is not checked here: callers pass a value from 0 to GetItemCount() - 1.
    tableSource->SetSourceName(GetItems()[index]);
}

int TSchemaChoiceOptions::IndexOfItem(const QString &name) const
{
    return GetItems().IndexOf(name);
}

const TStringList &TSchemaChoiceOptions::GetItems() const
{
    return m_itemsOptions->SelectedItems();
}

QString TSchemaChoiceOptions::GetSchemaName() const
{
    const QString schema = GetSourceSchema();
    // For example, an empty schema with the source connection on database "sales" gives "sales",
    // while a chosen schema "hr" gives "hr".
    return schema.isEmpty() ? UPartObjects::SourceDB().GetDBDictionary()->GetDatabaseName() : schema;
}

QString TSchemaChoiceOptions::GetSourceSchema() const
{
    return m_schemaOptions->SchemaName;
}
