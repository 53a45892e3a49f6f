#pragma once
// Names as SQLite keeps them. Oracle compares names exactly, so "Sales" and SALES are two
// tables; SQLite folds the ASCII letters of every name it compares. A name keeps each of its
// small letters behind a mark SQLite does not fold, which keeps the two apart; every name
// the double shows (catalog views, described columns, error texts) has the marks taken out.

#include <string>

namespace OciDouble {

constexpr char CaseMark = '\x02';

// The name as SQLite keeps it; a name already marked comes back as it is.
std::string StoredName(const std::string &name);

// The name as Oracle shows it.
std::string ShownName(const std::string &stored);

// A text that may hold stored names, as the server would print it.
std::string WithoutMarks(const std::string &text);

} // namespace OciDouble
