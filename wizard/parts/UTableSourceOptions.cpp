/*
 * Source options for one database table, with a schema half and a table half kept in step, a
 * column selection, and a database reader built on a generated select. Loading and saving go
 * through the base, then the schema half, then the table half. NewTableStruct and CreateReader
 * give ownership away but keep raw pointers. Description, SampleOpened, ApplySelectedColumns and
 * the reader setup use those pointers, so the structure and reader must be made first.
 * ConfigReader selects the chosen columns; ConfigSampleReader selects every column, invisible ones
 * included, and SampleOpened records the columns the sample returned.
 */
#include "wizard/parts/UTableSourceOptions.h"

#include "database/UDBDictionary.h"
#include "database/UDBHelper.h"
#include "database/UDBLogon.h"
#include "database/UDBObjectFactory.h"
#include "database/UTableInfo.h"
#include "engine/io/UDBConvertObjectFactory.h"
#include "engine/io/UDataReader.h"
#include "engine/io/UUniDBReader.h"
#include "foundation/UException.h"
#include "foundation/UMyIniFile.h"
#include "foundation/URttiUtil.h"
#include "foundation/UStringList.h"
#include "foundation/UStringUtil.h"
#include "platform/dac/UDacQuery.h"
#include "wizard/parts/UDBTableStruct.h"
#include "wizard/parts/UPartObjects.h"
#include "wizard/parts/USourceSchemaOptions.h"
#include "wizard/parts/USourceTableOptions.h"

namespace {
const QString SelectedFieldsKey = QStringLiteral("SelectedFields");
const QString UnloadFieldsKey = QStringLiteral("UnloadFields");
const QString CrLf = QStringLiteral("\r\n");
} // namespace

TTableSourceOptions::TTableSourceOptions()
    : m_schemaOptions(std::make_unique<TSourceSchemaOptions>()),
      m_tableOptions(std::make_unique<TSourceTableOptions>())
{
    // The table half starts in the same schema; SetSourceSchema and LoadFromIni keep the two
    // halves in step after that.
    m_tableOptions->SchemaName = m_schemaOptions->SchemaName;
    // The helper is chosen by the source database kind at construction; quoting and qualified
    // names come from it.
    m_dbHelper = TDBObjectFactory::CreateDBHelper(UPartObjects::SourceDB().GetName());
}

TTableSourceOptions::~TTableSourceOptions() = default;

void TTableSourceOptions::SaveToIni(TMyIniFile &ini, const QString &section) const
{
    TSourceOptions::SaveToIni(ini, section);
    m_schemaOptions->SaveToIni(ini, section);
    m_tableOptions->SaveToIni(ini, section);
}

void TTableSourceOptions::LoadFromIni(const TMyIniFile &ini, const QString &section)
{
    TSourceOptions::LoadFromIni(ini, section);
    m_schemaOptions->LoadFromIni(ini, section);
    m_tableOptions->LoadFromIni(ini, section);
    m_tableOptions->SchemaName = m_schemaOptions->SchemaName;
    m_tableOptions->ShowViews = m_schemaOptions->ShowViews;
    // Reset on each load, so a legacy list from an earlier load does not carry over.
    m_legacyFieldList = false;
    // Only for the section "unload" in any case, and only when the base loaded no selected
    // columns.
    if (section.toLower() == QLatin1String("unload") && SelectedColumnNames->IsEmpty())
        ReadUnloadFieldList(ini, section);
}

void TTableSourceOptions::ReadUnloadFieldList(const TMyIniFile &ini, const QString &section)
{
    // "SelectedFields" is preferred. When it is empty the older "UnloadFields" is read and the
    // list is marked legacy, even if that key is empty as well.
    QString text = ini.ReadString(section, SelectedFieldsKey, QString());
    if (text.isEmpty()) {
        text = ini.ReadString(section, UnloadFieldsKey, QString());
        m_legacyFieldList = true;
    }
    SelectedColumnNames->Clear();
    // Splitting an empty text would select one column named "": no list is all columns.
    if (UStringUtil::Trim(text).isEmpty())
        return;
    TStringList names;
    UStringUtil::Split(text, QLatin1Char(','), names);
    // Double quotes are removed from each comma part, so "A","B" selects A and B.
    for (QString name : names)
        SelectedColumnNames->Add(name.remove(QLatin1Char('"')));
}

bool TTableSourceOptions::SameAs(const TDataConvertModel &other) const
{
    const auto *options = TRttiUtil::Cast<const TTableSourceOptions>(&other);
    // The schema half, the table half and the base must all agree.
    return m_schemaOptions->SameAs(*options->m_schemaOptions) &&
           m_tableOptions->SameAs(*options->m_tableOptions) && TSourceOptions::SameAs(other);
}

void TTableSourceOptions::AfterLoad()
{
    TSourceOptions::AfterLoad();
    // Without column numbers the run would select every column and drop the names.
    if (Columns->IsEmpty() && !SelectedColumnNames->IsEmpty() && OriginColumnCount() > 0)
        ResolveSelectedColumns();
}

QString TTableSourceOptions::Description() const
{
    // Reads the structure NewTableStruct made, so the structure must exist before this is called.
    return TSourceOptions::Description() + CrLf + QStringLiteral("Source Field Data Type:") + CrLf +
           m_tableStruct->GetFieldTypeList()->Text() + CrLf + QStringLiteral("Source Field DB Type:") + CrLf +
           m_tableStruct->FieldDBTypes->Text();
}

std::unique_ptr<TTableStruct> TTableSourceOptions::NewTableStruct()
{
    auto tableStruct = std::make_unique<TDBTableStruct>();
    tableStruct->SetDBObject(&UPartObjects::SourceDB());
    // The caller owns the structure; this pointer only keeps it within reach of this class.
    m_tableStruct = tableStruct.get();
    return tableStruct;
}

TDataReader *TTableSourceOptions::DataReader()
{
    return m_reader;
}

std::unique_ptr<TDataReader> TTableSourceOptions::CreateReader()
{
    std::unique_ptr<TDBReader> reader = UPartObjects::SourceConvertFactory().NewDataReader();
    // The reader is owned by the caller; DataReader and ConfigReaderWith use this pointer to reach
    // it.
    m_reader = reader.get();
    return reader;
}

void TTableSourceOptions::ConfigReader()
{
    ConfigReaderWith(GetSelectFieldsSql());
}

void TTableSourceOptions::ConfigSampleReader()
{
    // The invisible columns are origin columns too, though SELECT * leaves them out.
    TDBDictionary &dictionary = *UPartObjects::SourceDB().GetDBDictionary();
    m_sampleSelect = dictionary.GetSelectAllColumnsSql(GetSourceSchema(), GetSourceTable(),
                                                       *dictionary.GetColumnKinds(GetSourceSchema(), GetSourceTable()));
    ConfigReaderWith(m_sampleSelect);
}

void TTableSourceOptions::SampleOpened(TDataReader &reader)
{
    // Only a TUniDBReader with an open query is read; otherwise nothing is recorded.
    const auto *database = dynamic_cast<const TUniDBReader *>(&reader);
    TDacQuery *query = database != nullptr ? database->Query() : nullptr;
    if (query == nullptr || !query->Active())
        return;
    std::vector<std::pair<QString, TFieldType>> columns;
    for (int i = 0; i < query->FieldCount(); ++i)
        columns.emplace_back(query->Fields(i).FieldName(), query->Fields(i).DataType());
    // Each column's name and type, in result order, is kept with the sample statement.
    m_tableStruct->KeepEmptyResult(m_sampleSelect, std::move(columns));
}

void TTableSourceOptions::ConfigReaderWith(const QString &sql)
{
    m_reader->Kind = QStringLiteral("Table");
    m_reader->SchemaName = GetSourceSchema();
    m_reader->TableName = GetSourceTable();
    m_reader->SqlText = sql;
    SetSourceNameAndTitle(GetSourceTable(), GetSourceTable());
}

void TTableSourceOptions::ApplySelectedColumns()
{
    TDBTableStruct &tableStruct = *m_tableStruct;
    // Cleared and readdressed before the fill, so columns of an earlier table do not remain.
    tableStruct.Clear();
    tableStruct.SchemaName = GetSourceSchema();
    tableStruct.TableName = GetSourceTable();
    // Without a name the statement would be an empty quoted name, which the server refuses
    // without saying what is missing (ORA-01741).
    if (UStringUtil::Trim(GetSourceTable()).isEmpty())
        throw Exception(QStringLiteral("The source table is not set (SourceTable is empty)"));
    try {
        tableStruct.FillStruct();
    } catch (const Exception &e) {
        // The server's message names no object (ORA-00942): the failure says which and where.
        throw Exception(QStringLiteral("Open source table ") + GetTableText() + QStringLiteral(": ") + e.Message());
    }
    // The selected names are applied only once the origin columns are known.
    if (OriginColumnCount() > 0)
        tableStruct.SetSourceFieldNames(*GetSelectedColumnNames());
}

std::unique_ptr<TStringList> TTableSourceOptions::GetSelectedColumnNames() const
{
    // A legacy list gives the names exactly as stored, without the base's resolution.
    if (m_legacyFieldList)
        return std::make_unique<TStringList>(SelectedColumnNames->ToQStringList());
    return TSourceOptions::GetSelectedColumnNames();
}

std::unique_ptr<TStringList> TTableSourceOptions::ReaderColumnNames(const TDataReader *) const
{
    return GetSelectedColumnNames();
}

QString TTableSourceOptions::GetSelectFieldsSql() const
{
    // For columns A and B of HR.EMP this gives "select " plus the helper's quoted A and B, then "
    // from " plus its qualified HR.EMP.
    return QStringLiteral("select ") + m_dbHelper->QuoteNames(*GetSelectedColumnNames()) +
           QStringLiteral(" from ") + QualifiedTableName();
}

QString TTableSourceOptions::QualifiedTableName() const
{
    return m_dbHelper->GetQualifiedName(GetSourceSchema(), GetSourceTable());
}

QString TTableSourceOptions::GetSourceText() const
{
    return QStringLiteral("DB: ") + UPartObjects::SourceDB().GetDBLogon()->GetConnectionText() +
           QStringLiteral(", Table: ") + GetTableText();
}

QString TTableSourceOptions::GetTableText() const
{
    const QString schema = UStringUtil::Trim(GetSourceSchema());
    const QString table = UStringUtil::Trim(GetSourceTable());
    // Both parts are trimmed: " HR " and "EMP" give "HR.EMP"; an empty schema gives just the
    // table.
    return schema.isEmpty() ? table : schema + QLatin1Char('.') + table;
}

QString TTableSourceOptions::GetItemName() const
{
    return UStringUtil::Trim(GetSourceTable());
}

void TTableSourceOptions::SetSourceName(const QString &name)
{
    // Changes only the table half; the schema stays as it is.
    m_tableOptions->TableName = name;
    SetSourceNameAndTitle(name, name);
}

QString TTableSourceOptions::GetSourceSchema() const
{
    return m_schemaOptions->SchemaName;
}

QString TTableSourceOptions::GetSourceTable() const
{
    return m_tableOptions->TableName;
}

void TTableSourceOptions::SetSourceSchema(const QString &name)
{
    m_schemaOptions->SchemaName = name;
    m_tableOptions->SchemaName = name;
}

QString TTableSourceOptions::GetSourceDBType() const
{
    return UPartObjects::SourceDB().GetName();
}
