// Binds: the values of one iteration of an execution, taken from the arrays the client
// bound by name, into a prepared SQLite statement. Which bind serves which parameter is
// found once per prepared statement, not once per row.

#include "tests/doubles/oci/OciDoubleCore.h"
#include "tests/doubles/oci/OciDoubleTypedValues.h"

#include <cmath>

using namespace UOci;

namespace OciDouble {

// SQLite keeps only 15 digits of a number text it converts; a longer one is stored as a
// blob of its text, which no affinity touches.
bool IsLongNumberText(std::string_view text)
{
    // A sign is allowed in front and one point anywhere. Zeros before the first nonzero digit are
    // skipped, even after the point, so -000123.450 counts six digits and 0.000123 counts three.
    // Trailing zeros count. Any other character, or a second point, means the text is not a
    // number, and the function returns false, as it does for an empty text.
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    int digits = 0;
    bool point = false;
    bool leading = true;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && !point) {
            point = true;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            if (c != '0')
                leading = false;
            if (!leading)
                ++digits;
        } else {
            return false;
        }
    }
    return digits > 15;
}

namespace {

// Binds one iteration's value of one bind to a 1-based SQLite parameter, converting by the
// client's external type. Any type the switch does not list fails.
sword BindValue(sqlite3_stmt *cursor, int index, const TRowValue &bind, bool singleByteCharset, OCIError *error)
{
    // Without an indicator array the value is never NULL.
    const sb2 indicator = bind.Indicator != nullptr ? *bind.Indicator : 0;
    if (indicator == OCI_IND_NULL)
        return sqlite3_bind_null(cursor, index) == SQLITE_OK ? OCI_SUCCESS : Fail(error, 3115, "bind failed");
    // Without a length array, each element is taken as its full buffer size.
    const auto length = static_cast<std::size_t>(bind.Length != nullptr ? *bind.Length : bind.ValueSize);
    const char *data = static_cast<const char *>(bind.Value);
    switch (bind.ExternalType) {
    case SQLT_CHR:
    case SQLT_LNG:
    case SQLT_AFC: {
        if (length == 0) // the server stores an empty text as NULL
            return sqlite3_bind_null(cursor, index), OCI_SUCCESS;
        // Most texts pass through the database's character set unchanged: they are bound
        // from the client's buffer as they are.
        std::string converted;
        std::string_view text(data, length);
        // Only a single-byte database converts, and NCHAR texts are left as they are.
        if (singleByteCharset && bind.CharsetForm != SQLCS_NCHAR) {
            converted = ThroughCharset(std::string(text), singleByteCharset, bind.CharsetForm);
            text = converted;
        }
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the converted buffer may go out of
        // scope after the bind.
        if (IsLongNumberText(text))
            sqlite3_bind_blob(cursor, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        else
            sqlite3_bind_text(cursor, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return OCI_SUCCESS;
    }
    case SQLT_INT: {
        sqlite3_int64 number = 0;
        // The integer's width is taken from the element size; 1-byte and other sizes fail.
        if (bind.ValueSize == 8)
            number = *reinterpret_cast<const std::int64_t *>(data);
        else if (bind.ValueSize == 4)
            number = *reinterpret_cast<const std::int32_t *>(data);
        else if (bind.ValueSize == 2)
            number = *reinterpret_cast<const std::int16_t *>(data);
        else
            return Fail(error, 3115, "unsupported network datatype or representation");
        sqlite3_bind_int64(cursor, index, number);
        return OCI_SUCCESS;
    }
    case SQLT_BDOUBLE:
    case SQLT_FLT: {
        if (bind.ValueSize != 8)
            return Fail(error, 3115, "unsupported network datatype or representation");
        // NaN and -0 are kept as the blobs the double stores them as: SQLite makes a NaN NULL
        // and keeps -0 as 0.
        const double number = *reinterpret_cast<const double *>(data);
        if (std::isnan(number))
            sqlite3_bind_blob(cursor, index, "NaN", 3, SQLITE_STATIC);
        else if (number == 0 && std::signbit(number))
            sqlite3_bind_blob(cursor, index, "-0", 2, SQLITE_STATIC);
        else
            sqlite3_bind_double(cursor, index, number);
        return OCI_SUCCESS;
    }
    case SQLT_BOL: {
        if (bind.ValueSize != static_cast<sb8>(sizeof(int)))
            return Fail(error, 3115, "unsupported network datatype or representation");
        // Any nonzero int binds as 1.
        sqlite3_bind_int(cursor, index, *reinterpret_cast<const int *>(data) != 0 ? 1 : 0);
        return OCI_SUCCESS;
    }
    case SQLT_BIN:
    case SQLT_LBI:
        // An empty binary value is stored as NULL, like an empty text.
        if (length == 0)
            return sqlite3_bind_null(cursor, index), OCI_SUCCESS;
        sqlite3_bind_blob(cursor, index, data, static_cast<int>(length), SQLITE_TRANSIENT);
        return OCI_SUCCESS;
    case SQLT_DAT: {
        // The seven bytes of the DATE format hold the century and the year each offset by 100, the
        // month and day as they are, and the hour, minute and second each offset by 1. A first
        // byte below 100 gives a negative year: bytes 99 and 99 give -(1*100+1) = -101.
        const auto *bytes = reinterpret_cast<const ub1 *>(data);
        TDateTime value(OCI_DTYPE_TIMESTAMP);
        value.Year = bytes[0] >= 100 ? (bytes[0] - 100) * 100 + (bytes[1] - 100)
                                     : -((100 - bytes[0]) * 100 + (100 - bytes[1]));
        value.Month = bytes[2];
        value.Day = bytes[3];
        value.Hour = bytes[4] - 1;
        value.Minute = bytes[5] - 1;
        value.Second = bytes[6] - 1;
        const std::string text = DateText(value, false, false);
        sqlite3_bind_text(cursor, index, text.c_str(), -1, SQLITE_TRANSIENT);
        return OCI_SUCCESS;
    }
    case SQLT_TIMESTAMP:
    case SQLT_TIMESTAMP_TZ:
    case SQLT_TIMESTAMP_LTZ: {
        // The bound element is a pointer to a descriptor, which is looked up among the double's
        // handles; an unknown descriptor, or one without a value, fails.
        auto *value = dynamic_cast<TDateTime *>(FindAny(*reinterpret_cast<void *const *>(data)));
        if (value == nullptr || !value->HasValue)
            return Fail(error, 1891, "Datetime/Interval internal error");
        // The last argument is true for TIMESTAMP_TZ and TIMESTAMP_LTZ and false for plain
        // TIMESTAMP.
        const std::string text = DateText(*value, true, bind.ExternalType != SQLT_TIMESTAMP);
        sqlite3_bind_text(cursor, index, text.c_str(), -1, SQLITE_TRANSIENT);
        return OCI_SUCCESS;
    }
    case SQLT_INTERVAL_YM:
    case SQLT_INTERVAL_DS:
        return BindInterval(cursor, index, *reinterpret_cast<void *const *>(data), bind.ExternalType, error);
    case SQLT_CLOB:
    case SQLT_BLOB: {
        // A CLOB's bytes bind as text and a BLOB's as a blob, both copied by SQLite.
        auto *lob = Find<TLob>(*reinterpret_cast<void *const *>(data), OCI_DTYPE_LOB);
        if (lob == nullptr)
            return Fail(error, 22275, "invalid LOB locator specified");
        if (bind.ExternalType == SQLT_CLOB)
            sqlite3_bind_text(cursor, index, lob->Data.data(), static_cast<int>(lob->Data.size()),
                              SQLITE_TRANSIENT);
        else
            sqlite3_bind_blob(cursor, index, lob->Data.data(), static_cast<int>(lob->Data.size()),
                              SQLITE_TRANSIENT);
        return OCI_SUCCESS;
    }
    default:
        return Fail(error, 3115, "unsupported network datatype or representation");
    }
}

} // namespace

// Picks element row from the client's arrays. The value pointer moves by row times ValueSize
// bytes, so row 3 of 8-byte values starts 24 bytes in, while the indicator and length pointers
// move by row elements.
TRowValue RowOf(const TBind &bind, ub4 row)
{
    TRowValue value;
    value.Value = static_cast<const char *>(bind.Value) + static_cast<std::size_t>(bind.ValueSize) * row;
    value.ValueSize = bind.ValueSize;
    value.ExternalType = bind.ExternalType;
    value.Indicator = bind.Indicator != nullptr ? bind.Indicator + row : nullptr;
    value.Length = bind.Length != nullptr ? bind.Length + row : nullptr;
    value.CharsetForm = bind.CharsetForm;
    return value;
}

// Matches each SQLite parameter, by position from 1, to the bind of its name, so binds[k] serves
// parameter k+1 as BindRow expects. The first character of a parameter name is its prefix and is
// skipped, and the name is upper-cased for the lookup. A parameter with no bind fails the whole
// statement.
sword ParameterBinds(const TStmt &stmt, sqlite3_stmt *cursor, std::vector<const TBind *> &binds, OCIError *error)
{
    const int parameters = sqlite3_bind_parameter_count(cursor);
    // The vector is refilled, not appended to.
    binds.clear();
    for (int index = 1; index <= parameters; ++index) {
        const char *parameterName = sqlite3_bind_parameter_name(cursor, index);
        const auto bind = stmt.Binds.find(Upper(parameterName != nullptr ? parameterName + 1 : ""));
        if (bind == stmt.Binds.end())
            return Fail(error, 1008, "not all variables bound");
        binds.push_back(bind->second);
    }
    return OCI_SUCCESS;
}

// Binds every parameter for one row and stops at the first failure, leaving the parameters already
// bound as they are.
sword BindRow(sqlite3_stmt *cursor, const std::vector<const TBind *> &binds, ub4 row, bool singleByteCharset,
              OCIError *error)
{
    for (std::size_t k = 0; k < binds.size(); ++k) {
        const sword bound = BindValue(cursor, static_cast<int>(k + 1), RowOf(*binds[k], row), singleByteCharset, error);
        if (bound != OCI_SUCCESS)
            return bound;
    }
    return OCI_SUCCESS;
}

} // namespace OciDouble
