// Databases in memory or in files.

#include "tests/doubles/oci/OciDoubleFiles.h"

#include "tests/doubles/oci/OciDoubleCore.h"

#include <cctype>
#include <cstdlib>

namespace OciDouble {

namespace {

// Long enough for another process's copy to commit; the server would wait on the row lock.
constexpr int BusyTimeoutMilliseconds = 60000;

} // namespace

std::string DatabaseFileName(const std::string &database)
{
    std::string name;
    for (char c : Upper(database))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return (name.empty() ? std::string("DEFAULT") : name) + ".sqlite";
}

TDatabaseLocation LocateDatabase(const std::string &database)
{
    TDatabaseLocation location;
    const char *folder = std::getenv("QUILLMERE_OCI_DOUBLE_DIR");
    if (folder == nullptr || *folder == 0) {
        location.Name = "file:qmocidouble_" + database + "?mode=memory&cache=shared";
        location.Flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI;
        return location;
    }
    std::string path = folder;
    if (path.back() != '/')
        path += '/';
    location.Name = path + DatabaseFileName(database);
    location.Flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    location.InFile = true;
    return location;
}

bool PrepareConnection(sqlite3 *db, const TDatabaseLocation &location, std::string &failure)
{
    if (!location.InFile)
        return true;
    sqlite3_busy_timeout(db, BusyTimeoutMilliseconds);
    return Exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;", failure);
}

} // namespace OciDouble
