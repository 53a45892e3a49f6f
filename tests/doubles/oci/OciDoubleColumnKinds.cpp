// Identity, virtual and invisible columns as Oracle keeps them. The double stores each as a
// plain SQLite column and keeps its kind in QM$COLUMN_KINDS: an identity takes the next
// value of its own sequence where an INSERT gives none, a virtual column is written only by
// the trigger that computes it after each write, an invisible one is left out of SELECT *
// and of an INSERT without a column list.

#include "tests/doubles/oci/OciDoubleDefinitions.h"
#include "tests/doubles/oci/OciDoubleEmitter.h"
#include "tests/doubles/oci/OciDoubleRows.h"

#include <algorithm>

namespace OciDouble {

namespace {

constexpr const char *KindsTable = "main.\"QM$COLUMN_KINDS\"";

bool IsNumeric(const TType &type)
{
    const TOracleType oracle = ParseOracleType(type.Declared);
    return oracle.SqlType == UOci::SQLT_NUM;
}

} // namespace

void TEmitter::ReadColumnKinds(TObject &object) const
{
    if (object.Database != "main" || object.View)
        return;
    const std::string sql = std::string("SELECT COLUMN_NAME, IDENTITY, ON_NULL, VIRTUAL_TEXT IS NOT NULL, "
                                        "INVISIBLE FROM ") +
                            KindsTable + " WHERE TABLE_NAME = ?1";
    // A database made before the double kept kinds has none.
    ForEachRow(m_context.Db, sql, {object.Name}, [&](sqlite3_stmt *row) {
        const std::string name = ColumnText(row, 0);
        for (TObjectColumn &column : object.Columns) {
            if (column.Name != name)
                continue;
            column.Identity = ColumnText(row, 1);
            column.OnNull = sqlite3_column_int(row, 2) != 0;
            column.Virtual = sqlite3_column_int(row, 3) != 0;
            column.Invisible = sqlite3_column_int(row, 4) != 0;
        }
    });
}

std::vector<const TObjectColumn *> TEmitter::InsertColumns(const TSource &target,
                                                           const std::vector<TName> &named) const
{
    std::vector<const TObjectColumn *> columns;
    if (named.empty()) {
        for (const TObjectColumn &column : target.Columns)
            if (!column.Invisible)
                columns.push_back(&column);
    }
    for (const TName &name : named)
        columns.push_back(&TargetColumn(target, name));
    for (const TObjectColumn *column : columns) {
        if (column->Virtual)
            Refuse(54013, "INSERT operation disallowed on virtual columns");
        if (column->Identity == "ALWAYS")
            Refuse(32795, "cannot insert into a generated always identity column");
    }
    return columns;
}

std::string TEmitter::IdentityValue(const TObject &table, const TObjectColumn &column, const std::string &value) const
{
    if (column.Identity.empty())
        return value;
    const std::string next = "qm_identity_next(" + Quoted(table.Name) + ", " + Quoted(column.Name) + ")";
    if (value.empty())
        return next;
    return column.OnNull ? "coalesce(" + value + ", " + next + ")" : value;
}

void TEmitter::AddOmittedIdentities(const TObject &table, const TSource &target,
                                    const std::vector<const TObjectColumn *> &written, std::vector<std::string> &names,
                                    std::vector<std::string> &values) const
{
    for (const TObjectColumn &column : target.Columns) {
        if (column.Identity.empty() || std::find(written.begin(), written.end(), &column) != written.end())
            continue;
        names.push_back(QuotedName(column.Name));
        values.push_back(IdentityValue(table, column, std::string()));
    }
}

void TEmitter::CheckUpdatable(const TObjectColumn &column) const
{
    if (column.Virtual)
        Refuse(54017, "UPDATE operation disallowed on virtual columns");
    if (column.Identity == "ALWAYS")
        Refuse(32796, "cannot update a generated always identity column");
}

void TEmitter::ColumnKindStatements(const TStatement &statement, const TScope &scope,
                                    std::vector<std::string> &statements)
{
    const std::string &table = statement.Target.Name.back().Text;
    std::string columnNames; // as the server's expression printer needs them
    for (const TObjectColumn &column : scope.Sources.front().Columns)
        columnNames += (columnNames.empty() ? "" : "\1") + column.Name;
    for (const TColumnDefinition &definition : statement.Definitions) {
        const TColumnKind &kind = definition.Kind;
        if (kind.Identity.empty() && !kind.Virtual && !kind.Invisible)
            continue;
        const TObjectColumn &column = TargetColumn(scope.Sources.front(), definition.Name);
        if (!kind.Identity.empty() && !IsNumeric(column.Type))
            Refuse(30675, "identity column must be a numeric type");
        if (kind.StartWithLimit)
            Refuse(2017, "integer value required");
        std::string virtualText = "NULL";
        if (kind.Virtual) {
            // The server keeps the expression as it prints it: names quoted, no blanks
            // around signs ("QTY"*"PRICE").
            virtualText = Quoted(IndexKeyExpression("CREATE INDEX QM ON T (" + kind.VirtualText + ")", 0, columnNames));
            const std::string value = Store(column.Type, Value(*kind.Virtual, scope));
            for (const char *event : {"INSERT", "UPDATE"})
                statements.push_back("CREATE TRIGGER " + QuotedName("QM$VIRTUAL_" + table + "_" + column.Name + "_" + event) +
                                     " AFTER " + event + " ON " + QuotedName(table) + " BEGIN UPDATE " +
                                     QuotedName(table) + " SET " + QuotedName(column.Name) + " = " + value +
                                     " WHERE rowid = NEW.rowid; END");
        }
        const std::string sequence =
            kind.Identity.empty()
                ? std::string("NULL")
                : "'ISEQ$$_' || (SELECT coalesce(max(CAST(substr(SEQUENCE_NAME, 8) AS INTEGER)), 73000) + 1 FROM " +
                      std::string(KindsTable) + ")";
        statements.push_back(std::string("INSERT INTO ") + KindsTable + " VALUES (" + Quoted(table) + ", " +
                             Quoted(column.Name) + ", " + (kind.Identity.empty() ? "NULL" : Quoted(kind.Identity)) +
                             ", " + (kind.OnNull ? "1" : "0") + ", " + sequence + ", " +
                             std::to_string(kind.StartWith) + ", " + std::to_string(kind.IncrementBy) + ", " +
                             std::to_string(kind.StartWith) + ", " + virtualText + ", " +
                             (kind.Invisible ? "1" : "0") + ")");
    }
}

// ALTER TABLE ... MODIFY column GENERATED ... AS IDENTITY (START WITH LIMIT VALUE): the
// sequence continues after the highest value the column holds (the lowest for a descending
// one), so rows copied with their own values are not met again.
std::vector<std::string> TEmitter::ModifyIdentity(const TObject &table, const TSource &own,
                                                  const TColumnDefinition &definition)
{
    const TObjectColumn &column = TargetColumn(own, definition.Name);
    if (column.Identity.empty())
        Refuse(30673, "column to be modified is not an identity column");
    const TColumnKind &kind = definition.Kind;
    const std::string where =
        " WHERE TABLE_NAME = " + Quoted(table.Name) + " AND COLUMN_NAME = " + Quoted(column.Name);
    std::string set = "IDENTITY = " + Quoted(kind.Identity) + ", ON_NULL = " + (kind.OnNull ? "1" : "0");
    if (kind.IncrementBy != 1)
        set += ", INCREMENT_BY = " + std::to_string(kind.IncrementBy);
    const std::string increment = kind.IncrementBy != 1 ? std::to_string(kind.IncrementBy) : "INCREMENT_BY";
    const std::string quotedColumn = QuotedName(column.Name);
    if (kind.StartWithLimit)
        set += ", NEXT_VALUE = CASE WHEN " + increment + " > 0 THEN coalesce((SELECT max(CAST(" + quotedColumn +
               " AS INTEGER)) FROM " + QuotedName(table.Name) + "), START_WITH - " + increment + ") + " +
               increment + " ELSE coalesce((SELECT min(CAST(" + quotedColumn + " AS INTEGER)) FROM " +
               QuotedName(table.Name) + "), START_WITH - " + increment + ") + " + increment + " END";
    else if (kind.StartWith != 1)
        set += ", START_WITH = " + std::to_string(kind.StartWith) + ", NEXT_VALUE = " + std::to_string(kind.StartWith);
    return {std::string("UPDATE ") + KindsTable + " SET " + set + where};
}

} // namespace OciDouble
