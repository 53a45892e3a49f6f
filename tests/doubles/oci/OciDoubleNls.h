#pragma once
// A session's NLS settings, as the server keeps them per session: the formats by which texts
// become dates and dates texts, the decimal and group characters, the date language. A client
// starts its sessions with the settings of its NLS_LANG's territory (AMERICA when unset);
// ALTER SESSION SET NLS_... changes them for that session only.

#include <stdexcept>
#include <string>

namespace OciDouble {

// A failure the server reports as "ORA-nnnnn: text"; what() is that whole message.
class TOraError : public std::runtime_error
{
public:
    TOraError(int code, const std::string &text);
    int Code() const { return m_code; }

private:
    int m_code;
};

struct TNls
{
    std::string DateFormat = "DD-MON-RR";
    std::string TimestampFormat = "DD-MON-RR HH.MI.SSXFF AM";
    std::string TimestampTzFormat = "DD-MON-RR HH.MI.SSXFF AM TZR";
    char DecimalCharacter = '.';
    char GroupCharacter = ',';
    std::string DateLanguage = "AMERICAN";
    // TIME_ZONE: an offset or a region; empty for the client's own zone.
    std::string TimeZone;
};

// The settings of a new session of this client: by the territory of NLS_LANG
// ("LANGUAGE_TERRITORY.CHARSET"); AMERICA when it is unset or names a territory the double
// does not know.
TNls ClientNls();

// Runs "ALTER SESSION SET NLS_x = 'value' [NLS_y = 'value' ...]" on the settings. Throws
// TOraError for a parameter or value the server refuses.
void AlterSession(TNls &nls, const std::string &statement);

} // namespace OciDouble
