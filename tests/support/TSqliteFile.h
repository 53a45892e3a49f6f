#pragma once
// A test's own connection to a SQLite file, beside the parts under test: for set-up and for
// checking what they wrote. The provider must be registered first.

#include "platform/dac/UDacConnection.h"
#include "platform/dac/UDacQuery.h"

#include <QStringList>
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
