#pragma once
// Oracle's SQL turned into SQLite's: every name looked up in the catalog as Oracle looks it
// up, every expression given its Oracle type, and the value functions of the double called
// where Oracle converts or stores a value.

#include "tests/doubles/oci/OciDoubleCore.h"
#include "tests/doubles/oci/OciDoubleLexer.h"

#include <map>
#include <string>
#include <vector>

namespace OciDouble {

struct TTranslation
{
    enum EKind { Query, Dml, Definition, Nothing } Kind = Nothing;
    // Run in order; a query has exactly one. MERGE runs its update and then its insert, and
    // its row count is the sum of theirs.
    std::vector<std::string> Statements;
    // A query's columns as Oracle describes them; a type left unknown is told by the value.
    std::vector<TColumn> Columns;
};

struct TTranslateContext
{
    sqlite3 *Db = nullptr;
    std::string User; // upper case: the one schema of the database
    // The value kind of each bind ('CHAR', 'NUMBER', 'DATE', ...) by its external type.
    std::map<std::string, std::string> BindKinds;
    // The PL/SQL variables a block's expressions and embedded statements may name. A name no
    // column in scope answers is the variable (PL/SQL Language Reference, "Name Resolution"),
    // bound as the parameter Bind with the variable's declared type.
    struct TVariable
    {
        std::string Bind;
        std::string Declared;
    };
    std::map<std::string, TVariable> Variables;
};

// Refuses with EOracle what Oracle refuses.
TTranslation Translate(const std::string &sql, const TTranslateContext &context);

// The value kind a bind of this external type carries.
std::string BindKind(ub2 externalType);

} // namespace OciDouble
