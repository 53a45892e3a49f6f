#pragma once
// The server's value rules as SQL functions on every session's connection: a value written
// into a column of an Oracle type (QM_STORE), the conversions TO_DATE, TO_TIMESTAMP[_TZ],
// TO_CHAR and TO_NUMBER by a mask or the session's NLS settings, SYSDATE and SYSTIMESTAMP,
// and the text functions where '' is NULL. The SQL the double runs calls them by name:
//   QM_STORE(declared_type, value, value_kind)
//   QM_TO_DATE(x [, mask])  QM_TO_TIMESTAMP(x [, mask])  QM_TO_TIMESTAMP_TZ(x [, mask])
//   QM_TO_CHAR(x, value_kind [, mask])  QM_TO_NUMBER(x [, mask])
//   QM_SYSDATE()  QM_SYSTIMESTAMP()
//   QM_NVL(a, b)  QM_CONCAT(a, b)  QM_SUBSTR(s, p [, n])  QM_TRIM(s)  QM_LTRIM(s [, set])
//   QM_RTRIM(s [, set])
// value_kind is NUMBER, CHAR, DATE, TIMESTAMP, TIMESTAMP_TZ, RAW, CLOB, BLOB, LONG or NULL;
// TIMESTAMP(n) and TIMESTAMP_TZ(n) name the fractional digits that TO_CHAR writes for FF
// (6 without). Failures come back as "ORA-nnnnn: text".

#include "tests/doubles/oci/OciDoubleCore.h"

#include <string>

namespace OciDouble {

void RegisterValueFunctions(sqlite3 *db, TSession *session);
// The character, RAW and number functions (OciDoubleTextFunctions.cpp) and the date
// functions (OciDoubleDateFunctions.cpp).
void RegisterTextFunctions(sqlite3 *db, TSession *session);
void RegisterDateFunctions(sqlite3 *db, TSession *session);

// A DATE or TIMESTAMP as the double keeps it, written in the session's NLS format for its
// type, as a server hands a date-time column to a character define.
std::string DateAsText(const std::string &stored, const TOracleType &type, const TNls &nls);

// Sets the failure on the error handle and returns OCI_ERROR.
sword FailWith(OCIError *error, const TOraError &failure);

} // namespace OciDouble
