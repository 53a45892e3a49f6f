// NLS settings of a session: the territory defaults a client starts with, and ALTER SESSION.

#include "tests/doubles/oci/OciDoubleNls.h"

#include "tests/doubles/oci/OciDoubleCore.h"
#include "tests/doubles/oci/OciDoubleDateMasks.h"
#include "tests/doubles/oci/OciDoubleZones.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace OciDouble {

namespace {

std::string OraMessage(int code, const std::string &text)
{
    char prefix[16];
    std::snprintf(prefix, sizeof(prefix), "ORA-%05d: ", code);
    return prefix + text;
}

// What a territory sets: its date formats and its decimal and group characters.
void ApplyTerritory(TNls &nls, const std::string &territory)
{
    if (territory == "GERMANY" || territory == "AUSTRIA") {
        nls.DateFormat = "DD.MM.RR";
        nls.TimestampFormat = "DD.MM.RR HH24:MI:SSXFF";
        nls.TimestampTzFormat = "DD.MM.RR HH24:MI:SSXFF TZR";
        nls.DecimalCharacter = ',';
        nls.GroupCharacter = '.';
        return;
    }
    if (territory == "AMERICA") {
        const TNls american;
        nls.DateFormat = american.DateFormat;
        nls.TimestampFormat = american.TimestampFormat;
        nls.TimestampTzFormat = american.TimestampTzFormat;
        nls.DecimalCharacter = american.DecimalCharacter;
        nls.GroupCharacter = american.GroupCharacter;
        return;
    }
    throw TOraError(12705, "Cannot access NLS data files or invalid environment specified");
}

// The double writes and reads the English names whatever the language: it keeps the
// setting, and refuses only a name that is no language.
void ApplyDateLanguage(TNls &nls, const std::string &language)
{
    static const char *const languages[] = {"AMERICAN", "ENGLISH", "GERMAN", "FRENCH", "ITALIAN", "SPANISH",
                                            "DUTCH", "DANISH", "SWEDISH", "NORWEGIAN", "FINNISH", "POLISH",
                                            "PORTUGUESE", "CZECH", "HUNGARIAN", "RUSSIAN", "JAPANESE"};
    for (const char *known : languages)
        if (language == known) {
            nls.DateLanguage = language;
            return;
        }
    throw TOraError(12705, "Cannot access NLS data files or invalid environment specified");
}

// A mask the server takes for a session default must be one it can write a date by.
void CheckMask(const std::string &mask, TDateKind kind, const TNls &nls)
{
    WriteByMask(TStamp(), mask, kind, 9, nls);
}

class TSettingsReader
{
public:
    explicit TSettingsReader(const std::string &text) : m_text(text) {}

    bool AtEnd()
    {
        SkipBlanks();
        return m_at >= m_text.size();
    }

    std::string Word()
    {
        SkipBlanks();
        const std::size_t start = m_at;
        while (m_at < m_text.size() &&
               (std::isalnum(static_cast<unsigned char>(m_text[m_at])) || m_text[m_at] == '_'))
            ++m_at;
        return Upper(m_text.substr(start, m_at - start));
    }

    bool Take(char c)
    {
        SkipBlanks();
        if (m_at >= m_text.size() || m_text[m_at] != c)
            return false;
        ++m_at;
        return true;
    }

    // 'text' with '' inside, "text", or a bare word.
    std::string Value()
    {
        SkipBlanks();
        if (m_at < m_text.size() && (m_text[m_at] == '\'' || m_text[m_at] == '"')) {
            const char quote = m_text[m_at++];
            std::string result;
            while (m_at < m_text.size()) {
                if (m_text[m_at] == quote) {
                    if (quote == '\'' && m_at + 1 < m_text.size() && m_text[m_at + 1] == '\'') {
                        result += quote;
                        m_at += 2;
                        continue;
                    }
                    ++m_at;
                    return result;
                }
                result += m_text[m_at++];
            }
            throw TOraError(1756, "quoted string not properly terminated");
        }
        return Word();
    }

private:
    void SkipBlanks()
    {
        while (m_at < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_at])))
            ++m_at;
    }

    const std::string &m_text;
    std::size_t m_at = 0;
};

} // namespace

TOraError::TOraError(int code, const std::string &text) : std::runtime_error(OraMessage(code, text)), m_code(code)
{}

TNls ClientNls()
{
    TNls nls;
    const char *lang = std::getenv("NLS_LANG");
    if (lang == nullptr)
        return nls;
    const std::string value = Upper(lang);
    const auto underscore = value.find('_');
    const auto dot = value.find('.');
    if (underscore == std::string::npos)
        return nls;
    const std::string territory = value.substr(underscore + 1, dot == std::string::npos ? std::string::npos
                                                                                        : dot - underscore - 1);
    try {
        ApplyTerritory(nls, territory);
    } catch (const TOraError &) {
        return TNls(); // an unknown territory leaves the client at AMERICA
    }
    return nls;
}

void AlterSession(TNls &nls, const std::string &statement)
{
    TSettingsReader reader(statement);
    if (reader.Word() != "ALTER" || reader.Word() != "SESSION" || reader.Word() != "SET")
        throw TOraError(922, "missing or invalid option");
    TNls changed = nls;
    bool any = false;
    while (!reader.AtEnd()) {
        const std::string name = reader.Word();
        if (name.empty() || !reader.Take('='))
            throw TOraError(922, "missing or invalid option");
        const std::string value = reader.Value();
        any = true;
        if (name == "NLS_DATE_FORMAT") {
            CheckMask(value, TDateKind::Date, changed);
            changed.DateFormat = value;
        } else if (name == "NLS_TIMESTAMP_FORMAT") {
            CheckMask(value, TDateKind::Timestamp, changed);
            changed.TimestampFormat = value;
        } else if (name == "NLS_TIMESTAMP_TZ_FORMAT") {
            CheckMask(value, TDateKind::TimestampTz, changed);
            changed.TimestampTzFormat = value;
        } else if (name == "NLS_NUMERIC_CHARACTERS") {
            const auto digitOrSign = [](char c) {
                return std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '<' || c == '>';
            };
            if (value.size() != 2 || value[0] == value[1] || digitOrSign(value[0]) || digitOrSign(value[1]))
                throw TOraError(12705, "Cannot access NLS data files or invalid environment specified");
            changed.DecimalCharacter = value[0];
            changed.GroupCharacter = value[1];
        } else if (name == "NLS_TERRITORY") {
            ApplyTerritory(changed, Upper(value));
        } else if (name == "NLS_DATE_LANGUAGE" || name == "NLS_LANGUAGE") {
            ApplyDateLanguage(changed, Upper(value));
        } else if (name == "TIME_ZONE") {
            changed.TimeZone = SessionTimeZoneSetting(value);
        } else if (name.rfind("NLS_", 0) != 0 && name != "CURRENT_SCHEMA") {
            throw TOraError(2248, "invalid option for ALTER SESSION");
        }
        // Other NLS parameters (sorting, comparison, currency, ...) change nothing the double
        // models.
    }
    if (!any)
        throw TOraError(922, "missing or invalid option");
    nls = changed;
}

} // namespace OciDouble
