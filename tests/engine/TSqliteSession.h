/*
 * Provides table source and destination options that build their readers and writers through the
 * global SourceConvertObjectFactory and TargetConvertObjectFactory. It also provides TSqlitePair,
 * which opens two SQLite files and points those globals at factories bound to them. The options
 * read the globals without checking them, so a pair must be alive while any option creates or
 * configures its reader or writer. Each option's Create call has to come before its Config call,
 * since only the former sets the reader pointer or the writer.
 */
#pragma once
// Sessions over two SQLite files through the test kind: a table source whose reader and a
// table destination whose writer come from the process-wide reader/writer factories, as the
// product's table parts take theirs, with the framework's sets, item maps, executor and
// outputer.

#include "engine/io/UDBConvertObjectFactory.h"
#include "engine/io/UDBWriter.h"
#include "engine/io/UTableStruct.h"
#include "engine/io/UUniDBReader.h"
#include "tests/engine/TEngineFixture.h"
#include "tests/engine/TRunFixture.h"

class TSqliteTableSourceOptions : public TNamedTableSourceOptions
{
    QM_OBJECT(USqliteTableSourceOptions, TSqliteTableSourceOptions)
public:
    bool SameAs(const TDataConvertModel &other) const override { return TSourceOptions::SameAs(other); }
    std::unique_ptr<TDataReader> CreateReader() override
    {
        // Ownership goes to the caller; m_reader keeps a non-owning pointer so ConfigReader can
        // set up the same reader later.
        std::unique_ptr<TDBReader> reader = SourceConvertObjectFactory->NewDataReader();
        m_reader = reader.get();
        return reader;
    }
    void ConfigReader() override
    {
        m_reader->Kind = QStringLiteral("Table");
        m_reader->TableName = Table;
        // The name is wrapped in double quotes, SQL's identifier quoting, so a table named Order
        // Items gives select * from "Order Items".
        m_reader->SqlText = QStringLiteral("select * from \"") + Table + QLatin1Char('"');
        // The next table brings its own columns.
        m_reader->FieldNames->Clear();
    }
    QString GetSourceText() const override { return QStringLiteral("DB: sqlite, Table: ") + Table; }
    void SetSourceName(const QString &name) override
    {
        TNamedTableSourceOptions::SetSourceName(name);
        // Each table of a set brings its own columns.
        ClearSelectedColumns();
    }

private:
    // Null until CreateReader runs, so ConfigReader must only be called after it.
    TDBReader *m_reader = nullptr;
};

class TSqliteTableDestOptions : public TDestOptions
{
    QM_OBJECT(USqliteTableDestOptions, TSqliteTableDestOptions)
public:
    // The structure lives as long as the options; ConfigWriter hands the writer only a raw pointer
    // to it.
    TSqliteTableDestOptions() : m_struct(std::make_unique<TTableStruct>()) {}

    void SaveToIni(TMyIniFile &ini, const QString &section) const override
    {
        ini.WriteString(section, QStringLiteral("DestTable"), Table);
        ini.WriteString(section, QStringLiteral("LoadType"), LoadType);
    }
    void LoadFromIni(const TMyIniFile &ini, const QString &section) override
    {
        Table = ini.ReadString(section, QStringLiteral("DestTable"), QString());
        // A section without LoadType reads back as an empty string, not Append.
        LoadType = ini.ReadString(section, QStringLiteral("LoadType"), QString());
    }
    bool SameAs(const TDataConvertModel &other) const override { return TDestOptions::SameAs(other); }
    std::unique_ptr<TDataWriter> CreateWriter() override
    {
        return TargetConvertObjectFactory->NewDataWriter();
    }
    void ConfigWriter() override
    {
        // The structure comes from the target connection's own description of the table, so a
        // missing table leaves FieldNames empty and is reported as an EDatabaseError.
        FillStructFromTable(*m_struct, *TargetConvertObjectFactory->Connection(), Table);
        if (m_struct->FieldNames->IsEmpty())
            throw EDatabaseError(QStringLiteral("no such table: ") + Table);
        m_struct->LoadType = LoadType;
        // Updates always key on a column named ID.
        m_struct->UpdateKey = QStringLiteral("ID");
        // Assumes the writer made by NewDataWriter is a TDBWriter.
        static_cast<TDBWriter *>(DataWriter())->SetTableStruct(m_struct.get());
    }
    // Every load type other than Struct Only copies rows, an empty one included.
    bool CopiesData() const override { return LoadType != QLatin1String("Struct Only"); }
    QString GetDestText() const override { return QStringLiteral("DB: sqlite, Table: ") + Table; }
    QString GetItemName() const override { return Table; }
    // Left empty because the columns come from the target table in ConfigWriter rather than from a
    // field map.
    void MapAllFields() override {}

    QString Table;
    QString LoadType = QStringLiteral("Append");

private:
    std::unique_ptr<TTableStruct> m_struct;
};

// Each item into the target table of the same name.
class TSqliteNItemDestSet : public TDestSetOptions
{
    QM_OBJECT(USqliteNItemDestSet, TSqliteNItemDestSet)
public:
    using TDestSetOptions::TDestSetOptions;
    void SaveToIni(TMyIniFile &ini, const QString &section) const override {}
    void LoadFromIni(const TMyIniFile &ini, const QString &section) override {}
    // The set keeps no state of its own, so any two compare equal and nothing is saved or loaded.
    bool SameAs(const TDataConvertModel &other) const override { return true; }
    void ConfigItem(const TReferableItems &items) override
    {
        // Assumes the set's destination options are TSqliteTableDestOptions.
        static_cast<TSqliteTableDestOptions *>(DestOptions())->Table = items.DestItemName;
    }
    QString GetDestText() const override { return QStringLiteral("DB: sqlite"); }
};

class TSqliteSessionFactory : public TMemorySessionFactory
{
    QM_OBJECT(USqliteSessionFactory, TSqliteSessionFactory)
protected:
    void RegisterClasses() override
    {
        TMemorySessionFactory::RegisterClasses();
        TRttiUtil::RegisterClass<TSqliteTableSourceOptions>();
        TRttiUtil::RegisterClass<TSqliteTableDestOptions>();
        RegisterSourceTypeClass(QStringLiteral("Table"), UConvertSessionObjectFactory::SourceOptions,
                                QStringLiteral("SqliteTableSourceOptions"));
        RegisterDestTypeClass(QStringLiteral("Table"), UConvertSessionObjectFactory::DestOptions,
                              QStringLiteral("SqliteTableDestOptions"));
        // An N-item destination set is built as TSqliteNItemDestSet with the requested type.
        RegisterFrameworkClass(QStringLiteral("TNItemDestSetOptions"), [](const TFrameworkClassArgs &args) {
            return std::make_unique<TSqliteNItemDestSet>(args.Type);
        });
        UEngineClassInit::RegisterFrameworkClasses(*this);
    }
};

// The source and target files with their reader/writer factories in place.
struct TSqlitePair
{
    // Both files are opened and their factories connected before the globals are published, so no
    // factory can be reached without a connection.
    TSqlitePair()
    {
        RegisterEngineKinds();
        Source.Open(QStringLiteral("source.db"));
        Target.Open(QStringLiteral("target.db"));
        SourceFactory.SetConnection(&Source.Connection);
        TargetFactory.SetConnection(&Target.Connection);
        SourceConvertObjectFactory = &SourceFactory;
        TargetConvertObjectFactory = &TargetFactory;
    }
    // Clearing the globals keeps later code from reaching factories destroyed with the pair.
    // Members then go in reverse order, with the factories destroyed before the fixtures whose
    // connections they point at.
    ~TSqlitePair()
    {
        SourceConvertObjectFactory = nullptr;
        TargetConvertObjectFactory = nullptr;
    }
    // A copy would leave the globals and factories pointing at the original's members.
    TSqlitePair(const TSqlitePair &) = delete;
    TSqlitePair &operator=(const TSqlitePair &) = delete;

    TSqliteFixture Source;
    TSqliteFixture Target;
    TDBConvertObjectFactory SourceFactory;
    TDBConvertObjectFactory TargetFactory;
};
