/*
 * Configures a database table as a copy destination. A destination-schema part and a
 * destination-table part hold the saved settings. A table structure, filled from the target
 * database in AfterLoad, holds the real columns, types, date formats and null-if values. Field
 * entries are saved as "name;type;format;nullif" joined by "|", and loaded back with the type
 * ignored. For a run, CreateWriter builds a proxy with a database writer and a SQL-file writer,
 * ConfigWriter checks the settings and makes the proxy use one of them, and FreeWriter drops all
 * three.
 */
#include "wizard/parts/UTableDestOptions.h"

#include "database/UDBLogon.h"
#include "database/UDBObjectFactory.h"
#include "engine/io/UDBConvertObjectFactory.h"
#include "engine/io/UDBWriter.h"
#include "engine/io/UDataWriterProxy.h"
#include "engine/io/USqlWriter.h"
#include "foundation/UException.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "foundation/UMyIniFile.h"
#include "foundation/URttiUtil.h"
#include "foundation/UStringList.h"
#include "foundation/UStringUtil.h"
#include "wizard/parts/UDBTableStruct.h"
#include "wizard/parts/UDestSchemaOptions.h"
#include "wizard/parts/UDestTableOptions.h"
#include "wizard/parts/UFieldNameMatch.h"
#include "wizard/parts/UPartObjects.h"
#include "wizard/parts/UTableDateFormatMatcher.h"

#include <QStringList>

namespace {
const QString DestFieldsKey = QStringLiteral("DestFields");
const QString OldFieldsKey = QStringLiteral("Fields");
const QString AutoDetect = QStringLiteral("auto detect");
const QString CrLf = QStringLiteral("\r\n");
} // namespace

TTableDestOptions::TTableDestOptions()
    : m_schemaOptions(std::make_unique<TDestSchemaOptions>()),
      m_tableOptions(std::make_unique<TDestTableOptions>()), m_tableStruct(std::make_unique<TDBTableStruct>())
{
    // The table part keeps its own copy of the schema; SetSchema and LoadFromIni copy it again so
    // the two stay equal.
    m_tableOptions->Schema = m_schemaOptions->DestSchema;
    m_tableStruct->SetDBObject(&UPartObjects::TargetDB());
    // The matcher holds a raw pointer to m_tableStruct, which lives as long as this object does.
    SetDateFormatMatcher(std::make_unique<TTableDateFormatMatcher>(m_tableStruct.get()));
}

TTableDestOptions::~TTableDestOptions() = default;

void TTableDestOptions::SaveToIni(TMyIniFile &ini, const QString &section) const
{
    m_schemaOptions->SaveToIni(ini, section);
    m_tableOptions->SaveToIni(ini, section);
    QStringList entries;
    for (int i = 0; i < FieldCount(); ++i) {
        const QString name = GetFieldName(i);
        // The type comes from the table structure, not from the field settings; loading skips it
        // again.
        entries << name + QLatin1Char(';') + m_tableStruct->FieldDBTypes->Values(name) + QLatin1Char(';') +
                       GetDataFormat(i) + QLatin1Char(';') + GetNullIf(i);
    }
    ini.WriteString(section, DestFieldsKey, entries.join(QLatin1Char('|')));
}

void TTableDestOptions::LoadFromIni(const TMyIniFile &ini, const QString &section)
{
    m_schemaOptions->LoadFromIni(ini, section);
    m_tableOptions->LoadFromIni(ini, section);
    // Copied after both loads, so the table part follows the schema part's loaded value.
    m_tableOptions->Schema = m_schemaOptions->DestSchema;
    LoadFields(ini, section);
}

void TTableDestOptions::LoadFields(const TMyIniFile &ini, const QString &section)
{
    QString text = ini.ReadString(section, DestFieldsKey, QString());
    if (text.isEmpty())
        text = ini.ReadString(section, OldFieldsKey, QString());
    if (text.isEmpty())
        return;
    const QString separator = GetFieldSeparator(text);
    TStringList entries;
    UStringUtil::Split(text, QLatin1Char('|'), entries);
    TDestItemInfo info;
    m_fieldEntries.clear();
    for (const QString &entry : entries) {
        // The raw entry text is kept so that CheckFieldNames can quote an entry as it was written,
        // and FieldListKey can tell whether the fields still match the file.
        m_fieldEntries << entry;
        // The database type (part 2) is read from the target table, not from the file.
        const QStringList parts = entry.split(separator);
        // An entry with fewer than three parts fails the load; the fields already added by earlier
        // entries remain.
        if (parts.size() < 3)
            throw Exception(QStringLiteral("TTableDestOptions.LoadFromFile, Parse Fields Error."));
        info.Clear();
        info.FieldName = parts.at(0);
        // Three parts are read as name, type and null-if, with no format. Four or more are read as
        // name, type, format and null-if, and any parts after the fourth are ignored. For example,
        // "ID;NUMBER;;0" gives an empty format and the null-if value "0".
        if (parts.size() == 3) {
            info.NullIf = parts.at(2);
        } else {
            info.DataFormat = parts.at(2);
            info.NullIf = parts.at(3);
        }
        AddField(info);
    }
}

QString TTableDestOptions::GetFieldSeparator(const QString &text)
{
    // ";" wins whenever it appears. Otherwise the first of ",", "#" and "*" found in the text is
    // used. Text with none of them, such as a single bare name, falls back to ";".
    if (text.contains(QLatin1Char(';')))
        return QStringLiteral(";");
    for (const QChar separator : {QLatin1Char(','), QLatin1Char('#'), QLatin1Char('*')})
        if (text.contains(separator))
            return QString(separator);
    return QStringLiteral(";");
}

bool TTableDestOptions::SameAs(const TDataConvertModel &other) const
{
    const auto *options = TRttiUtil::Cast<const TTableDestOptions>(&other);
    // The base comparison runs only when both parts are already equal.
    return m_schemaOptions->SameAs(*options->m_schemaOptions) &&
           m_tableOptions->SameAs(*options->m_tableOptions) && TDestOptions::SameAs(other);
}

void TTableDestOptions::AfterLoad()
{
    TDBTableStruct &tableStruct = *m_tableStruct;
    // Cleared first, so a blank table name leaves no columns over from an earlier table.
    tableStruct.Clear();
    if (UStringUtil::Trim(m_tableOptions->DestTable).isEmpty())
        return;
    tableStruct.SchemaName = GetSchema();
    tableStruct.TableName = m_tableOptions->DestTable;
    tableStruct.LoadType = m_tableOptions->LoadType;
    // A key left in the file by an earlier Update must not make an Append look for it.
    if (m_tableOptions->UsesUpdateKey())
        tableStruct.UpdateKey = m_tableOptions->UpdateKey;
    try {
        tableStruct.FillStruct();
    } catch (const Exception &e) {
        // The server's message names no object (ORA-00942): the failure says which and where.
        throw Exception(QStringLiteral("Open target table ") + QualifiedTable() + QStringLiteral(": ") + e.Message());
    }
    // Saved field entries replace the structure's selected names, formats and null-ifs. With no
    // fields, the names read by FillStruct stay in place.
    if (FieldCount() > 0) {
        tableStruct.FieldNames->Assign(FieldNames());
        tableStruct.DateFormats->Assign(DataFormats());
        tableStruct.NullIfValues->Assign(NullIfs());
    }
}

QString TTableDestOptions::Description() const
{
    return TDestOptions::Description() + CrLf + QStringLiteral("Dest Selected Field Data Type:") + CrLf +
           m_tableStruct->GetFieldTypeList()->Text() + CrLf + QStringLiteral("Dest All Field DB Type:") +
           CrLf + m_tableStruct->FieldDBTypes->Text();
}

std::unique_ptr<TDataWriter> TTableDestOptions::CreateWriter()
{
    // Both writers are kept here so that ConfigWriter can make the proxy use either of them. The
    // proxy holds only a pointer to m_dbWriter, so that writer stays alive until FreeWriter resets
    // it.
    m_dbWriter = UPartObjects::TargetConvertFactory().NewDataWriter();
    m_sqlWriter = std::make_unique<TSqlWriter>();
    auto writer = std::make_unique<TDataWriterProxy>(m_dbWriter.get());
    m_currentWriter = writer.get();
    return writer;
}

void TTableDestOptions::FreeWriter()
{
    TDestOptions::FreeWriter();
    // Cleared so that, after a free, CurrentWriter returns null and ConfigWriter raises.
    m_currentWriter = nullptr;
    m_dbWriter.reset();
    m_sqlWriter.reset();
}

void TTableDestOptions::ConfigWriter()
{
    // Reached when ConfigWriter runs before CreateWriter or after FreeWriter.
    if (m_currentWriter == nullptr)
        throw Exception(QStringLiteral("TTableDestOptions.ConfigWriter: the writers are freed"));
    if (UStringUtil::Trim(m_tableOptions->DestTable).isEmpty())
        throw Exception(QStringLiteral("The destination table is not set (DestTable is empty)"));
    // A non-empty InvalidLoadType holds load-type text that was not accepted. SetLoadType clears
    // it, so a load type set through SetLoadType passes this check.
    if (!m_tableOptions->InvalidLoadType.isEmpty())
        throw Exception(
            QStringLiteral("Invalid value of LoadType: \"%1\" (0 Append, 1 Replace, 2 Update, 3 Upsert, "
                           "or one of these names)")
                .arg(m_tableOptions->InvalidLoadType));
    const QString &sqlFile = m_tableOptions->SaveToSqlFile;
    if (!sqlFile.isEmpty()) {
        // With a SQL file set, the rows go to the file through the SQL writer, and the target
        // column names are not checked against the table.
        m_sqlWriter->SetFileName(sqlFile);
        m_sqlWriter->SetEncoding(m_tableOptions->SqlToSqlEncoding);
        m_sqlWriter->SetTableStruct(m_tableStruct.get());
        m_currentWriter->Choose(m_sqlWriter.get());
    } else {
        // Statements written to a file may be meant for another table than the one read.
        CheckFieldNames(DestFieldsKey, m_fieldEntries);
        m_dbWriter->SetTableStruct(m_tableStruct.get());
        m_currentWriter->Choose(m_dbWriter.get());
    }
}

TDataWriter *TTableDestOptions::CurrentWriter() const
{
    // Null when no proxy exists; otherwise the writer the proxy was told to use.
    return m_currentWriter == nullptr ? nullptr : m_currentWriter->Chosen();
}

bool TTableDestOptions::CopiesData() const
{
    // Every load type except "Struct Only" copies rows, including an empty or unknown one.
    return m_tableOptions->LoadType != QLatin1String("Struct Only");
}

QString TTableDestOptions::GetDestText() const
{
    return QStringLiteral("DB: ") + UPartObjects::TargetDB().GetDBLogon()->GetConnectionText() +
           QStringLiteral(", Table: ") + QualifiedTable();
}

QString TTableDestOptions::GetItemName() const
{
    // Trimmed, so a table name typed with surrounding spaces names the item without them.
    return UStringUtil::Trim(GetTable());
}

void TTableDestOptions::MapAllFields()
{
    TDestItemInfo info;
    // Maps every column of the table, not only the selected ones, and gives each one "auto detect"
    // as its format.
    for (const QString &name : *m_tableStruct->AllFieldNames) {
        info.Clear();
        info.FieldName = name;
        info.DataFormat = AutoDetect;
        AddMappedField(info);
    }
}

std::unique_ptr<TStringList> TTableDestOptions::MapSourceColumns(const TStringList &sourceNames,
                                                                 bool fixesFields)
{
    // Name matching runs first. Generated columns are then dropped both from the field names and
    // from the order list the matching returned.
    return LeaveOutGeneratedColumns(MatchSourceColumns(sourceNames, fixesFields));
}

std::unique_ptr<TStringList> TTableDestOptions::LeaveOutGeneratedColumns(std::unique_ptr<TStringList> order)
{
    TDBTableStruct &tableStruct = *m_tableStruct;
    TStringList &names = *tableStruct.FieldNames;
    TStringList kept, keptOrder;
    bool leftOut = false;
    // Walks the structure's selected field names. An "ALWAYS" column stops the run, and a
    // "VIRTUAL" column is logged to both loggers and dropped.
    for (int i = 0; i < names.Count(); ++i) {
        const QString kind = tableStruct.ColumnKind(names[i]);
        if (kind == QLatin1String("ALWAYS"))
            throw Exception(QStringLiteral("Column %1 of %2 is an identity column GENERATED ALWAYS: the database "
                                           "makes its values and refuses any written into it (ORA-32795). Leave "
                                           "the column out of the column mapping, or make it GENERATED BY DEFAULT "
                                           "to keep the copied values (alter table %2 modify %1 generated by "
                                           "default as identity).")
                                .arg(names[i], QualifiedTable()));
        if (kind == QLatin1String("VIRTUAL")) {
            const QString line = QStringLiteral("Column %1 of %2 is a virtual column: the database computes its "
                                                "values, so it is not written")
                                     .arg(names[i], QualifiedTable());
            TLog::Global()->Info(line);
            TLog::GetLogger(QStringLiteral("cmdline"))->Info(line);
            leftOut = true;
            continue;
        }
        kept.Add(names[i]);
        // For example, take fields A, V and C with V virtual and no order list. The kept fields
        // are A and C, with the order "0","2", so source columns 0 and 2 still feed them.
        keptOrder.Add(order != nullptr && i < order->Count() ? (*order)[i] : QString::number(i));
    }
    // When nothing was dropped, the caller's order list is returned unchanged, even when it is
    // null.
    if (!leftOut)
        return order;
    names.Assign(kept);
    return std::make_unique<TStringList>(keptOrder);
}

std::unique_ptr<TStringList> TTableDestOptions::MatchSourceColumns(const TStringList &sourceNames,
                                                                   bool fixesFields)
{
    // Without names (a source whose preview could not be read) the columns go by position.
    if (FieldCount() > 0 || sourceNames.IsEmpty())
        return nullptr;
    TDBTableStruct &tableStruct = *m_tableStruct;
    // The first item of a target maps onto the whole table; later items of a shared target
    // onto the fields the first one chose.
    const TStringList targetNames(fixesFields ? *tableStruct.AllFieldNames : *tableStruct.FieldNames);
    // MatchNames gives, for each source column, the index of its target column, or a negative
    // value when none matches. A single unmatched column stops the run.
    const QList<int> matches = UFieldNameMatch::MatchNames(sourceNames, targetNames);
    for (int i = 0; i < matches.size(); ++i)
        if (matches[i] < 0)
            throw Exception(QStringLiteral("The source column \"%1\" matches no column of the target table %2: "
                                           "it has no column of that name (its columns: %3), and without a "
                                           "field map the columns go by name only. Give the column its target "
                                           "in the key \"%4\"")
                                .arg(sourceNames[i], QualifiedTable(),
                                     targetNames.ToQStringList().join(QStringLiteral(", ")), DestFieldsKey));
    RefuseColumnsOfOneTarget(sourceNames, targetNames, matches);
    // With fixesFields, the target's field list becomes the matched columns in source order, and
    // no order list is needed.
    if (fixesFields) {
        TStringList mapped;
        for (const int index : matches)
            mapped.Add(targetNames[index]);
        tableStruct.FieldNames->Assign(mapped);
        return nullptr;
    }
    // Otherwise order[t] is the source index for target column t, or -1 when no source column goes
    // there. For example, sources B, A against targets A, B give "1","0". Sources A, B keep the
    // same order, so null is returned.
    auto order = std::make_unique<TStringList>();
    bool sameOrder = sourceNames.Count() == targetNames.Count();
    for (int target = 0; target < targetNames.Count(); ++target) {
        const int source = matches.indexOf(target);
        sameOrder = sameOrder && source == target;
        order->Add(QString::number(source));
    }
    if (sameOrder)
        return nullptr;
    return order;
}

// Two source columns of one name (a join's "select *") find the same target column; the
// statement would name it twice and every row fail (ORA-00957).
void TTableDestOptions::RefuseColumnsOfOneTarget(const TStringList &sourceNames, const TStringList &targetNames,
                                                 const QList<int> &matches) const
{
    for (int i = 0; i < matches.size(); ++i) {
        // indexOf finds the first source column with the same target, so any later one is the
        // duplicate. For example, matches 2, 0, 2 stop at the third source column and name source
        // columns 1 and 3.
        const int first = matches.indexOf(matches[i]);
        if (first == i)
            continue;
        throw Exception(QStringLiteral("The source columns \"%1\" (number %2) and \"%3\" (number %4) both go to "
                                       "the column %5 of the target table %6, which a row can not set twice. Give "
                                       "them different targets in the key \"%7\", or leave one out of "
                                       "\"SelectedColumnNames\" (or the query)")
                            .arg(sourceNames[first])
                            .arg(first + 1)
                            .arg(sourceNames[i])
                            .arg(i + 1)
                            .arg(targetNames[matches[i]], QualifiedTable(), DestFieldsKey));
    }
}

QString TTableDestOptions::FieldListKey() const
{
    // The key is named only while there is exactly one field per loaded entry. The result is an
    // empty string when no entries were loaded or the number of fields has changed.
    return m_fieldEntries.isEmpty() || FieldCount() != m_fieldEntries.size() ? QString() : DestFieldsKey;
}

QString TTableDestOptions::QualifiedTable() const
{
    const QString schema = UStringUtil::Trim(GetSchema());
    const QString table = UStringUtil::Trim(GetTable());
    // For example, " hr " and "EMP" give "hr.EMP", and an empty schema gives just the table name.
    return schema.isEmpty() ? table : schema + QLatin1Char('.') + table;
}

QString TTableDestOptions::GetSchema() const
{
    return m_schemaOptions->DestSchema;
}

void TTableDestOptions::SetSchema(const QString &schema)
{
    m_schemaOptions->DestSchema = schema;
    // Both parts are set, so the table part sees the same schema as the schema part.
    m_tableOptions->Schema = schema;
}

QString TTableDestOptions::GetTable() const
{
    return m_tableOptions->DestTable;
}

void TTableDestOptions::SetTable(const QString &table)
{
    m_tableOptions->DestTable = table;
}

QString TTableDestOptions::GetLoadType() const
{
    return m_tableOptions->LoadType;
}

void TTableDestOptions::SetLoadType(const QString &loadType)
{
    m_tableOptions->LoadType = loadType;
    // Clearing InvalidLoadType lets a load type set here pass ConfigWriter.
    m_tableOptions->InvalidLoadType.clear();
}

QString TTableDestOptions::GetUpdateKey() const
{
    return m_tableOptions->UpdateKey;
}

QString TTableDestOptions::GetSaveToSqlFile() const
{
    return m_tableOptions->SaveToSqlFile;
}

QString TTableDestOptions::GetSqlToSqlEncoding() const
{
    return m_tableOptions->SqlToSqlEncoding;
}

const TStringList &TTableDestOptions::GetFieldDBTypes() const
{
    return *m_tableStruct->FieldDBTypes;
}

void TTableDestOptions::CheckFieldNames(const QString &key, const QStringList &entries) const
{
    const TStringList &columns = *m_tableStruct->AllFieldNames;
    // With no columns read, as when no table is set, nothing is checked.
    if (columns.IsEmpty())
        return;
    // An entry that no longer belongs to the field (the window changed the fields) is not the
    // one to name.
    const auto entryOf = [&](int i) {
        const QString name = GetFieldName(i);
        // An entry is quoted only while it still contains the field's name; otherwise the bare
        // name is shown.
        return i < entries.size() && entries[i].contains(name) ? entries[i] : name;
    };
    QList<int> found;
    for (int i = 0; i < FieldCount(); ++i) {
        const QString name = GetFieldName(i);
        const int column = columns.IndexOf(name);
        found << column;
        // A position below i means an earlier field already took this column. For example, fields
        // ID, NAME, ID stop at the third field. The column >= 0 guard keeps two unknown fields
        // from counting as a pair; the unknown field raises just below instead.
        if (column >= 0 && found.indexOf(column) < i)
            // The statement would name the column twice and every row fail (ORA-00957).
            throw EConvertError(QStringLiteral("The key \"%1\" sends two source columns to the column \"%2\" of "
                                               "the target table %3 (the entries \"%4\" and \"%5\"), which a "
                                               "row can not set twice: give them different target columns")
                                    .arg(key, columns[column], QualifiedTable(), entryOf(found.indexOf(column)),
                                         entryOf(i)));
        if (column >= 0)
            continue;
        const QString entry = entryOf(i);
        throw EConvertError(QStringLiteral("The key \"%1\" has the entry \"%2\": the target table %3 has no "
                                           "column \"%4\" (its columns: %5)")
                                .arg(key, entry, QualifiedTable(), name, columns.ToQStringList().join(QStringLiteral(", "))));
    }
}

const TStringList &TTableDestOptions::GetTableFieldNames() const
{
    return *m_tableStruct->AllFieldNames;
}
