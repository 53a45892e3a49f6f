#pragma once
// The SQLite provider: provider name "SQLite", Database is the file's path; options in
// USQLiteDriver.h, field types in USQLiteTypes.h.

#include "platform/dac/UDacProvider.h"

class TSQLiteUniProvider final : public TDacProvider
{
    QM_OBJECT(SQLiteUniProvider, TSQLiteUniProvider)
public:
    QString GetProviderName() const override;
    std::unique_ptr<IDacDriverConnection> CreateDriverConnection() const override;

    // Registers the class by its qualified name and the driver under "SQLite"; called once
    // at start-up (a static library cannot register itself).
    static void Register();
};
