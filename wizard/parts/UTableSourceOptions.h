#pragma once
// The source options of a copy whose source is one table (or view) of the source database:
// the schema and table halves, the select statement of the chosen columns, the database
// reader it configures and the structure read from the table.

#include "engine/model/USourceOptions.h"

#include <QString>
#include <memory>

class TDBHelper;
class TDBReader;
class TDBTableStruct;
class TSourceSchemaOptions;
class TSourceTableOptions;

class TTableSourceOptions : public TSourceOptions
{
    QM_OBJECT(UTableSourceOptions, TTableSourceOptions)
public:
    TTableSourceOptions();
    ~TTableSourceOptions() override;

    // The base keys, then "SourceSchema" and "ShowViews", then "SourceTable".
    void SaveToIni(TMyIniFile &ini, const QString &section) const override;
    // In a section named "Unload" (any case) without "SelectedColumnNames", the older
    // "SelectedFields", else "UnloadFields", gives the selected columns: comma-separated,
    // double quotes removed; both empty means all columns.
    void LoadFromIni(const TMyIniFile &ini, const QString &section) override;
    bool SameAs(const TDataConvertModel &other) const override;
    // Columns chosen by name only (the older "Unload" keys) are found in the sample, so that
    // the run copies those columns and not all of them.
    void AfterLoad() override;
    QString Description() const override;
    std::unique_ptr<TTableStruct> NewTableStruct() override;
    // The reader itself: the select statement already lists only the selected columns.
    TDataReader *DataReader() override;
    std::unique_ptr<TDataReader> CreateReader() override;
    void ConfigReader() override;
    // "select * from" the table.
    void ConfigSampleReader() override;
    // The sample's columns are those of the table's empty result, which the structure then
    // need not read again while nothing changed (UDacReadEpoch).
    void SampleOpened(TDataReader &reader) override;
    // The structure read from the table, narrowed to the selected columns.
    void ApplySelectedColumns() override;
    // The list as read from the older "UnloadFields" key, else the base's answer.
    std::unique_ptr<TStringList> GetSelectedColumnNames() const override;
    // Its statement selects the selected columns in their order.
    std::unique_ptr<TStringList> ReaderColumnNames(const TDataReader *reader) const override;
    // "DB: " + the source connection + ", Table: " + [schema "."] table.
    QString GetSourceText() const override;
    // The trimmed table name, after the trimmed schema and "." when there is a schema.
    QString GetTableText() const;
    QString GetItemName() const override;
    void SetSourceName(const QString &name) override;
    // A table source has no named settings.
    void SetParam(const QString &name, const QString &value) override {}
    QString GetParam(const QString &name) const override { return QString(); }
    // "select " + the quoted selected columns + " from " + the qualified table.
    virtual QString GetSelectFieldsSql() const;

    QString GetSourceSchema() const;
    QString GetSourceTable() const;
    // Into both halves.
    void SetSourceSchema(const QString &name);
    // The kind of the process-wide source database object.
    QString GetSourceDBType() const;

    TSourceSchemaOptions *SchemaOptions() const { return m_schemaOptions.get(); }
    TSourceTableOptions *TableOptions() const { return m_tableOptions.get(); }
    TDBTableStruct *DBTableStruct() const { return m_tableStruct; }
    TDBReader *DBReader() const { return m_reader; }
    bool IsLegacyFieldList() const { return m_legacyFieldList; }

private:
    QString QualifiedTableName() const;
    void ConfigReaderWith(const QString &sql);
    void ReadUnloadFieldList(const TMyIniFile &ini, const QString &section);

    // The selected field list came from the key "UnloadFields".
    bool m_legacyFieldList = false;
    // The statement the sample's rows are limited from.
    QString m_sampleSelect;
    TDBReader *m_reader = nullptr;           // the base's reader
    TDBTableStruct *m_tableStruct = nullptr; // the base's structure
    std::unique_ptr<TDBHelper> m_dbHelper;
    std::unique_ptr<TSourceSchemaOptions> m_schemaOptions;
    std::unique_ptr<TSourceTableOptions> m_tableOptions;
};
