#pragma once
// The SQLite writer of the test kind: the database writer as it is, one row at a time.

#include "engine/io/UUniDBWriter.h"

class TSqliteWriter final : public TUniDBWriter
{
    QM_OBJECT(USqliteWriter, TSqliteWriter)
};
