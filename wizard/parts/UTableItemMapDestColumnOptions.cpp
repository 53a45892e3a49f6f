/*
 * Stores and runs the table part of an all-tables item map. Load and save read and write the
 * checked source;destination items and one field-map line per source item. At run time
 * ResolveDestItemName picks each item's target table, making it when the destination schema lacks
 * it, and sets m_newItem and m_createdText. SyncItemFieldMap and TakeCreatedDestItem read those
 * two fields, so for each item the resolve step must come first. The create command is made once
 * and kept, so CreateNewDestItems reaches the command that made the tables. The source and
 * destination options come from the sets the base holds, and the helpers raise when a set is
 * missing.
 */
#include "wizard/parts/UTableItemMapDestColumnOptions.h"

#include "database/UDBDictionary.h"
#include "database/UDBObjectFactory.h"
#include "database/UTableCreateHelper.h"
#include "engine/model/UDestSetOptions.h"
#include "engine/model/USourceOptions.h"
#include "engine/model/USourceSetOptions.h"
#include "foundation/UBoolText.h"
#include "foundation/UException.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "foundation/UMyIniFile.h"
#include "foundation/URttiUtil.h"
#include "foundation/UStringList.h"
#include "foundation/UStringUtil.h"
#include "wizard/framework/UListValueText.h"
#include "wizard/framework/UNItemDestSetOptions.h"
#include "wizard/parts/UCreateDestTableCommand.h"
#include "wizard/parts/UFieldNameMatch.h"
#include "wizard/parts/UFieldsMapStringTranslator.h"
#include "wizard/parts/UPartObjects.h"
#include "wizard/parts/USchemaContainOptions.h"
#include "wizard/parts/UTableDestOptions.h"
#include "wizard/parts/UTableSourceOptions.h"

#include <QStringList>

#include <utility>

namespace {
const QString TableMapsKey = QStringLiteral("TableMaps");
const QString FieldsMapsKey = QStringLiteral("FieldsMaps");
} // namespace

TTableItemMapDestColumnOptions::TTableItemMapDestColumnOptions()
    : m_fieldsMaps(std::make_unique<TStringList>()), m_createHelper(std::make_unique<TTableCreateHelper>()),
      m_translator(std::make_unique<TFieldsMapStringTranslator>())
{}

TTableItemMapDestColumnOptions::~TTableItemMapDestColumnOptions() = default;

void TTableItemMapDestColumnOptions::SaveToIni(TMyIniFile &ini, const QString &section) const
{
    // Each item becomes its flag text from UBoolText::ListPart, then the source and destination
    // names, separated by ";"; the items are then joined by "|".
    QStringList entries;
    for (const TItemMapItem &item : Items())
        entries << UBoolText::ListPart(item.Checked) + QLatin1Char(';') + item.SourceItemName +
                       QLatin1Char(';') + item.DestItemName;
    ini.WriteString(section, TableMapsKey, entries.join(QLatin1Char('|')));
    ini.WriteString(section, FieldsMapsKey, UListValueText::CommaTextValue(*m_fieldsMaps));
}

void TTableItemMapDestColumnOptions::LoadFromIni(const TMyIniFile &ini, const QString &section)
{
    ReadTableMaps(ini.ReadString(section, TableMapsKey, QString()));
    // Only commas separate the entries: a field-map line holds blanks in its formats, and
    // older files left such entries unquoted.
    UListValueText::ReadCommaTextValue(
        UListValueText::WithCurrentSeparators(ini.ReadString(section, FieldsMapsKey, QString())),
        *m_fieldsMaps, true);
}

void TTableItemMapDestColumnOptions::ReadTableMaps(const QString &text)
{
    TItemMapItemList &items = Items();
    // Cleared first, so a second load replaces the items instead of adding to them. Only entries
    // that CheckedTableMapEntries passes are used: parts[1] is the source, parts[2] the
    // destination, and any parts after the third are ignored.
    items.clear();
    for (const QStringList &parts :
         UListValueText::CheckedTableMapEntries(text, 3, QStringLiteral("fewer than 3 parts")))
        items.push_back({true, parts[1], parts[2]});
}

bool TTableItemMapDestColumnOptions::SameAs(const TDataConvertModel &other) const
{
    // The field maps are compared as ordered lists, so the same maps in another order count as
    // different; the base then compares the rest.
    const auto *options = TRttiUtil::Cast<const TTableItemMapDestColumnOptions>(&other);
    return m_fieldsMaps->ToQStringList() == options->m_fieldsMaps->ToQStringList() &&
           TItemMapDestColumnOptions::SameAs(other);
}

QString TTableItemMapDestColumnOptions::GetDestItemName(int index) const
{
    const TItemMapItemList &items = Items();
    // With 3 items, index 3 raises an error that names the index instead of reading past the end.
    if (index < 0 || index >= static_cast<int>(items.size()))
        throw EArgumentError(QStringLiteral("TTableItemMapDestColumnOptions.GetDestItemName(%1)").arg(index));
    return items[index].DestItemName;
}

TSchemaContainOptions &TTableItemMapDestColumnOptions::Container() const
{
    // Raises when the cast gives no item destination set; the container is the set's contain
    // options, read as schema options.
    auto *destSet = TRttiUtil::Cast<TNItemDestSetOptions>(DestSet());
    if (destSet == nullptr)
        throw Exception(QStringLiteral("TTableItemMapDestColumnOptions: no destination set"));
    return *TRttiUtil::Cast<TSchemaContainOptions>(destSet->ContainOptions());
}

TSourceOptions &TTableItemMapDestColumnOptions::CurrentSourceOptions() const
{
    if (SourceSet() == nullptr)
        throw Exception(QStringLiteral("TTableItemMapDestColumnOptions: no source set"));
    return *SourceSet()->SourceOptions();
}

TDestOptions &TTableItemMapDestColumnOptions::CurrentDestOptions() const
{
    if (DestSet() == nullptr)
        throw Exception(QStringLiteral("TTableItemMapDestColumnOptions: no destination set"));
    return *DestSet()->DestOptions();
}

TCreateDestTableCommand &TTableItemMapDestColumnOptions::CreateCommand()
{
    // Kept across items, so CreateNewDestItems reaches the command that made the tables.
    if (m_createCommand == nullptr)
        m_createCommand = std::make_unique<TCreateDestTableCommand>(UPartObjects::TargetDB());
    return *m_createCommand;
}

QString TTableItemMapDestColumnOptions::ResolveDestItemName(const QString &itemName)
{
    // Reset on every call, so an existing table is never flagged as new because of an earlier
    // item.
    m_newItem = false;
    TSchemaContainOptions &container = Container();
    container.AfterLoad();
    // A table that exists is written under its own name, "/" and all; only a table to be
    // made takes the cleaned name, which a later run then finds.
    if (!container.IsNewItem(itemName))
        return itemName;
    // When the raw name is missing but its cleaned form exists, for example from an earlier run,
    // that table is used and nothing is made.
    const QString name = container.CleanItemName(itemName);
    if (!container.IsNewItem(name))
        return name;

    const QString targetSchema = container.GetDestSchema();
    const QString targetKind = UPartObjects::TargetDB().GetName();
    TSourceOptions &source = CurrentSourceOptions();
    QString created;
    try {
        // A database-table source copies its definition from the source table. Any other source is
        // described by its field types, which the helper maps to the target database before the
        // table is built from its field list.
        if (auto *tableSource = dynamic_cast<TTableSourceOptions *>(&source)) {
            created = CreateCommand().CreateFromSourceTable(
                UPartObjects::SourceDB().GetName(), tableSource->GetSourceSchema(),
                tableSource->GetSourceTable(), targetKind, targetSchema, name);
        } else {
            // The structure is prepared first, so GetFieldTypes reads the source's current
            // columns.
            source.PrepareTableStruct();
            const std::unique_ptr<TStringList> fieldTypes = source.GetFieldTypes();
            m_createHelper->MapFieldTypes(*fieldTypes, targetKind);
            created = CreateCommand().CreateFromFieldList(targetSchema, name, m_createHelper->FieldList());
        }
    } catch (const Exception &e) {
        throw Exception(QStringLiteral("Can not create the destination table %1 for %2: %3")
                            .arg(name, source.GetItemName(), e.Message()));
    }
    // Set only after the table exists, so SyncItemFieldMap maps all columns only for a table
    // really made.
    m_newItem = true;
    // A misspelt name in TableMaps makes a new table while the meant one gets nothing: the
    // run says which tables it made.
    const QString qualified = targetSchema.isEmpty() ? created : targetSchema + QLatin1Char('.') + created;
    m_createdText = QStringLiteral("Created the table %1 for the source table %2 (the target schema had no "
                                   "table %3)")
                        .arg(qualified, source.GetItemName(), name);
    // Returns the name the command made, which may differ from the cleaned name passed in.
    return created;
}

QString TTableItemMapDestColumnOptions::TakeCreatedDestItem()
{
    // Hands over the text and empties it, so each made table is reported once; a second call gives
    // an empty text.
    return std::exchange(m_createdText, QString());
}

void TTableItemMapDestColumnOptions::SyncItemFieldMap(const QString &sourceItemName)
{
    TSourceOptions &source = CurrentSourceOptions();
    TDestOptions &dest = CurrentDestOptions();
    // Both branches work through the translator, so it is pointed at the current options first.
    m_translator->SourceOptions = &source;
    m_translator->DestOptions = &dest;
    // A new table: all source columns, then the destination is cleared and every target column
    // mapped. The map is stored under the source item, so the next run takes the stored branch.
    if (m_newItem) {
        source.SelectAllColumns();
        dest.ClearFields();
        dest.MapAllFields();
        m_fieldsMaps->SetValues(sourceItemName, m_translator->ToText());
        return;
    }
    const QString line = m_fieldsMaps->Values(sourceItemName);
    // No line stored for this item: its columns go by name.
    if (line.isEmpty()) {
        MapFieldsByName(sourceItemName);
        return;
    }
    // Applies the stored line to the source and destination options.
    m_translator->FromText(line);
    // The k-th selected entry names the k-th field.
    QStringList selected;
    // With entry flags true, false, true, the list holds the first and third entries, matching
    // fields 0 and 1, so a message can quote the exact entry.
    for (const QString &entry : line.split(QLatin1Char('|')))
        if (UBoolText::ReadListPart(entry.section(QLatin1Char(';'), 0, 0)))
            selected << entry;
    // Only a table destination checks its field names here.
    if (auto *table = dynamic_cast<TTableDestOptions *>(&dest))
        table->CheckFieldNames(QStringLiteral("FieldsMaps"), selected);
}

// A table that was "To Be Created" in a session never saved after its first run exists on
// the next run but has no stored map: its columns go by name, never by position, since no one
// sees this map and a position would put a column's values into another column.
void TTableItemMapDestColumnOptions::MapFieldsByName(const QString &sourceItemName)
{
    TSourceOptions &source = CurrentSourceOptions();
    auto *dest = TRttiUtil::Cast<TTableDestOptions>(&CurrentDestOptions());
    const TStringList &originNames = source.OriginColumnNames();
    const TStringList &targetNames = dest->GetTableFieldNames();
    // One result per origin column: the index of its target column, or a negative value when none
    // matches.
    const QList<int> matches = UFieldNameMatch::MatchNames(originNames, targetNames);
    // Every origin column is checked before anything is cleared, so a failure leaves the current
    // selection as it was.
    for (int i = 0; i < matches.size(); ++i)
        if (matches[i] < 0)
            throw Exception(QStringLiteral("No field map for %1, and its column \"%2\" matches no column of the "
                                           "target table %3: it has no column of that name (its columns: %4), "
                                           "and without a field map the columns go by name only. Give the "
                                           "column its target in the key \"%5\" (the entry %1=...)")
                                .arg(sourceItemName, originNames[i], dest->QualifiedTable(),
                                     targetNames.ToQStringList().join(QStringLiteral(", ")), FieldsMapsKey));
    // Source column i goes to target column matches[i], each with format "auto detect".
    source.ClearSelectedColumns();
    dest->ClearFields();
    for (int i = 0; i < matches.size(); ++i) {
        TDestItemInfo info;
        info.FieldName = targetNames[matches[i]];
        info.DataFormat = QStringLiteral("auto detect");
        source.AddSelectedColumn(i, originNames[i]);
        dest->AddMappedField(info);
    }
    // Any unmatched column has already raised, so this count is zero only when no origin columns
    // were matched at all.
    if (source.SelectedColumnCount() == 0)
        throw Exception(QStringLiteral("No field map for %1, and no column of it matches a column of %2")
                            .arg(sourceItemName, dest->GetDestText()));
    // Logged so the run shows which items were mapped by name.
    TLog::Global()->Info(
        QStringLiteral("No field map for %1: its columns are mapped by name").arg(sourceItemName));
}

void TTableItemMapDestColumnOptions::CreateNewDestItems()
{
    // Nothing to do when no table was made with these options.
    if (m_createCommand != nullptr)
        m_createCommand->CreateIndexes();
}

QString TTableItemMapDestColumnOptions::GetSelectSql(const QString &destItemName) const
{
    // Uses the target database's dictionary and the container's destination schema.
    return UPartObjects::TargetDB().GetDBDictionary()->GetSelectSql(Container().GetDestSchema(),
                                                                    destItemName);
}
