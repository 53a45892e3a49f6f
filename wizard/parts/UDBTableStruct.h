#pragma once
// A table structure read from a live database: the column names and data-access field types
// of a table or a query's result, and a table's column types from the dictionary. The table
// and query sources and the table destination read their structures through it.

#include "engine/io/UTableStruct.h"
#include "foundation/UStringList.h"

class TDBObjectFactory;

class TDBTableStruct final : public TTableStruct
{
    QM_OBJECT(UDBTableStruct, TDBTableStruct)
public:
    // Not owned; the structure's kind becomes the object's, which brings its date parser.
    void SetDBObject(TDBObjectFactory *dbObject);
    TDBObjectFactory *DBObject() const { return m_dbObject; }

    // The table named by SchemaName and TableName: column types from the dictionary, names
    // and field types from its empty result. Dictionary and query errors pass on.
    void FillStruct();
    // The statement is opened as it is given.
    void FillStructFromQuery(const QString &sql);
    // Names and field types of the statement's result; one row is fetched. A text of several
    // statements runs as a script whose last statement gives the result.
    void FetchFieldNamesAndTypes(const QString &sql);

    // Of the table FillStruct read: "ALWAYS", "BY DEFAULT", "BY DEFAULT ON NULL" for an
    // identity, "VIRTUAL" for a virtual column, empty for a plain one.
    QString ColumnKind(const QString &column) const;

private:
    TDBObjectFactory &RequiredDBObject() const;

    TDBObjectFactory *m_dbObject = nullptr; // not owned
    TStringList m_columnKinds;               // column = kind, for the columns that have one
};
