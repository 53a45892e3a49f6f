#pragma once
// The source options of a query-to-table copy: the query text, the database reader that runs
// it and the structure of its result. The source's name is always "Data".

#include "engine/model/USourceOptions.h"

#include <QString>
#include <memory>

class TDBReader;
class TDBTableStruct;
class TSourceQueryOptions;

class TQuerySourceOptions final : public TSourceOptions
{
    QM_OBJECT(UQuerySourceOptions, TQuerySourceOptions)
public:
    TQuerySourceOptions();
    ~TQuerySourceOptions() override;

    // The base keys, then "Sql".
    void SaveToIni(TMyIniFile &ini, const QString &section) const override;
    void LoadFromIni(const TMyIniFile &ini, const QString &section) override;
    bool SameAs(const TDataConvertModel &other) const override;
    QString Description() const override;
    std::unique_ptr<TTableStruct> NewTableStruct() override;
    std::unique_ptr<TDataReader> CreateReader() override;
    // The columns and sample rows are read with ShapeSql; when that fails (the last statement
    // needs what the ones before it make), once more with the whole script.
    void AfterLoad() override;
    // The statement of GetReadSql.
    void ConfigReader() override;
    // The sample reader runs the text the columns are read with.
    void ConfigSampleReader() override;
    // Names and field types of the result of the text the columns are read with; a query
    // has no column types.
    void ApplySelectedColumns() override;
    // The query text when shorter than 85 characters, else its first 80 and " ...".
    QString GetSourceText() const override;
    // "Data": a query names no table.
    QString GetItemName() const override;
    // The name stays "Data".
    void SetSourceName(const QString &name) override {}
    // A query source has no named settings.
    void SetParam(const QString &name, const QString &value) override {}
    QString GetParam(const QString &name) const override { return QString(); }

    QString GetSql() const;
    void SetSql(const QString &sql);
    // The text that is run: trimmed, one trailing ";" removed (Oracle refuses it). Both the
    // rows and the structure are read with it, so they cannot disagree.
    QString GetReadSql() const;
    // What the columns and samples are read with: of a script, its last statement alone, since
    // the statements before it change data and must run once, with the copy; of a single
    // statement, GetReadSql.
    QString ShapeSql() const;

    TSourceQueryOptions *QueryOptions() const { return m_queryOptions.get(); }
    TDBTableStruct *DBTableStruct() const { return m_tableStruct; }
    TDBReader *DBReader() const { return m_reader; }

private:
    std::unique_ptr<TSourceQueryOptions> m_queryOptions;
    TDBReader *m_reader = nullptr;           // the base's reader
    TDBTableStruct *m_tableStruct = nullptr; // the base's structure
    // The last statement could not be read alone: the shape comes from the whole script.
    bool m_shapeFromWholeScript = false;
};
