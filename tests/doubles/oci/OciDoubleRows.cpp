#include "tests/doubles/oci/OciDoubleRows.h"

namespace OciDouble {

std::string ColumnText(sqlite3_stmt *statement, int index)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, index));
    return text != nullptr ? text : "";
}

bool ForEachRow(sqlite3 *db, const std::string &sql, const std::vector<std::string> &arguments,
                const std::function<void(sqlite3_stmt *)> &onRow)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return false;
    }
    for (std::size_t i = 0; i < arguments.size(); ++i)
        sqlite3_bind_text(statement, static_cast<int>(i + 1), arguments[i].c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(statement) == SQLITE_ROW)
        onRow(statement);
    sqlite3_finalize(statement);
    return true;
}

} // namespace OciDouble
