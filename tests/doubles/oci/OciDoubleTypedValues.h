#pragma once
// Values of the types that neither SQLite nor the double's NUMBER and date rules hold as they
// are: BOOLEAN (23ai), INTERVAL YEAR TO MONTH and DAY TO SECOND, and the BINARY_FLOAT and
// BINARY_DOUBLE values NaN, the infinities and -0.
//
// As the double keeps them in SQLite: a BOOLEAN as the integer 1 or 0; a YEAR TO MONTH
// interval as its count of months; a DAY TO SECOND interval as the text
// "[-]D HH:MI:SS.FFFFFFFFF"; NaN and -0 as the blobs "NaN" and "-0" (SQLite makes a NaN
// NULL and stores -0 as the integer 0), the infinities as SQLite's own.

#include "tests/doubles/oci/OciDoubleCore.h"

#include <string>

namespace OciDouble {

// A BOOLEAN from a number (0 is FALSE, any other TRUE) or a text (SQL Language Reference,
// Boolean Data Type: 'true', 'yes', 'on', '1', 't', 'y' and 'false', 'no', 'off', '0', 'f',
// 'n' in any case); another text is refused.
bool BooleanOfNumber(double number);
bool BooleanOfText(const std::string &text);

// An interval's fields as the qualifier of a literal or a type names them: YEAR, MONTH, DAY,
// HOUR, MINUTE or SECOND.
struct TIntervalQualifier
{
    std::string Leading;
    std::string Trailing; // empty: the leading field alone
    int LeadingPrecision = 2;
    int FractionDigits = 6;
    bool YearToMonth() const { return Leading == "YEAR" || Leading == "MONTH"; }
};

// An interval as the double keeps it, from a literal's text read by its qualifier (SQL
// Language Reference, Interval Literals); ORA-01867 for a text that is none, ORA-01873 for a
// leading field of more digits than its precision.
std::string StoredInterval(const std::string &text, const TIntervalQualifier &qualifier);
// A kept interval written as the server writes one without a format: a sign, the leading
// field in its precision's digits, the other fields, the fraction in its digits
// ("+01-02", "+03 04:05:06.700000").
std::string IntervalText(const std::string &stored, bool yearToMonth, int leadingPrecision, int fractionDigits);
// The qualifier a declared interval type names.
TIntervalQualifier QualifierOfType(const TOracleType &type);

// An interval descriptor of the client (OCI_DTYPE_INTERVAL_YM or _DS). Every field carries
// the value's sign, and the fraction is in nanoseconds, as OCIIntervalGetDaySecond hands
// them out.
struct TInterval : THandle
{
    explicit TInterval(ub4 type) : THandle(type) {}
    bool HasValue = false;
    sb4 Years = 0, Months = 0;
    sb4 Days = 0, Hours = 0, Minutes = 0, Seconds = 0, Fraction = 0;
};
// The interval as the double keeps it, and a descriptor set from a kept one.
std::string StoredIntervalOf(const TInterval &interval);
void SetIntervalFromStored(TInterval &interval, const std::string &stored);
// A kept interval into an interval define's descriptor, or a bound one into a statement.
sword DefineInterval(const TValue &value, const TOracleType &column, ub2 externalType, void *descriptor,
                     OCIError *error);
sword BindInterval(sqlite3_stmt *cursor, int index, void *descriptor, ub2 externalType, OCIError *error);

// A BINARY_DOUBLE as the double keeps it, and back.
void ResultBinary(sqlite3_context *context, double value);
bool IsSpecialBinaryText(const std::string &bytes);
double BinaryOf(sqlite3_value *value);
// The text the server gives NaN and the infinities ("Nan", "Inf", "-Inf"); empty for
// another value.
std::string SpecialBinaryText(double value);

void RegisterTypedValueFunctions(sqlite3 *db, TSession *session);

} // namespace OciDouble
