#pragma once
// What the double's SQL functions share: their arguments as the server sees them ('' is
// NULL), their results, and the server's refusals as the statement's error.

#include "tests/doubles/oci/OciDoubleCore.h"
#include "tests/doubles/oci/OciDoubleDateMasks.h"

#include <exception>
#include <string>
#include <vector>

namespace OciDouble {

inline const TSession &SessionOf(sqlite3_context *context)
{
    return *static_cast<const TSession *>(sqlite3_user_data(context));
}

inline const TNls &NlsOf(sqlite3_context *context)
{
    return SessionOf(context).Nls;
}

inline std::string TextOf(sqlite3_value *value)
{
    const auto *bytes = sqlite3_value_type(value) == SQLITE_BLOB
                            ? static_cast<const char *>(sqlite3_value_blob(value))
                            : reinterpret_cast<const char *>(sqlite3_value_text(value));
    return std::string(bytes != nullptr ? bytes : "", static_cast<std::size_t>(sqlite3_value_bytes(value)));
}

// '' is NULL: an empty text or RAW is no value.
inline bool IsNull(sqlite3_value *value)
{
    const int type = sqlite3_value_type(value);
    return type == SQLITE_NULL || ((type == SQLITE_TEXT || type == SQLITE_BLOB) && sqlite3_value_bytes(value) == 0);
}

inline bool AnyNull(int count, sqlite3_value **values)
{
    for (int k = 0; k < count; ++k)
        if (IsNull(values[k]))
            return true;
    return false;
}

inline void ResultText(sqlite3_context *context, const std::string &text)
{
    if (text.empty())
        sqlite3_result_null(context);
    else
        sqlite3_result_text(context, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

inline void ResultBytes(sqlite3_context *context, const std::string &bytes)
{
    if (bytes.empty())
        sqlite3_result_null(context);
    else
        sqlite3_result_blob(context, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}

// Byte offsets of the code points of a UTF-8 text, with its end as the last entry.
inline std::vector<std::size_t> CodePointStarts(const std::string &text)
{
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            starts.push_back(i);
    starts.push_back(text.size());
    return starts;
}

inline void Arguments(int count, int least, int most)
{
    if (count < least || count > most)
        throw TOraError(909, "invalid number of arguments");
}

// Runs a function body, turning the server's refusal into the statement's error.
template <typename TBody> void Guarded(sqlite3_context *context, TBody body)
{
    try {
        body();
    } catch (const std::exception &failure) {
        sqlite3_result_error(context, failure.what(), -1);
    }
}

// RAW as the server writes it in text (upper-case hexadecimal digits), and text read as RAW
// (ORA-01465 for a character that is no hexadecimal digit).
std::string Hex(const std::string &bytes);
std::string FromHex(const std::string &text);

// A stored DATE or TIMESTAMP (ORA-01861 for a text that is none).
TStamp StoredStamp(sqlite3_value *value);

} // namespace OciDouble
