// Index-organized and partitioned tables. Their rows are kept in one SQLite table as a heap
// table's are, so DML and queries run on them as on any table (SQL Language Reference,
// CREATE TABLE, physical_properties: the organization changes where rows live, not what a
// statement sees); the catalog keeps what the definition asked for, and a trigger refuses a
// row no partition takes.

#include "tests/doubles/oci/OciDoubleCore.h"
#include "tests/doubles/oci/OciDoubleEmitter.h"
#include "tests/doubles/oci/OciDoubleRows.h"
#include "tests/doubles/oci/OciDoubleStorage.h"

namespace OciDouble {

namespace {

constexpr const char *StorageTable = "main.\"QM$TABLE_STORAGE\"";
constexpr const char *PartitionsTable = "main.\"QM$PARTITIONS\"";

std::string OracleQuoted(const TName &name)
{
    return "\"" + name.Text + "\"";
}

// Whether the key, compared column by column, is below the bounds: the condition a row
// meets to fall into a range partition (SQL Language Reference, CREATE TABLE,
// range_partitions: MAXVALUE is above every value, NULL included).
std::string BelowBounds(const std::vector<TName> &key, const std::vector<std::string> &bounds, std::size_t i)
{
    if (i >= key.size() || i >= bounds.size() || bounds[i] == "MAXVALUE")
        return "1 = 1";
    const std::string column = OracleQuoted(key[i]);
    std::string condition = column + " < (" + bounds[i] + ")";
    if (i + 1 < key.size())
        condition += " OR (" + column + " = (" + bounds[i] + ") AND (" + BelowBounds(key, bounds, i + 1) + "))";
    return "(" + condition + ")";
}

// The condition, in Oracle's SQL, that a row is in some partition; empty where every row is.
std::string InSomePartition(const TTableStorage &storage)
{
    if (storage.Partitioning == "RANGE") {
        if (!storage.Interval.empty() || storage.Partitions.empty())
            return std::string();
        return BelowBounds(storage.PartitionKey, storage.Partitions.back().Bounds, 0);
    }
    if (storage.Partitioning != "LIST")
        return std::string();
    std::vector<std::string> values;
    bool nulls = false;
    for (const TPartitionDefinition &partition : storage.Partitions)
        for (const std::string &bound : partition.Bounds) {
            if (bound == "DEFAULT")
                return std::string();
            if (bound == "NULL")
                nulls = true;
            else
                values.push_back(bound);
        }
    const std::string column = OracleQuoted(storage.PartitionKey.front());
    std::string condition = values.empty() ? "1 = 0" : column + " IN (" + Joined(values) + ")";
    if (nulls)
        condition += " OR " + column + " IS NULL";
    return condition;
}

bool HasPrimaryKey(const TStatement &statement)
{
    for (const TConstraint &constraint : statement.TableConstraints)
        if (constraint.Kind == "PRIMARY KEY")
            return true;
    for (const TColumnDefinition &column : statement.Definitions)
        for (const TConstraint &constraint : column.Constraints)
            if (constraint.Kind == "PRIMARY KEY")
                return true;
    return false;
}

void CheckPartitioning(const TTableStorage &storage)
{
    if (storage.Partitioning == "LIST" && storage.PartitionKey.size() > 1)
        Refuse(14304, "List partitioning method expects a single partitioning column");
    for (const TPartitionDefinition &partition : storage.Partitions) {
        if (storage.Partitioning == "RANGE" && partition.Bounds.size() > storage.PartitionKey.size())
            Refuse(14036, "partition bound value too large for column");
        for (const std::string &bound : partition.Bounds)
            if (!storage.Interval.empty() && bound == "MAXVALUE")
                Refuse(14761, "MAXVALUE partition cannot be specified for Interval partitioned objects");
    }
    if (!storage.Interval.empty() && storage.PartitionKey.size() != 1)
        Refuse(14750, "Range partitioned table with INTERVAL clause has more than one column");
}

} // namespace

void TEmitter::StorageStatements(const TStatement &statement, const TScope &scope,
                                 std::vector<std::string> &statements)
{
    const std::string &table = statement.Target.Name.back().Text;
    const TTableStorage &storage = statement.Storage;
    // What a table of this name kept before (dropped since) is not this one's.
    statements.push_back(std::string("DELETE FROM ") + StorageTable + " WHERE TABLE_NAME = " + Quoted(table));
    statements.push_back(std::string("DELETE FROM ") + PartitionsTable + " WHERE TABLE_NAME = " + Quoted(table));
    if (!storage.IndexOrganized && storage.Partitioning.empty())
        return;
    // SQL Language Reference, CREATE TABLE, index_org_table_clause: an index-organized
    // table needs a primary key.
    if (storage.IndexOrganized && !HasPrimaryKey(statement))
        Refuse(25175, "no PRIMARY KEY constraint found");
    std::vector<std::string> key;
    for (const TName &column : storage.PartitionKey)
        key.push_back(TargetColumn(scope.Sources.front(), column).Name);
    CheckPartitioning(storage);
    const auto orNull = [](const std::string &text) { return text.empty() ? std::string("NULL") : Quoted(text); };
    statements.push_back(std::string("INSERT INTO ") + StorageTable + " SELECT " + Quoted(table) +
                         ", coalesce(max(OBJECT_ID), 73100) + 1, " + (storage.IndexOrganized ? "'IOT'" : "NULL") +
                         ", " + (storage.Overflow ? "1" : "0") + ", " + (storage.MappingTable ? "1" : "0") + ", " +
                         orNull(storage.Partitioning) + ", " + orNull(Joined(key, ",")) + ", " +
                         std::to_string(key.size()) + ", " + orNull(storage.Interval) + " FROM " + StorageTable);
    for (std::size_t i = 0; i < storage.Partitions.size(); ++i) {
        const TPartitionDefinition &partition = storage.Partitions[i];
        // A partition the definition gives no name is SYS_P and a number (SQL Language
        // Reference, CREATE TABLE, partition: "Oracle Database generates a name").
        const std::string generated = std::string("'SYS_P' || (SELECT coalesce(max(CAST(substr(PARTITION_NAME, 6) AS "
                                                  "INTEGER)), 100) + 1 FROM ") +
                                      PartitionsTable + " WHERE PARTITION_NAME GLOB 'SYS_P[0-9]*')";
        statements.push_back(std::string("INSERT INTO ") + PartitionsTable + " VALUES (" + Quoted(table) + ", " +
                             (partition.Name.Text.empty() ? generated : Quoted(partition.Name.Text)) + ", " +
                             std::to_string(i + 1) + ", " + orNull(Joined(partition.Bounds)) + ")");
    }
    const std::string condition = InSomePartition(storage);
    if (condition.empty())
        return;
    // Error Messages, ORA-14400: a row whose key no partition takes is refused.
    const std::unique_ptr<TStatement> check = Parse("SELECT 1 FROM DUAL WHERE " + condition);
    TScope row;
    row.Sources.push_back(scope.Sources.front());
    row.Sources.front().Sql = "NEW";
    const std::string taken = Condition(*check->Query->Terms.front().Block->Where, row);
    statements.push_back("CREATE TRIGGER " + QuotedName("QM$PARTITION_" + table) + " BEFORE INSERT ON " +
                         QuotedName(table) + " WHEN NOT coalesce((" + taken +
                         "), 0) BEGIN SELECT RAISE(ABORT, 'ORA-14400: inserted partition key does not map to any "
                         "partition'); END");
}

void TEmitter::CheckIndexStorage(const TStatement &statement, const TObject &table) const
{
    if (!statement.Bitmap)
        return;
    bool indexOrganized = false, mapped = false;
    ForEachRow(m_context.Db,
               std::string("SELECT MAPPING FROM ") + StorageTable + " WHERE TABLE_NAME = ?1 AND IOT_TYPE = 'IOT'",
               {table.Name}, [&](sqlite3_stmt *row) {
                   indexOrganized = true;
                   mapped = sqlite3_column_int(row, 0) == 1;
               });
    // SQL Language Reference, CREATE INDEX, BITMAP: on an index-organized table only with
    // a mapping table.
    if (indexOrganized && !mapped)
        Refuse(28669, "bitmap index can not be created on an IOT with no mapping table");
}

void TEmitter::RefuseStorageSegment(const std::string &name) const
{
    int code = 0;
    ForEachRow(m_context.Db,
               std::string("SELECT CASE WHEN s.OVERFLOW = 1 AND 'SYS_IOT_OVER_' || s.OBJECT_ID = ?1 THEN 25191 "
                           "ELSE 28668 END FROM ") +
                   StorageTable +
                   " s JOIN main.sqlite_master m ON m.name = s.TABLE_NAME AND m.type = 'table' WHERE "
                   "(s.OVERFLOW = 1 AND 'SYS_IOT_OVER_' || s.OBJECT_ID = ?1) OR (s.MAPPING = 1 AND "
                   "'SYS_IOT_MAP_' || s.OBJECT_ID = ?1)",
               {name}, [&](sqlite3_stmt *row) { code = sqlite3_column_int(row, 0); });
    // Error Messages, ORA-25191 and ORA-28668: an overflow segment or mapping table is
    // reached through its index-organized table only.
    if (code == 25191)
        Refuse(25191, "cannot reference overflow table of an index-organized table");
    if (code == 28668)
        Refuse(28668, "cannot reference mapping table of an index-organized table");
}

// Database Reference, ALL_PART_TABLES and ALL_TAB_PARTITIONS: an interval-partitioned table
// counts 1048575 partitions; a partition's HIGH_VALUE is its bound list as written.
std::vector<TStorageView> StorageViews(const std::string &o)
{
    const std::string name = "VARCHAR2(128)";
    const std::string existing = " JOIN main.sqlite_master m ON m.name = s.TABLE_NAME AND m.type = 'table'";
    return {{"ALL_PART_TABLES",
             {{"OWNER", name},
              {"TABLE_NAME", name},
              {"PARTITIONING_TYPE", "VARCHAR2(9)"},
              {"SUBPARTITIONING_TYPE", "VARCHAR2(9)"},
              {"PARTITION_COUNT", "NUMBER"},
              {"DEF_SUBPARTITION_COUNT", "NUMBER"},
              {"PARTITIONING_KEY_COUNT", "NUMBER"},
              {"SUBPARTITIONING_KEY_COUNT", "NUMBER"},
              {"STATUS", "VARCHAR2(8)"},
              {"DEF_TABLESPACE_NAME", "VARCHAR2(30)"},
              {"INTERVAL", "VARCHAR2(1000)"},
              {"AUTOLIST", "VARCHAR2(3)"},
              {"IS_NESTED", "VARCHAR2(3)"}},
             "SELECT " + o +
                 ", s.TABLE_NAME, s.PARTITIONING_TYPE, 'NONE', CASE WHEN s.INTERVAL_TEXT IS NOT NULL THEN 1048575 "
                 "ELSE (SELECT count(*) FROM " +
                 PartitionsTable +
                 " p WHERE p.TABLE_NAME = s.TABLE_NAME) END, 0, s.KEY_COUNT, 0, 'VALID', 'USERS', s.INTERVAL_TEXT, "
                 "'NO', 'NO' FROM " +
                 StorageTable + " s" + existing + " WHERE s.PARTITIONING_TYPE IS NOT NULL"},
            {"ALL_TAB_PARTITIONS",
             {{"TABLE_OWNER", name},
              {"TABLE_NAME", name},
              {"COMPOSITE", "VARCHAR2(3)"},
              {"PARTITION_NAME", name},
              {"SUBPARTITION_COUNT", "NUMBER"},
              {"HIGH_VALUE", "LONG"},
              {"HIGH_VALUE_LENGTH", "NUMBER"},
              {"PARTITION_POSITION", "NUMBER"},
              {"TABLESPACE_NAME", "VARCHAR2(30)"},
              {"NUM_ROWS", "NUMBER"},
              {"INTERVAL", "VARCHAR2(3)"}},
             "SELECT " + o +
                 ", s.TABLE_NAME, 'NO', s.PARTITION_NAME, 0, s.HIGH_VALUE, coalesce(length(s.HIGH_VALUE), 0), "
                 "s.POSITION, 'USERS', NULL, 'NO' FROM " +
                 PartitionsTable + " s" + existing}};
}

} // namespace OciDouble
