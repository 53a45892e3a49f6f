#pragma once
// Fetched values into the client's defines.

#include "tests/doubles/oci/OciDoubleCore.h"

namespace OciDouble {

// Writes the value kept for a row of the fetch into the define, as its external type says;
// truncated is set when a value was cut to the define's size (ORA-01406 for the fetch).
sword WriteDefine(TStmt &stmt, TDefine &define, const TColumn &column, const TValue &kept, ub4 row,
                  bool &truncated, OCIError *error);

} // namespace OciDouble
