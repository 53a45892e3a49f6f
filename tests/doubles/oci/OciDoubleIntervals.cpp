// Interval descriptors of the client library (OCI Programmer's Guide, OCI Interval
// Functions): OCIIntervalGet/SetYearMonth and OCIIntervalGet/SetDaySecond, and INTERVAL
// values defined into such descriptors (SQLT_INTERVAL_YM, SQLT_INTERVAL_DS) and bound
// from them.

#include "tests/doubles/oci/OciDoubleCore.h"
#include "tests/doubles/oci/OciDoubleTypedValues.h"

#include <cstdlib>
#include <cstring>
#include <type_traits>

// Implements the client library's interval calls and the define and bind of INTERVAL values
// through interval descriptors. A year-to-month value is stored as its count of months, as an
// integer, and a day-to-second value as text; SetIntervalFromStored and StoredIntervalOf convert
// between that stored form and the descriptor's fields. Defines read a column's stored value, or
// parse a text column, into a descriptor; binds write the stored form to a SQLite statement. The
// interval calls accept the environment or any session handle and take the registry lock.
#define QM_OCI_EXPORT extern "C" __attribute__((visibility("default")))

using namespace OciDouble;
using namespace UOci;

namespace {

using TGuard = std::lock_guard<std::recursive_mutex>;

// The functions take the environment or a user session (OCI Programmer's Guide, the hndl
// parameter); an interval needs no time zone file, so a session before its first
// transaction serves too.
bool IntervalContext(void *hndl)
{
    // Unlike the date-time calls, no transaction is needed first.
    return Find<TEnv>(hndl, OCI_HTYPE_ENV) != nullptr || Find<TSession>(hndl, OCI_HTYPE_SESSION) != nullptr;
}

TInterval *IntervalOf(const void *pointer, ub4 type)
{
    return Find<TInterval>(pointer, type);
}

ub4 DescriptorTypeOf(ub2 externalType)
{
    // Every type other than SQLT_INTERVAL_YM maps to the day-to-second descriptor.
    return externalType == SQLT_INTERVAL_YM ? OCI_DTYPE_INTERVAL_YM : OCI_DTYPE_INTERVAL_DS;
}

} // namespace

namespace OciDouble {

sword DefineInterval(const TValue &value, const TOracleType &column, ub2 externalType, void *descriptor,
                     OCIError *error)
{
    TInterval *interval = IntervalOf(descriptor, DescriptorTypeOf(externalType));
    // The descriptor must be of the kind the external type names, so a day-to-second descriptor
    // cannot take a year-to-month define.
    if (interval == nullptr)
        return Fail(error, 1891, "Datetime/Interval internal error");
    const bool yearToMonth = externalType == SQLT_INTERVAL_YM;
    std::string stored;
    if (column.SqlType == externalType) {
        // A value of the same interval type is copied in its stored form: an integer count of
        // months, or text.
        stored = value.Kind == SQLITE_INTEGER ? std::to_string(value.Integer) : value.Bytes;
    } else if (column.SqlType == SQLT_CHR || column.SqlType == SQLT_AFC) {
        // A text converts as a literal of the widest qualifier would.
        TIntervalQualifier qualifier;
        qualifier.Leading = yearToMonth ? "YEAR" : "DAY";
        qualifier.Trailing = yearToMonth ? "MONTH" : "SECOND";
        qualifier.LeadingPrecision = 9;
        qualifier.FractionDigits = 9;
        try {
            // Example: a text "1-2" read as year to month goes through the same parser an INTERVAL
            // literal of that qualifier would.
            stored = StoredInterval(value.Bytes, qualifier);
        } catch (const TOraError &failure) {
            return Fail(error, failure.Code(), failure.what() + std::strlen("ORA-00000: "));
        }
    } else {
        // Any other column type is refused with ORA-00932, naming the column.
        return Fail(error, 932,
                    std::string("inconsistent datatypes: expected ") +
                        (yearToMonth ? "INTERVAL YEAR TO MONTH" : "INTERVAL DAY TO SECOND") + " got " +
                        column.Name);
    }
    SetIntervalFromStored(*interval, stored);
    return OCI_SUCCESS;
}

sword BindInterval(sqlite3_stmt *cursor, int index, void *descriptor, ub2 externalType, OCIError *error)
{
    const TInterval *interval = IntervalOf(descriptor, DescriptorTypeOf(externalType));
    // A descriptor never set has nothing to bind, and is refused with ORA-01891.
    if (interval == nullptr || !interval->HasValue)
        return Fail(error, 1891, "Datetime/Interval internal error");
    const std::string stored = StoredIntervalOf(*interval);
    if (externalType == SQLT_INTERVAL_YM)
        sqlite3_bind_int64(cursor, index, std::strtoll(stored.c_str(), nullptr, 10));
    else
        sqlite3_bind_text(cursor, index, stored.c_str(), static_cast<int>(stored.size()), SQLITE_TRANSIENT);
    return OCI_SUCCESS;
}

} // namespace OciDouble

QM_OCI_EXPORT sword OCIIntervalGetYearMonth(void *hndl, OCIError *err, sb4 *yr, sb4 *mnth,
                                            const OCIInterval *interval)
{
    TGuard guard(Registry().Lock);
    const TInterval *value = IntervalOf(interval, OCI_DTYPE_INTERVAL_YM);
    // Any null out-pointer counts as an invalid handle.
    if (!IntervalContext(hndl) || value == nullptr || yr == nullptr || mnth == nullptr)
        return OCI_INVALID_HANDLE;
    if (!value->HasValue)
        return Fail(err, 1891, "Datetime/Interval internal error");
    *yr = value->Years;
    *mnth = value->Months;
    return OCI_SUCCESS;
}

QM_OCI_EXPORT sword OCIIntervalSetYearMonth(void *hndl, OCIError *, sb4 yr, sb4 mnth, OCIInterval *result)
{
    TGuard guard(Registry().Lock);
    TInterval *value = IntervalOf(result, OCI_DTYPE_INTERVAL_YM);
    if (!IntervalContext(hndl) || value == nullptr)
        return OCI_INVALID_HANDLE;
    // Kept as its count of months, then handed out in years and months of one sign.
    SetIntervalFromStored(*value, std::to_string(static_cast<long long>(yr) * 12 + mnth));
    return OCI_SUCCESS;
}

QM_OCI_EXPORT sword OCIIntervalGetDaySecond(void *hndl, OCIError *err, sb4 *dy, sb4 *hr, sb4 *mm, sb4 *ss,
                                            sb4 *fsec, const OCIInterval *interval)
{
    TGuard guard(Registry().Lock);
    const TInterval *value = IntervalOf(interval, OCI_DTYPE_INTERVAL_DS);
    if (!IntervalContext(hndl) || value == nullptr || dy == nullptr || hr == nullptr || mm == nullptr ||
        ss == nullptr || fsec == nullptr)
        return OCI_INVALID_HANDLE;
    if (!value->HasValue)
        return Fail(err, 1891, "Datetime/Interval internal error");
    *dy = value->Days;
    *hr = value->Hours;
    *mm = value->Minutes;
    *ss = value->Seconds;
    *fsec = value->Fraction;
    return OCI_SUCCESS;
}

QM_OCI_EXPORT sword OCIIntervalSetDaySecond(void *hndl, OCIError *, sb4 dy, sb4 hr, sb4 mm, sb4 ss, sb4 fsec,
                                            OCIInterval *result)
{
    TGuard guard(Registry().Lock);
    TInterval *value = IntervalOf(result, OCI_DTYPE_INTERVAL_DS);
    if (!IntervalContext(hndl) || value == nullptr)
        return OCI_INVALID_HANDLE;
    // The fields are set, then passed through their stored form and back, so the descriptor holds
    // the same value a bind would store.
    value->Days = dy;
    value->Hours = hr;
    value->Minutes = mm;
    value->Seconds = ss;
    value->Fraction = fsec;
    SetIntervalFromStored(*value, StoredIntervalOf(*value));
    return OCI_SUCCESS;
}

// These checks hold the interval functions to the client's own signatures at build time.
static_assert(std::is_same_v<decltype(&OCIIntervalGetYearMonth), TOCIIntervalGetYearMonth>);
static_assert(std::is_same_v<decltype(&OCIIntervalSetYearMonth), TOCIIntervalSetYearMonth>);
static_assert(std::is_same_v<decltype(&OCIIntervalGetDaySecond), TOCIIntervalGetDaySecond>);
static_assert(std::is_same_v<decltype(&OCIIntervalSetDaySecond), TOCIIntervalSetDaySecond>);
