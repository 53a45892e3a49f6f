#pragma once
// The catalog views of partitioned tables (OciDoubleStorage.cpp), as column names with the
// server's types and the SQLite query of their rows.

#include <string>
#include <utility>
#include <vector>

namespace OciDouble {

struct TStorageView
{
    std::string Name;
    std::vector<std::pair<std::string, std::string>> Columns;
    std::string Query;
};

// ALL_PART_TABLES and ALL_TAB_PARTITIONS; o is the session's user as an SQL literal.
std::vector<TStorageView> StorageViews(const std::string &o);

} // namespace OciDouble
