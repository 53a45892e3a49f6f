#pragma once
// The destination options of a copy into a database table: the target schema and table
// halves, the target table's structure read from the database, the chosen target fields, and
// the two writers it chooses between before each run: the database writer, or the SQL-file
// writer when a SQL file is named.

#include "engine/model/UDestOptions.h"

#include <QString>
#include <QStringList>
#include <memory>

class TDBTableStruct;
class TDataWriterProxy;
class TDBWriter;
class TDestSchemaOptions;
class TDestTableOptions;
class TSqlWriter;
class TStringList;

class TTableDestOptions final : public TDestOptions
{
    QM_OBJECT(UTableDestOptions, TTableDestOptions)
public:
    TTableDestOptions();
    ~TTableDestOptions() override;

    // The schema half, the table half, then "DestFields": per field name;database type;
    // format;NULLIF text, joined by "|".
    void SaveToIni(TMyIniFile &ini, const QString &section) const override;
    // "DestFields" (else the older "Fields") is appended to the fields held. An entry of
    // fewer than 3 parts raises "TTableDestOptions.LoadFromFile, Parse Fields Error.",
    // keeping the fields before it; of 3 parts the third is the NULLIF text, of 4 or more
    // the third is the format and the fourth the NULLIF text.
    void LoadFromIni(const TMyIniFile &ini, const QString &section) override;
    bool SameAs(const TDataConvertModel &other) const override;
    // Reads the target table's structure again and gives it the chosen fields; nothing
    // without a table. Dictionary errors pass on.
    void AfterLoad() override;
    QString Description() const override;
    std::unique_ptr<TDataWriter> CreateWriter() override;
    void FreeWriter() override;
    // The SQL-file writer when SaveToSqlFile is set, else the database writer; either gets
    // the target structure.
    void ConfigWriter() override;
    // False for the load type "Struct Only".
    bool CopiesData() const override;
    // "DB: " + the target connection + ", Table: " + [schema "."] table.
    QString GetDestText() const override;
    QString GetItemName() const override;
    // Every column of the target table, format "auto detect" (kept for date columns only).
    void MapAllFields() override;
    // Without a stored field list the columns are mapped by name, then by cleaned name, never
    // by position: nobody sees the map, and a position would put a column's values into
    // another column. The writer then names only the mapped target columns, so the others
    // keep their defaults. A source column that finds no target column of its name fails,
    // naming it, the table and "DestFields", before any row is read.
    std::unique_ptr<TStringList> MapSourceColumns(const TStringList &sourceNames, bool fixesFields) override;
    // "DestFields" while the fields are the ones a session file gave.
    QString FieldListKey() const override;

    // ";" when the text holds one, else the first of ",", "#", "*" it holds, else ";".
    static QString GetFieldSeparator(const QString &text);

    QString GetSchema() const;
    // Into both halves.
    void SetSchema(const QString &schema);
    QString GetTable() const;
    void SetTable(const QString &table);
    QString GetLoadType() const;
    void SetLoadType(const QString &loadType);
    QString GetUpdateKey() const;
    QString GetSaveToSqlFile() const;
    QString GetSqlToSqlEncoding() const;
    // column=database type of the target table.
    const TStringList &GetFieldDBTypes() const;
    // Every column of the target table.
    const TStringList &GetTableFieldNames() const;

    // [schema "."] table, both trimmed.
    QString QualifiedTable() const;

    TDestSchemaOptions *SchemaOptions() const { return m_schemaOptions.get(); }
    TDestTableOptions *TableOptions() const { return m_tableOptions.get(); }
    TDBTableStruct *TableStruct() const { return m_tableStruct.get(); }
    TDBWriter *DBWriter() const { return m_dbWriter.get(); }
    TSqlWriter *SqlWriter() const { return m_sqlWriter.get(); }
    // The writer ConfigWriter chose; the database writer until then.
    TDataWriter *CurrentWriter() const;
    // Refuses a chosen field that is no column of the target table, naming the key, the
    // entry (entries: the key's entry of each field in order; the field's name without one)
    // and the column, before the first row: the writer's statement would fail on a name that
    // its message does not tie to the session file. Nothing for a table not read yet.
    void CheckFieldNames(const QString &key, const QStringList &entries = {}) const;

private:
    std::unique_ptr<TStringList> MatchSourceColumns(const TStringList &sourceNames, bool fixesFields);
    // Refuses two source columns that found one target column, naming both.
    void RefuseColumnsOfOneTarget(const TStringList &sourceNames, const TStringList &targetNames,
                                  const QList<int> &matches) const;
    // The columns the database makes: a virtual one is left out of the write (and its source
    // column with it), an identity GENERATED ALWAYS refuses the copy before any row is sent.
    std::unique_ptr<TStringList> LeaveOutGeneratedColumns(std::unique_ptr<TStringList> order);

    void LoadFields(const TMyIniFile &ini, const QString &section);

    // The "DestFields" entries as the file wrote them, for the messages about them.
    QStringList m_fieldEntries;

    std::unique_ptr<TDestSchemaOptions> m_schemaOptions;
    std::unique_ptr<TDestTableOptions> m_tableOptions;
    std::unique_ptr<TDBTableStruct> m_tableStruct;
    std::unique_ptr<TDBWriter> m_dbWriter;
    std::unique_ptr<TSqlWriter> m_sqlWriter;
    // The writer the base holds for the whole life of the options; it passes every call to
    // the writer chosen before each run.
    TDataWriterProxy *m_currentWriter = nullptr;
};
