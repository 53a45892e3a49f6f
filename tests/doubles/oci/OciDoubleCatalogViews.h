#pragma once
// One catalog view as the double builds it: its columns with the server's types and the
// SQLite query of its rows. The views of the kinds of objects a file of their own keeps come
// from those files.

#include <string>
#include <vector>

namespace OciDouble {

struct TCatalogColumn
{
    std::string Name;
    std::string Type;
};

struct TCatalogView
{
    std::string Name;
    std::vector<TCatalogColumn> Columns;
    std::string Query;
};

// ALL_SEQUENCES and ALL_SYNONYMS (OciDoubleObjectViews.cpp); o is the session's user as an
// SQL literal.
std::vector<TCatalogView> ObjectViews(const std::string &o);

} // namespace OciDouble
