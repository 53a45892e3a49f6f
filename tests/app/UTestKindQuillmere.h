#pragma once
// The program with the SQLite test kind on both sides instead of Oracle: the logons read
// the database file's path from "Database" in the sections "SourceDB" and "TargetDB", or
// from the argument "sqlite_database" (or "database").

#include "app/UHarrowgate.h"

class TTestKindQuillmere : public THarrowgate
{
    QM_OBJECT(UTestKindQuillmere, TTestKindQuillmere)

public:
    static TApp *Instance() { return InstanceOf<TTestKindQuillmere>(); }

protected:
    void InitSourceDBKind() override { SetSourceDBKind(QStringLiteral("Sqlite")); }
    void InitDestDBKind() override { SetDestDBKind(QStringLiteral("Sqlite")); }
};
