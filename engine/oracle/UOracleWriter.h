#pragma once
// The Oracle target writer: one row at a time, and no BFILE columns.

#include "engine/io/UUniDBWriter.h"

class TOracleWriter final : public TUniDBWriter
{
    QM_OBJECT(UOracleWriter, TOracleWriter)
protected:
    void InitWriteMode() override;
    // Raises "BFILE is not supported now." before anything is emptied.
    void CheckColumns() override;
};
