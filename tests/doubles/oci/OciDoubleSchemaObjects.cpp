// Sequences and synonyms as statements name them: the definitions, NEXTVAL and CURRVAL in
// expressions, and names found through a private or public synonym (SQL Language Reference,
// CREATE SEQUENCE, Sequence Pseudocolumns, CREATE SYNONYM, and Database Object Names and
// Qualifiers: how Oracle resolves a name).

#include "tests/doubles/oci/OciDoubleCatalog.h"
#include "tests/doubles/oci/OciDoubleEmitter.h"
#include "tests/doubles/oci/OciDoubleRows.h"
#include "tests/doubles/oci/OciDoubleSchemaObjects.h"
#include "tests/doubles/oci/OciDoubleSequences.h"
#include "tests/doubles/oci/OciDoubleTemporaryTables.h"

namespace OciDouble {

namespace {

// Wraps the statements as a Definition translation; the caller's vector is moved in, so the
// argument is left in a valid but unspecified state.
TTranslation Definition(std::vector<std::string> statements)
{
    TTranslation translation;
    translation.Kind = TTranslation::Definition;
    translation.Statements = std::move(statements);
    return translation;
}

// The options as the sequence functions take them: "KEY=value;KEY;...".
std::string OptionText(const TSequenceOptions &options)
{
    std::string text;
    const auto add = [&](const char *key, const std::string &value) {
        // A flag is passed an empty value and so is written as the bare key. That is why the
        // valued options below skip empty texts: "START=" must never appear.
        text += std::string(key) + (value.empty() ? "" : "=" + value) + ";";
    };
    for (const auto &[key, value] : {std::pair<const char *, const std::string *>{"START", &options.StartWith},
                                     {"INC", &options.IncrementBy},
                                     {"MIN", &options.MinValue},
                                     {"MAX", &options.MaxValue},
                                     {"CACHE", &options.Cache}})
        if (!value->empty())
            add(key, *value);
    for (const auto &[key, given] : {std::pair<const char *, bool>{"NOMIN", options.NoMinValue},
                                     {"NOMAX", options.NoMaxValue},
                                     {"NOCACHE", options.NoCache},
                                     {"RESTART", options.Restart}})
        if (given)
            add(key, std::string());
    // Cycle and Order have three states. A negative value means the statement did not mention the
    // option, so ALTER keeps the stored setting. ApplyOptions compares the value with "1", so 1
    // turns the option on and 0 turns it off.
    if (options.Cycle >= 0)
        add("CYCLE", std::to_string(options.Cycle));
    if (options.Order >= 0)
        add("ORDER", std::to_string(options.Order));
    return text;
}

bool IsSequenceColumn(const TName &name)
{
    // Only the last part is compared, exactly as its text is held in the TName.
    return name.Text == "NEXTVAL" || name.Text == "CURRVAL";
}

std::string SynonymTable()
{
    // The "main." qualifier makes SQLite use the main database's table even if the connection has
    // a temp table of the same name.
    return "main." + QuotedName(SynonymsTable);
}

} // namespace

bool PrepareObjectTables(sqlite3 *db, std::string &failure)
{
    // IF NOT EXISTS lets this run against a database that already holds both side tables.
    return Exec(db,
                "CREATE TABLE IF NOT EXISTS " + QuotedName(SynonymsTable) +
                    " (OWNER TEXT, SYNONYM_NAME TEXT, TABLE_OWNER TEXT, TABLE_NAME TEXT);"
                    "CREATE TABLE IF NOT EXISTS " + QuotedName(TemporaryTablesTable) + " (TABLE_NAME TEXT, ON_COMMIT TEXT);",
                failure);
}

bool IsSequencePseudocolumn(const std::vector<TName> &names)
{
    // Only SEQ.NEXTVAL and OWNER.SEQ.NEXTVAL (or CURRVAL) qualify. A lone NEXTVAL is an ordinary
    // column, and four parts are never a sequence.
    return names.size() >= 2 && names.size() <= 3 && IsSequenceColumn(names.back());
}

bool PrivateSynonymExists(sqlite3 *db, const std::string &owner, const std::string &name)
{
    bool exists = false;
    // Any matching row sets the flag, so duplicate rows make no difference.
    ForEachRow(db, "SELECT 1 FROM " + SynonymTable() + " WHERE OWNER = ?1 AND SYNONYM_NAME = ?2", {owner, name},
               [&](sqlite3_stmt *) { exists = true; });
    return exists;
}

TTranslation TEmitter::Sequence(const TStatement &statement)
{
    const std::vector<TName> &target = statement.Target.Name;
    const std::string &name = target.back().Text;
    const std::string &action = statement.AlterAction;
    // The user's own schema is the only one whose sequences can be reached. A qualifier naming
    // another schema is refused with ORA-01031 for CREATE and ORA-02289 otherwise. Refuse throws,
    // so CREATE never reaches the second call.
    if (target.size() == 2 && target.front().Text != m_context.User) {
        if (action == "CREATE")
            Refuse(1031, "insufficient privileges");
        Refuse(2289, "sequence does not exist");
    }
    // A CREATE clashes with a table, view or private synonym of the user. A clash with an existing
    // sequence is caught later by qm_sequence_define, when the emitted SELECT runs.
    if (action == "CREATE" &&
        (Exists(name, "table") || Exists(name, "view") || PrivateSynonymExists(m_context.Db, m_context.User, name)))
        Refuse(955, "name is already used by an existing object");
    if (action != "CREATE" && !SequenceExists(m_context.Db, name))
        Refuse(2289, "sequence does not exist");
    // Nothing changes here. The sequence store is written only when the emitted SELECT is
    // executed.
    return Definition({"SELECT qm_sequence_define(" + Quoted(action) + ", " + Quoted(name) + ", " +
                       Quoted(OptionText(statement.SequenceOptions)) + ")"});
}

bool TEmitter::SequenceValue(const std::vector<TName> &names, const TScope &scope, TEmitted &value) const
{
    if (!IsSequencePseudocolumn(names))
        return false;
    // A table's column of that name, qualified by the table, is the column.
    const std::string &qualifier = names[names.size() - 2].Text;
    // Scopes are searched outward. In a subquery, for example, T.NEXTVAL where T is an outer
    // query's table alias still counts as that table's column.
    for (const TScope *level = &scope; level != nullptr; level = level->Outer)
        for (const TSource &source : level->Sources)
            if (source.Exposed.Text == qualifier)
                return false;
    if ((names.size() == 3 && names.front().Text != m_context.User) || !SequenceExists(m_context.Db, qualifier))
        Refuse(2289, "sequence does not exist");
    // The call is evaluated for each row it is used in. Its last argument, taken as written,
    // selects NEXTVAL or CURRVAL.
    value = TEmitted{"qm_sequence(" + Quoted(qualifier) + ", " + Quoted(names.back().Text) + ")", TypeOfKind("NUMBER")};
    return true;
}

TTranslation TEmitter::Synonym(const TStatement &statement)
{
    const std::vector<TName> &target = statement.Target.Name;
    const std::string &name = target.back().Text;
    const std::string owner = statement.Public ? std::string("PUBLIC") : m_context.User;
    if (!statement.Public && target.size() == 2 && target.front().Text != m_context.User)
        Refuse(1031, "insufficient privileges");
    // The owner is "PUBLIC" for a public synonym, so this lookup also finds public synonyms
    // despite the function's name.
    const bool exists = PrivateSynonymExists(m_context.Db, owner, name);
    // DROP runs this delete on its own. CREATE runs it before the insert, so OR REPLACE overwrites
    // the row instead of adding a second one.
    const std::string remove =
        "DELETE FROM " + SynonymTable() + " WHERE OWNER = " + Quoted(owner) + " AND SYNONYM_NAME = " + Quoted(name);
    if (statement.AlterAction == "DROP") {
        // Error Messages, ORA-01432 and ORA-01434.
        if (!exists)
            Refuse(statement.Public ? 1432 : 1434, statement.Public ? "public synonym to be dropped does not exist"
                                                                    : "private synonym to be dropped does not exist");
        return Definition({remove});
    }
    // A private synonym shares its schema's namespace with tables, views and sequences.
    if ((exists && !statement.OrReplace) ||
        (!statement.Public && (Exists(name, "table") || Exists(name, "view") || SequenceExists(m_context.Db, name))))
        Refuse(955, "name is already used by an existing object");
    const std::vector<TName> &object = statement.SynonymFor;
    // An unqualified target is taken to be in the user's schema. Only the first and last parts are
    // used.
    const std::string objectOwner = object.size() == 2 ? object.front().Text : m_context.User;
    // For example, CREATE SYNONYM T FOR T in the user's own schema is refused with ORA-01471.
    // Public synonyms are exempt from this check.
    if (!statement.Public && objectOwner == owner && object.back().Text == name)
        Refuse(1471, "cannot create a synonym with same name as object");
    return Definition({remove, "INSERT INTO " + SynonymTable() + " VALUES (" + Quoted(owner) + ", " + Quoted(name) +
                                   ", " + Quoted(objectOwner) + ", " + Quoted(object.back().Text) + ")"});
}

// Database Object Names and Qualifiers: a name the schema does not hold is looked up among
// the user's private synonyms, then, unqualified, among the public ones; a synonym naming
// nothing that exists is ORA-00980, a chain that comes back to itself ORA-01775.
bool TEmitter::Synonymous(const std::vector<TName> &name, TObject &object) const
{
    // A two-part name is looked up only when it carries the user's own qualifier, and it never
    // falls through to public synonyms.
    if (name.size() > 2 || (name.size() == 2 && name.front().Text != m_context.User))
        return false;
    std::string tableOwner, tableName;
    const std::string sql = "SELECT TABLE_OWNER, TABLE_NAME FROM " + SynonymTable() +
                            " WHERE SYNONYM_NAME = ?1 AND OWNER = ?2";
    // Private synonyms are tried first, so one of them hides a public synonym of the same name.
    for (const std::string &owner : {m_context.User, std::string("PUBLIC")}) {
        if (owner == "PUBLIC" && name.size() == 2)
            break;
        // If several rows match, each overwrites the last, so the final row read wins.
        ForEachRow(m_context.Db, sql, {name.back().Text, owner}, [&](sqlite3_stmt *row) {
            tableOwner = ColumnText(row, 0);
            tableName = ColumnText(row, 1);
        });
        if (!tableName.empty())
            break;
    }
    if (tableName.empty())
        return false;
    // The counter is not reset before Find. If resolving the target leads back into this method,
    // the hops add up, and a chain of more than 32 is reported as looping. Each exit resets the
    // counter to zero.
    if (++m_synonymHops > 32) {
        m_synonymHops = 0;
        Refuse(1775, "looping chain of synonyms");
    }
    try {
        // A target in another schema is treated as missing; the catch below turns that into
        // ORA-00980.
        if (tableOwner != m_context.User)
            Refuse(942, "table or view does not exist");
        object = Find({TName{tableOwner, true}, TName{tableName, true}});
    } catch (const EOracle &refusal) {
        m_synonymHops = 0;
        // Only ORA-00942 becomes ORA-00980. Other refusals, such as ORA-01775 from a deeper hop,
        // pass through unchanged.
        if (refusal.Code != 942)
            throw;
        Refuse(980, "synonym translation is no longer valid");
    }
    m_synonymHops = 0;
    // Via records the synonym name through which the object was reached.
    object.Via = name.back().Text;
    return true;
}

} // namespace OciDouble
