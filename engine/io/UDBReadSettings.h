#pragma once
// How many rows a database reader fetches per round trip: "ReadBuffer" of section "DBRead"
// in the per-user "config.ini", or of the older section "Unload" while the new one says 50.

#include "foundation/UObject.h"

#include <QString>

class TDBReadSettings final : public TObject
{
    QM_OBJECT(UDBReadSettings, TDBReadSettings)
public:
    // Read from the file on the first call unless Load or SetReadBuffer came first.
    static int ReadBuffer();
    static void Load();
    // A missing file gives 50.
    static void LoadFromFile(const QString &fileName);
    static void SetReadBuffer(int rows);
    static QString ConfigFileName();
};
