#pragma once
// The Oracle target writer: one row at a time, no BFILE columns, and no column whose source
// values Oracle would not convert.

#include "engine/io/UUniDBWriter.h"

class TOracleWriter final : public TUniDBWriter
{
    QM_OBJECT(UOracleWriter, TOracleWriter)
public:
    // Oracle converts RAW and BLOB into each other, and RAW into text as its hexadecimal;
    // it has no conversion from a BLOB into text, nor between a character large object and
    // a binary column either way (ORA-00932), so such a column is refused before any row,
    // and before the target is emptied.
    void CheckSourceColumns(const TDataReader &reader) const override;

protected:
    void InitWriteMode() override;
    // Raises "BFILE is not supported now." before anything is emptied.
    void CheckColumns() override;
};
