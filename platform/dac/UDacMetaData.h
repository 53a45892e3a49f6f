#pragma once
// Catalog rows of a connection by kind, with restrictions given by name:
//   "Tables":       TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, TABLE_TYPE ("TABLE"/"VIEW")
//   "Columns":      TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, COLUMN_NAME, COLUMN_POSITION,
//                   DATA_TYPE, DATA_LENGTH, DATA_PRECISION, DATA_SCALE, NULLABLE (1/0),
//                   DEFAULT_VALUE
//   "Indexes":      TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, INDEX_NAME, UNIQUE (1/0)
//   "IndexColumns": TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, INDEX_NAME, COLUMN_NAME,
//                   COLUMN_POSITION
// Restrictions use the same names; an absent or empty restriction does not filter.

#include "platform/dac/UDacConnection.h"

#include <memory>
#include <vector>

class TDacMetaData
{
public:
    explicit TDacMetaData(TDacConnection *connection = nullptr) : m_connection(connection) {}
    void SetConnection(TDacConnection *connection) { m_connection = connection; }

    QString MetaDataKind;
    TStringList Restrictions; // name=value

    void Open();
    void Close();
    bool Active() const { return m_active; }
    bool Eof() const { return m_index >= m_rows.size(); }
    void Next() { ++m_index; }
    int RecordCount() const { return static_cast<int>(m_rows.size()); }
    int FieldCount() const { return static_cast<int>(m_columns.size()); }
    // Raises EDatabaseError "Field '<name>' not found".
    const TDacValue &FieldByName(const QString &name) const;
    QString AsString(const QString &name) const { return FieldByName(name).AsString(); }

private:
    TDacConnection *m_connection = nullptr;
    bool m_active = false;
    std::vector<TDacColumnInfo> m_columns;
    std::vector<std::vector<TDacValue>> m_rows;
    std::size_t m_index = 0;
};
