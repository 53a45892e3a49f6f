// The catalog views. Every view ends in "UNION ALL SELECT * FROM" an empty table of the
// view's own shape: SQLite takes the declared type of a compound's column from its last
// part, so a described view column has the server's type (LONG for DATA_DEFAULT, NUMBER,
// VARCHAR2(128)) where an expression alone would have none.

#include "tests/doubles/oci/OciDoubleCatalog.h"

#include "tests/doubles/oci/OciDoubleCatalogViews.h"
#include "tests/doubles/oci/OciDoubleCore.h"
#include "tests/doubles/oci/OciDoubleDefinitions.h"
#include "tests/doubles/oci/OciDoublePlsql.h"
#include "tests/doubles/oci/OciDoubleRows.h"
#include "tests/doubles/oci/OciDoubleSchemaObjects.h"
#include "tests/doubles/oci/OciDoubleSequences.h"
#include "tests/doubles/oci/OciDoubleStorage.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <tuple>
#include <vector>

namespace OciDouble {

namespace {

// Builds, inside a SQLite database, read-only copies of the server's dictionary views (the ALL_
// and USER_ views of tables, columns, constraints, indexes and more), and keeps the bookkeeping
// tables they read up to date. PrepareCatalogTables creates the QM$ tables for a database.
// InstallCatalog registers the SQL helper functions and an in-memory SYS schema holding the
// session's user; it must run before any view is installed. InstallCatalogView then creates one
// view on demand: it takes the SQL text AllViews assembles, turns an ALL_ view into its USER_ form
// through UserView, and wraps it with ViewScript. RecordDefinition stores a definition statement's
// text and then re-derives every table's constraints, keeping generated SYS_C names stable from
// one rebuild to the next.
const std::string Name128 = "VARCHAR2(128)";

// Tables and views the user's definitions made; DUAL belongs to SYS, QM$ to the double.
std::string UserObjects(const std::string &alias)
{
    // Builds a WHERE fragment over the given sqlite_master alias. The ESCAPE makes the underscore
    // in 'sqlite\_%' literal, so SQLite's own tables drop out without a user table such as SQLITEX
    // going with them. Every QM$ table and DUAL drop out as well.
    return alias + ".name NOT LIKE 'sqlite\\_%' ESCAPE '\\' AND " + alias + ".name NOT LIKE 'QM$%' AND " +
           alias + ".name <> 'DUAL'";
}

// The user's own definition of an object where the double kept it, else SQLite's.
std::string DefinitionOf(const std::string &kind, const std::string &alias)
{
    // Yields a scalar SQL expression: the DEFINITION recorded in QM$DEFINITIONS for this kind and
    // name when there is one, otherwise the object's sqlite_master.sql. For kind table and alias
    // m, it reads the statement as the user wrote it rather than SQLite's stored text.
    return "coalesce((SELECT d.DEFINITION FROM main.\"QM$DEFINITIONS\" d WHERE d.OBJECT_TYPE = '" + kind +
           "' AND d.OBJECT_NAME = " + alias + ".name), " + alias + ".sql)";
}

// Joins the quoted names with ", ", so two columns give "OWNER", "TABLE_NAME". It serves both as a
// view's column list and as a USER_ view's select list.
std::string ColumnList(const std::vector<TCatalogColumn> &columns)
{
    std::string list;
    for (const TCatalogColumn &column : columns)
        list += (list.empty() ? "" : ", ") + QuotedName(column.Name);
    return list;
}

// The keys of the indexes CREATE INDEX made, with the hidden column the server adds to the
// table for each expression or descending key: SYS_NC, the column's number after the
// table's own columns in the order the keys were created, and "$".
const char *const IndexKeys =
    "WITH QM$KEYS AS (SELECT m.name AS TABLE_NAME, il.name AS INDEX_NAME, @INDEX_SQL@ AS INDEX_SQL, "
    "il.\"unique\" AS IS_UNIQUE, x.seqno AS SEQNO, x.cid AS CID, x.name AS COLUMN_NAME, x.\"desc\" AS "
    "DESCENDING, "
    "im.rowid AS CREATED, (SELECT p.type FROM pragma_table_info(m.name, 'main') p WHERE p.cid = x.cid) AS "
    "DECLARED FROM main.sqlite_master m, pragma_index_list(m.name, 'main') il, "
    "pragma_index_xinfo(il.name, 'main') x, main.sqlite_master im WHERE m.type = 'table' AND @USER@ AND "
    "il.origin = 'c' AND x.key = 1 AND im.type = 'index' AND im.name = il.name), "
    "QM$HIDDEN AS (SELECT k.INDEX_NAME, k.SEQNO, printf('SYS_NC%05d$', (SELECT count(*) FROM "
    "pragma_table_info(k.TABLE_NAME, 'main')) + row_number() OVER (PARTITION BY k.TABLE_NAME ORDER BY "
    "k.CREATED, k.SEQNO)) AS HIDDEN_NAME FROM QM$KEYS k WHERE k.CID = -2 OR k.DESCENDING = 1) ";

// Fills in the IndexKeys template. Every @USER@ becomes the user-object filter on the given alias.
// Every @INDEX_SQL@ becomes the index definition read through the fixed alias im, which the
// template binds to the index's sqlite_master row. Each search restarts from the beginning; this
// ends because no replacement contains a marker.
std::string WithUserObjects(std::string text, const std::string &alias)
{
    for (const auto &[marker, replacement] :
         {std::pair<std::string, std::string>{"@USER@", UserObjects(alias)},
          {"@INDEX_SQL@", DefinitionOf("index", "im")}})
        for (auto at = text.find(marker); at != std::string::npos; at = text.find(marker))
            text.replace(at, marker.size(), replacement);
    return text;
}

// The segments an index-organized table has beside its index: the overflow segment and the
// mapping table, each a table of its own in the catalog named after the table's object
// number (Database Reference, ALL_TABLES: IOT_NAME, IOT_TYPE; Database Administrator's
// Guide, Creating Index-Organized Tables).
std::string StorageSegments(const std::string &o)
{
    // Builds one SELECT per flag, joined by UNION ALL, each giving the 13 columns of ALL_TABLES. A
    // QM$TABLE_STORAGE row with OBJECT_ID 73 and OVERFLOW = 1 yields a table SYS_IOT_OVER_73 whose
    // IOT_NAME is the owning table. The join with sqlite_master drops segments of tables that no
    // longer exist.
    std::string parts;
    for (const auto &[flag, prefix, type] : {std::tuple<const char *, const char *, const char *>{
                                                 "OVERFLOW", "SYS_IOT_OVER_", "IOT_OVERFLOW"},
                                             {"MAPPING", "SYS_IOT_MAP_", "IOT_MAPPING"}})
        parts += std::string(parts.empty() ? "" : " UNION ALL ") + "SELECT " + o + ", '" + prefix +
                 "' || s.OBJECT_ID, 'USERS', NULL, s.TABLE_NAME, 'VALID', NULL, 'NO', '" + type +
                 "', 'N', 'NO', 'NO', NULL FROM main.\"QM$TABLE_STORAGE\" s JOIN main.sqlite_master m ON m.name = "
                 "s.TABLE_NAME AND m.type = 'table' WHERE s." + flag + " = 1";
    return parts;
}

// The hidden columns the server adds for an expression or descending key of an index: the
// expression as DATA_DEFAULT, virtual, made by the system (Oracle Database Reference,
// ALL_TAB_COLS: HIDDEN_COLUMN, USER_GENERATED; Database Concepts, Function-Based Indexes).
std::string HiddenColumns(const std::string &o)
{
    const std::string expression =
        "CASE WHEN x.CID = -2 THEN qm_index_expression(x.INDEX_SQL, x.SEQNO, (SELECT group_concat(p.name, "
        "char(1)) FROM pragma_table_info(x.TABLE_NAME, 'main') p)) ELSE '\"' || x.COLUMN_NAME || '\"' END";
    // Yields the 24 columns of ALL_TAB_COLS in order. An expression key reads as VARCHAR2 of 4000
    // bytes and a descending key as RAW of 34; both are nullable, have no COLUMN_ID, and are
    // hidden, virtual and not user generated. INTERNAL_COLUMN_ID comes from the name's five
    // digits, so SYS_NC00004$ gives 4.
    return "SELECT " + o +
           ", x.TABLE_NAME, x.HIDDEN_NAME, CASE WHEN x.CID = -2 THEN 'VARCHAR2' ELSE 'RAW' END, NULL, NULL, "
           "CASE WHEN x.CID = -2 THEN 4000 ELSE 34 END, NULL, NULL, 'Y', NULL, length(" +
           expression + "), " + expression +
           ", CASE WHEN x.CID = -2 THEN 'CHAR_CS' END, CASE WHEN x.CID = -2 THEN 4000 ELSE 0 END, CASE WHEN "
           "x.CID = -2 THEN 'B' END, 'YES', 'YES', NULL, CAST(substr(x.HIDDEN_NAME, 7, 5) AS INTEGER), "
           "x.HIDDEN_NAME, 'NO', 'NO', 'NO' FROM (" +
           WithUserObjects(IndexKeys, "m") +
           "SELECT k.TABLE_NAME, h.HIDDEN_NAME, k.CID, k.INDEX_SQL, k.SEQNO, k.COLUMN_NAME FROM QM$KEYS k JOIN "
           "QM$HIDDEN h ON h.INDEX_NAME = k.INDEX_NAME AND h.SEQNO = k.SEQNO) x";
}

std::vector<TCatalogView> AllViews(const std::string &o)
{
    std::vector<TCatalogView> views;
    // Reads the SYS table that InstallCatalog fills with the session user and the maintained
    // users.
    views.push_back({"ALL_USERS",
                     {{"USERNAME", Name128},
                      {"USER_ID", "NUMBER"},
                      {"CREATED", "DATE"},
                      {"COMMON", "VARCHAR2(3)"},
                      {"ORACLE_MAINTAINED", "VARCHAR2(1)"}},
                     "SELECT * FROM SYS.ALL_USERS"});
    // Gives one row per user table, plus the IOT segment rows. A table with a QM$TABLE_STORAGE row
    // gets no TABLESPACE_NAME, and is PARTITIONED when a partitioning type was recorded. A
    // QM$TEMPORARY_TABLES row makes the table TEMPORARY, with DURATION SYS$TRANSACTION for ON
    // COMMIT DELETE and SYS$SESSION for PRESERVE.
    views.push_back({"ALL_TABLES",
                     {{"OWNER", Name128},
                      {"TABLE_NAME", Name128},
                      {"TABLESPACE_NAME", "VARCHAR2(30)"},
                      {"CLUSTER_NAME", Name128},
                      {"IOT_NAME", Name128},
                      {"STATUS", "VARCHAR2(8)"},
                      {"NUM_ROWS", "NUMBER"},
                      {"PARTITIONED", "VARCHAR2(3)"},
                      {"IOT_TYPE", "VARCHAR2(12)"},
                      {"TEMPORARY", "VARCHAR2(1)"},
                      {"NESTED", "VARCHAR2(3)"},
                      {"DROPPED", "VARCHAR2(3)"},
                      {"DURATION", "VARCHAR2(15)"}},
                     "SELECT " + o +
                         ", m.name, CASE WHEN s.TABLE_NAME IS NULL THEN 'USERS' END, NULL, NULL, 'VALID', NULL, "
                         "CASE WHEN s.PARTITIONING_TYPE IS NOT NULL THEN 'YES' ELSE 'NO' END, s.IOT_TYPE, CASE WHEN "
                         "t.ON_COMMIT IS NULL THEN 'N' ELSE 'Y' END, 'NO', 'NO', CASE t.ON_COMMIT WHEN 'DELETE' THEN "
                         "'SYS$TRANSACTION' WHEN 'PRESERVE' THEN 'SYS$SESSION' END FROM main.sqlite_master m LEFT JOIN "
                         "main.\"QM$TEMPORARY_TABLES\" t ON t.TABLE_NAME = m.name LEFT JOIN main.\"QM$TABLE_STORAGE\" s "
                         "ON s.TABLE_NAME = m.name WHERE m.type = 'table' AND " +
                         UserObjects("m") + " UNION ALL " + StorageSegments(o)});
    // The view text that qm_view_query derives from the recorded CREATE VIEW, or from SQLite's
    // text when none was recorded. The same expression feeds all three text columns, so
    // TEXT_LENGTH and TEXT_VC agree with TEXT.
    const std::string query = "qm_view_query(" + DefinitionOf("view", "m") + ")";
    views.push_back({"ALL_VIEWS",
                     {{"OWNER", Name128},
                      {"VIEW_NAME", Name128},
                      {"TEXT_LENGTH", "NUMBER"},
                      {"TEXT", "LONG"},
                      {"TEXT_VC", "VARCHAR2(4000)"},
                      {"READ_ONLY", "VARCHAR2(1)"}},
                     "SELECT " + o + ", m.name, length(" + query + "), " + query + ", substr(" + query +
                         ", 1, 4000), 'N' FROM main.sqlite_master m WHERE m.type = "
                         "'view' AND " +
                         UserObjects("m")});
    // A view column takes the type its definition recorded; one with none is VARCHAR2(4000).
    const std::string t = "coalesce(vc.DATA_TYPE, p.type)";
    // An identity's default is its sequence, a virtual column's its expression (Oracle
    // Database Reference, ALL_TAB_COLS: DATA_DEFAULT; SQL Language Reference, CREATE TABLE,
    // identity_clause and virtual_column_definition).
    const std::string defaultText =
        "CASE WHEN k.IDENTITY IS NOT NULL THEN '\"' || " + o +
        " || '\".\"' || k.SEQUENCE_NAME || '\".nextval' WHEN k.VIRTUAL_TEXT IS NOT NULL THEN k.VIRTUAL_TEXT ELSE "
        "qm_shown_default(coalesce(qm_column_default(" +
        DefinitionOf("table", "m") + ", p.name), p.dflt_value), " + o + ") END";
    // A column with no QM$COLUMN_KINDS row counts as visible, because the LEFT JOIN leaves
    // k.INVISIBLE NULL. The COLUMN_ID below counts the visible columns up to and including this
    // one, so columns A, invisible B and C get 1, NULL and 2.
    const std::string invisible = "coalesce(k.INVISIBLE, 0) = 1";
    // An invisible column has no COLUMN_ID; the visible ones are numbered without it.
    const std::string columnId =
        "CASE WHEN " + invisible + " THEN NULL ELSE (SELECT count(*) FROM pragma_table_info(m.name, 'main') p2 "
        "WHERE p2.cid <= p.cid AND NOT EXISTS (SELECT 1 FROM main.\"QM$COLUMN_KINDS\" k2 WHERE k2.TABLE_NAME = "
        "m.name AND k2.COLUMN_NAME = p2.name AND k2.INVISIBLE = 1)) END";
    // The 16 ALL_TAB_COLUMNS columns. ALL_TAB_COLS reuses them as its first 16, so the expressions
    // in tabColumnsSql must stay in this order.
    const std::vector<TCatalogColumn> tabColumns = {{"OWNER", Name128},
                                                    {"TABLE_NAME", Name128},
                                                    {"COLUMN_NAME", Name128},
                                                    {"DATA_TYPE", Name128},
                                                    {"DATA_TYPE_MOD", "VARCHAR2(3)"},
                                                    {"DATA_TYPE_OWNER", Name128},
                                                    {"DATA_LENGTH", "NUMBER"},
                                                    {"DATA_PRECISION", "NUMBER"},
                                                    {"DATA_SCALE", "NUMBER"},
                                                    {"NULLABLE", "VARCHAR2(1)"},
                                                    {"COLUMN_ID", "NUMBER"},
                                                    {"DEFAULT_LENGTH", "NUMBER"},
                                                    {"DATA_DEFAULT", "LONG"},
                                                    {"CHARACTER_SET_NAME", "VARCHAR2(44)"},
                                                    {"CHAR_LENGTH", "NUMBER"},
                                                    {"CHAR_USED", "VARCHAR2(1)"}};
    // Type facts come from qm_ora_type, one call per attribute, applied to the recorded view
    // column type or else the declared SQLite type. NULLABLE is N for a NOT NULL or primary key
    // column. DEFAULT_LENGTH is the length of the same text DATA_DEFAULT shows.
    const std::string tabColumnsSql =
        "SELECT " + o + ", m.name, p.name, qm_ora_type(" + t + ", 'TYPE'), NULL, NULL, qm_ora_type(" + t +
        ", 'LENGTH'), qm_ora_type(" + t + ", 'PRECISION'), qm_ora_type(" + t +
        ", 'SCALE'), CASE WHEN p.\"notnull\" = 1 OR p.pk > 0 THEN 'N' ELSE 'Y' END, " + columnId + ", length(" +
        defaultText + "), " + defaultText + ", qm_ora_type(" + t + ", 'CHARSET'), qm_ora_type(" + t +
        ", 'CHAR_LENGTH'), qm_ora_type(" + t + ", 'CHAR_USED')";
    // Covers tables and views alike. vc gives a type only where main.QM$VIEW_COLUMNS has a row for
    // this object and column. k matches only columns with an identity, virtual, ON NULL or
    // invisibility record.
    const std::string tabColumnsFrom =
        " FROM main.sqlite_master m JOIN pragma_table_info(m.name, 'main') p LEFT JOIN "
        "main.\"QM$VIEW_COLUMNS\" vc ON vc.VIEW_NAME = m.name AND vc.COLUMN_NAME = p.name LEFT JOIN "
        "main.\"QM$COLUMN_KINDS\" k ON k.TABLE_NAME = m.name AND k.COLUMN_NAME = p.name WHERE m.type IN "
        "('table', 'view') AND " +
        UserObjects("m");
    // ALL_TAB_COLUMNS leaves out only the columns the system made (Oracle Database Reference,
    // ALL_TAB_COLUMNS): an invisible column is the user's and stands there without COLUMN_ID.
    views.push_back({"ALL_TAB_COLUMNS", tabColumns, tabColumnsSql + tabColumnsFrom});
    // ALL_TAB_COLS adds eight columns after the shared sixteen; the CASE expressions appended
    // below follow the same order.
    std::vector<TCatalogColumn> tabCols = tabColumns;
    for (const TCatalogColumn &column : std::vector<TCatalogColumn>{{"HIDDEN_COLUMN", "VARCHAR2(3)"},
                                                                   {"VIRTUAL_COLUMN", "VARCHAR2(3)"},
                                                                   {"SEGMENT_COLUMN_ID", "NUMBER"},
                                                                   {"INTERNAL_COLUMN_ID", "NUMBER"},
                                                                   {"QUALIFIED_COL_NAME", "VARCHAR2(4000)"},
                                                                   {"USER_GENERATED", "VARCHAR2(3)"},
                                                                   {"DEFAULT_ON_NULL", "VARCHAR2(3)"},
                                                                   {"IDENTITY_COLUMN", "VARCHAR2(3)"}})
        tabCols.push_back(column);
    // Closes each CASE so that a true test reads YES and anything else, NULL included, reads NO.
    const std::string yesNo = " THEN 'YES' ELSE 'NO' END";
    // For ordinary columns, SEGMENT_COLUMN_ID is the SQLite position plus one, except that virtual
    // columns get none. INTERNAL_COLUMN_ID is the position plus one, and QUALIFIED_COL_NAME is the
    // bare name. The hidden index columns follow through UNION ALL and number on after the table's
    // own columns.
    views.push_back({"ALL_TAB_COLS", tabCols,
                     tabColumnsSql + ", CASE WHEN " + invisible + yesNo + ", CASE WHEN k.VIRTUAL_TEXT IS NOT NULL" +
                         yesNo +
                         ", CASE WHEN k.VIRTUAL_TEXT IS NULL THEN p.cid + 1 END, p.cid + 1, p.name, 'YES', "
                         "CASE WHEN k.ON_NULL = 1" +
                         yesNo + ", CASE WHEN k.IDENTITY IS NOT NULL" + yesNo + tabColumnsFrom +
                         " UNION ALL " + HiddenColumns(o)});
    // Lists only columns with a recorded identity kind, which is shown as GENERATION_TYPE.
    // IDENTITY_OPTIONS takes START_WITH and INCREMENT_BY from the row and uses fixed text for the
    // rest, so 1 and 1 give 'START WITH: 1, INCREMENT BY: 1, MAX_VALUE: ...'.
    views.push_back({"ALL_TAB_IDENTITY_COLS",
                     {{"OWNER", Name128},
                      {"TABLE_NAME", Name128},
                      {"COLUMN_NAME", Name128},
                      {"GENERATION_TYPE", "VARCHAR2(10)"},
                      {"SEQUENCE_NAME", Name128},
                      {"IDENTITY_OPTIONS", "VARCHAR2(298)"}},
                     "SELECT " + o +
                         ", k.TABLE_NAME, k.COLUMN_NAME, k.IDENTITY, k.SEQUENCE_NAME, 'START WITH: ' || "
                         "k.START_WITH || ', INCREMENT BY: ' || k.INCREMENT_BY || ', MAX_VALUE: "
                         "9999999999999999999999999999, MIN_VALUE: 1, CYCLE_FLAG: N, CACHE_SIZE: 20, ORDER_FLAG: "
                         "N' FROM main.\"QM$COLUMN_KINDS\" k WHERE k.IDENTITY IS NOT NULL"});
    // Primary and unique constraints are the ones shown as owning an index named after the
    // constraint. ALL_CONSTRAINTS, ALL_INDEXES and ALL_IND_COLUMNS share this test so the three
    // views agree.
    const std::string constraintIndex = "c.CONSTRAINT_TYPE IN ('P', 'U')";
    // Reads QM$CONSTRAINTS as RecordConstraints wrote it. R_OWNER is filled only for references,
    // and INDEX_OWNER and INDEX_NAME only for P and U. STATUS, DEFERRABLE, DEFERRED and VALIDATED
    // are constants.
    views.push_back(
        {"ALL_CONSTRAINTS",
         {{"OWNER", Name128},
          {"CONSTRAINT_NAME", Name128},
          {"CONSTRAINT_TYPE", "VARCHAR2(1)"},
          {"TABLE_NAME", Name128},
          {"SEARCH_CONDITION", "LONG"},
          {"SEARCH_CONDITION_VC", "VARCHAR2(4000)"},
          {"R_OWNER", Name128},
          {"R_CONSTRAINT_NAME", Name128},
          {"DELETE_RULE", "VARCHAR2(9)"},
          {"STATUS", "VARCHAR2(8)"},
          {"DEFERRABLE", "VARCHAR2(14)"},
          {"DEFERRED", "VARCHAR2(9)"},
          {"VALIDATED", "VARCHAR2(13)"},
          {"GENERATED", "VARCHAR2(14)"},
          {"BAD", "VARCHAR2(3)"},
          {"RELY", "VARCHAR2(4)"},
          {"LAST_CHANGE", "DATE"},
          {"INDEX_OWNER", Name128},
          {"INDEX_NAME", Name128}},
         "SELECT " + o +
             ", c.CONSTRAINT_NAME, c.CONSTRAINT_TYPE, c.TABLE_NAME, c.SEARCH_CONDITION, "
             "substr(c.SEARCH_CONDITION, 1, 4000), CASE WHEN c.CONSTRAINT_TYPE = 'R' THEN " +
             o +
             " END, c.R_CONSTRAINT_NAME, c.DELETE_RULE, 'ENABLED', 'NOT DEFERRABLE', 'IMMEDIATE', "
             "'VALIDATED', c.GENERATED, NULL, NULL, c.LAST_CHANGE, CASE WHEN " +
             constraintIndex + " THEN " + o + " END, CASE WHEN " + constraintIndex +
             " THEN c.CONSTRAINT_NAME END FROM main.\"QM$CONSTRAINTS\" c"});
    // Passes QM$CONS_COLUMNS straight through; check constraints carry NULL positions there.
    views.push_back({"ALL_CONS_COLUMNS",
                     {{"OWNER", Name128},
                      {"CONSTRAINT_NAME", Name128},
                      {"TABLE_NAME", Name128},
                      {"COLUMN_NAME", "VARCHAR2(4000)"},
                      {"POSITION", "NUMBER"}},
                     "SELECT " + o +
                         ", cc.CONSTRAINT_NAME, cc.TABLE_NAME, cc.COLUMN_NAME, cc.POSITION FROM "
                         "main.\"QM$CONS_COLUMNS\" cc"});
    // An index counts as function based when any of its key columns is an expression or
    // descending. These are the same keys IndexKeys gives hidden columns.
    const std::string functionBased =
        "EXISTS (SELECT 1 FROM pragma_index_xinfo(il.name, 'main') x WHERE x.key = 1 AND (x.cid = -2 OR "
        "x.\"desc\" = 1))";
    views.push_back(
        {"ALL_INDEXES",
         {{"OWNER", Name128},
          {"INDEX_NAME", Name128},
          {"INDEX_TYPE", "VARCHAR2(27)"},
          {"TABLE_OWNER", Name128},
          {"TABLE_NAME", Name128},
          {"TABLE_TYPE", "CHAR(5)"},
          {"UNIQUENESS", "VARCHAR2(9)"},
          {"COMPRESSION", "VARCHAR2(13)"},
          {"TABLESPACE_NAME", "VARCHAR2(30)"},
          {"STATUS", "VARCHAR2(8)"},
          {"PARTITIONED", "VARCHAR2(3)"},
          {"TEMPORARY", "VARCHAR2(1)"},
          {"GENERATED", "VARCHAR2(1)"},
          {"FUNCIDX_STATUS", "VARCHAR2(8)"},
          {"VISIBILITY", "VARCHAR2(9)"}},
         "SELECT " + o + ", il.name, CASE WHEN " + functionBased +
             " THEN 'FUNCTION-BASED NORMAL' ELSE 'NORMAL' END, " + o +
             ", m.name, 'TABLE', CASE WHEN il.\"unique\" = 1 THEN 'UNIQUE' ELSE 'NONUNIQUE' END, "
             "'DISABLED', 'USERS', 'VALID', 'NO', 'N', 'N', CASE WHEN " +
             functionBased +
             " THEN 'ENABLED' END, 'VISIBLE' FROM main.sqlite_master m, pragma_index_list(m.name, "
             "'main') il WHERE m.type = 'table' AND " +
             UserObjects("m") + " AND il.origin = 'c' UNION ALL SELECT " + o +
             ", c.CONSTRAINT_NAME, 'NORMAL', " + o +
             ", c.TABLE_NAME, 'TABLE', 'UNIQUE', 'DISABLED', 'USERS', 'VALID', 'NO', 'N', CASE WHEN "
             "c.GENERATED = 'GENERATED NAME' THEN 'Y' ELSE 'N' END, NULL, 'VISIBLE' FROM "
             "main.\"QM$CONSTRAINTS\" c WHERE " +
             constraintIndex});
    // A CREATE INDEX key shows its hidden column's name where there is one and the table column's
    // name otherwise, with positions counted from one. Expression keys claim 4000 bytes and no
    // characters; other keys take lengths from the declared type. Constraint columns follow,
    // ascending, with lengths from the table's declared types.
    views.push_back(
        {"ALL_IND_COLUMNS",
         {{"INDEX_OWNER", Name128},
          {"INDEX_NAME", Name128},
          {"TABLE_OWNER", Name128},
          {"TABLE_NAME", Name128},
          {"COLUMN_NAME", "VARCHAR2(4000)"},
          {"COLUMN_POSITION", "NUMBER"},
          {"COLUMN_LENGTH", "NUMBER"},
          {"CHAR_LENGTH", "NUMBER"},
          {"DESCEND", "VARCHAR2(4)"}},
         WithUserObjects(IndexKeys, "m") + "SELECT " + o + ", k.INDEX_NAME, " + o +
             ", k.TABLE_NAME, coalesce(h.HIDDEN_NAME, k.COLUMN_NAME), k.SEQNO + 1, CASE WHEN k.CID = -2 THEN "
             "4000 ELSE qm_ora_type(k.DECLARED, 'LENGTH') END, CASE WHEN k.CID = -2 THEN 0 ELSE "
             "qm_ora_type(k.DECLARED, 'CHAR_LENGTH') END, CASE WHEN k.DESCENDING = 1 THEN 'DESC' ELSE 'ASC' "
             "END "
             "FROM QM$KEYS k LEFT JOIN QM$HIDDEN h ON h.INDEX_NAME = k.INDEX_NAME AND h.SEQNO = k.SEQNO "
             "UNION ALL SELECT " +
             o + ", c.CONSTRAINT_NAME, " + o +
             ", c.TABLE_NAME, cc.COLUMN_NAME, cc.POSITION, qm_ora_type(p.type, 'LENGTH'), "
             "qm_ora_type(p.type, "
             "'CHAR_LENGTH'), 'ASC' FROM main.\"QM$CONSTRAINTS\" c JOIN main.\"QM$CONS_COLUMNS\" cc ON "
             "cc.CONSTRAINT_NAME = c.CONSTRAINT_NAME AND cc.TABLE_NAME = c.TABLE_NAME LEFT JOIN "
             "pragma_table_info(c.TABLE_NAME, 'main') p ON p.name = cc.COLUMN_NAME WHERE " +
             constraintIndex});
    // Only expression and descending keys have rows here, as with the hidden columns. The
    // expression text is built the same way as the DATA_DEFAULT in HiddenColumns, so the two views
    // agree for each key.
    views.push_back(
        {"ALL_IND_EXPRESSIONS",
         {{"INDEX_OWNER", Name128},
          {"INDEX_NAME", Name128},
          {"TABLE_OWNER", Name128},
          {"TABLE_NAME", Name128},
          {"COLUMN_EXPRESSION", "LONG"},
          {"COLUMN_POSITION", "NUMBER"}},
         WithUserObjects(IndexKeys, "m") + "SELECT " + o + ", k.INDEX_NAME, " + o +
             ", k.TABLE_NAME, CASE WHEN k.CID = -2 THEN qm_index_expression(k.INDEX_SQL, k.SEQNO, "
             "(SELECT group_concat(p.name, char(1)) FROM pragma_table_info(k.TABLE_NAME, 'main') p)) "
             "ELSE '\"' || k.COLUMN_NAME || '\"' END, k.SEQNO + 1 FROM QM$KEYS k WHERE k.CID = -2 OR "
             "k.DESCENDING = 1"});
    // Views from the object, PL/SQL and storage helpers follow the ones above. IsCatalogView and
    // InstallCatalogView know a view only if it appears in this list.
    for (TCatalogView &view : ObjectViews(o))
        views.push_back(std::move(view));
    AddPlsqlViews(views, o);
    // Storage views arrive as name and type pairs, copied in order into TCatalogColumn entries.
    for (const TStorageView &storage : StorageViews(o)) {
        TCatalogView view{storage.Name, {}, storage.Query};
        for (const auto &[name, type] : storage.Columns)
            view.Columns.push_back({name, type});
        views.push_back(view);
    }
    return views;
}

// The USER_ form of an ALL_ view: the session user's rows, without the columns that name
// the owner where the server's USER_ view has none.
TCatalogView UserView(const TCatalogView &all, const std::string &o)
{
    // For each ALL_ view, the owner columns its USER_ form leaves out. An empty list keeps every
    // column.
    static const std::map<std::string, std::vector<std::string>> ownerColumns = {
        {"ALL_TABLES", {"OWNER"}},
        {"ALL_VIEWS", {"OWNER"}},
        {"ALL_TAB_COLUMNS", {"OWNER"}},
        {"ALL_TAB_COLS", {"OWNER"}},
        {"ALL_TAB_IDENTITY_COLS", {"OWNER"}},
        {"ALL_CONSTRAINTS", {}},
        {"ALL_CONS_COLUMNS", {}},
        {"ALL_INDEXES", {"OWNER"}},
        {"ALL_IND_COLUMNS", {"INDEX_OWNER", "TABLE_OWNER"}},
        {"ALL_IND_EXPRESSIONS", {"INDEX_OWNER", "TABLE_OWNER"}},
        {"ALL_SEQUENCES", {"SEQUENCE_OWNER"}},
        {"ALL_SYNONYMS", {"OWNER"}},
        {"ALL_PART_TABLES", {"OWNER"}},
        {"ALL_TAB_PARTITIONS", {"TABLE_OWNER"}}};
    static const std::vector<std::string> owner = {"OWNER"};
    const auto named = ownerColumns.find(all.Name);
    // A view the map does not name loses just OWNER. Both choices refer to static lists, so the
    // reference stays valid.
    const std::vector<std::string> &dropped = named != ownerColumns.end() ? named->second : owner;
    TCatalogView user;
    // Drops the four-character ALL_ prefix, so ALL_TABLES becomes USER_TABLES.
    user.Name = "USER_" + all.Name.substr(4);
    for (const TCatalogColumn &column : all.Columns)
        if (std::find(dropped.begin(), dropped.end(), column.Name) == dropped.end())
            user.Columns.push_back(column);
    // The filter column is chosen apart from the dropped list. ALL_INDEXES drops OWNER but filters
    // on TABLE_OWNER, and ALL_IND_COLUMNS filters on INDEX_OWNER after dropping it. This works
    // because the WHERE reads the ALL_ view, not the USER_ select list.
    const std::string ownerColumn = all.Name == "ALL_IND_COLUMNS" || all.Name == "ALL_IND_EXPRESSIONS"
                                  ? "INDEX_OWNER"
                              : all.Name == "ALL_INDEXES" || all.Name == "ALL_TAB_PARTITIONS" ? "TABLE_OWNER"
                              : all.Name == "ALL_SEQUENCES"                                  ? "SEQUENCE_OWNER"
                                                                                             : "OWNER";
    // The USER_ view reads its ALL_ view by name, so that view must exist first. For ALL_SEQUENCES
    // and owner 'APP', this gives SELECT ... FROM ALL_SEQUENCES WHERE SEQUENCE_OWNER = 'APP'.
    user.Query = "SELECT " + ColumnList(user.Columns) + " FROM " + all.Name + " WHERE " + ownerColumn + " = " + o;
    return user;
}

// The view's query with the names it shows as Oracle shows them (OciDoubleNames.h).
std::string ShownQuery(const TCatalogView &view)
{
    // Names the query's columns c1, c2 and so on in a CTE, so the outer select can refer to them
    // whatever the inner query calls them.
    std::string raw, shown;
    for (std::size_t i = 0; i < view.Columns.size(); ++i) {
        const std::string column = "c" + std::to_string(i + 1);
        const std::string &type = view.Columns[i].Type;
        raw += (i == 0 ? "" : ", ") + column;
        // Only VARCHAR2 columns (a prefix test, rfind at 0) and LONG columns lose their char(2)
        // characters. Columns NAME VARCHAR2(128) and N NUMBER give SELECT replace(c1, char(2),
        // ''), c2 FROM "QM$RAW".
        shown += (i == 0 ? "" : ", ") + (type.rfind("VARCHAR2", 0) == 0 || type == "LONG"
                                             ? "replace(" + column + ", char(2), '')"
                                             : column);
    }
    return "WITH \"QM$RAW\" (" + raw + ") AS (" + view.Query + ") SELECT " + shown + " FROM \"QM$RAW\"";
}

std::string ViewScript(const TCatalogView &view)
{
    // The empty table of the view's exact shape, as the note at the top explains. It lives in temp
    // with the view, so it belongs to this connection.
    const std::string shape = QuotedName("QM$SHAPE_" + view.Name);
    std::string columns;
    std::string types;
    for (std::size_t i = 0; i < view.Columns.size(); ++i) {
        const TCatalogColumn &column = view.Columns[i];
        columns += (i == 0 ? "" : ", ") + QuotedName(column.Name) + " " + column.Type;
        // One row per column for temp.QM$VIEW_COLUMNS: the view name, the position counted from
        // one, the column name and the declared type, each as an SQL literal.
        types += std::string(i == 0 ? "" : ", ") + "(" + Quoted(view.Name) + ", " + std::to_string(i + 1) +
                 ", " + Quoted(column.Name) + ", " + Quoted(column.Type) + ")";
    }
    // One script of three statements: the shape table; the view over the shown query followed by
    // the empty shape table; and the column types. The shape table is created before the view that
    // reads it.
    return "CREATE TEMP TABLE " + shape + " (" + columns + ");CREATE TEMP VIEW " + view.Name + " (" +
           ColumnList(view.Columns) + ") AS " + ShownQuery(view) + " UNION ALL SELECT * FROM temp." + shape +
           ";INSERT INTO temp.\"QM$VIEW_COLUMNS\" VALUES " + types + ";";
}

// A SQL NULL argument becomes the empty string, so the helpers below never receive a null pointer.
std::string TextArgument(sqlite3_value *value)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
    return text != nullptr ? text : "";
}

// qm_ora_type(declared type, attribute) parses the type and returns the attribute asked for. NULL
// comes back for an unknown attribute, for CHAR_USED without length semantics, for CHARSET on a
// non-character type, and for PRECISION or SCALE the type lacks.
void OracleTypeFunction(sqlite3_context *context, int, sqlite3_value **values)
{
    const TOracleType type = ParseOracleType(TextArgument(values[0]));
    const std::string what = TextArgument(values[1]);
    // Character types are those with byte or char length semantics, plus CLOB and LONG; only these
    // show a character set.
    const bool characters =
        type.LengthSemantics != 0 || type.SqlType == UOci::SQLT_CLOB || type.SqlType == UOci::SQLT_LNG;
    if (what == "TYPE")
        sqlite3_result_text(context, type.Name.c_str(), -1, SQLITE_TRANSIENT);
    else if (what == "LENGTH")
        sqlite3_result_int(context, type.DataSize);
    else if (what == "CHAR_LENGTH")
        sqlite3_result_int(context, type.CharSize);
    else if (what == "CHAR_USED" && type.LengthSemantics != 0)
        sqlite3_result_text(context, type.LengthSemantics == 'C' ? "C" : "B", 1, SQLITE_TRANSIENT);
    else if (what == "CHARSET" && characters)
        sqlite3_result_text(context, type.CharsetForm == UOci::SQLCS_NCHAR ? "NCHAR_CS" : "CHAR_CS", -1,
                            SQLITE_STATIC);
    else if (what == "PRECISION" && type.HasPrecision)
        sqlite3_result_int(context, type.Precision);
    else if (what == "SCALE" && type.HasScale)
        sqlite3_result_int(context, type.Scale);
    else
        sqlite3_result_null(context);
}

// qm_index_expression(index definition, key position, column names) returns the text
// IndexKeyExpression builds, always as text and never NULL.
void IndexExpressionFunction(sqlite3_context *context, int, sqlite3_value **values)
{
    const std::string text =
        IndexKeyExpression(TextArgument(values[0]), sqlite3_value_int(values[1]), TextArgument(values[2]));
    sqlite3_result_text(context, text.c_str(), -1, SQLITE_TRANSIENT);
}

// qm_column_default(table definition, column name) returns NULL when ColumnDefault finds no
// default. That lets the view's coalesce fall back to SQLite's dflt_value.
void ColumnDefaultFunction(sqlite3_context *context, int, sqlite3_value **values)
{
    std::string text;
    if (ColumnDefault(TextArgument(values[0]), TextArgument(values[1]), text))
        sqlite3_result_text(context, text.c_str(), -1, SQLITE_TRANSIENT);
    else
        sqlite3_result_null(context);
}

// qm_view_query(definition) returns the query text ViewQuery takes from the statement.
void ViewQueryFunction(sqlite3_context *context, int, sqlite3_value **values)
{
    const std::string text = ViewQuery(TextArgument(values[0]));
    sqlite3_result_text(context, text.c_str(), -1, SQLITE_TRANSIENT);
}

// The next value of an identity column's sequence, which moves on whether or not the row
// it was taken for is kept, as a sequence does.
void IdentityNextFunction(sqlite3_context *context, int, sqlite3_value **values)
{
    sqlite3 *db = sqlite3_context_db_handle(context);
    sqlite3_stmt *statement = nullptr;
    // Updates and reads in one statement. RETURNING sees the new row, so subtracting INCREMENT_BY
    // gives the old value: with NEXT_VALUE 5 and INCREMENT_BY 2, the call returns 5 and leaves 7.
    const char *sql = "UPDATE main.\"QM$COLUMN_KINDS\" SET NEXT_VALUE = NEXT_VALUE + INCREMENT_BY WHERE "
                      "TABLE_NAME = ?1 AND COLUMN_NAME = ?2 RETURNING NEXT_VALUE - INCREMENT_BY";
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_result_error(context, sqlite3_errmsg(db), -1);
        return;
    }
    sqlite3_bind_value(statement, 1, values[0]);
    sqlite3_bind_value(statement, 2, values[1]);
    // No row means the table and column have no identity record; this is reported as the server's
    // missing-sequence error.
    if (sqlite3_step(statement) == SQLITE_ROW)
        sqlite3_result_int64(context, sqlite3_column_int64(statement, 0));
    else
        sqlite3_result_error(context, "ORA-02289: sequence does not exist", -1);
    // Steps through any remaining rows so the statement runs to its end before it is finalized.
    while (sqlite3_step(statement) == SQLITE_ROW)
        ;
    sqlite3_finalize(statement);
}

// SYS_CONTEXT('USERENV', ...): the session's user is its schema, as on a server where no one
// changed CURRENT_SCHEMA; parameters the double does not know give NULL.
void SysContextFunction(sqlite3_context *context, int, sqlite3_value **values)
{
    // Both arguments are compared after Upper, so case does not matter. The three recognised
    // parameters all return the same owner, because no schema switch is modelled.
    const std::string parameter = Upper(TextArgument(values[1]));
    if (Upper(TextArgument(values[0])) != "USERENV" ||
        (parameter != "CURRENT_SCHEMA" && parameter != "SESSION_USER" && parameter != "CURRENT_USER")) {
        sqlite3_result_null(context);
        return;
    }
    // The owner string InstallCatalog attached as user data; it lives as long as SQLite keeps the
    // function.
    const auto *owner = static_cast<const std::string *>(sqlite3_user_data(context));
    sqlite3_result_text(context, owner->c_str(), -1, SQLITE_TRANSIENT);
}

} // namespace

// Creates the bookkeeping tables only if absent, so it can run again on a database that already
// has them. QM$DATABASE gets its single row, holding the creation time and the constraint counter
// at 10000, only while it is empty. The object and PL/SQL tables come next, and the && chain stops
// at the first failure, with failure set.
bool PrepareCatalogTables(sqlite3 *db, std::string &failure)
{
    return Exec(
        db,
        "CREATE TABLE IF NOT EXISTS \"QM$CONSTRAINTS\" (TABLE_NAME TEXT, CONSTRAINT_NAME TEXT, "
        "CONSTRAINT_TYPE TEXT, SEARCH_CONDITION TEXT, R_CONSTRAINT_NAME TEXT, DELETE_RULE TEXT, "
        "GENERATED TEXT, LAST_CHANGE TEXT, KEY_TEXT TEXT);"
        "CREATE TABLE IF NOT EXISTS \"QM$CONS_COLUMNS\" (CONSTRAINT_NAME TEXT, TABLE_NAME TEXT, "
        "COLUMN_NAME TEXT, POSITION INTEGER);"
        "CREATE TABLE IF NOT EXISTS \"QM$VIEW_COLUMNS\" (VIEW_NAME TEXT, COLUMN_ID INTEGER, COLUMN_NAME "
        "TEXT, DATA_TYPE TEXT);"
        "CREATE TABLE IF NOT EXISTS \"QM$DEFINITIONS\" (OBJECT_TYPE TEXT, OBJECT_NAME TEXT, DEFINITION TEXT);"
        "CREATE TABLE IF NOT EXISTS \"QM$COLUMN_KINDS\" (TABLE_NAME TEXT, COLUMN_NAME TEXT, IDENTITY TEXT, "
        "ON_NULL INTEGER, SEQUENCE_NAME TEXT, START_WITH INTEGER, INCREMENT_BY INTEGER, NEXT_VALUE INTEGER, "
        "VIRTUAL_TEXT TEXT, INVISIBLE INTEGER);"
        "CREATE TABLE IF NOT EXISTS \"QM$TABLE_STORAGE\" (TABLE_NAME TEXT, OBJECT_ID INTEGER, IOT_TYPE TEXT, "
        "OVERFLOW INTEGER, MAPPING INTEGER, PARTITIONING_TYPE TEXT, PARTITION_KEY TEXT, KEY_COUNT INTEGER, "
        "INTERVAL_TEXT TEXT);"
        "CREATE TABLE IF NOT EXISTS \"QM$PARTITIONS\" (TABLE_NAME TEXT, PARTITION_NAME TEXT, POSITION INTEGER, "
        "HIGH_VALUE TEXT);"
        "CREATE TABLE IF NOT EXISTS \"QM$DATABASE\" (CREATED TEXT, LAST_CONSTRAINT INTEGER);"
        "INSERT INTO \"QM$DATABASE\" SELECT datetime('now'), 10000 WHERE NOT EXISTS (SELECT 1 FROM "
        "\"QM$DATABASE\");",
        failure) && PrepareObjectTables(db, failure) && PreparePlsqlTables(db, failure);
}

// Prepares one connection: the helper functions, an in-memory SYS schema with ALL_USERS and the
// version and parameter tables, and the temp QM$VIEW_COLUMNS that ViewScript fills. The session
// user gets USER_ID 100, the number InstallCatalogView uses to read the owner back. It reads
// QM$DATABASE, so PrepareCatalogTables must already have run.
bool InstallCatalog(sqlite3 *db, const std::string &owner, std::string &failure)
{
    sqlite3_create_function(db, "qm_ora_type", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                            OracleTypeFunction, nullptr, nullptr);
    sqlite3_create_function(db, "qm_index_expression", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                            IndexExpressionFunction, nullptr, nullptr);
    sqlite3_create_function(db, "qm_column_default", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                            ColumnDefaultFunction, nullptr, nullptr);
    sqlite3_create_function(db, "qm_view_query", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                            ViewQueryFunction, nullptr, nullptr);
    // Not marked deterministic, because each call advances a sequence.
    sqlite3_create_function(db, "qm_identity_next", 2, SQLITE_UTF8, nullptr, IdentityNextFunction, nullptr, nullptr);
    // The owner is copied to the heap and given to SQLite, which calls the lambda to free it when
    // the function is replaced or the connection closes.
    sqlite3_create_function_v2(db, "SYS_CONTEXT", 2, SQLITE_UTF8, new std::string(owner), SysContextFunction,
                               nullptr, nullptr, [](void *name) { delete static_cast<std::string *>(name); });
    // The users' view lives in the schema SYS, as the dictionary names it; the session's
    // user is the database's one user.
    return Exec(db,
                "ATTACH DATABASE ':memory:' AS SYS; CREATE TABLE SYS.ALL_USERS (USERNAME " + Name128 +
                    ", USER_ID NUMBER, CREATED DATE, COMMON VARCHAR2(3), ORACLE_MAINTAINED VARCHAR2(1));"
                    "INSERT INTO SYS.ALL_USERS SELECT " +
                    Quoted(owner) +
                    ", 100, CREATED, 'NO', 'N' FROM main.\"QM$DATABASE\";"
                    // Every database has the users SYS and SYSTEM, which the server
                    // maintains (Database Administrator's Guide, About User Accounts
                    // SYS and SYSTEM; Database Reference, ALL_USERS: ORACLE_MAINTAINED).
                    "INSERT INTO SYS.ALL_USERS SELECT u.NAME, u.ID, d.CREATED, 'NO', 'Y' FROM "
                    "main.\"QM$DATABASE\" d, (SELECT 'SYS' AS NAME, 0 AS ID UNION ALL SELECT 'SYSTEM', 9) u "
                    "WHERE u.NAME <> " +
                    Quoted(owner) +
                    ";"
                    // A 19c server at its release's own COMPATIBLE setting, as its public views
                    // give them.
                    "CREATE TABLE SYS.PRODUCT_COMPONENT_VERSION (PRODUCT VARCHAR2(80), VERSION VARCHAR2(80), "
                    "VERSION_FULL VARCHAR2(160), STATUS VARCHAR2(80));"
                    "INSERT INTO SYS.PRODUCT_COMPONENT_VERSION VALUES ('Oracle Database 19c Enterprise Edition ', "
                    "'19.0.0.0.0', '19.3.0.0.0', 'Production');"
                    "CREATE TABLE SYS.\"V$PARAMETER\" (NAME VARCHAR2(80), TYPE NUMBER, VALUE VARCHAR2(4000), "
                    "DISPLAY_VALUE VARCHAR2(4000), ISDEFAULT VARCHAR2(9));"
                    "INSERT INTO SYS.\"V$PARAMETER\" VALUES ('compatible', 2, '19.0.0', '19.0.0', 'TRUE');"
                    "CREATE TEMP TABLE \"QM$VIEW_COLUMNS\" (VIEW_NAME TEXT, COLUMN_ID INTEGER, COLUMN_NAME "
                    "TEXT, DATA_TYPE TEXT);",
                failure);
}

// The names are computed once, from AllViews with an empty-string owner, since a view's name does
// not depend on its owner. Every ALL_ view except ALL_USERS also has a USER_ form. The lookup is a
// linear search.
bool IsCatalogView(const std::string &name)
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const TCatalogView &view : AllViews("''")) {
            all.push_back(view.Name);
            if (view.Name != "ALL_USERS")
                all.push_back(UserView(view, "''").Name);
        }
        return all;
    }();
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Creates the named catalog view in temp on first use. A name that is not a catalog view, or is
// already installed, returns true with nothing created, though RefreshSequenceView runs first
// either way. A USER_ name first installs its ALL_ view by recursing, and is then built on top of
// it.
bool InstallCatalogView(sqlite3 *db, const std::string &name, std::string &failure)
{
    if (!IsCatalogView(name))
        return true;
    if (!RefreshSequenceView(db, name, failure))
        return false;
    bool installed = false;
    std::string owner;
    // Makes two reads: whether temp already has a view of this name, and the session user stored
    // with USER_ID 100. The && skips the second read if the first fails.
    const bool read =
        ForEachRow(db, "SELECT 1 FROM temp.sqlite_master WHERE name = ?1 AND type = 'view'", {name},
                   [&](sqlite3_stmt *) { installed = true; }) &&
        ForEachRow(db, "SELECT USERNAME FROM SYS.ALL_USERS WHERE USER_ID = 100", {},
                   [&](sqlite3_stmt *row) { owner = ColumnText(row, 0); });
    if (!read) {
        failure = sqlite3_errmsg(db);
        return false;
    }
    if (installed)
        return true;
    // A USER_ name maps back to its ALL_ view, so USER_TABLES maps to ALL_TABLES.
    const bool user = name.rfind("USER_", 0) == 0;
    const std::string all = user ? "ALL_" + name.substr(5) : name;
    // A user view reads from its ALL_ view, which may already be there.
    if (user && !InstallCatalogView(db, all, failure))
        return false;
    // The owner becomes a quoted literal embedded in the view's SQL, so the view keeps the owner
    // it was installed with.
    const std::string o = Quoted(owner);
    for (const TCatalogView &view : AllViews(o))
        if (view.Name == all)
            return Exec(db, ViewScript(user ? UserView(view, o) : view), failure);
    return true;
}

namespace {

// Joins names with bare commas, for use in the constraint key.
std::string Joined(const std::vector<std::string> &names)
{
    std::string text;
    for (const std::string &name : names)
        text += (text.empty() ? "" : ",") + name;
    return text;
}

// A constraint parsed from a table definition, plus what the catalog needs beyond it: its final
// name, whether that name was generated, and its LAST_CHANGE.
struct TRecordedConstraint
{
    std::string Table;
    std::string Name;
    bool Generated = false;
    std::string LastChange;
    TConstraintDefinition Definition;
    // Identifies a constraint from one rebuild to the next: table, type, columns in order and
    // condition, separated by char 1. The name is left out, so an unnamed constraint still matches
    // its earlier row. A primary key on A and B of table T gives T, P, A,B and an empty condition.
    std::string Key() const
    {
        return Table + '\1' + Definition.Type + '\1' + Joined(Definition.Columns) + '\1' +
               Definition.Condition;
    }
};

// Runs a query without parameters and copies SQLite's error message into failure when it fails.
bool Query(sqlite3 *db, const char *sql, const std::function<void(sqlite3_stmt *)> &onRow,
           std::string &failure)
{
    if (ForEachRow(db, sql, {}, onRow))
        return true;
    failure = sqlite3_errmsg(db);
    return false;
}

} // namespace

// Stores a definition statement's text for the views that read users' own definitions, then
// re-derives all constraints. Rows for objects that no longer exist are removed first, so a DROP
// needs no special case.
bool RecordDefinition(sqlite3 *db, const std::string &statement, std::string &failure)
{
    // What a definition dropped leaves no text behind.
    std::string script =
        "DELETE FROM main.\"QM$DEFINITIONS\" WHERE NOT EXISTS (SELECT 1 FROM main.sqlite_master m "
        "WHERE m.type = OBJECT_TYPE AND m.name = OBJECT_NAME);";
    // A statement that defines no object leaves Kind empty and stores no text, but still prunes
    // old rows and refreshes constraints.
    const TDefinedObject object = DefinedObject(statement);
    if (!object.Kind.empty()) {
        // Under the name SQLite gave the object, which may differ from the definition's in case.
        const std::string name =
            "(SELECT m.name FROM main.sqlite_master m WHERE m.type = " + Quoted(object.Kind) +
            " AND m.name = " + Quoted(object.Name) +
            " COLLATE NOCASE ORDER BY m.name = " + Quoted(object.Name) + " DESC LIMIT 1)";
        // Replaces any earlier text for the object. The name subquery prefers an exact-case match
        // by sorting a true comparison first. The INSERT adds nothing when no such object exists,
        // as after a failed CREATE.
        script += "DELETE FROM main.\"QM$DEFINITIONS\" WHERE OBJECT_TYPE = " + Quoted(object.Kind) +
                  " AND OBJECT_NAME = " + name + "; INSERT INTO main.\"QM$DEFINITIONS\" SELECT " +
                  Quoted(object.Kind) + ", " + name + ", " + Quoted(statement) + " WHERE " + name +
                  " IS NOT NULL;";
    }
    // Constraints are recomputed only if the text was stored.
    return Exec(db, script, failure) && RecordConstraints(db, failure);
}

// Rebuilds QM$CONSTRAINTS and QM$CONS_COLUMNS from every user table's definition, in table
// creation order. A constraint that matches an earlier row by Key keeps that row's LAST_CHANGE
// and, if its name was generated, the same SYS_C name. A new unnamed constraint draws the next
// number from QM$DATABASE.
bool RecordConstraints(sqlite3 *db, std::string &failure)
{
    // The names the server gave before stay with their constraints.
    std::map<std::string, std::pair<std::string, std::string>> known; // key -> generated name, last change
    // Used only if QM$DATABASE has no row; PrepareCatalogTables seeds it with the same value.
    long long lastNumber = 10000;
    if (!Query(
            db, "SELECT KEY_TEXT, CONSTRAINT_NAME, LAST_CHANGE, GENERATED FROM main.\"QM$CONSTRAINTS\"",
            [&](sqlite3_stmt *row) {
                // Only generated names are remembered. When two old rows share a key, the one read
                // later wins.
                known[ColumnText(row, 0)] = {ColumnText(row, 3) == "GENERATED NAME" ? ColumnText(row, 1) : "",
                                             ColumnText(row, 2)};
            },
            failure) ||
        !Query(
            db, "SELECT LAST_CONSTRAINT FROM main.\"QM$DATABASE\"",
            [&](sqlite3_stmt *row) { lastNumber = sqlite3_column_int64(row, 0); }, failure))
        return false;

    std::vector<TRecordedConstraint> constraints;
    const std::string tables = "SELECT m.name, " + DefinitionOf("table", "m") +
                               " FROM main.sqlite_master m WHERE m.type = 'table' AND " + UserObjects("m") +
                               " ORDER BY m.rowid";
    // Tables come in sqlite_master rowid order, and each is parsed from the user's recorded
    // definition where there is one.
    if (!Query(
            db, tables.c_str(),
            [&](sqlite3_stmt *row) {
                for (const TConstraintDefinition &definition : TableConstraints(ColumnText(row, 1))) {
                    TRecordedConstraint constraint;
                    constraint.Table = ColumnText(row, 0);
                    constraint.Definition = definition;
                    constraints.push_back(constraint);
                }
            },
            failure))
        return false;
    // With LAST_CONSTRAINT at 10000, two new unnamed constraints become SYS_C0010001 and
    // SYS_C0010002, and 10002 is stored. A constraint named in its definition keeps that name and
    // is not marked generated.
    for (TRecordedConstraint &constraint : constraints) {
        auto found = known.find(constraint.Key());
        constraint.LastChange = found != known.end() ? found->second.second : std::string();
        constraint.Name = constraint.Definition.Name;
        if (constraint.Name.empty()) {
            constraint.Generated = true;
            if (found != known.end() && !found->second.first.empty()) {
                constraint.Name = found->second.first;
            } else {
                char name[32];
                // %07lld pads the number to seven digits; 32 bytes hold any long long.
                std::snprintf(name, sizeof(name), "SYS_C%07lld", ++lastNumber);
                constraint.Name = name;
            }
        }
    }

    // The whole rewrite runs inside a savepoint, so a failure part way leaves the previous rows
    // and counter in place. The counter is written even when unchanged.
    std::string script = "SAVEPOINT QM$CONSTRAINTS; DELETE FROM main.\"QM$CONSTRAINTS\"; DELETE FROM "
                         "main.\"QM$CONS_COLUMNS\"; UPDATE main.\"QM$DATABASE\" SET LAST_CONSTRAINT = " +
                         std::to_string(lastNumber) + ";";
    for (const TRecordedConstraint &constraint : constraints) {
        const TConstraintDefinition &definition = constraint.Definition;
        // A reference names the referenced table's key on its columns, or its primary key.
        std::string referenced;
        // Looks through the full constraint list, so a reference finds a key on any user table
        // whatever the creation order. If several keys match, the last one wins. Column lists must
        // be equal, in order.
        for (const TRecordedConstraint &key : constraints)
            if (definition.Type == 'R' && key.Table == definition.ReferencedTable &&
                (definition.ReferencedColumns.empty()
                     ? key.Definition.Type == 'P'
                     : (key.Definition.Type == 'P' || key.Definition.Type == 'U') &&
                           key.Definition.Columns == definition.ReferencedColumns))
                referenced = key.Name;
        const auto orNull = [](const std::string &text) {
            return text.empty() ? std::string("NULL") : Quoted(text);
        };
        // A known constraint keeps its LAST_CHANGE; a new one gets the current time. KEY_TEXT
        // stores Key so the next rebuild can match this row.
        script +=
            "INSERT INTO main.\"QM$CONSTRAINTS\" VALUES (" + Quoted(constraint.Table) + ", " +
            Quoted(constraint.Name) + ", " + Quoted(std::string(1, definition.Type)) + ", " +
            orNull(definition.Condition) + ", " + orNull(referenced) + ", " + orNull(definition.DeleteRule) +
            ", " + Quoted(constraint.Generated ? "GENERATED NAME" : "USER NAME") + ", " +
            (constraint.LastChange.empty() ? std::string("datetime('now')") : Quoted(constraint.LastChange)) +
            ", " + Quoted(constraint.Key()) + ");";
        // Column positions count from one, except that check constraints store NULL.
        for (std::size_t i = 0; i < definition.Columns.size(); ++i)
            script += "INSERT INTO main.\"QM$CONS_COLUMNS\" VALUES (" + Quoted(constraint.Name) + ", " +
                      Quoted(constraint.Table) + ", " + Quoted(definition.Columns[i]) + ", " +
                      (definition.Type == 'C' ? std::string("NULL") : std::to_string(i + 1)) + ");";
    }
    script += "RELEASE QM$CONSTRAINTS;";
    if (Exec(db, script, failure))
        return true;
    // The rollback's own error goes to a discarded string, so failure keeps the message from the
    // script that failed.
    std::string ignored;
    Exec(db, "ROLLBACK TO QM$CONSTRAINTS; RELEASE QM$CONSTRAINTS;", ignored);
    return false;
}

} // namespace OciDouble
