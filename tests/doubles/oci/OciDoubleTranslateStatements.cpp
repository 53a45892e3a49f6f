// Oracle's DML, MERGE and definitions in SQLite's: every value written into a column goes
// through the double's store function for the column's Oracle type, MERGE becomes its update
// and its insert, and a view's column types are kept beside it for the catalog.

#include "tests/doubles/oci/OciDoubleConstraints.h"
#include "tests/doubles/oci/OciDoubleEmitter.h"
#include "tests/doubles/oci/OciDoubleSchemaObjects.h"
#include "tests/doubles/oci/OciDoubleSequences.h"
#include "tests/doubles/oci/OciDoubleTemporaryTables.h"

#include <algorithm>
#include <functional>
#include <set>

namespace OciDouble {

namespace {

// In main, which the catalog reads: the session's temp table of the same name (the
// catalog views' own columns) would take an unqualified name.
constexpr const char *ViewColumnsTable = "main.\"QM$VIEW_COLUMNS\"";
// Oracle's own text of a view's query and of a column's default, which the catalog shows
// where SQLite keeps their translation.
// The kind ("NUMBER" or "CHAR") of a condition SQLite runs as Oracle writes it: names,
// literals and tests of numbers against numbers or texts against texts; empty for any other.
std::string PlainKind(const TExpr &expr, const TSource &table)
{
    switch (expr.Kind) {
    case EExpr::Number:
        return "NUMBER";
    case EExpr::String:
        // An empty string literal gives no kind, so a check that holds '' is kept in its
        // translated form.
        return expr.Text.empty() ? "" : "CHAR";
    case EExpr::Column:
        // Only an unqualified column whose kind in the table is NUMBER or CHAR counts; a DATE
        // column, for one, makes the whole condition empty.
        for (const TObjectColumn &column : table.Columns)
            if (expr.Names.size() == 1 && column.Name == expr.Names[0].Text &&
                (column.Type.Kind == "NUMBER" || column.Type.Kind == "CHAR"))
                return column.Type.Kind;
        return "";
    case EExpr::Compare:
    case EExpr::Between:
    case EExpr::InList:
    case EExpr::Like:
    case EExpr::IsNull:
    case EExpr::And:
    case EExpr::Or:
    case EExpr::Not: {
        // A node that carries any Op text is not plain.
        if (!expr.Op.empty())
            return "";
        std::string kind;
        for (const TExprPtr &arg : expr.Args) {
            const std::string argument = PlainKind(*arg, table);
            if (argument.empty())
                return "";
            // AND, OR and NOT may join parts of different kinds, but a test needs every operand of
            // one kind: QTY > 0 passes for a NUMBER column QTY, while a NUMBER column compared
            // with 'A' gives empty.
            const bool logical = expr.Kind == EExpr::And || expr.Kind == EExpr::Or || expr.Kind == EExpr::Not;
            if (!logical && !kind.empty() && kind != argument)
                return "";
            kind = argument;
        }
        // A test or logical node that passes reports NUMBER whatever its operands' kind;
        // ConstraintSql checks only for empty.
        return "NUMBER";
    }
    default:
        return "";
    }
}

// A value of INSERT ... VALUES or of a DEFAULT names no column; a PL/SQL variable it may.
void NoColumns(const TExpr &expr, const std::map<std::string, TTranslateContext::TVariable> &variables = {})
{
    // A column reference is refused unless it is a sequence pseudocolumn or a single name that is
    // a PL/SQL variable; a qualified name is refused even when its last part is a variable.
    if (expr.Kind == EExpr::Column && !IsSequencePseudocolumn(expr.Names) &&
        (expr.Names.size() != 1 || variables.count(expr.Names.front().Text) == 0))
        Refuse(984, "column not allowed here");
    // Every nested argument is checked too, so a column buried in a function call is also refused.
    for (const TExprPtr &arg : expr.Args)
        NoColumns(*arg, variables);
}

// Calls visit on every column reference, the node before its arguments.
void Columns(const TExpr &expr, const std::function<void(const TExpr &)> &visit)
{
    if (expr.Kind == EExpr::Column)
        visit(expr);
    for (const TExprPtr &arg : expr.Args)
        Columns(*arg, visit);
}

void CountValues(std::size_t columns, std::size_t values)
{
    // Too many is tested first; three columns and two values give ORA-00947.
    if (values > columns)
        Refuse(913, "too many values");
    if (values < columns)
        Refuse(947, "not enough values");
}

void Distinct(const std::vector<std::string> &names)
{
    // Names are compared as the exact strings given, so callers pass them all quoted or all
    // unquoted.
    std::set<std::string> seen;
    for (const std::string &name : names)
        if (!seen.insert(name).second)
            Refuse(957, "duplicate column name");
}

TTranslation Of(TTranslation::EKind kind, std::vector<std::string> statements)
{
    TTranslation translation;
    translation.Kind = kind;
    translation.Statements = std::move(statements);
    return translation;
}

} // namespace

TTranslation TEmitter::Statement(const TStatement &statement)
{
    switch (statement.Kind) {
    case TStatement::Select: {
        const TQuerySql query = Query(*statement.Query, nullptr);
        TTranslation translation = Of(TTranslation::Query, {query.Sql});
        for (std::size_t i = 0; i < query.Names.size(); ++i) {
            TColumn column;
            column.Name = query.Names[i];
            // The type comes from the declared text, and Known is then copied over it, so a type
            // the query could not tell stays unknown.
            column.Type = ParseOracleType(query.Types[i].Declared);
            column.Type.Known = query.Types[i].Known;
            translation.Columns.push_back(column);
        }
        return translation;
    }
    case TStatement::Insert:
        return Insert(statement);
    case TStatement::Update:
        return Update(statement);
    case TStatement::Delete:
        return Delete(statement);
    case TStatement::Merge:
        return Merge(statement);
    case TStatement::CreateTable:
        return CreateTable(statement);
    case TStatement::CreateIndex:
        return CreateIndex(statement);
    case TStatement::CreateView:
        return CreateView(statement);
    case TStatement::Drop:
        return Drop(statement);
    case TStatement::AlterTable:
        return AlterTable(statement);
    case TStatement::Sequence:
        return Sequence(statement);
    case TStatement::Synonym:
        return Synonym(statement);
    case TStatement::Truncate: {
        const TObject table = Find(statement.Target.Name);
        // A view, or an object outside main that is not temporary, is refused as if it did not
        // exist.
        if (table.View || (table.Database != "main" && !table.Temporary))
            Refuse(942, "table or view does not exist");
        // SQL Language Reference, TRUNCATE TABLE: not a parent table of an enabled foreign key
        // of another table, even with no child rows.
        if (ReferencedByOtherTables(m_context.Db, table.Name))
            Refuse(2266, "unique/primary keys in table referenced by enabled foreign keys");
        // TRUNCATE becomes a DELETE of every row, returned with the Definition kind.
        return Of(TTranslation::Definition, {"DELETE FROM " + ObjectSql(table)});
    }
    case TStatement::Comment: {
        const TObject object = Find(statement.Target.Name);
        // A column comment is only checked for an existing column; no statement is run and nothing
        // is stored.
        if (!statement.CommentColumn.Text.empty())
            TargetColumn(SourceOf(object, TName{object.Name, false}, false), statement.CommentColumn);
        return Of(TTranslation::Definition, {});
    }
    default:
        Refuse(900, "invalid SQL statement");
    }
}

const TObjectColumn &TEmitter::TargetColumn(const TSource &target, const TName &name) const
{
    // The first column whose name text matches exactly wins; when none does, the method ends in
    // the ORA-00904 refusal.
    for (const TObjectColumn &column : target.Columns)
        if (column.Name == name.Text)
            return column;
    Refuse(904, "\"" + name.Text + "\": invalid identifier");
}

namespace {

// The table DML writes into: the schema's own tables; the dictionary's views are read only.
void Writable(const TObject &object)
{
    // Privileges are tested before the view check, so a dictionary view gets ORA-01031, not
    // ORA-01732.
    if (object.Database != "main" && !object.Temporary)
        Refuse(1031, "insufficient privileges");
    if (object.View)
        Refuse(1732, "data manipulation operation not legal on this view");
}

} // namespace

TTranslation TEmitter::Insert(const TStatement &statement)
{
    const TObject table = Find(statement.Target.Name);
    Writable(table);
    // The target is exposed under the table's own name, with no alias.
    const TSource target = SourceOf(table, TName{table.Name, false}, false);
    const std::vector<const TObjectColumn *> columns = InsertColumns(target, statement.Columns);
    std::vector<std::string> names;
    for (const TObjectColumn *column : columns)
        names.push_back(QuotedName(column->Name));
    Distinct(names);
    std::vector<std::string> identities;
    // May append omitted identity columns to names and their values to identities; those values
    // are added after the listed ones, so both lists stay in the same order.
    AddOmittedIdentities(table, target, columns, names, identities);
    const std::string into = "INSERT INTO " + ObjectSql(table) + " (" + Joined(names) + ")";
    if (!statement.Query) {
        // The count is checked before the loop, so Values[i] is in range for every column.
        CountValues(columns.size(), statement.Values.size());
        std::vector<std::string> values;
        // The values see no table; NoColumns has already refused any column that is not a variable
        // or a pseudocolumn.
        const TScope none;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            NoColumns(*statement.Values[i], m_context.Variables);
            values.push_back(
                IdentityValue(table, *columns[i], Store(columns[i]->Type, Expr(*statement.Values[i], none))));
        }
        values.insert(values.end(), identities.begin(), identities.end());
        return Of(TTranslation::Dml, {into + " VALUES (" + Joined(values) + ")"});
    }
    const TQuerySql query = Query(*statement.Query, nullptr);
    // The count check comes before Types[i] is read for each column.
    CountValues(columns.size(), query.Names.size());
    std::vector<std::string> rowNames, values;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (query.Types[i].Kind == "LONG")
            Refuse(997, "illegal use of LONG datatype");
        // The query's items are renamed c1, c2, ... by the CTE's column list, so INSERT INTO T (A,
        // B) SELECT X, Y FROM S stores c1 into A and c2 into B, whatever the query calls them.
        rowNames.push_back(QuotedName("c" + std::to_string(i + 1)));
        values.push_back(
            IdentityValue(table, *columns[i], Store(columns[i]->Type, TEmitted{rowNames.back(), query.Types[i]})));
    }
    values.insert(values.end(), identities.begin(), identities.end());
    return Of(TTranslation::Dml, {"WITH qm_rows (" + Joined(rowNames) + ") AS (" + query.Sql + ") " + into +
                                  " SELECT " + Joined(values) + " FROM qm_rows"});
}

TTranslation TEmitter::Update(const TStatement &statement)
{
    const TObject table = Find(statement.Target.Name);
    Writable(table);
    TScope scope;
    // The alias, when given, is the exposed name, so SET values and WHERE can name the target's
    // columns through it.
    scope.Sources.push_back(SourceOf(table, statement.Target.HasAlias ? statement.Target.Alias : TName{table.Name, false},
                                     statement.Target.HasAlias));
    std::vector<std::string> assignments;
    for (const TAssignment &assignment : statement.Assignments) {
        // Each SET column must exist in the target; its value sees the target's columns and is
        // stored for that column's type.
        const TObjectColumn &column = TargetColumn(scope.Sources.front(), assignment.Column);
        CheckUpdatable(column);
        assignments.push_back(QuotedName(column.Name) + " = " + Store(column.Type, Expr(*assignment.Value, scope)));
    }
    // The SQLite alias is the source's Sql, the same name the translated expressions use.
    std::string sql = "UPDATE " + ObjectSql(table) + " AS " + scope.Sources.front().Sql + " SET " + Joined(assignments);
    if (statement.Where)
        sql += " WHERE " + Condition(*statement.Where, scope);
    return Of(TTranslation::Dml, {sql});
}

TTranslation TEmitter::Delete(const TStatement &statement)
{
    const TObject table = Find(statement.Target.Name);
    Writable(table);
    TScope scope;
    // The target is exposed under its alias or its own name, so WHERE resolves columns through it
    // as in Update.
    scope.Sources.push_back(SourceOf(table, statement.Target.HasAlias ? statement.Target.Alias : TName{table.Name, false},
                                     statement.Target.HasAlias));
    // The same alias form as UPDATE, without SET.
    std::string sql = "DELETE FROM " + ObjectSql(table) + " AS " + scope.Sources.front().Sql;
    if (statement.Where)
        sql += " WHERE " + Condition(*statement.Where, scope);
    return Of(TTranslation::Dml, {sql});
}

TTranslation TEmitter::Merge(const TStatement &statement)
{
    const TObject table = Find(statement.Target.Name);
    Writable(table);
    TScope scope;
    scope.Sources.push_back(SourceOf(table, statement.Target.HasAlias ? statement.Target.Alias : TName{table.Name, false},
                                     statement.Target.HasAlias));
    TScope sourceScope;
    std::string sourceSql;
    // The source gets its own scope and no outer query; only the first source it adds is placed
    // beside the target.
    AddSource(*statement.Source, sourceScope, sourceSql, nullptr);
    scope.Sources.push_back(sourceScope.Sources.front());
    const TSource &target = scope.Sources.front();
    // ON is translated once and reused in both the update and the insert.
    const std::string on = Condition(*statement.On, scope);
    std::set<std::string> onColumns; // the target's columns the ON condition names
    // A column is the target's when its translated SQL starts with the target's SQL name and a
    // dot; with target alias T, T.ID puts ID in onColumns.
    Columns(*statement.On, [&](const TExpr &column) {
        const std::string sql = Column(column, scope).Sql;
        if (sql.rfind(target.Sql + ".", 0) == 0)
            onColumns.insert(column.Names.back().Text);
    });

    std::vector<std::string> statements;
    if (statement.HasUpdate) {
        if (statement.DeleteWhere)
            Refuse(20000, "DELETE WHERE of MERGE does not run in the test double");
        std::vector<std::string> assignments;
        for (const TAssignment &assignment : statement.Assignments) {
            const TObjectColumn &column = TargetColumn(target, assignment.Column);
            CheckUpdatable(column);
            // Because a column named in ON cannot be set, the update leaves each row's ON result
            // as it was, so the insert that runs after it sees the same matches.
            if (onColumns.count(column.Name) != 0)
                Refuse(38104, "Columns referenced in the ON Clause cannot be updated: \"" + target.Exposed.Text +
                                  "\".\"" + column.Name + "\"");
            assignments.push_back(QuotedName(column.Name) + " = " + Store(column.Type, Expr(*assignment.Value, scope)));
        }
        // UPDATE ... FROM joins the source, so only target rows that ON matches are updated.
        std::string sql = "UPDATE " + ObjectSql(table) + " AS " + target.Sql + " SET " + Joined(assignments) +
                          " FROM " + sourceSql + " WHERE " + on;
        if (statement.Where)
            sql += " AND " + Condition(*statement.Where, scope);
        statements.push_back(sql);
    }
    if (statement.HasInsert) {
        const std::vector<const TObjectColumn *> columns = InsertColumns(target, statement.InsertColumns);
        std::vector<std::string> names, values, identities;
        for (const TObjectColumn *column : columns)
            names.push_back(QuotedName(column->Name));
        Distinct(names);
        // Omitted identities are handled as in Insert, before the values are counted against the
        // listed columns only.
        AddOmittedIdentities(table, target, columns, names, identities);
        CountValues(columns.size(), statement.InsertValues.size());
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const TExpr &value = *statement.InsertValues[i];
            // The inserted row can take nothing from the target: no row of it matched.
            Columns(value, [&](const TExpr &column) {
                // A value naming the target, as T.X, is refused with ORA-38101.
                if (Column(column, scope).Sql.rfind(target.Sql + ".", 0) == 0)
                    Refuse(38101, "Invalid column in the INSERT VALUES Clause: \"" + target.Exposed.Text + "\".\"" +
                                      column.Names.back().Text + "\"");
            });
            values.push_back(IdentityValue(table, *columns[i], Store(columns[i]->Type, Expr(value, scope))));
        }
        values.insert(values.end(), identities.begin(), identities.end());
        // A source row is inserted only when no target row satisfies ON; the target's alias is
        // reused inside NOT EXISTS, so the ON text resolves there unchanged.
        std::string sql = "INSERT INTO " + ObjectSql(table) + " (" + Joined(names) + ") SELECT " + Joined(values) +
                          " FROM " + sourceSql + " WHERE NOT EXISTS (SELECT 1 FROM " + ObjectSql(table) + " AS " +
                          target.Sql + " WHERE " + on + ")";
        if (statement.InsertWhere)
            sql += " AND " + Condition(*statement.InsertWhere, sourceScope);
        statements.push_back(sql);
    }
    // Holds none, one or two statements, the update always before the insert.
    return Of(TTranslation::Dml, statements);
}

std::string TEmitter::ConstraintSql(const TConstraint &constraint, const TScope &scope)
{
    // A named constraint keeps its name before the constraint text.
    std::string sql = constraint.Named ? "CONSTRAINT " + QuotedName(constraint.Name.Text) + " " : std::string();
    const auto columnList = [&](const std::vector<TName> &names, const TSource *table) {
        std::vector<std::string> quoted;
        for (const TName &name : names)
            quoted.push_back(QuotedName(table != nullptr ? TargetColumn(*table, name).Name : name.Text));
        return "(" + Joined(quoted) + ")";
    };
    if (constraint.Kind == "NOT NULL")
        return sql + "NOT NULL";
    // NULL adds nothing; ConstraintsSql skips the empty text.
    if (constraint.Kind == "NULL")
        return std::string();
    if (constraint.Kind == "CHECK") {
        // The check is always translated, so a bad name in it is refused even when Oracle's own
        // text is kept.
        const std::string translated = Condition(*constraint.Check, scope);
        return sql + "CHECK (" +
               (PlainKind(*constraint.Check, scope.Sources.front()).empty() ? translated : constraint.CheckText) + ")";
    }
    if (constraint.Kind == "FOREIGN KEY") {
        const TObject referenced = Find(constraint.References);
        // The referenced columns are checked against the parent table, the FOREIGN KEY columns
        // against the table being defined.
        const TSource parent = SourceOf(referenced, TName{referenced.Name, false}, false);
        if (!constraint.Columns.empty())
            sql += "FOREIGN KEY " + columnList(constraint.Columns, &scope.Sources.front()) + " ";
        sql += "REFERENCES " + QuotedName(referenced.Name);
        if (!constraint.ReferencedColumns.empty())
            sql += " " + columnList(constraint.ReferencedColumns, &parent);
        return sql + (constraint.CascadeDelete ? " ON DELETE CASCADE" : constraint.SetNullDelete ? " ON DELETE SET NULL" : "");
    }
    // Any other kind, such as PRIMARY KEY or UNIQUE, is written by its name followed by its
    // checked column list.
    sql += constraint.Kind;
    if (!constraint.Columns.empty())
        sql += " " + columnList(constraint.Columns, &scope.Sources.front());
    return sql;
}

std::string TEmitter::ColumnSql(const TColumnDefinition &column, const TScope &scope)
{
    // A virtual column without a type of its own has its expression's.
    const std::string type = column.Type.empty() ? TargetColumn(scope.Sources.front(), column.Name).Type.Declared
                                                 : column.Type;
    std::string sql = QuotedName(column.Name.Text) + " " + type;
    if (!column.Kind.Identity.empty())
        sql += " NOT NULL"; // as the server adds to every identity
    if (column.Default) {
        // SQL Language Reference, CREATE TABLE, DEFAULT: a sequence's NEXTVAL or CURRVAL.
        TEmitted sequence;
        // A sequence's NEXTVAL or CURRVAL is taken first and returns with the constraints
        // appended.
        if (column.Default->Kind == EExpr::Column && SequenceValue(column.Default->Names, TScope(), sequence))
            return sql + " DEFAULT (" + sequence.Sql + ")" + ConstraintsSql(column, scope);
        // No variables are passed, so any column in a default is refused with ORA-00984.
        NoColumns(*column.Default);
        const TEmitted value = Value(*column.Default, TScope());
        // SQLite takes a literal as a DEFAULT but needs any other expression in parentheses.
        const bool literal = column.Default->Kind == EExpr::Number || column.Default->Kind == EExpr::String ||
                             column.Default->Kind == EExpr::Null;
        sql += " DEFAULT " + (literal ? value.Sql : "(" + value.Sql + ")");
    }
    return sql + ConstraintsSql(column, scope);
}

std::string TEmitter::ConstraintsSql(const TColumnDefinition &column, const TScope &scope)
{
    std::string sql;
    for (const TConstraint &constraint : column.Constraints) {
        const std::string text = ConstraintSql(constraint, scope);
        if (!text.empty())
            sql += " " + text;
    }
    return sql;
}

TTranslation TEmitter::CreateTable(const TStatement &statement)
{
    const std::string &name = statement.Target.Name.back().Text;
    // A name qualified by another schema is refused; the table is always created in the user's
    // own.
    if (statement.Target.Name.size() == 2 && statement.Target.Name.front().Text != m_context.User)
        Refuse(1031, "insufficient privileges");
    // A table shares its name space with views, sequences and the user's private synonyms.
    if (Exists(name, "table") || Exists(name, "view") || SequenceExists(m_context.Db, name) ||
        PrivateSynonymExists(m_context.Db, m_context.User, name))
        Refuse(955, "name is already used by an existing object");
    const std::string table = QuotedName(name);
    if (statement.Query) {
        // CREATE TABLE AS SELECT makes the table from the query's items and then fills it from the
        // query.
        const TQuerySql query = Query(*statement.Query, nullptr);
        std::vector<std::string> columns, names;
        for (std::size_t i = 0; i < query.Names.size(); ++i) {
            if (!query.Named[i])
                Refuse(998, "must name this expression with a column alias");
            if (query.Types[i].Kind == "LONG")
                Refuse(997, "illegal use of LONG datatype");
            // A column whose type the query cannot tell is made CHAR.
            const TType type = query.Types[i].Known ? query.Types[i] : TypeOfKind("CHAR");
            names.push_back(QuotedName(query.Names[i]));
            columns.push_back(names.back() + " " + type.Declared);
        }
        Distinct(names);
        return Of(TTranslation::Definition, {"CREATE TABLE " + table + " (" + Joined(columns) + ")",
                                             "INSERT INTO " + table + " SELECT * FROM (" + query.Sql + ")"});
    }
    TScope scope; // checks name the table's columns without a qualifier
    TSource own;
    std::vector<std::string> names;
    int longColumns = 0, primaryKeys = 0;
    for (const TColumnDefinition &column : statement.Definitions) {
        TObjectColumn made;
        made.Name = column.Name.Text;
        made.Type = TypeOfDeclared(column.Type);
        own.Columns.push_back(made);
        names.push_back(column.Name.Text);
        // Counts LONG columns and primary keys, column and table constraints alike, for the limits
        // checked below.
        longColumns += own.Columns.back().Type.Kind == "LONG" ? 1 : 0;
        for (const TConstraint &constraint : column.Constraints)
            primaryKeys += constraint.Kind == "PRIMARY KEY" ? 1 : 0;
    }
    for (const TConstraint &constraint : statement.TableConstraints)
        primaryKeys += constraint.Kind == "PRIMARY KEY" ? 1 : 0;
    Distinct(names);
    if (longColumns > 1)
        Refuse(1754, "a table may contain only one column of type LONG");
    if (primaryKeys > 1)
        Refuse(2260, "table can have only one primary key");
    // The table's own source goes into scope only after every column type is set from its
    // declaration.
    scope.Sources.push_back(own);
    // Untyped virtual columns take their expression's type, or CHAR when unknown, in definition
    // order; an expression sees the types derived so far.
    for (std::size_t i = 0; i < statement.Definitions.size(); ++i) {
        const TColumnKind &kind = statement.Definitions[i].Kind;
        if (kind.Virtual && statement.Definitions[i].Type.empty()) {
            const TEmitted value = Value(*kind.Virtual, scope);
            scope.Sources.front().Columns[i].Type = value.Type.Known ? value.Type : TypeOfKind("CHAR");
        }
    }
    std::vector<std::string> parts;
    for (const TColumnDefinition &column : statement.Definitions) {
        // ColumnSql reads the type derived above for each untyped virtual column.
        parts.push_back(ColumnSql(column, scope));
    }
    for (const TConstraint &constraint : statement.TableConstraints)
        parts.push_back(ConstraintSql(constraint, scope));
    // The CREATE TABLE runs first; the column-kind, temporary-table and storage statements follow
    // in that order.
    std::vector<std::string> statements{"CREATE TABLE " + table + " (" + Joined(parts) + ")"};
    ColumnKindStatements(statement, scope, statements);
    if (!statement.OnCommit.empty())
        statements.push_back(TemporaryTableStatement(name, statement.OnCommit));
    StorageStatements(statement, scope, statements);
    return Of(TTranslation::Definition, statements);
}

TTranslation TEmitter::CreateIndex(const TStatement &statement)
{
    const TObject table = Find(statement.Target.Name);
    Writable(table);
    // The target is checked as writable before the index name is tested.
    CheckIndexStorage(statement, table);
    const std::string &name = statement.Index.Name.back().Text;
    // The index name is checked among indexes only.
    if (Exists(name, "index"))
        Refuse(955, "name is already used by an existing object");
    TScope scope;
    TSource own = SourceOf(table, TName{table.Name, false}, false);
    // The source is left without a SQL name, so its key expressions carry no alias.
    own.Sql.clear();
    scope.Sources.push_back(own);
    std::vector<std::string> keys;
    for (const TOrderItem &key : statement.IndexKeys) {
        keys.push_back(Value(*key.Expr, scope).Sql + (key.Descending ? " DESC" : ""));
    }
    // ON names the table by its quoted name alone.
    return Of(TTranslation::Definition, {std::string("CREATE ") + (statement.Unique ? "UNIQUE " : "") + "INDEX " +
                                         QuotedName(name) + " ON " + QuotedName(table.Name) + " (" + Joined(keys) +
                                         ")"});
}

TTranslation TEmitter::CreateView(const TStatement &statement)
{
    const std::string &name = statement.Target.Name.back().Text;
    // An existing table always clashes; an existing view only without OR REPLACE.
    if (Exists(name, "table") || (Exists(name, "view") && !statement.OrReplace))
        Refuse(955, "name is already used by an existing object");
    const TQuerySql query = Query(*statement.Query, nullptr);
    std::vector<std::string> names;
    if (!statement.Columns.empty()) {
        // A column list must give one name per select-list item, or ORA-01730.
        if (statement.Columns.size() != query.Names.size())
            Refuse(1730, "invalid number of column names specified");
        for (const TName &column : statement.Columns)
            names.push_back(column.Text);
    } else {
        for (std::size_t i = 0; i < query.Names.size(); ++i) {
            if (!query.Named[i])
                Refuse(998, "must name this expression with a column alias");
            names.push_back(query.Names[i]);
        }
    }
    Distinct(names);
    std::vector<std::string> quoted, rows;
    for (std::size_t i = 0; i < names.size(); ++i) {
        quoted.push_back(QuotedName(names[i]));
        // Only columns with a known type get a row in the view-columns table.
        if (query.Types[i].Known)
            rows.push_back("(" + Quoted(name) + ", " + std::to_string(i + 1) + ", " + Quoted(names[i]) + ", " +
                           Quoted(query.Types[i].Declared) + ")");
    }
    std::vector<std::string> statements;
    // SQLite's CREATE VIEW has no OR REPLACE, so the old view is dropped first.
    if (statement.OrReplace)
        statements.push_back("DROP VIEW IF EXISTS " + QuotedName(name));
    statements.push_back("CREATE VIEW " + QuotedName(name) + " (" + Joined(quoted) + ") AS " + query.Sql);
    // The view-columns table is made on first use, and this view's rows are replaced: deleted,
    // then inserted as, for one, (V, 1, ID, NUMBER).
    statements.push_back(std::string("CREATE TABLE IF NOT EXISTS ") + ViewColumnsTable +
                         " (VIEW_NAME TEXT, COLUMN_ID INTEGER, COLUMN_NAME TEXT, DATA_TYPE TEXT)");
    statements.push_back(std::string("DELETE FROM ") + ViewColumnsTable + " WHERE VIEW_NAME = " + Quoted(name));
    if (!rows.empty())
        statements.push_back(std::string("INSERT INTO ") + ViewColumnsTable + " VALUES " + Joined(rows));
    return Of(TTranslation::Definition, statements);
}

TTranslation TEmitter::Drop(const TStatement &statement)
{
    const std::vector<TName> &target = statement.Target.Name;
    // A name qualified by another schema is refused as if it did not exist, by the error of the
    // object kind.
    if (target.size() == 2 && target.front().Text != m_context.User)
        Refuse(statement.ObjectKind == "INDEX" ? 1418 : 942,
               statement.ObjectKind == "INDEX" ? "specified index does not exist" : "table or view does not exist");
    const std::string &name = target.back().Text;
    if (statement.ObjectKind == "INDEX") {
        if (!Exists(name, "index"))
            Refuse(1418, "specified index does not exist");
        return Of(TTranslation::Definition, {"DROP INDEX " + QuotedName(name)});
    }
    const bool view = statement.ObjectKind == "VIEW";
    // A QM$ name is refused as missing, like any name that is not a table or view of the kind
    // asked.
    if (name.rfind("QM$", 0) == 0 || !Exists(name, view ? "view" : "table"))
        Refuse(942, "table or view does not exist");
    // CASCADE CONSTRAINTS skips the test for child tables.
    if (!view && !statement.CascadeConstraints && ReferencedByOtherTables(m_context.Db, name))
        Refuse(2449, "unique/primary keys in table referenced by foreign keys");
    std::vector<std::string> statements{(view ? "DROP VIEW " : "DROP TABLE ") + QuotedName(name)};
    // A temporary table replaces the single DROP with DropTemporaryTable's statements.
    if (!view && IsTemporaryTable(m_context.Db, name))
        statements = DropTemporaryTable(name);
    // Side-table rows for the dropped object are removed only when that side table exists.
    if (!view && Exists("QM$COLUMN_KINDS", "table"))
        statements.push_back("DELETE FROM main.\"QM$COLUMN_KINDS\" WHERE TABLE_NAME = " + Quoted(name));
    if (view && Exists("QM$VIEW_COLUMNS", "table"))
        statements.push_back(std::string("DELETE FROM ") + ViewColumnsTable + " WHERE VIEW_NAME = " + Quoted(name));
    return Of(TTranslation::Definition, statements);
}

TTranslation TEmitter::AlterTable(const TStatement &statement)
{
    const TObject table = Find(statement.Target.Name);
    Writable(table);
    const std::string alter = "ALTER TABLE " + QuotedName(table.Name) + " ";
    TScope scope;
    TSource own = SourceOf(table, TName{table.Name, false}, false);
    own.Sql.clear();
    scope.Sources.push_back(own);
    std::vector<std::string> statements;
    const std::string &action = statement.AlterAction;
    if (action == "ADD") {
        for (const TColumnDefinition &column : statement.Definitions) {
            // Each new column is checked against the table's existing columns.
            for (const TObjectColumn &existing : own.Columns)
                if (existing.Name == column.Name.Text)
                    Refuse(1430, "column being added already exists in table");
            if (!column.Kind.Identity.empty() || column.Kind.Virtual || column.Kind.Invisible)
                Refuse(20000, "ALTER TABLE ADD of an identity, virtual or invisible column does not run in the test double");
            statements.push_back(alter + "ADD COLUMN " + ColumnSql(column, scope));
        }
    } else if (action == "ADD CONSTRAINT") {
        // Only the first table constraint is used; PRIMARY KEY and UNIQUE both become a unique
        // index.
        const TConstraint &constraint = statement.TableConstraints.front();
        if (constraint.Kind != "PRIMARY KEY" && constraint.Kind != "UNIQUE")
            Refuse(20000, "ALTER TABLE ADD " + constraint.Kind + " does not run in the test double");
        std::vector<std::string> columns;
        for (const TName &name : constraint.Columns)
            columns.push_back(QuotedName(TargetColumn(own, name).Name));
        // Unnamed, the index joins the table name and the quoted column texts with underscores.
        const std::string index = constraint.Named ? constraint.Name.Text : table.Name + "_" + Joined(columns, "_");
        statements.push_back("CREATE UNIQUE INDEX " + QuotedName(index) + " ON " + QuotedName(table.Name) + " (" +
                             Joined(columns) + ")");
    } else if (action == "MODIFY IDENTITY") {
        statements = ModifyIdentity(table, own, statement.Definitions.front());
    } else if (action == "DROP COLUMN") {
        for (const TName &name : statement.AlterNames) {
            const TObjectColumn &column = TargetColumn(own, name);
            // A virtual column's INSERT and UPDATE triggers are dropped before the column itself.
            if (column.Virtual)
                for (const char *event : {"INSERT", "UPDATE"})
                    statements.push_back("DROP TRIGGER IF EXISTS " +
                                         QuotedName("QM$VIRTUAL_" + table.Name + "_" + column.Name + "_" + event));
            statements.push_back(alter + "DROP COLUMN " + QuotedName(column.Name));
            // The column's row in QM$COLUMN_KINDS is removed with it.
            statements.push_back("DELETE FROM main.\"QM$COLUMN_KINDS\" WHERE TABLE_NAME = " + Quoted(table.Name) +
                                 " AND COLUMN_NAME = " + Quoted(column.Name));
        }
    } else if (action == "RENAME COLUMN") {
        // The old name is resolved in the table; its row in QM$COLUMN_KINDS is renamed to match.
        const std::string &old = TargetColumn(own, statement.AlterNames[0]).Name;
        statements.push_back(alter + "RENAME COLUMN " + QuotedName(old) + " TO " +
                             QuotedName(statement.AlterNames[1].Text));
        statements.push_back("UPDATE main.\"QM$COLUMN_KINDS\" SET COLUMN_NAME = " + Quoted(statement.AlterNames[1].Text) +
                             " WHERE TABLE_NAME = " + Quoted(table.Name) + " AND COLUMN_NAME = " + Quoted(old));
    } else {
        // Any other action renames the table, refused when a table or view already has the new
        // name.
        if (Exists(statement.AlterNames[0].Text, "table") || Exists(statement.AlterNames[0].Text, "view"))
            Refuse(955, "name is already used by an existing object");
        statements.push_back(alter + "RENAME TO " + QuotedName(statement.AlterNames[0].Text));
        // The table's rows in QM$COLUMN_KINDS follow it to the new name.
        statements.push_back("UPDATE main.\"QM$COLUMN_KINDS\" SET TABLE_NAME = " + Quoted(statement.AlterNames[0].Text) +
                             " WHERE TABLE_NAME = " + Quoted(table.Name));
    }
    return Of(TTranslation::Definition, statements);
}

} // namespace OciDouble
