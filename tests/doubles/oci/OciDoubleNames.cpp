// Names as SQLite keeps them and as Oracle shows them.

#include "tests/doubles/oci/OciDoubleNames.h"

namespace OciDouble {

std::string StoredName(const std::string &name)
{
    if (name.find(CaseMark) != std::string::npos)
        return name;
    std::string stored;
    for (const char c : name) {
        if (c >= 'a' && c <= 'z')
            stored += CaseMark;
        stored += c;
    }
    return stored;
}

std::string ShownName(const std::string &stored)
{
    return WithoutMarks(stored);
}

std::string WithoutMarks(const std::string &text)
{
    std::string shown;
    for (const char c : text)
        if (c != CaseMark)
            shown += c;
    return shown;
}

} // namespace OciDouble
