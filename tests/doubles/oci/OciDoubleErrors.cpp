// Oracle's errors as the double gives them: "ORA-nnnnn: text" on the error handle, and the
// server's error for each failure SQLite reports.

#include "tests/doubles/oci/OciDoubleCore.h"

#include "tests/doubles/oci/OciDoubleConstraints.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace OciDouble {

sword Fail(OCIError *error, sb4 code, const std::string &text)
{
    return FailWith(error, OraError(code, text));
}

TError OraError(sb4 code, const std::string &text)
{
    char prefix[16];
    std::snprintf(prefix, sizeof(prefix), "ORA-%05d: ", code);
    return TError{code, prefix + WithoutMarks(text)};
}

sword FailWith(OCIError *error, const TError &failure)
{
    if (auto *handle = Find<TErrorHandle>(error, UOci::OCI_HTYPE_ERROR))
        handle->LastError = failure;
    return UOci::OCI_ERROR;
}

TError ErrorFromSqlite(sqlite3 *db)
{
    const std::string message = db != nullptr ? sqlite3_errmsg(db) : "no database";
    const auto startsWith = [&](const char *prefix) { return message.rfind(prefix, 0) == 0; };
    // The double's own functions fail with the server's message.
    if (startsWith("ORA-") && message.size() > 11 && message.compare(9, 2, ": ") == 0)
        return OraError(std::atoi(message.c_str() + 4), message.substr(11));
    if (startsWith("no such table"))
        return OraError(942, "table or view does not exist");
    if (startsWith("no such column: ")) {
        const std::string named = message.substr(std::strlen("no such column: "));
        const std::string column = named.find(CaseMark) != std::string::npos ? named : Upper(named);
        return OraError(904, "\"" + column + "\": invalid identifier");
    }
    // Oracle's constraint errors name the schema and the constraint (Error Messages,
    // ORA-00001, ORA-02290) or the schema, table and column (ORA-01400).
    const std::string schema = db != nullptr ? SessionSchema(db) : std::string();
    if (startsWith("UNIQUE constraint failed: ")) {
        std::string list = message.substr(std::strlen("UNIQUE constraint failed: "));
        std::string table;
        std::vector<std::string> columns;
        for (std::size_t start = 0; start < list.size();) {
            auto end = list.find(", ", start);
            const std::string item = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
            const auto dot = item.find('.');
            table = item.substr(0, dot);
            columns.push_back(dot == std::string::npos ? item : item.substr(dot + 1));
            start = end == std::string::npos ? list.size() : end + 2;
        }
        const std::string name = UniqueConstraintName(db, table, columns);
        return OraError(1, "unique constraint (" + (name.empty() ? list : schema + "." + name) + ") violated");
    }
    if (startsWith("NOT NULL constraint failed: ")) {
        std::string target = message.substr(std::strlen("NOT NULL constraint failed: "));
        const auto dot = target.find('.');
        if (dot != std::string::npos)
            target = "\"" + schema + "\".\"" + target.substr(0, dot) + "\".\"" + target.substr(dot + 1) + "\"";
        return OraError(1400, "cannot insert NULL into (" + target + ")");
    }
    if (startsWith("CHECK constraint failed: "))
        return OraError(2290,
                    "check constraint (" + schema + "." + message.substr(std::strlen("CHECK constraint failed: ")) +
                        ") violated");
    if (message.find("already exists") != std::string::npos)
        return OraError(955, "name is already used by an existing object");
    if (message.find("syntax error") != std::string::npos ||
        message.find("incomplete input") != std::string::npos)
        return OraError(900, "invalid SQL statement");
    if (message.find("locked") != std::string::npos)
        return OraError(54, "resource busy and acquire with NOWAIT specified or timeout expired");
    return OraError(20000, message);
}

sword FailFromSqlite(OCIError *error, sqlite3 *db)
{
    const TError failure = ErrorFromSqlite(db);
    return FailWith(error, failure);
}

} // namespace OciDouble
