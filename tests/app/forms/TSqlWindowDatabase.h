#pragma once
// The database an SQL window runs on in its tests: a SQLite file holding T (ID, NAME) with
// the rows 1 'a', 2 'b' and 3 'c', logged on through the SQLite test kind.

#include "database/UDBLogon.h"
#include "database/UDBObjectFactory.h"
#include "foundation/UStringList.h"
#include "platform/sqlite/SQLiteUniProvider.h"
#include "tests/support/TSqliteFile.h"
#include "tests/testkind/UTestKind.h"

#include <QStandardPaths>
#include <memory>

namespace TSqlWindowDatabase {
// Once per test program, before the first Make.
inline void Register()
{
    QStandardPaths::setTestModeEnabled(true);
    TSQLiteUniProvider::Register();
    UTestKind::RegisterDatabaseClasses();
}

inline std::unique_ptr<TDBObjectFactory> Make(const QString &file)
{
    TSqliteFile::Make(file, {QStringLiteral("create table T (ID integer, NAME varchar(20))"),
                             QStringLiteral("insert into T values (1, 'a'), (2, 'b'), (3, 'c')")});
    auto database = std::make_unique<TDBObjectFactory>(QStringLiteral("Sqlite"));
    TStringList params;
    params.Add(QStringLiteral("sqlite_database=") + file);
    database->GetDBLogon()->LoginFromParams(params);
    return database;
}
} // namespace TSqlWindowDatabase
