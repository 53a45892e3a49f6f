#pragma once
// The catalog of one connection: schemas, tables, views, column types and table
// definitions, plus the simple statements that drop, select and count a table. The base
// reads through the data-access metadata; kinds override what their own catalog answers
// better. Every list and definition returned is new and belongs to the caller.

#include "database/UDBHelper.h"
#include "database/UTableInfo.h"
#include "foundation/UObject.h"
#include "foundation/UStringList.h"

#include <QString>
#include <memory>

class TDacConnection;

class TDBDictionary : public TObject
{
    QM_OBJECT(UDBDictionary, TDBDictionary)
public:
    TDBDictionary();
    ~TDBDictionary() override;

    // The factory binds a new dictionary to its connection (not owned) and to the dialect
    // of the connection's kind (owned).
    void Bind(TDacConnection *connection, std::unique_ptr<TDBHelper> dbHelper);
    TDacConnection *Connection() const { return m_connection; }
    TDBHelper *DBHelper() const { return m_dbHelper.get(); }

    // The schema the user chose in the object browser; when not empty it stands in for the
    // current schema where new tables are made.
    QString DefaultSchema;

    virtual void LoadIndexes(const QString &schema, const QString &table, TTableInfo &info);
    virtual void LoadExtraInfo(const QString &schema, const QString &table, TTableInfo &info);
    virtual QString NormalizeName(const QString &name) const;
    virtual QString GetConnectionText() const = 0;
    virtual TStringList GetSchemas() = 0;
    virtual QString GetCurrentSchema() = 0;
    virtual TStringList GetTableNames(const QString &schema) = 0;
    virtual TStringList GetViewNames(const QString &schema) = 0;
    // column = type entries.
    virtual TStringList GetDBFieldTypes(const QString &schema, const QString &table);
    virtual std::unique_ptr<TTableInfo> GetTableInfo(const QString &schema, const QString &table);
    // A definition holding only the columns whose values the database makes or that SELECT *
    // leaves out (IdentityFields, VirtualFields, InvisibleFields); empty for kinds without them.
    virtual std::unique_ptr<TTableInfo> GetColumnKinds(const QString &schema, const QString &table);
    // The columns of single-column unique indexes.
    virtual TStringList GetUniqueColumns(const QString &schema, const QString &table);
    // For a table the catalog listed: the name is quoted as it stands (GetCatalogQualifiedName).
    virtual QString GetDropTableSql(const QString &schema, const QString &table) const;

    QString GetProviderName() const;
    bool SupportsSchema() const;
    QString GetDatabaseName() const;
    QString GetQualifiedName(const QString &schema, const QString &table) const;
    // A column name as the dialect writes it into a statement.
    QString QuoteName(const QString &name) const;
    // Every column of the table: GetSelectSql, with the invisible columns of kinds that have
    // them named after the others, since SELECT * leaves them out.
    QString GetSelectAllColumnsSql(const QString &schema, const QString &table, const TTableInfo &kinds) const;
    QString GetSelectSql(const QString &schema, const QString &table) const;
    QString GetCountSql(const QString &schema, const QString &table) const;
    // The rows of a table or view the catalog listed, its name quoted as it stands; the
    // object browser's data views use it where GetSelectSql would take a typed name.
    QString GetCatalogSelectSql(const QString &schema, const QString &name) const;
    // The column names of a table by an empty select; a failure gives what was read so far.
    TStringList GetFieldNames(const QString &schema, const QString &table) const;
    bool CanQueryRecCount(const QString &statement) const;

protected:
    // The dialect; raises when the dictionary was never bound.
    const TDBHelper &Dialect() const;

private:
    TDacConnection *m_connection = nullptr;
    std::unique_ptr<TDBHelper> m_dbHelper;
};
