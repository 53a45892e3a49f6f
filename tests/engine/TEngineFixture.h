#pragma once
// What the engine's end-to-end tests share: the registered kinds, a SQLite database with
// its statements recorded, a target structure read from a table, and the record loop's
// calling order over a reader and a writer.

#include "database/UDatabaseClassInit.h"
#include "engine/UEngineClassInit.h"
#include "engine/io/UDataReader.h"
#include "engine/io/UTableStruct.h"
#include "foundation/UException.h"
#include "platform/dac/UDacQuery.h"
#include "tests/support/TSqliteFile.h"
#include "tests/testkind/TSqliteFixture.h"
#include "tests/testkind/engine/UTestKindEngine.h"

#include <QStringList>
#include <vector>

inline void RegisterEngineKinds()
{
    UDatabaseClassInit::RegisterClasses();
    UEngineClassInit::RegisterClasses();
    UTestKind::RegisterEngineClasses();
}

inline void Exec(TDacConnection &connection, const QString &sql)
{
    connection.ExecSQL(sql);
}

// Every row of the statement, each value as the layer writes it; NULL as "<null>".
inline std::vector<QStringList> Rows(TDacConnection &connection, const QString &sql)
{
    return TSqliteFile::Rows(connection, sql);
}

// The columns, field types and declared types of a table, as the destination options
// give them to the writer.
inline void FillStructFromTable(TTableStruct &table, TDacConnection &connection, const QString &tableName,
                                const QString &kind = QStringLiteral("Sqlite"))
{
    table.Clear();
    table.SetDBKind(kind);
    table.TableName = tableName;
    TDacQuery query(&connection);
    query.SetSQL(QStringLiteral("select * from \"") + tableName + QStringLiteral("\" where 1=0"));
    query.Open();
    for (int i = 0; i < query.FieldCount(); ++i) {
        const TDacField &field = query.Fields(i);
        table.AllFieldNames->Add(field.FieldName());
        table.FieldNames->Add(field.FieldName());
        table.FieldTypes.insert(field.FieldName(), field.DataType());
        table.FieldDBTypes->Add(field.FieldName() + QLatin1Char('=') + field.Info().NativeType);
    }
}

// The record loop's calling order for one item; a failed value or row is counted and
// skipped as the loop does. Returns the failures' messages.
inline QStringList CopyRows(TDataReader &reader, TDataWriter &writer)
{
    QStringList failures;
    // Rows a writer sent in a block are settled in order, each as its own write.
    const auto settle = [&writer, &failures] {
        for (int sent = writer.SentRows(); sent > 0; --sent) {
            try {
                writer.SettleRow();
            } catch (const Exception &e) {
                failures << e.Message();
            }
        }
    };
    reader.Open();
    writer.BeforeWork();
    reader.GotoIndex(1);
    while (reader.HasNext()) {
        try {
            writer.BeginRow();
            for (int i = 0; i < reader.FieldCount(); ++i)
                writer.SetCell(i, reader.FilteredValue(i), reader.CellKind(i));
            writer.Write();
        } catch (const Exception &e) {
            failures << e.Message();
        }
        settle();
        reader.Next();
    }
    writer.SendHeldRows();
    settle();
    writer.AfterWork();
    reader.Close();
    return failures;
}
