#pragma once
// Oracle's NUMBER as the double computes it: decimal values of up to 38 digits, rounded to a
// column's scale and refused beyond its precision; texts read as numbers by the session's
// decimal character; TO_CHAR and TO_NUMBER by number format models.

#include "tests/doubles/oci/OciDoubleCore.h"
#include "tests/doubles/oci/OciDoubleNls.h"

#include <optional>
#include <string>

namespace OciDouble {

// Digits * 10^Exponent; Digits has no leading or trailing zeros and is empty for zero.
struct TDecimal
{
    bool Negative = false;
    std::string Digits;
    int Exponent = 0;
};

// A number literal as the server reads a text: blanks around it, a sign, digits with the
// decimal character, an exponent. Nothing else.
std::optional<TDecimal> ParseDecimal(const std::string &text, char decimalCharacter);
// A binary number as printf's "%.15g" writes it in the C locale: 15 significant digits,
// which SQLite keeps of a REAL.
std::string RealText(double value);
TDecimal DecimalOf(sqlite3_int64 value);
TDecimal DecimalOf(double value);
// The value of a SQLite number or number text (decimal point, as the double stores it).
TDecimal DecimalOfValue(sqlite3_value *value);

// "123.45", "-0.5", "1200": every digit, no exponent.
std::string PlainText(const TDecimal &value, char decimalCharacter = '.');
// The text the server gives a number converted without a format: no zero before the decimal
// character (".5", "-.5").
std::string NumberText(const TDecimal &value, char decimalCharacter);

TDecimal RoundedToScale(const TDecimal &value, int scale);
// The value a column of the type keeps: NUMBER(p,s) rounded to s and refused with
// ORA-01438 beyond p digits, FLOAT(b) rounded to its decimal digits, NUMBER to 38 digits.
TDecimal StoredNumber(const TDecimal &value, const TOracleType &type);

// Sets a number as the double keeps it in SQLite: an INTEGER when it is a whole number that
// fits, a REAL when it has at most 15 significant digits (which a double holds exactly as
// text), else the text of all its digits as a blob, which no column affinity rounds.
void ResultDecimal(sqlite3_context *context, const TDecimal &value);

// TO_CHAR(number, mask) for the elements 9 0 , . G D $ L S MI PR FM.
std::string NumberByMask(const TDecimal &value, const std::string &mask, const TNls &nls);
// TO_NUMBER(text, mask) for the same elements.
TDecimal NumberFromMask(const std::string &text, const std::string &mask, const TNls &nls);

} // namespace OciDouble
