/*
 * Holds the source schema, the views flag, and a list of that schema's table and view names that
 * is filled only when first asked for. RefreshTableNames only marks the list stale. TableNames
 * fills it on the next call and then returns the cached copy until the next refresh. The
 * constructor takes the dictionary's default schema, or else the current schema unless the object
 * is made for a load. Loading reads the keys and then forces the list to be read.
 */
#include "wizard/parts/USourceSchemaOptions.h"

#include "database/UDBDictionary.h"
#include "database/UDBObjectFactory.h"
#include "foundation/UMyIniFile.h"
#include "foundation/URttiUtil.h"
#include "foundation/UStringList.h"
#include "wizard/parts/UPartObjects.h"

namespace {
const QString SourceSchemaKey = QStringLiteral("SourceSchema");
const QString OldSchemaKey = QStringLiteral("Schema");
const QString ShowViewsKey = QStringLiteral("ShowViews");
} // namespace

TSourceSchemaOptions::TSourceSchemaOptions()
    : m_dbObject(&UPartObjects::SourceDB()), m_tableNames(std::make_unique<TStringList>())
{
    TDBDictionary &dictionary = *m_dbObject->GetDBDictionary();
    // A default schema set on the dictionary is used even for a load; LoadFromIni then replaces it
    // with the schema from the file.
    if (!dictionary.DefaultSchema.isEmpty())
        SchemaName = dictionary.DefaultSchema;
    else if (!MadeForLoad())
        SchemaName = dictionary.GetCurrentSchema();
    RefreshTableNames();
}

TSourceSchemaOptions::~TSourceSchemaOptions() = default;

void TSourceSchemaOptions::SaveToIni(TMyIniFile &ini, const QString &section) const
{
    ini.WriteString(section, SourceSchemaKey, SchemaName);
    ini.WriteBool(section, ShowViewsKey, ShowViews);
}

void TSourceSchemaOptions::LoadFromIni(const TMyIniFile &ini, const QString &section)
{
    SchemaName = ini.ReadString(section, SourceSchemaKey, QString());
    if (SchemaName.isEmpty())
        SchemaName = ini.ReadString(section, OldSchemaKey, QString());
    ShowViews = ini.ReadBool(section, ShowViewsKey, false);
    RefreshTableNames();
    // Read now: a schema the database does not have fails the load, naming the schema.
    TableNames();
}

bool TSourceSchemaOptions::SameAs(const TDataConvertModel &other) const
{
    const auto *options = TRttiUtil::Cast<const TSourceSchemaOptions>(&other);
    // Only SchemaName and ShowViews are compared; the cached names are not.
    return SchemaName == options->SchemaName && ShowViews == options->ShowViews;
}

void TSourceSchemaOptions::RefreshTableNames()
{
    m_tableNames->Clear();
    // Marking the list stale instead of reading it keeps a refresh cheap. The mutable flag lets
    // the const TableNames fill the list later.
    m_tableNamesRead = false;
}

const TStringList &TSourceSchemaOptions::TableNames() const
{
    if (m_tableNamesRead)
        return *m_tableNames;
    TDBDictionary &dictionary = *m_dbObject->GetDBDictionary();
    m_tableNames->Assign(dictionary.GetTableNames(SchemaName));
    if (ShowViews)
        m_tableNames->AddStrings(dictionary.GetViewNames(SchemaName));
    m_tableNamesRead = true;
    return *m_tableNames;
}
