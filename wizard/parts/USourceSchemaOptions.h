#pragma once
// The schema half of the table source: the schema whose tables are offered, whether views are
// offered too, and the table names read for them from the source database.

#include "engine/model/UDataConvertModel.h"

#include <QString>
#include <memory>

class TDBObjectFactory;
class TStringList;

class TSourceSchemaOptions final : public TDataConvertModel
{
    QM_OBJECT(USourceSchemaOptions, TSourceSchemaOptions)
public:
    // Takes the process-wide source database object: the schema is the one the object browser
    // chose, else the current one; none when made for a load (TDataConvertModel::TMadeForLoad),
    // whose file, or the set's choice, gives the schema.
    TSourceSchemaOptions();
    ~TSourceSchemaOptions() override;

    // Keys "SourceSchema" and "ShowViews".
    void SaveToIni(TMyIniFile &ini, const QString &section) const override;
    // An empty "SourceSchema" reads the older "Schema"; the table names are read again.
    void LoadFromIni(const TMyIniFile &ini, const QString &section) override;
    bool SameAs(const TDataConvertModel &other) const override;

    // The schema's tables, then its views when ShowViews is set: read again at the first
    // TableNames after a refresh, so that the names of the schema a new object starts with
    // are read only when asked for.
    void RefreshTableNames();
    const TStringList &TableNames() const;
    TDBObjectFactory *DBObject() const { return m_dbObject; }

    QString SchemaName;
    bool ShowViews = false;

private:
    TDBObjectFactory *m_dbObject; // not owned
    std::unique_ptr<TStringList> m_tableNames;
    mutable bool m_tableNamesRead = false;
};
