// A fetched value written into a define as the client asked for it: in the define's external
// type and size, into descriptors, or piece by piece through a dynamic define's callback,
// with the indicator, length and return code OCI documents for each.

#include "tests/doubles/oci/OciDoubleDefineValues.h"

#include "tests/doubles/oci/OciDoubleNumbers.h"
#include "tests/doubles/oci/OciDoubleTypedValues.h"
#include "tests/doubles/oci/OciDoubleValues.h"
#include "tests/doubles/oci/OciDoubleZones.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <type_traits>

using namespace OciDouble;
using namespace UOci;

namespace {

// A number as the server writes it in text: no zero before the separator, the session's
// decimal character.
std::string OracleNumberText(std::string text, char decimal)
{
    if (text.rfind("0.", 0) == 0)
        text.erase(0, 1);
    else if (text.rfind("-0.", 0) == 0)
        text.erase(1, 1);
    std::replace(text.begin(), text.end(), '.', decimal);
    return text;
}

std::string TextOf(const TValue &value, const TColumn &column, char decimal)
{
    // BOOLEAN, intervals and the floating-point specials have texts of their own.
    const ub2 sqlType = column.Type.SqlType;
    if (sqlType == SQLT_BOL && value.Kind == SQLITE_INTEGER)
        return value.Integer != 0 ? "TRUE" : "FALSE";
    if (sqlType == SQLT_INTERVAL_YM || sqlType == SQLT_INTERVAL_DS)
        return IntervalText(value.Kind == SQLITE_INTEGER ? std::to_string(value.Integer) : value.Bytes,
                            sqlType == SQLT_INTERVAL_YM, column.Type.Precision, column.Type.Scale);
    if (sqlType == SQLT_IBDOUBLE || sqlType == SQLT_IBFLOAT) {
        const double real = value.Kind == SQLITE_FLOAT ? value.Real
                            : value.Kind == SQLITE_BLOB && IsSpecialBinaryText(value.Bytes)
                                ? std::strtod(value.Bytes.c_str(), nullptr)
                                : 0;
        const std::string special = SpecialBinaryText(real);
        if (!special.empty())
            return special;
    }
    const bool number = column.Type.SqlType == SQLT_NUM;
    switch (value.Kind) {
    case SQLITE_INTEGER:
        return std::to_string(value.Integer);
    case SQLITE_FLOAT:
        return number ? OracleNumberText(RealText(value.Real), decimal) : RealText(value.Real);
    default:
        return number && IsLongNumberText(value.Bytes) ? OracleNumberText(value.Bytes, decimal) : value.Bytes;
    }
}

double RealOf(const TValue &value)
{
    if (value.Kind == SQLITE_INTEGER)
        return static_cast<double>(value.Integer);
    if (value.Kind == SQLITE_FLOAT)
        return value.Real;
    return std::strtod(value.Bytes.c_str(), nullptr);
}

std::size_t CodePoints(const std::string &utf8)
{
    std::size_t count = 0;
    for (const char c : utf8)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

sword WriteDynamic(TDefine &define, ub4 row, const std::string &data, bool isNull, OCIError *error)
{
    std::size_t offset = 0;
    ub1 piece = OCI_FIRST_PIECE;
    do {
        void *buffer = nullptr;
        ub4 *length = nullptr;
        void *indicator = nullptr;
        ub2 *returnCode = nullptr;
        if (define.Callback(define.CallbackContext, reinterpret_cast<OCIDefine *>(&define), row, &buffer,
                            &length, &piece, &indicator, &returnCode) != OCI_CONTINUE)
            return Fail(error, 24343, "user defined callback error");
        if (length == nullptr || buffer == nullptr || (*length == 0 && offset < data.size()))
            return Fail(error, 24343, "user defined callback error");
        const std::size_t count = std::min<std::size_t>(*length, data.size() - offset);
        std::memcpy(buffer, data.data() + offset, count);
        *length = static_cast<ub4>(count);
        offset += count;
        // A piece the value goes on after is reported as a truncated value (-2: longer
        // than an indicator holds, ORA-01406); only the last piece says the value is whole.
        const bool more = offset < data.size();
        if (indicator != nullptr)
            *static_cast<sb2 *>(indicator) = isNull ? OCI_IND_NULL : more ? sb2(-2) : OCI_IND_NOTNULL;
        if (returnCode != nullptr)
            *returnCode = more ? OCI_RCODE_TRUNCATED : 0;
        piece = OCI_NEXT_PIECE;
    } while (offset < data.size());
    return OCI_SUCCESS;
}

} // namespace

sword OciDouble::WriteDefine(TStmt &stmt, TDefine &define, const TColumn &column, const TValue &kept,
                             ub4 row, bool &truncated, OCIError *error)
{
    // A local time zone column keeps the database zone's reading; the session sees its own.
    TValue shown;
    const bool local = column.Type.SqlType == SQLT_TIMESTAMP_LTZ && kept.Kind == SQLITE_TEXT;
    if (local) {
        shown = kept;
        shown.Bytes = InSessionZone(kept.Bytes, stmt.SvcCtx->Session->Nls.TimeZone);
    }
    const TValue &value = local ? shown : kept;
    const bool isNull = value.Kind == SQLITE_NULL;
    const char decimal = stmt.SvcCtx->Session->Nls.DecimalCharacter;
    // Object types, BFILE and VECTOR have no conversion to the plain external types.
    const ub2 sqlType = column.Type.SqlType;
    if (sqlType == SQLT_NTY || sqlType == SQLT_BFILE || sqlType == SQLT_VEC)
        return Fail(error, 932, "inconsistent datatypes: expected CHAR got " + column.Type.Name);
    if (define.Dynamic) {
        // Through the data interface for LOBs a CLOB or NCLOB comes into character pieces and
        // a BLOB into byte pieces, the data itself and no locator (OCI Programmer's Guide,
        // "Data Interface for LOBs": OCIDefineByPos with OCI_DYNAMIC_FETCH and
        // OCIDefineDynamic take SQLT_CHR or SQLT_LNG for a CLOB, SQLT_BIN or SQLT_LBI for a
        // BLOB).
        const bool characterLob = sqlType == SQLT_CLOB &&
                                  (define.ExternalType == SQLT_CHR || define.ExternalType == SQLT_LNG);
        const bool binaryLob = sqlType == SQLT_BLOB &&
                               (define.ExternalType == SQLT_BIN || define.ExternalType == SQLT_LBI);
        if (sqlType != SQLT_LNG && sqlType != SQLT_LBI && sqlType != SQLT_CHR && !characterLob && !binaryLob)
            return Fail(error, 932, "inconsistent datatypes");
        return WriteDynamic(define, row, isNull ? std::string() : TextOf(value, column, decimal), isNull,
                            error);
    }
    sb2 *indicator = define.Indicator != nullptr ? define.Indicator + row : nullptr;
    ub4 *length = define.Length != nullptr ? define.Length + row : nullptr;
    ub2 *returnCode = define.ReturnCode != nullptr ? define.ReturnCode + row : nullptr;
    char *target = static_cast<char *>(define.Value) + static_cast<std::size_t>(define.ValueSize) * row;
    const ub2 type = define.ExternalType;
    const bool descriptorType = type == SQLT_CLOB || type == SQLT_BLOB || type == SQLT_TIMESTAMP ||
                                type == SQLT_TIMESTAMP_TZ || type == SQLT_TIMESTAMP_LTZ ||
                                type == SQLT_INTERVAL_YM || type == SQLT_INTERVAL_DS;
    if (descriptorType)
        target = reinterpret_cast<char *>(static_cast<void **>(define.Value) + row);
    if (isNull) {
        if (indicator == nullptr)
            return Fail(error, 1405, "fetched column value is NULL");
        *indicator = OCI_IND_NULL;
        if (length != nullptr)
            *length = 0;
        if (returnCode != nullptr)
            *returnCode = 1405;
        return OCI_SUCCESS;
    }
    if (indicator != nullptr)
        *indicator = OCI_IND_NOTNULL;
    if (returnCode != nullptr)
        *returnCode = 0;

    // OCI Programmer's Guide, External Data Types: LONG into SQLT_LNG, and RAW, LONG RAW and
    // BLOB into SQLT_LBI, in a buffer of the define's size as SQLT_CHR and SQLT_BIN.
    const bool binaryColumn = sqlType == SQLT_BIN || sqlType == SQLT_LBI || sqlType == SQLT_BLOB;
    if (define.ExternalType == SQLT_LBI && !binaryColumn)
        return Fail(error, 932, "inconsistent datatypes: expected BINARY got " + column.Type.Name);
    switch (define.ExternalType) {
    case SQLT_CHR:
    case SQLT_STR:
    case SQLT_LNG:
    case SQLT_LBI:
    case SQLT_BIN: {
        const bool bytes = define.ExternalType == SQLT_BIN || define.ExternalType == SQLT_LBI;
        const bool dateAsText = (sqlType == SQLT_DAT || sqlType == SQLT_TIMESTAMP || sqlType == SQLT_TIMESTAMP_TZ ||
                                 sqlType == SQLT_TIMESTAMP_LTZ) &&
                                value.Kind == SQLITE_TEXT && !bytes;
        const bool national = column.Type.CharsetForm == SQLCS_NCHAR && !bytes;
        // Most values go as they are kept: those are copied from the row once, straight
        // into the define.
        std::string converted;
        std::string_view data;
        if ((value.Kind == SQLITE_TEXT || value.Kind == SQLITE_BLOB) && sqlType != SQLT_NUM && !dateAsText &&
            !national && sqlType != SQLT_AFC && sqlType != SQLT_INTERVAL_DS && sqlType != SQLT_IBDOUBLE &&
            sqlType != SQLT_IBFLOAT) {
            data = value.Bytes;
        } else {
            converted = TextOf(value, column, decimal);
            // A date-time column read as text comes in the session's NLS format for its type.
            if (dateAsText)
                converted = DateAsText(value.Bytes, column.Type, stmt.SvcCtx->Session->Nls);
            // National text handed over in the implicit form goes through the database's set.
            if (national)
                converted = ThroughCharset(converted, SingleByteDatabase(stmt.SvcCtx), define.CharsetForm);
            if (column.Type.SqlType == SQLT_AFC && CodePoints(converted) < column.Type.CharSize)
                converted.append(column.Type.CharSize - CodePoints(converted), ' '); // CHAR values are blank-padded
            data = converted;
        }
        const std::size_t room =
            static_cast<std::size_t>(define.ValueSize) - (define.ExternalType == SQLT_STR ? 1 : 0);
        std::size_t count = data.size();
        if (count > room) {
            count = room;
            truncated = true;
            if (returnCode != nullptr)
                *returnCode = OCI_RCODE_TRUNCATED;
            if (indicator != nullptr)
                *indicator = static_cast<sb2>(std::min<std::size_t>(data.size(), 32767));
        }
        std::memcpy(target, data.data(), count);
        if (define.ExternalType == SQLT_STR)
            target[count] = 0;
        if (length != nullptr)
            *length = static_cast<ub4>(count);
        return OCI_SUCCESS;
    }
    case SQLT_BDOUBLE:
    case SQLT_FLT: {
        const double number = RealOf(value);
        std::memcpy(target, &number, sizeof(number));
        if (length != nullptr)
            *length = sizeof(number);
        return OCI_SUCCESS;
    }
    case SQLT_BOL: {
        // OCI Programmer's Guide, External Data Types: SQLT_BOL is a C boolean, an int.
        if (sqlType != SQLT_BOL)
            return Fail(error, 932, "inconsistent datatypes: expected BOOLEAN got " + column.Type.Name);
        const int truth = value.Integer != 0 ? 1 : 0;
        std::memcpy(target, &truth, sizeof(truth));
        if (length != nullptr)
            *length = sizeof(truth);
        return OCI_SUCCESS;
    }
    case SQLT_INT: {
        // A signed integer of the define's size, 1, 2, 4 or 8 bytes; a value it cannot hold is
        // ORA-01455 (OCI Programmer's Guide, External Data Types, INTEGER).
        const std::int64_t number =
            value.Kind == SQLITE_INTEGER ? value.Integer : static_cast<std::int64_t>(RealOf(value));
        const auto size = static_cast<std::size_t>(define.ValueSize);
        if (size != 1 && size != 2 && size != 4 && size != 8)
            return Fail(error, 3115, "unsupported network datatype or representation");
        const int bits = static_cast<int>(size * 8);
        if (bits < 64 && (number < -(std::int64_t(1) << (bits - 1)) || number >= (std::int64_t(1) << (bits - 1))))
            return Fail(error, 1455, "converting column overflows integer datatype");
        const std::int8_t byte = static_cast<std::int8_t>(number);
        const std::int16_t shortNumber = static_cast<std::int16_t>(number);
        const std::int32_t integer = static_cast<std::int32_t>(number);
        const void *source = size == 1 ? static_cast<const void *>(&byte)
                             : size == 2 ? static_cast<const void *>(&shortNumber)
                             : size == 4 ? static_cast<const void *>(&integer)
                                         : static_cast<const void *>(&number);
        std::memcpy(target, source, size);
        if (length != nullptr)
            *length = static_cast<ub4>(size);
        return OCI_SUCCESS;
    }
    case SQLT_DAT: {
        TDateTime parsed(OCI_DTYPE_TIMESTAMP);
        if (value.Kind != SQLITE_TEXT || !ParseDateText(value.Bytes, parsed))
            return Fail(error, 1861, "literal does not match format string");
        auto *bytes = reinterpret_cast<ub1 *>(target);
        const int year = parsed.Year > 0 ? parsed.Year : -parsed.Year;
        bytes[0] = static_cast<ub1>(parsed.Year > 0 ? year / 100 + 100 : 100 - year / 100);
        bytes[1] = static_cast<ub1>(parsed.Year > 0 ? year % 100 + 100 : 100 - year % 100);
        bytes[2] = static_cast<ub1>(parsed.Month);
        bytes[3] = static_cast<ub1>(parsed.Day);
        bytes[4] = static_cast<ub1>(parsed.Hour + 1);
        bytes[5] = static_cast<ub1>(parsed.Minute + 1);
        bytes[6] = static_cast<ub1>(parsed.Second + 1);
        if (length != nullptr)
            *length = 7;
        return OCI_SUCCESS;
    }
    case SQLT_TIMESTAMP:
    case SQLT_TIMESTAMP_TZ:
    case SQLT_TIMESTAMP_LTZ: {
        auto *stamp = dynamic_cast<TDateTime *>(FindAny(*reinterpret_cast<void **>(target)));
        if (stamp == nullptr)
            return Fail(error, 1891, "Datetime/Interval internal error");
        if (value.Kind != SQLITE_TEXT || !ParseDateText(value.Bytes, *stamp))
            return Fail(error, 1861, "literal does not match format string");
        return OCI_SUCCESS;
    }
    case SQLT_INTERVAL_YM:
    case SQLT_INTERVAL_DS:
        return DefineInterval(value, column.Type, type, *reinterpret_cast<void **>(target), error);
    case SQLT_CLOB:
    case SQLT_BLOB: {
        // A JSON document converts to its text in a character LOB.
        const bool jsonText = column.Type.SqlType == SQLT_JSON && define.ExternalType == SQLT_CLOB;
        if (column.Type.SqlType != define.ExternalType && !jsonText)
            return Fail(error, 932, "inconsistent datatypes");
        auto *lob = Find<TLob>(*reinterpret_cast<void **>(target), OCI_DTYPE_LOB);
        if (lob == nullptr)
            return Fail(error, 22275, "invalid LOB locator specified");
        // A locator fetched over one that still holds a temporary LOB loses it for good.
        if (lob->Temporary)
            LeakTemporaryLob(*lob);
        lob->Data = value.Kind == SQLITE_INTEGER || value.Kind == SQLITE_FLOAT ? TextOf(value, column, '.')
                                                                               : value.Bytes;
        lob->Characters = define.ExternalType == SQLT_CLOB;
        lob->CharsetForm = column.Type.CharsetForm;
        // The double's query LOBs are temporary, as those of expressions, views with
        // functions and remote tables are on a server: the reader must free each one.
        lob->Temporary = true;
        lob->MadeByClient = false;
        lob->Streaming = false;
        lob->LengthPrefetched = define.LobPrefetchLength;
        lob->PrefetchedBytes = define.LobPrefetchLength ? define.LobPrefetchSize : 0;
        return OCI_SUCCESS;
    }
    default:
        return Fail(error, 3115, "unsupported network datatype or representation");
    }
}
