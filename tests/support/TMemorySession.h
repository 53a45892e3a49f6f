#pragma once
// Sessions over memory tables: a source part and a destination part of their own, sets and
// item maps of each shape, and a factory that registers them. Each part writes a few keys of
// its own, so session files of every kind can be written by hand.

#include "engine/io/UDataReader.h"
#include "engine/model/UConvertSessionObjectFactory.h"
#include "engine/model/UConvertTypeOptions.h"
#include "engine/model/UDestOptions.h"
#include "engine/model/UDestSetOptions.h"
#include "engine/model/UItemMapOptions.h"
#include "engine/model/UOutputer.h"
#include "engine/model/USessionFileText.h"
#include "engine/model/USourceOptions.h"
#include "engine/model/USourceSetOptions.h"
#include "foundation/UMyIniFile.h"
#include "foundation/URttiUtil.h"
#include "foundation/UStringList.h"
#include "tests/support/TMemoryReader.h"
#include "tests/support/TTestSessionFactory.h"

#include <QHash>
#include <QStringList>

#include <vector>

struct TMemoryTable
{
    QStringList Names;
    std::vector<QStringList> Rows;
    bool CountFails = false;
    // A count taken before rows went away; -1 keeps the real one.
    int StaleCount = -1;
};

class TMemoryTableReader final : public TMemoryReader
{
    QM_OBJECT(TMemoryTableReader, TMemoryTableReader)
public:
    TMemoryTableReader() : TMemoryReader(QStringList(), std::vector<QStringList>()) {}
    int RecordCount() const override;
    int StaleCount = -1;
};

// The tables every memory source reads, by name.
QHash<QString, TMemoryTable> &MemoryTables();

// A source known by its table's name alone: the name is its one key of its own, its item
// name and its title; it takes no parameters.
class TNamedTableSourceOptions : public TSourceOptions
{
public:
    void SaveToIni(TMyIniFile &ini, const QString &section) const override;
    void LoadFromIni(const TMyIniFile &ini, const QString &section) override;
    QString GetItemName() const override { return Table; }
    void SetSourceName(const QString &name) override;
    void SetParam(const QString &name, const QString &value) override {}
    QString GetParam(const QString &name) const override { return QString(); }

    QString Table;
};

class TMemorySourceOptions : public TNamedTableSourceOptions
{
    QM_OBJECT(UMemorySourceOptions, TMemorySourceOptions)
public:
    void SaveToIni(TMyIniFile &ini, const QString &section) const override;
    void LoadFromIni(const TMyIniFile &ini, const QString &section) override;
    bool SameAs(const TDataConvertModel &other) const override;
    std::unique_ptr<TDataReader> CreateReader() override;
    void ConfigReader() override;
    QString GetSourceText() const override;

    TMemoryTableReader *MemoryReader() const { return m_reader; }

    // A multi-line text, stored as a query text is.
    QString Filter;
    int ConfigCount = 0;

private:
    TMemoryTableReader *m_reader = nullptr;
};

// A file source: its source text is its data file.
class TMemoryFileSourceOptions final : public TMemorySourceOptions
{
    QM_OBJECT(UMemoryFileSourceOptions, TMemoryFileSourceOptions)
public:
    QString GetSourceText() const override { return Table; }
    bool IsFileSource() const override { return true; }
};

class TMemoryWriter final : public TDataWriter
{
    QM_OBJECT(TMemoryWriter, TMemoryWriter)
public:
    const TStringList &FieldNames() const override { return Names; }
    TStringList Names;
};

class TMemoryDestOptions : public TDestOptions
{
    QM_OBJECT(UMemoryDestOptions, TMemoryDestOptions)
public:
    void SaveToIni(TMyIniFile &ini, const QString &section) const override;
    void LoadFromIni(const TMyIniFile &ini, const QString &section) override;
    bool SameAs(const TDataConvertModel &other) const override;
    std::unique_ptr<TDataWriter> CreateWriter() override;
    void ConfigWriter() override;
    bool CopiesData() const override { return !StructOnly; }
    QString GetDestText() const override;
    QString GetItemName() const override { return Table; }
    void MapAllFields() override {}

    QString Table;
    bool StructOnly = false;
};

class TTest1ItemSourceSet final : public TSourceSetOptions
{
    QM_OBJECT(UTest1ItemSourceSet, TTest1ItemSourceSet)
public:
    using TSourceSetOptions::TSourceSetOptions;
    void SaveToIni(TMyIniFile &ini, const QString &section) const override;
    void LoadFromIni(const TMyIniFile &ini, const QString &section) override;
    bool SameAs(const TDataConvertModel &other) const override;
    void ConfigItem(int index) override {}
    int ItemCount() const override { return 1; }
    QString GetSourceText() const override;
};

class TTestNItemSourceSet final : public TSourceSetOptions
{
    QM_OBJECT(UTestNItemSourceSet, TTestNItemSourceSet)
public:
    TTestNItemSourceSet(const QString &itemType, const QString &setType);
    void Init(TConvertSessionObjectFactory &factory) override;
    void SaveToIni(TMyIniFile &ini, const QString &section) const override;
    void LoadFromIni(const TMyIniFile &ini, const QString &section) override;
    bool SameAs(const TDataConvertModel &other) const override;
    void ConfigItem(int index) override;
    int ItemCount() const override { return Tables.Count(); }
    QString GetSourceText() const override;
    void Refresh(const TStringList &succeededItems) override { Succeeded.Assign(succeededItems); }

    QString SetType;
    TStringList Tables;
    TStringList Succeeded;
};

class TTest1ItemDestSet final : public TDestSetOptions
{
    QM_OBJECT(UTest1ItemDestSet, TTest1ItemDestSet)
public:
    using TDestSetOptions::TDestSetOptions;
    void SaveToIni(TMyIniFile &ini, const QString &section) const override;
    void LoadFromIni(const TMyIniFile &ini, const QString &section) override;
    bool SameAs(const TDataConvertModel &other) const override;
    void ConfigItem(const TReferableItems &items) override {}
    QString GetDestText() const override;
};

class TTestNItemDestSet final : public TDestSetOptions
{
    QM_OBJECT(UTestNItemDestSet, TTestNItemDestSet)
public:
    using TDestSetOptions::TDestSetOptions;
    void SaveToIni(TMyIniFile &ini, const QString &section) const override;
    void LoadFromIni(const TMyIniFile &ini, const QString &section) override;
    bool SameAs(const TDataConvertModel &other) const override;
    void ConfigItem(const TReferableItems &items) override;
    QString GetDestText() const override;

    QString Schema;
};

// The item maps write no keys of their own and record the items they were asked for.
class TTestItemMap : public TItemMapOptions
{
    QM_OBJECT(UTestItemMap, TTestItemMap)
public:
    void SaveToIni(TMyIniFile &ini, const QString &section) const override {}
    void LoadFromIni(const TMyIniFile &ini, const QString &section) override {}
    bool SameAs(const TDataConvertModel &other) const override { return true; }
    void ConfigItem(int index) override { ConfiguredItems.push_back(index); }
    void AfterConvertItem(int index) override { ConvertedItems.push_back(index); }

    std::vector<int> ConfiguredItems;
    std::vector<int> ConvertedItems;
};

class TTestNTo1ItemMap final : public TTestItemMap
{
    QM_OBJECT(UTestNTo1ItemMap, TTestNTo1ItemMap)
public:
    void ConfigItem(int index) override;
};

class TTestNToNItemMap final : public TTestItemMap
{
    QM_OBJECT(UTestNToNItemMap, TTestNToNItemMap)
public:
    void ConfigItem(int index) override;
};

class TTestOutputer final : public TOutputer
{
    QM_OBJECT(UTestOutputer, TTestOutputer)
public:
    void Attach() override {}
};

// Registers everything above under the names the framework asks for. The wizard's classes
// are not linked here, so asking for one of them finds no class.
class TMemorySessionFactory : public TTestSessionFactory
{
    QM_OBJECT(UMemorySessionFactory, TMemorySessionFactory)
protected:
    void RegisterClasses() override;
};

// A numbered table: columns ID, CODE, NAME, PRICE, QTY.
TMemoryTable OrdersTable(int rows);
