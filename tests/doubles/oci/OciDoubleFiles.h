#pragma once
// Where the double keeps a database. Without QUILLMERE_OCI_DOUBLE_DIR every database lives in
// memory and only the sessions of one process share it; with it, each database is a file in
// that folder, so the program, a script that prepares rows and a check afterwards, each a
// process of its own, work on the same data as clients of one server do.

#include <sqlite3.h>
#include <string>

namespace OciDouble {

struct TDatabaseLocation
{
    std::string Name; // what sqlite3_open_v2 opens
    int Flags = 0;
    bool InFile = false;
};

TDatabaseLocation LocateDatabase(const std::string &database);

// The file name a database's name gives: letters, digits and "_" only, so that no connect
// string reaches outside the folder.
std::string DatabaseFileName(const std::string &database);

// Readies a new connection to a database: a file database lets readers go on while one
// session writes, shows a reader only committed rows, waits for another process's write
// instead of failing, and has a commit on disk when it returns.
bool PrepareConnection(sqlite3 *db, const TDatabaseLocation &location, std::string &failure);

} // namespace OciDouble
