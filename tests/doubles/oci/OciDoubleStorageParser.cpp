// What follows a table's columns: how it keeps its rows (SQL Language Reference, CREATE
// TABLE, physical_properties and table_partitioning_clauses). The double keeps the rows of
// every such table in one SQLite table; these clauses tell the catalog and the partition
// check what the definition asked for.

#include "tests/doubles/oci/OciDoubleParser.h"

#include <cstdlib>

namespace OciDouble {

namespace {

constexpr int MissingRightParenthesis = 907;

} // namespace

void TParser::TableStorage(TTableStorage &storage)
{
    for (;;) {
        if (AcceptWord("ORGANIZATION")) {
            if (AcceptWord("INDEX"))
                storage.IndexOrganized = true;
            else if (!AcceptWord("HEAP"))
                Refuse(922, "missing or invalid option");
        } else if (AcceptWord("TABLESPACE") || AcceptWord("INCLUDING")) {
            Name();
        } else if (AcceptWord("PCTTHRESHOLD")) {
            if (Peek().Kind != ETokenKind::Number)
                Refuse(2017, "integer value required");
            Take();
        } else if (storage.IndexOrganized && AcceptWord("OVERFLOW")) {
            storage.Overflow = true;
        } else if (storage.IndexOrganized && AcceptWord("MAPPING")) {
            ExpectWord("TABLE", 905, "missing keyword");
            storage.MappingTable = true;
        } else if ((IsWord("ENABLE") || IsWord("DISABLE")) && IsWord("ROW", 1)) {
            Take();
            Take();
            ExpectWord("MOVEMENT", 905, "missing keyword");
        } else if (IsWord("PARTITION") && IsWord("BY", 1)) {
            Take();
            Take();
            Partitions(storage);
        } else {
            return;
        }
    }
}

void TParser::Partitions(TTableStorage &storage)
{
    for (const char *method : {"RANGE", "LIST", "HASH"})
        if (storage.Partitioning.empty() && AcceptWord(method))
            storage.Partitioning = method;
    if (storage.Partitioning.empty())
        Refuse(14151, "invalid table partitioning method");
    ExpectSign("(", 906, "missing left parenthesis");
    storage.PartitionKey = NameList();
    if (storage.Partitioning == "RANGE" && AcceptWord("INTERVAL")) {
        ExpectSign("(", 906, "missing left parenthesis");
        const std::size_t first = m_at;
        Additive();
        storage.Interval = SourceSince(first);
        ExpectSign(")", MissingRightParenthesis, "missing right parenthesis");
    }
    if (storage.Partitioning == "HASH" && AcceptWord("PARTITIONS")) {
        if (Peek().Kind != ETokenKind::Number)
            Refuse(2017, "integer value required");
        const int count = std::atoi(Take().Text.c_str());
        storage.Partitions.resize(static_cast<std::size_t>(count < 1 ? 1 : count));
        if (AcceptWord("STORE")) {
            ExpectWord("IN", 905, "missing keyword");
            ExpectSign("(", 906, "missing left parenthesis");
            NameList();
        }
        return;
    }
    ExpectSign("(", 906, "missing left parenthesis");
    do {
        ExpectWord("PARTITION", 905, "missing keyword");
        TPartitionDefinition partition;
        if (AtName() && !IsWord("VALUES"))
            partition.Name = Name();
        if (storage.Partitioning != "HASH") {
            ExpectWord("VALUES", 905, "missing keyword");
            if (storage.Partitioning == "RANGE") {
                ExpectWord("LESS", 905, "missing keyword");
                ExpectWord("THAN", 905, "missing keyword");
            }
            ExpectSign("(", 906, "missing left parenthesis");
            do
                partition.Bounds.push_back(PartitionBound());
            while (AcceptSign(","));
            ExpectSign(")", MissingRightParenthesis, "missing right parenthesis");
        }
        if (AcceptWord("TABLESPACE"))
            Name();
        storage.Partitions.push_back(partition);
    } while (AcceptSign(","));
    ExpectSign(")", MissingRightParenthesis, "missing right parenthesis");
}

// One value of a partition's bound list as written: MAXVALUE, DEFAULT, NULL or an expression.
std::string TParser::PartitionBound()
{
    for (const char *word : {"MAXVALUE", "DEFAULT", "NULL"})
        if (AcceptWord(word))
            return word;
    const std::size_t first = m_at;
    Additive();
    return SourceSince(first);
}

} // namespace OciDouble
