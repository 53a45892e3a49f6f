// Copies one table between two SQLite files with SQLite's C API alone: each value bound as
// it was read, one prepared insert, a commit every N rows. No copy that commits as often can
// take less; the benchmark prints it beside the engine to show what those commits cost.
//
// sqlite-copy <source.db> <target.db> <table> <columns> <commit every>

#include <sqlite3.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <string>

namespace {
// Copies the chosen columns of one table from a source SQLite file into the same table and columns
// of a target file. It prepares one SELECT on the source and one INSERT with a ? for each result
// column, both opened read-write on existing files. Each source row is bound value by value
// according to its storage class, inserted, and committed every N rows inside an explicit
// transaction. Any failure prints SQLite's message and exits 1.
bool Exec(sqlite3 *db, const char *sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
    return false;
}
} // namespace

int main(int argc, char **argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: sqlite-copy <source.db> <target.db> <table> <columns> <commit every>\n");
        return 2;
    }
    const std::string table = argv[3];
    const std::string columns = argv[4];
    // Zero, negative or non-numeric input means a commit after every row.
    const long commitEvery = std::max(1L, std::atol(argv[5]));
    sqlite3 *source = nullptr;
    sqlite3 *target = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(argv[1], &source, flags, nullptr) != SQLITE_OK ||
        sqlite3_open_v2(argv[2], &target, flags, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot open the databases\n");
        return 1;
    }
    sqlite3_stmt *read = nullptr;
    sqlite3_stmt *write = nullptr;
    const std::string select = "select " + columns + " from " + table;
    if (sqlite3_prepare_v2(source, select.c_str(), -1, &read, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(source));
        return 1;
    }
    const int count = sqlite3_column_count(read);
    std::string marks;
    // For example, three columns give "?,?,?".
    for (int i = 0; i < count; ++i)
        marks += i == 0 ? "?" : ",?";
    const std::string insert = "insert into " + table + " (" + columns + ") values (" + marks + ")";
    if (sqlite3_prepare_v2(target, insert.c_str(), -1, &write, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(target));
        return 1;
    }
    if (!Exec(target, "begin"))
        return 1;
    long rows = 0;
    // Any step result other than SQLITE_ROW ends the loop.
    while (sqlite3_step(read) == SQLITE_ROW) {
        for (int c = 0; c < count; ++c) {
            // The storage class is read per value, so one column can bind as different types in
            // different rows.
            switch (sqlite3_column_type(read, c)) {
            case SQLITE_INTEGER:
                sqlite3_bind_int64(write, c + 1, sqlite3_column_int64(read, c));
                break;
            case SQLITE_FLOAT:
                sqlite3_bind_double(write, c + 1, sqlite3_column_double(read, c));
                break;
            case SQLITE_NULL:
                sqlite3_bind_null(write, c + 1);
                break;
            case SQLITE_BLOB:
                // SQLITE_TRANSIENT makes SQLite copy the value, because the column pointer is
                // valid only until the source steps again.
                sqlite3_bind_blob(write, c + 1, sqlite3_column_blob(read, c), sqlite3_column_bytes(read, c),
                                  SQLITE_TRANSIENT);
                break;
            // Covers SQLITE_TEXT, the one class left.
            default:
                sqlite3_bind_text(write, c + 1, reinterpret_cast<const char *>(sqlite3_column_text(read, c)),
                                  sqlite3_column_bytes(read, c), SQLITE_TRANSIENT);
                break;
            }
        }
        if (sqlite3_step(write) != SQLITE_DONE) {
            std::fprintf(stderr, "%s\n", sqlite3_errmsg(target));
            return 1;
        }
        // Reset keeps the bindings; every parameter is bound again for the next row anyway.
        sqlite3_reset(write);
        // With 1000, a commit and a new begin follow rows 1000, 2000 and so on. For 2500 rows the
        // last 500 are committed after the loop.
        if (++rows % commitEvery == 0 && !(Exec(target, "commit") && Exec(target, "begin")))
            return 1;
    }
    if (!Exec(target, "commit"))
        return 1;
    sqlite3_finalize(read);
    sqlite3_finalize(write);
    sqlite3_close(source);
    sqlite3_close(target);
    std::printf("rows=%ld\n", rows);
    return 0;
}
