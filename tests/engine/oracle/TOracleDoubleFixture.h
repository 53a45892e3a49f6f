#pragma once
// What the tests on the client-library double share: a logon to one of its databases,
// timestamps written as their fixed texts, and a copy from a statement of one connection
// into a table of another.

#include "engine/io/UUniDBReader.h"
#include "engine/oracle/UOracleWriter.h"
#include "platform/dac/UDacValueText.h"
#include "platform/oci/OracleUniProvider.h"
#include "tests/engine/TEngineFixture.h"

#include <QTest>

// "yyyy-mm-dd hh:nn:ss[.fffffffff]", with " +hh:mm" for the zoned form.
inline TSQLTimeStamp TimeStampOf(const char *text)
{
    TSQLTimeStamp stamp;
    if (!UDacValueText::ParseTimeStamp(QLatin1String(text), stamp))
        qFatal("not a timestamp: %s", text);
    return stamp;
}

inline TSQLTimeStampOffset TimeStampOffsetOf(const char *text)
{
    TSQLTimeStampOffset stamp;
    if (!UDacValueText::ParseTimeStampOffset(QLatin1String(text), stamp))
        qFatal("not a timestamp with a zone: %s", text);
    return stamp;
}

inline std::unique_ptr<TDacConnection> ConnectDouble(const QString &database)
{
    OracleUniProvider::RegisterProvider();
    auto connection = std::make_unique<TDacConnection>();
    connection->ProviderName = QStringLiteral("Oracle");
    connection->Server = database;
    connection->Username = QStringLiteral("scott");
    connection->Password = QStringLiteral("tiger");
    connection->SpecificOptions.SetValues(QStringLiteral("UseUnicode"), QStringLiteral("True"));
    connection->Connect();
    return connection;
}

// Copies every row the query selects into the target table the way a session does: the
// writer's structure is the target's own described columns, loaded by Append.
inline void CopyInto(TDacConnection *source, const QString &query, TDacConnection *target,
                     const QString &targetTable)
{
    TUniDBReader reader;
    reader.SetConnection(source);
    reader.Kind = QStringLiteral("Table");
    reader.SqlText = query;
    TTableStruct table;
    FillStructFromTable(table, *target, targetTable);
    table.SetDBKind(QStringLiteral("Oracle"));
    table.LoadType = QStringLiteral("Append");
    TOracleWriter writer;
    writer.SetConnection(target);
    writer.SetTableStruct(&table);
    QCOMPARE(CopyRows(reader, writer), QStringList());
}
