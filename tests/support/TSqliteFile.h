#pragma once
// A test's own connection to a SQLite file, beside the parts under test: for set-up and for
// checking what they wrote; and a fresh file per test. The one place tests open SQLite files
// (the test kind's fixture builds on it). The provider must be registered first, which
// TSQLiteTestDatabase does itself.

#include "platform/dac/UDacConnection.h"
#include "platform/dac/UDacQuery.h"
#include "platform/sqlite/SQLiteUniProvider.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace TSqliteFile {
// Opens the file on the connection, making it when it is missing.
inline void Open(TDacConnection &connection, const QString &path)
{
    connection.ProviderName = QStringLiteral("SQLite");
    connection.Database = path;
    connection.SpecificOptions.SetValues(QStringLiteral("ForceCreateDatabase"), QStringLiteral("True"));
    connection.Connect();
}

// Makes the file with the statements run on it, and lets it go.
inline void Make(const QString &path, const QStringList &statements = {})
{
    TDacConnection connection;
    Open(connection, path);
    for (const QString &statement : statements)
        connection.ExecSQL(statement);
    connection.Disconnect();
}

// Every row of the statement, each value as the layer writes it; NULL as "<null>".
inline std::vector<QStringList> Rows(TDacConnection &connection, const QString &sql)
{
    TDacQuery query(&connection);
    query.SetSQL(sql);
    query.Open();
    std::vector<QStringList> rows;
    for (; !query.Eof(); query.Next()) {
        QStringList row;
        for (int i = 0; i < query.FieldCount(); ++i)
            row << (query.Fields(i).IsNull() ? QStringLiteral("<null>") : query.Fields(i).AsString());
        rows.push_back(row);
    }
    return rows;
}
} // namespace TSqliteFile

// A fresh SQLite file per test, opened through the provider as the program opens it.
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
