/*
 * Implements memory-table sessions: source options look up a named table in a process-wide
 * registry and copy it into a reader they create, destination options carry a table name and a
 * field list, and the sets and item maps tie items together. Sources need their calls in order:
 * CreateReader must run before ConfigReader, since ConfigReader fills the reader through the
 * pointer CreateReader kept. Sets save and load through the options they hold, and N-item sets
 * keep a table list and switch their single source options to one table per item. The factory
 * registers all of these under the framework's type names.
 */
#include "tests/support/TMemorySession.h"

int TMemoryTableReader::RecordCount() const
{
    // A StaleCount of 0 or more replaces the real row count, so the reader can report a count
    // taken before rows went away; -1 falls back to the base count.
    return StaleCount >= 0 ? StaleCount : TMemoryReader::RecordCount();
}

QHash<QString, TMemoryTable> &MemoryTables()
{
    // A function-local static: one registry per process, created on first use and shared by every
    // test, so tables a test adds stay until something removes them.
    static QHash<QString, TMemoryTable> tables;
    return tables;
}

void TNamedTableSourceOptions::SaveToIni(TMyIniFile &ini, const QString &section) const
{
    TSourceOptions::SaveToIni(ini, section);
    // The base class keys are written first, then the table name under SourceTable.
    ini.WriteString(section, QStringLiteral("SourceTable"), Table);
}

void TNamedTableSourceOptions::LoadFromIni(const TMyIniFile &ini, const QString &section)
{
    TSourceOptions::LoadFromIni(ini, section);
    // Loading goes through SetSourceName so the title changes with Table; a missing key gives an
    // empty name.
    SetSourceName(ini.ReadString(section, QStringLiteral("SourceTable"), QString()));
}

void TNamedTableSourceOptions::SetSourceName(const QString &name)
{
    Table = name;
    // The table name serves as both source name and title.
    SetSourceNameAndTitle(name, name);
}

void TMemorySourceOptions::SaveToIni(TMyIniFile &ini, const QString &section) const
{
    TNamedTableSourceOptions::SaveToIni(ini, section);
    // The filter may span lines, so its line breaks are encoded to fit one ini value; LoadFromIni
    // decodes them.
    ini.WriteString(section, QStringLiteral("Filter"), USessionFileText::EncodeLineBreaks(Filter));
}

void TMemorySourceOptions::LoadFromIni(const TMyIniFile &ini, const QString &section)
{
    TNamedTableSourceOptions::LoadFromIni(ini, section);
    Filter = USessionFileText::DecodeLineBreaks(ini.ReadString(section, QStringLiteral("Filter"), QString()));
}

bool TMemorySourceOptions::SameAs(const TDataConvertModel &other) const
{
    // other must be a TMemorySourceOptions, since the cast result is dereferenced without a check.
    const auto *options = TRttiUtil::Cast<const TMemorySourceOptions>(&other);
    return TSourceOptions::SameAs(other) && Table == options->Table &&
           USessionFileText::NormalizeLineBreaks(Filter) == USessionFileText::NormalizeLineBreaks(options->Filter);
}

std::unique_ptr<TDataReader> TMemorySourceOptions::CreateReader()
{
    auto reader = std::make_unique<TMemoryTableReader>();
    // The raw pointer is kept for ConfigReader and MemoryReader; it points at the reader only
    // while the caller still holds the returned object.
    m_reader = reader.get();
    return reader;
}

void TMemorySourceOptions::ConfigReader()
{
    // QHash::value returns a default table for an unknown name, so an unknown Table gives a reader
    // with no fields, no rows, CountFails false and StaleCount -1.
    const TMemoryTable table = MemoryTables().value(Table);
    m_reader->Names = table.Names;
    m_reader->Rows = table.Rows;
    m_reader->CountFails = table.CountFails;
    m_reader->StaleCount = table.StaleCount;
    // ConfigCount lets a test see how many times the reader was configured.
    ++ConfigCount;
}

QString TMemorySourceOptions::GetSourceText() const
{
    // An empty table name gives empty text; table ORDERS gives "Memory: ORDERS".
    return Table.isEmpty() ? QString() : QStringLiteral("Memory: ") + Table;
}

void TMemoryDestOptions::SaveToIni(TMyIniFile &ini, const QString &section) const
{
    ini.WriteString(section, QStringLiteral("DestTable"), Table);
    // Field names are joined with '|', so ID and CODE are stored as "ID|CODE"; LoadFromIni splits
    // them on the same character.
    ini.WriteString(section, QStringLiteral("DestFields"), FieldNames().ToQStringList().join(QLatin1Char('|')));
}

void TMemoryDestOptions::LoadFromIni(const TMyIniFile &ini, const QString &section)
{
    Table = ini.ReadString(section, QStringLiteral("DestTable"), QString());
    // Fields are cleared first so loading replaces the list instead of appending; the empty check
    // matters because splitting an empty string would yield one empty field name.
    ClearFields();
    const QString fields = ini.ReadString(section, QStringLiteral("DestFields"), QString());
    if (fields.isEmpty())
        return;
    for (const QString &name : fields.split(QLatin1Char('|'))) {
        TDestItemInfo info;
        info.FieldName = name;
        AddField(info);
    }
}

bool TMemoryDestOptions::SameAs(const TDataConvertModel &other) const
{
    // other must be a TMemoryDestOptions, since the cast result is dereferenced without a check.
    return TDestOptions::SameAs(other) && Table == TRttiUtil::Cast<const TMemoryDestOptions>(&other)->Table;
}

std::unique_ptr<TDataWriter> TMemoryDestOptions::CreateWriter()
{
    return std::make_unique<TMemoryWriter>();
}

void TMemoryDestOptions::ConfigWriter()
{
    // DataWriter() is taken to be the TMemoryWriter made by CreateWriter; its names are copied
    // from the configured field list.
    static_cast<TMemoryWriter *>(DataWriter())->Names.Assign(FieldNames());
}

QString TMemoryDestOptions::GetDestText() const
{
    return Table.isEmpty() ? QString() : QStringLiteral("Memory: ") + Table;
}

void TTest1ItemSourceSet::SaveToIni(TMyIniFile &ini, const QString &section) const
{
    // The one-item set writes its source options' keys straight into its own section and adds none
    // of its own.
    SourceOptions()->SaveToIni(ini, section);
}

void TTest1ItemSourceSet::LoadFromIni(const TMyIniFile &ini, const QString &section)
{
    SourceOptions()->LoadFromIni(ini, section);
    // AfterLoad runs once all keys are read, so it sees the loaded table.
    SourceOptions()->AfterLoad();
}

bool TTest1ItemSourceSet::SameAs(const TDataConvertModel &other) const
{
    // other must be a source set; its options are compared with this set's options.
    return SourceOptions()->SameAs(*TRttiUtil::Cast<const TSourceSetOptions>(&other)->SourceOptions());
}

QString TTest1ItemSourceSet::GetSourceText() const
{
    return SourceOptions()->GetSourceText();
}

TTestNItemSourceSet::TTestNItemSourceSet(const QString &itemType, const QString &setType)
    : TSourceSetOptions(itemType), SetType(setType)
{}

void TTestNItemSourceSet::Init(TConvertSessionObjectFactory &factory)
{
    TSourceSetOptions::Init(factory);
    // Called after the base Init, so the source options this set uses carry its set type.
    SourceOptions()->SetSetType(SetType);
}

void TTestNItemSourceSet::SaveToIni(TMyIniFile &ini, const QString &section) const
{
    // The table list is stored as comma text in the same section as the source options' keys.
    ini.WriteString(section, QStringLiteral("SourceTables"), Tables.CommaText());
    SourceOptions()->SaveToIni(ini, section);
}

void TTestNItemSourceSet::LoadFromIni(const TMyIniFile &ini, const QString &section)
{
    Tables.SetCommaText(ini.ReadString(section, QStringLiteral("SourceTables"), QString()));
    SourceOptions()->LoadFromIni(ini, section);
    // The SourceTable just read is replaced by the first listed table, so the options name item 0
    // before any ConfigItem; an empty list gives an empty name.
    SourceOptions()->SetSourceName(Tables.IsEmpty() ? QString() : Tables[0]);
    SourceOptions()->AfterLoad();
}

bool TTestNItemSourceSet::SameAs(const TDataConvertModel &other) const
{
    const auto *set = TRttiUtil::Cast<const TTestNItemSourceSet>(&other);
    // Two sets match when their table lists give the same comma text and their source options
    // match.
    return Tables.CommaText() == set->Tables.CommaText() && SourceOptions()->SameAs(*set->SourceOptions());
}

void TTestNItemSourceSet::ConfigItem(int index)
{
    // Switches the one shared source options object to the table at index, which must lie in 0 to
    // ItemCount()-1.
    SourceOptions()->SetSourceName(Tables[index]);
    SourceOptions()->AfterLoad();
}

QString TTestNItemSourceSet::GetSourceText() const
{
    // An empty list still gives the prefix, with nothing after it.
    return QStringLiteral("Memory tables: ") + Tables.CommaText();
}

void TTest1ItemDestSet::SaveToIni(TMyIniFile &ini, const QString &section) const
{
    // The destination options' keys go straight into the set's own section.
    DestOptions()->SaveToIni(ini, section);
}

void TTest1ItemDestSet::LoadFromIni(const TMyIniFile &ini, const QString &section)
{
    DestOptions()->LoadFromIni(ini, section);
    DestOptions()->AfterLoad();
}

bool TTest1ItemDestSet::SameAs(const TDataConvertModel &other) const
{
    return DestOptions()->SameAs(*TRttiUtil::Cast<const TDestSetOptions>(&other)->DestOptions());
}

QString TTest1ItemDestSet::GetDestText() const
{
    return DestOptions()->GetDestText();
}

void TTestNItemDestSet::SaveToIni(TMyIniFile &ini, const QString &section) const
{
    // Only the schema is stored; this set writes none of the destination options' keys.
    ini.WriteString(section, QStringLiteral("DestSchema"), Schema);
}

void TTestNItemDestSet::LoadFromIni(const TMyIniFile &ini, const QString &section)
{
    Schema = ini.ReadString(section, QStringLiteral("DestSchema"), QString());
}

bool TTestNItemDestSet::SameAs(const TDataConvertModel &other) const
{
    return Schema == TRttiUtil::Cast<const TTestNItemDestSet>(&other)->Schema;
}

void TTestNItemDestSet::ConfigItem(const TReferableItems &items)
{
    // Each item's destination table is schema dot item name: schema S and item ORDERS give
    // "S.ORDERS". DestOptions() must be a TMemoryDestOptions.
    static_cast<TMemoryDestOptions *>(DestOptions())->Table = Schema + QLatin1Char('.') + items.DestItemName;
}

QString TTestNItemDestSet::GetDestText() const
{
    return Schema.isEmpty() ? QString() : QStringLiteral("Memory schema: ") + Schema;
}

void TTestNTo1ItemMap::ConfigItem(int index)
{
    // The base records the index in ConfiguredItems first.
    TTestItemMap::ConfigItem(index);
    SourceSet()->ConfigItem(index);
    TDestOptions *dest = DestSet()->DestOptions();
    // All items write into one target; with 3 items, index 0 is first and index 2 is last, and a
    // single item is both.
    dest->IsSharedTarget = true;
    dest->IsFirstItem = index == 0;
    dest->IsLastItem = index + 1 == ItemCount();
}

void TTestNToNItemMap::ConfigItem(int index)
{
    TTestItemMap::ConfigItem(index);
    SourceSet()->ConfigItem(index);
    // The source set is switched first, so the item name and title read here belong to the current
    // table.
    const TSourceOptions *source = SourceSet()->SourceOptions();
    DestSet()->ConfigItem({source->GetItemName(), source->SourceTitle()});
    DestSet()->DestOptions()->IsMappedItem = true;
}

void TMemorySessionFactory::RegisterClasses()
{
    // The classes are registered with the RTTI before they are named as source and destination
    // types.
    TRttiUtil::RegisterClass<TMemorySourceOptions>();
    TRttiUtil::RegisterClass<TMemoryFileSourceOptions>();
    TRttiUtil::RegisterClass<TMemoryDestOptions>();
    const QString sourceOptions = UConvertSessionObjectFactory::SourceOptions;
    // Table and Query sources both map to the same memory options, so either kind of session reads
    // memory tables.
    RegisterSourceTypeClass(QStringLiteral("Table"), sourceOptions, QStringLiteral("MemorySourceOptions"));
    RegisterSourceTypeClass(QStringLiteral("Query"), sourceOptions, QStringLiteral("MemorySourceOptions"));
    // Txt sources map to the file variant, whose source text is the table name alone.
    RegisterSourceTypeClass(QStringLiteral("Txt"), sourceOptions, QStringLiteral("MemoryFileSourceOptions"));
    RegisterDestTypeClass(QStringLiteral("Table"), UConvertSessionObjectFactory::DestOptions,
                          QStringLiteral("MemoryDestOptions"));

    // Each framework class name maps to a factory; the set factories take the item type from args,
    // and the N-item source set also takes args.SetType.
    RegisterFrameworkClass(QStringLiteral("T1ItemSourceSetOptions"), [](const TFrameworkClassArgs &args) {
        return std::make_unique<TTest1ItemSourceSet>(args.Type);
    });
    RegisterFrameworkClass(QStringLiteral("TNItemSourceSetOptions"), [](const TFrameworkClassArgs &args) {
        return std::make_unique<TTestNItemSourceSet>(args.Type, args.SetType);
    });
    RegisterFrameworkClass(QStringLiteral("T1ItemDestSetOptions"), [](const TFrameworkClassArgs &args) {
        return std::make_unique<TTest1ItemDestSet>(args.Type);
    });
    RegisterFrameworkClass(QStringLiteral("TNItemDestSetOptions"), [](const TFrameworkClassArgs &args) {
        return std::make_unique<TTestNItemDestSet>(args.Type);
    });
    RegisterFrameworkClass(QStringLiteral("T1To1ItemMapOptions"),
                           [](const TFrameworkClassArgs &) { return std::make_unique<TTestItemMap>(); });
    RegisterFrameworkClass(QStringLiteral("TNTo1ItemMapOptions"),
                           [](const TFrameworkClassArgs &) { return std::make_unique<TTestNTo1ItemMap>(); });
    RegisterFrameworkClass(QStringLiteral("TNToNItemMapOptions"),
                           [](const TFrameworkClassArgs &) { return std::make_unique<TTestNToNItemMap>(); });
    // The outputer name is served by a TTestOutputer whose Attach does nothing.
    RegisterFrameworkClass(QStringLiteral("TLogConvertOutputer"),
                           [](const TFrameworkClassArgs &) { return std::make_unique<TTestOutputer>(); });
}

TMemoryTable OrdersTable(int rows)
{
    TMemoryTable table;
    table.Names = {QStringLiteral("ID"), QStringLiteral("CODE"), QStringLiteral("NAME"), QStringLiteral("PRICE"),
                   QStringLiteral("QTY")};
    // OrdersTable(2) gives rows r1c0 to r1c4 and r2c0 to r2c4, one value per named column.
    table.Rows = NumberedRows(rows, static_cast<int>(table.Names.size()));
    return table;
}
