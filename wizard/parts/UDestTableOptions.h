#pragma once
// The target table of a table destination: its name, the load type, the update key and the
// SQL file that replaces the database as the target when one is named.

#include "engine/model/UDataConvertModel.h"

#include <QString>

class TDestTableOptions final : public TDataConvertModel
{
    QM_OBJECT(UDestTableOptions, TDestTableOptions)
public:
    // "DestTable", "LoadType" (0 Append, 1 Replace, 2 Update, 3 Upsert; an empty load type
    // becomes "Replace" first, any other text writes no key), "UpdateKey" (only for Update
    // and Upsert: the other load types use no key), "SaveToSqlFile", "SqlToSqlEncoding".
    void SaveToIni(TMyIniFile &ini, const QString &section) const override;
    // An empty "DestTable" reads the older "Table"; a missing or empty "LoadType" is
    // "Append", 0 to 3 and the four names in any letter case are those types, and any other
    // value is kept in InvalidLoadType for the run to refuse; "UpdateKey" is always read.
    void LoadFromIni(const TMyIniFile &ini, const QString &section) override;
    // All fields but Schema, with case.
    bool SameAs(const TDataConvertModel &other) const override;

    // Update and Upsert find rows by the update key.
    bool UsesUpdateKey() const;

    // Not saved: the schema its owner sets, for the page.
    QString Schema;
    QString DestTable;
    // "Append", "Replace", "Update", "Upsert", or "Struct Only" (structure only, no rows).
    // Saving turns an empty one into "Replace", so that the model says what the file says.
    mutable QString LoadType;
    QString UpdateKey;
    // The "LoadType" value of the file when it names no load type; a run refuses it.
    QString InvalidLoadType;
    // Not empty: the copy writes SQL statements into this file instead of the database.
    QString SaveToSqlFile;
    QString SqlToSqlEncoding;
};
