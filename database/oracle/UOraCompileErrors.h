#pragma once
// What a script is told of a stored PL/SQL unit the server created with compilation errors:
// the server's warning, then each error ALL_ERRORS keeps for the unit, with its line and
// column, so the log and the SQL window can say what is wrong without a second look.

#include "platform/dac/UDacDriver.h"

#include <QString>

class TDacConnection;

namespace UOraCompileErrors {
// ORA-24344: success with compilation error.
constexpr int CompilationWarning = 24344;

// The warning, and on the lines after it the errors of the unit the statement creates
// ("PROCEDURE SCOTT.BROKEN, line 3, column 3: PL/SQL: ORA-00942: ..."); the warning alone when
// the statement creates no unit the text names or its errors cannot be read.
QString Describe(TDacConnection &connection, const QString &statement, const TDacWarning &warning);
} // namespace UOraCompileErrors
