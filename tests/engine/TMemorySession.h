/*
 * Backs whole conversion sessions with tables kept in one process-wide map keyed by name. When
 * asked to configure the reader they created, source options copy their table's names, rows and
 * count flags into it. Destination options hand their field names to a writer that only reports
 * them. The set and item-map classes supply one-item and many-item shapes: a many-item source set
 * points its single options object at the item of an index, and the item maps drive the sets per
 * item and record the indices they were given. TMemorySessionFactory makes all of them reachable
 * by the names the session framework asks for.
 */
#pragma once
// Sessions over memory tables for engine tests: a source part and a destination part of
// their own, sets and item maps of each shape, and a factory that registers them. Each part
// writes a few keys of its own, so session files of every kind can be written by hand.

#include "TMemoryReader.h"
#include "TTestSessionFactory.h"
#include "UConvertSessionObjectFactory.h"
#include "UConvertTypeOptions.h"
#include "UDataReader.h"
#include "UDestOptions.h"
#include "UDestSetOptions.h"
#include "UItemMapOptions.h"
#include "UMyIniFile.h"
#include "UOutputer.h"
#include "URttiUtil.h"
#include "USessionFileText.h"
#include "USourceOptions.h"
#include "USourceSetOptions.h"
#include "UStringList.h"

#include <QHash>
#include <QStringList>

#include <vector>

// The data a memory source copies into its reader when ConfigReader runs; changing a table
// afterwards does not reach a reader that is already configured.
struct TMemoryTable
{
    QStringList Names;
    std::vector<QStringList> Rows;
    bool CountFails = false;
    // A count taken before rows went away; -1 keeps the real one.
    int StaleCount = -1;
};

class TMemoryTableReader : public TMemoryReader
{
    QM_OBJECT(TMemoryTableReader, TMemoryTableReader)
public:
    TMemoryTableReader() : TMemoryReader(QStringList(), std::vector<QStringList>()) {}
    // A stale count of 0 or more wins over everything, even CountFails; otherwise the count is the
    // number of rows, or -1 with CountFails.
    int RecordCount() const override { return StaleCount >= 0 ? StaleCount : TMemoryReader::RecordCount(); }
    int StaleCount = -1;
};

// The tables every memory source reads, by name.
inline QHash<QString, TMemoryTable> &MemoryTables()
{
    // A function-local static: there is one map for the whole test process, so a table put in
    // stays visible to every later session until a test removes it.
    static QHash<QString, TMemoryTable> tables;
    return tables;
}

// A source known by its table's name alone: the name is its one key of its own, its item
// name and its title; it takes no parameters.
class TNamedTableSourceOptions : public TSourceOptions
{
public:
    // Writes the base keys first, then the table under SourceTable, both in the same section.
    void SaveToIni(TMyIniFile &ini, const QString &section) const override
    {
        TSourceOptions::SaveToIni(ini, section);
        ini.WriteString(section, QStringLiteral("SourceTable"), Table);
    }
    void LoadFromIni(const TMyIniFile &ini, const QString &section) override
    {
        TSourceOptions::LoadFromIni(ini, section);
        // Goes through SetSourceName rather than setting Table directly, so the name and the title
        // are set from the same value, as on any other rename.
        SetSourceName(ini.ReadString(section, QStringLiteral("SourceTable"), QString()));
    }
    QString GetItemName() const override { return Table; }
    void SetSourceName(const QString &name) override
    {
        Table = name;
        SetSourceNameAndTitle(name, name);
    }
    // Parameters are accepted and dropped, and every read gives an empty text.
    void SetParam(const QString &name, const QString &value) override {}
    QString GetParam(const QString &name) const override { return QString(); }

    QString Table;
};

class TMemorySourceOptions : public TNamedTableSourceOptions
{
    QM_OBJECT(UMemorySourceOptions, TMemorySourceOptions)
public:
    void SaveToIni(TMyIniFile &ini, const QString &section) const override
    {
        TNamedTableSourceOptions::SaveToIni(ini, section);
        // Line breaks are encoded so that a multi-line filter fits in one ini value; LoadFromIni
        // decodes them back.
        ini.WriteString(section, QStringLiteral("Filter"), USessionFileText::EncodeLineBreaks(Filter));
    }
    void LoadFromIni(const TMyIniFile &ini, const QString &section) override
    {
        TNamedTableSourceOptions::LoadFromIni(ini, section);
        Filter =
            USessionFileText::DecodeLineBreaks(ini.ReadString(section, QStringLiteral("Filter"), QString()));
    }
    bool SameAs(const TDataConvertModel &other) const override
    {
        const auto *options = TRttiUtil::Cast<const TMemorySourceOptions>(&other);
        // Filters are compared after their line breaks are normalized, so the same text saved with
        // different line-break styles still counts as equal.
        return TSourceOptions::SameAs(other) && Table == options->Table &&
               USessionFileText::NormalizeLineBreaks(Filter) ==
                   USessionFileText::NormalizeLineBreaks(options->Filter);
    }
    std::unique_ptr<TDataReader> CreateReader() override
    {
        auto reader = std::make_unique<TMemoryTableReader>();
        // Keeps a raw pointer to the reader it hands out. ConfigReader and MemoryReader use this
        // pointer, so CreateReader has to run first.
        m_reader = reader.get();
        return reader;
    }
    void ConfigReader() override
    {
        // value() gives a default table for an unknown name, so a missing table yields a reader
        // with no columns and no rows instead of an error.
        const TMemoryTable table = MemoryTables().value(Table);
        m_reader->Names = table.Names;
        m_reader->Rows = table.Rows;
        m_reader->CountFails = table.CountFails;
        m_reader->StaleCount = table.StaleCount;
        // Lets a test see how many times the framework configured the reader.
        ++ConfigCount;
    }
    QString GetSourceText() const override
    {
        // An unnamed source has no source text at all, not a bare prefix.
        return Table.isEmpty() ? QString() : QStringLiteral("Memory: ") + Table;
    }

    TMemoryTableReader *MemoryReader() const { return m_reader; }

    // A multi-line text, stored as a query text is.
    QString Filter;
    int ConfigCount = 0;

private:
    TMemoryTableReader *m_reader = nullptr;
};

// A file source: its source text is its data file.
class TMemoryFileSourceOptions : public TMemorySourceOptions
{
    QM_OBJECT(UMemoryFileSourceOptions, TMemoryFileSourceOptions)
public:
    // The table name itself, without the Memory prefix, stands as the file.
    QString GetSourceText() const override { return Table; }
    bool IsFileSource() const override { return true; }
};

class TMemoryWriter : public TDataWriter
{
    QM_OBJECT(TMemoryWriter, TMemoryWriter)
public:
    // The names come from ConfigWriter, which copies the options' field names.
    const TStringList &FieldNames() const override { return Names; }
    TStringList Names;
};

class TMemoryDestOptions : public TDestOptions
{
    QM_OBJECT(UMemoryDestOptions, TMemoryDestOptions)
public:
    void SaveToIni(TMyIniFile &ini, const QString &section) const override
    {
        // Base keys are not written: only the table and the field names joined by '|', for example
        // ID|CODE|NAME.
        ini.WriteString(section, QStringLiteral("DestTable"), Table);
        ini.WriteString(section, QStringLiteral("DestFields"),
                        FieldNames().ToQStringList().join(QLatin1Char('|')));
    }
    void LoadFromIni(const TMyIniFile &ini, const QString &section) override
    {
        Table = ini.ReadString(section, QStringLiteral("DestTable"), QString());
        // Fields are cleared first, so loading twice does not duplicate them.
        ClearFields();
        const QString fields = ini.ReadString(section, QStringLiteral("DestFields"), QString());
        // Splitting an empty text would give one empty name, so a missing DestFields key means no
        // fields.
        if (fields.isEmpty())
            return;
        for (const QString &name : fields.split(QLatin1Char('|'))) {
            TDestItemInfo info;
            info.FieldName = name;
            AddField(info);
        }
    }
    bool SameAs(const TDataConvertModel &other) const override
    {
        return TDestOptions::SameAs(other) &&
               Table == TRttiUtil::Cast<const TMemoryDestOptions>(&other)->Table;
    }
    std::unique_ptr<TDataWriter> CreateWriter() override { return std::make_unique<TMemoryWriter>(); }
    // The cast relies on DataWriter being the TMemoryWriter made by CreateWriter.
    void ConfigWriter() override { static_cast<TMemoryWriter *>(DataWriter())->Names.Assign(FieldNames()); }
    // StructOnly makes CopiesData false.
    bool CopiesData() const override { return !StructOnly; }
    QString GetDestText() const override
    {
        return Table.isEmpty() ? QString() : QStringLiteral("Memory: ") + Table;
    }
    QString GetItemName() const override { return Table; }
    void MapAllFields() override {}

    QString Table;
    bool StructOnly = false;
};

class TTest1ItemSourceSet : public TSourceSetOptions
{
    QM_OBJECT(UTest1ItemSourceSet, TTest1ItemSourceSet)
public:
    using TSourceSetOptions::TSourceSetOptions;
    void SaveToIni(TMyIniFile &ini, const QString &section) const override
    {
        // The single item's options write and read their keys directly in the set's own section.
        SourceOptions()->SaveToIni(ini, section);
    }
    void LoadFromIni(const TMyIniFile &ini, const QString &section) override
    {
        SourceOptions()->LoadFromIni(ini, section);
        // AfterLoad runs only after every key has been read.
        SourceOptions()->AfterLoad();
    }
    bool SameAs(const TDataConvertModel &other) const override
    {
        return SourceOptions()->SameAs(*TRttiUtil::Cast<const TSourceSetOptions>(&other)->SourceOptions());
    }
    // The one item is already set up by loading, so there is nothing to switch per index.
    void ConfigItem(int index) override {}
    int ItemCount() const override { return 1; }
    QString GetSourceText() const override { return SourceOptions()->GetSourceText(); }
};

class TTestNItemSourceSet : public TSourceSetOptions
{
    QM_OBJECT(UTestNItemSourceSet, TTestNItemSourceSet)
public:
    TTestNItemSourceSet(const QString &itemType, const QString &setType)
        : TSourceSetOptions(itemType), SetType(setType)
    {}
    void Init(TConvertSessionObjectFactory &factory) override
    {
        TSourceSetOptions::Init(factory);
        // The set type reaches the source options only after the base Init has run.
        SourceOptions()->SetSetType(SetType);
    }
    void SaveToIni(TMyIniFile &ini, const QString &section) const override
    {
        // The table list is written as comma text next to the source options' own keys, in the
        // same section.
        ini.WriteString(section, QStringLiteral("SourceTables"), Tables.CommaText());
        SourceOptions()->SaveToIni(ini, section);
    }
    void LoadFromIni(const TMyIniFile &ini, const QString &section) override
    {
        Tables.SetCommaText(ini.ReadString(section, QStringLiteral("SourceTables"), QString()));
        SourceOptions()->LoadFromIni(ini, section);
        // The loaded source name is replaced by the first table, or cleared when the list is
        // empty, so after loading the options sit on item 0.
        SourceOptions()->SetSourceName(Tables.IsEmpty() ? QString() : Tables[0]);
        SourceOptions()->AfterLoad();
    }
    bool SameAs(const TDataConvertModel &other) const override
    {
        const auto *set = TRttiUtil::Cast<const TTestNItemSourceSet>(&other);
        return Tables.CommaText() == set->Tables.CommaText() &&
               SourceOptions()->SameAs(*set->SourceOptions());
    }
    void ConfigItem(int index) override
    {
        // Points the one shared source options object at the table of the index; the index must
        // lie below ItemCount. With Tables A,B, ConfigItem(1) names the source B.
        SourceOptions()->SetSourceName(Tables[index]);
        SourceOptions()->AfterLoad();
    }
    int ItemCount() const override { return Tables.Count(); }
    QString GetSourceText() const override { return QStringLiteral("Memory tables: ") + Tables.CommaText(); }
    // Keeps the names of the items reported as succeeded, for tests to read back.
    void Refresh(const TStringList &succeededItems) override { Succeeded.Assign(succeededItems); }

    QString SetType;
    TStringList Tables;
    TStringList Succeeded;
};

class TTest1ItemDestSet : public TDestSetOptions
{
    QM_OBJECT(UTest1ItemDestSet, TTest1ItemDestSet)
public:
    using TDestSetOptions::TDestSetOptions;
    void SaveToIni(TMyIniFile &ini, const QString &section) const override
    {
        DestOptions()->SaveToIni(ini, section);
    }
    void LoadFromIni(const TMyIniFile &ini, const QString &section) override
    {
        DestOptions()->LoadFromIni(ini, section);
        DestOptions()->AfterLoad();
    }
    bool SameAs(const TDataConvertModel &other) const override
    {
        return DestOptions()->SameAs(*TRttiUtil::Cast<const TDestSetOptions>(&other)->DestOptions());
    }
    // One item only, so nothing changes per item.
    void ConfigItem(const TReferableItems &items) override {}
    QString GetDestText() const override { return DestOptions()->GetDestText(); }
};

class TTestNItemDestSet : public TDestSetOptions
{
    QM_OBJECT(UTestNItemDestSet, TTestNItemDestSet)
public:
    using TDestSetOptions::TDestSetOptions;
    void SaveToIni(TMyIniFile &ini, const QString &section) const override
    {
        // Only the schema is saved; the destination options' own keys are not written for this
        // set.
        ini.WriteString(section, QStringLiteral("DestSchema"), Schema);
    }
    void LoadFromIni(const TMyIniFile &ini, const QString &section) override
    {
        Schema = ini.ReadString(section, QStringLiteral("DestSchema"), QString());
    }
    bool SameAs(const TDataConvertModel &other) const override
    {
        return Schema == TRttiUtil::Cast<const TTestNItemDestSet>(&other)->Schema;
    }
    void ConfigItem(const TReferableItems &items) override
    {
        // The target table is the schema and the item's name joined by a dot, so schema S and item
        // ORDERS give S.ORDERS. The cast needs the destination options to be TMemoryDestOptions.
        static_cast<TMemoryDestOptions *>(DestOptions())->Table =
            Schema + QLatin1Char('.') + items.DestItemName;
    }
    QString GetDestText() const override
    {
        return Schema.isEmpty() ? QString() : QStringLiteral("Memory schema: ") + Schema;
    }

    QString Schema;
};

// The item maps write no keys of their own.
class TTestItemMap : public TItemMapOptions
{
    QM_OBJECT(UTestItemMap, TTestItemMap)
public:
    void SaveToIni(TMyIniFile &ini, const QString &section) const override {}
    void LoadFromIni(const TMyIniFile &ini, const QString &section) override {}
    // Any two item maps count as equal, since they hold no saved keys.
    bool SameAs(const TDataConvertModel &other) const override { return true; }
    void ConfigItem(int index) override { ConfiguredItems.push_back(index); }
    void AfterConvertItem(int index) override { ConvertedItems.push_back(index); }

    // Indices kept in call order, so a test can check which items were configured and converted,
    // and in what order.
    std::vector<int> ConfiguredItems;
    std::vector<int> ConvertedItems;
};

class TTestNTo1ItemMap : public TTestItemMap
{
    QM_OBJECT(UTestNTo1ItemMap, TTestNTo1ItemMap)
public:
    void ConfigItem(int index) override
    {
        TTestItemMap::ConfigItem(index);
        // Every source item goes to one destination, marked as shared, with first and last flags
        // taken from the index. With 3 items, index 0 is first and index 2 is last.
        SourceSet()->ConfigItem(index);
        TDestOptions *dest = DestSet()->DestOptions();
        dest->IsSharedTarget = true;
        dest->IsFirstItem = index == 0;
        dest->IsLastItem = index + 1 == ItemCount();
    }
};

class TTestNToNItemMap : public TTestItemMap
{
    QM_OBJECT(UTestNToNItemMap, TTestNToNItemMap)
public:
    void ConfigItem(int index) override
    {
        TTestItemMap::ConfigItem(index);
        SourceSet()->ConfigItem(index);
        const TSourceOptions *source = SourceSet()->SourceOptions();
        // The destination item is named after the source item just configured, so the source set
        // must be configured first. With TTestNItemDestSet and schema S, table A maps to S.A.
        DestSet()->ConfigItem({source->GetItemName(), source->SourceTitle()});
        DestSet()->DestOptions()->IsMappedItem = true;
    }
};

class TTestOutputer : public TOutputer
{
    QM_OBJECT(UTestOutputer, TTestOutputer)
public:
    // Attaches to nothing.
    void Attach() override {}
};

// Registers everything above under the names the framework asks for. The wizard's classes
// are not linked here, so asking for one of them finds no class.
class TMemorySessionFactory : public TTestSessionFactory
{
    QM_OBJECT(UMemorySessionFactory, TMemorySessionFactory)
protected:
    void RegisterClasses() override
    {
        // The three option classes are registered with the RTTI layer before the type names that
        // point at them.
        TRttiUtil::RegisterClass<TMemorySourceOptions>();
        TRttiUtil::RegisterClass<TMemoryFileSourceOptions>();
        TRttiUtil::RegisterClass<TMemoryDestOptions>();
        const QString sourceOptions = UConvertSessionObjectFactory::SourceOptions;
        // Table and Query sources both map to the memory source options; Txt maps to the file
        // variant.
        RegisterSourceTypeClass(QStringLiteral("Table"), sourceOptions,
                                QStringLiteral("MemorySourceOptions"));
        RegisterSourceTypeClass(QStringLiteral("Query"), sourceOptions,
                                QStringLiteral("MemorySourceOptions"));
        RegisterSourceTypeClass(QStringLiteral("Txt"), sourceOptions,
                                QStringLiteral("MemoryFileSourceOptions"));
        RegisterDestTypeClass(QStringLiteral("Table"), UConvertSessionObjectFactory::DestOptions,
                              QStringLiteral("MemoryDestOptions"));

        // Each framework name builds its test counterpart. The set factories pass on the requested
        // item type, and the many-item source set also gets its set type.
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
        // All item-map shapes share TTestItemMap's recording; the 1-to-1 shape adds no per-item
        // work.
        RegisterFrameworkClass(QStringLiteral("T1To1ItemMapOptions"),
                               [](const TFrameworkClassArgs &) { return std::make_unique<TTestItemMap>(); });
        RegisterFrameworkClass(QStringLiteral("TNTo1ItemMapOptions"), [](const TFrameworkClassArgs &) {
            return std::make_unique<TTestNTo1ItemMap>();
        });
        RegisterFrameworkClass(QStringLiteral("TNToNItemMapOptions"), [](const TFrameworkClassArgs &) {
            return std::make_unique<TTestNToNItemMap>();
        });
        RegisterFrameworkClass(QStringLiteral("TLogConvertOutputer"),
                               [](const TFrameworkClassArgs &) { return std::make_unique<TTestOutputer>(); });
    }
};

// A numbered table: columns ID, CODE, NAME, PRICE, QTY.
inline TMemoryTable OrdersTable(int rows)
{
    // Every cell holds its position text rather than a typed value, so row 1's PRICE is r1c3.
    TMemoryTable table;
    table.Names = {QStringLiteral("ID"), QStringLiteral("CODE"), QStringLiteral("NAME"),
                   QStringLiteral("PRICE"), QStringLiteral("QTY")};
    table.Rows = NumberedRows(rows, static_cast<int>(table.Names.size()));
    return table;
}
