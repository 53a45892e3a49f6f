#pragma once
// A table structure read from a live database: the column names and data-access field types
// of a table or a query's result, and a table's column types from the dictionary. The table
// and query sources and the table destination read their structures through it.

#include "engine/io/UTableStruct.h"
#include "foundation/UStringList.h"

#include <utility>
#include <vector>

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

    // The columns of selectSql's result as a read of it found them, for FillStruct: a read of
    // the same statement, limited to some rows, tells the same columns.
    void KeepEmptyResult(const QString &selectSql, std::vector<std::pair<QString, TFieldType>> columns);

    // Of the table FillStruct read: "ALWAYS", "BY DEFAULT", "BY DEFAULT ON NULL" for an
    // identity, "VIRTUAL" for a virtual column, empty for a plain one.
    QString ColumnKind(const QString &column) const;

private:
    TDBObjectFactory &RequiredDBObject() const;
    // The key of the empty result of the table's select statement, for the current read epoch;
    // empty when no run remembers its reads.
    QString ResultKey(const QString &selectSql) const;

    TDBObjectFactory *m_dbObject = nullptr; // not owned
    TStringList m_columnKinds;               // column = kind, for the columns that have one
    // The table's empty result as FillStruct last read it, under the read epoch key, the
    // connection and the statement it was read with (UDacReadEpoch).
    QString m_resultKey;
    std::vector<std::pair<QString, TFieldType>> m_resultColumns;
};
