// The sources of a FROM clause in SQLite's: a table or view by the name Oracle resolves, an
// inline view that sees nothing of the query around it, and joins with ON or USING.

#include "tests/doubles/oci/OciDoubleEmitter.h"

namespace OciDouble {

// Adds every source the item brings to scope.Sources, in left-to-right order, and writes the
// item's SQLite text into sql; a join recurses into both sides, and outer is only passed down to
// them.
void TEmitter::AddSource(const TFromItem &item, TScope &scope, std::string &sql, const TScope *outer)
{
    if (item.Kind == TFromItem::Table) {
        const TObject object = Find(item.Name);
        const TName exposed = item.HasAlias ? item.Alias : TName{object.Name, false};
        TSource source = SourceOf(object, exposed, item.HasAlias);
        // Only a two-part name without an alias records its schema on the source.
        if (!item.HasAlias && item.Name.size() == 2)
            source.Schema = item.Name.front().Text;
        sql = ObjectSql(object) + " AS " + source.Sql;
        scope.Sources.push_back(std::move(source));
        return;
    }
    if (item.Kind == TFromItem::Subquery) {
        // An inline view sees nothing of the query around it.
        const TQuerySql query = Query(*item.Query, nullptr);
        TSource source;
        source.Exposed = item.HasAlias ? item.Alias : TName();
        source.HasAlias = item.HasAlias;
        // The inline view is reached in SQLite by a generated alias, whatever Oracle alias it has.
        source.Sql = QuotedName(Alias());
        // Column i of the view is select-list item i, with that item's name and type.
        for (std::size_t i = 0; i < query.Names.size(); ++i) {
            TObjectColumn column;
            column.Name = query.Names[i];
            column.Type = query.Types[i];
            source.Columns.push_back(column);
        }
        sql = "(" + query.Sql + ") AS " + source.Sql;
        scope.Sources.push_back(std::move(source));
        return;
    }
    std::string left, right;
    AddSource(*item.Left, scope, left, outer);
    // Counts every source of the left side, nested joins included; USING resolves its left column
    // among these only.
    const std::size_t leftSources = scope.Sources.size();
    AddSource(*item.Right, scope, right, outer);
    const char *word = item.JoinKind == "LEFT"    ? " LEFT JOIN "
                       : item.JoinKind == "RIGHT" ? " RIGHT JOIN "
                       : item.JoinKind == "FULL"  ? " FULL JOIN "
                       : item.JoinKind == "CROSS" ? " CROSS JOIN "
                                                  : " JOIN ";
    sql = left + word + right;
    // ON sees the whole scope, which now holds the sources of both sides.
    if (item.On) {
        sql += " ON " + Condition(*item.On, scope);
    } else if (!item.Using.empty()) {
        std::vector<std::string> equal;
        // USING resolves its right column only in the last source added, the right item's.
        TSource &joined = scope.Sources.back();
        for (const TName &name : item.Using) {
            TExpr reference;
            reference.Names = {name};
            TScope leftScope;
            // For FROM A JOIN B USING (ID), leftScope holds A and rightScope holds B, giving A's
            // ID = B's ID.
            leftScope.Sources.assign(scope.Sources.begin(), scope.Sources.begin() + leftSources);
            const std::string leftSql = Column(reference, leftScope).Sql;
            TScope rightScope;
            rightScope.Sources = {joined};
            equal.push_back(leftSql + " = " + Column(reference, rightScope).Sql);
            // This changes the scope's own right source; rightScope above holds an earlier copy,
            // so the lookups in this loop do not see it.
            joined.Using.push_back(name.Text);
        }
        // USING (X, Y) becomes ON with one equality per name, joined by AND.
        sql += " ON " + Joined(equal, " AND ");
    }
}

} // namespace OciDouble
