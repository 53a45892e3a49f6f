#pragma once
// A fresh SQLite file per test, opened through the provider as the program opens it.

#include "foundation/UException.h"
#include "platform/sqlite/SQLiteUniProvider.h"
#include "platform/dac/UDacConnection.h"
#include "platform/dac/UDacQuery.h"
#include "tests/support/TSqliteFile.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

class TSQLiteTestDatabase
{
    // First, so the folder outlives the connections.
    QTemporaryDir m_dir;

public:
    TSQLiteTestDatabase()
    {
        TSQLiteUniProvider::Register();
        FileName = m_dir.filePath(QStringLiteral("test.db"));
        Connection = Open();
    }

    // Another connection on the same file, to see what was committed.
    std::unique_ptr<TDacConnection> Open() const
    {
        auto connection = std::make_unique<TDacConnection>();
        TSqliteFile::Open(*connection, FileName);
        return connection;
    }

    void Exec(const QString &sql) { Connection->ExecSQL(sql); }

    qint64 Count(const QString &table, TDacConnection *connection = nullptr)
    {
        TDacQuery query(connection != nullptr ? connection : Connection.get());
        query.SetSQL(QStringLiteral("select count(*) from ") + table);
        query.Open();
        return query.Fields(0).AsLargeInt();
    }

    QString FileName;
    std::unique_ptr<TDacConnection> Connection;
};
