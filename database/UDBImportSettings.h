#pragma once
// The configured column type for columns whose type is not known: "config.ini" in the
// per-user folder, section [DBImport], key DefaultFieldType. Empty when the file or the
// key is missing, so each kind keeps its own default then.

#include "foundation/UObject.h"

#include <QString>

class TDBImportSettings final : public TObject
{
    QM_OBJECT(UDBImportSettings, TDBImportSettings)
public:
    // Read from the file on the first call unless Load or SetDefaultFieldType came first.
    static QString DefaultFieldType();
    // Reads the setting again from the per-user "config.ini".
    static void Load();
    // Reads the setting from the given file; a missing file gives the empty text.
    static void LoadFromFile(const QString &fileName);
    static void SetDefaultFieldType(const QString &fieldType);
    // The per-user "config.ini" the setting is read from.
    static QString ConfigFileName();
};
