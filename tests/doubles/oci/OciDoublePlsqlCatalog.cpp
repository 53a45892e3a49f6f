// The dictionary views of stored PL/SQL (Database Reference, ALL_OBJECTS, ALL_ERRORS,
// ALL_SOURCE, ALL_TRIGGERS), with the columns and types the server's views have.

#include "tests/doubles/oci/OciDoubleCatalog.h"

namespace OciDouble {

namespace {

// The declared type of every name column in these views, such as OWNER, OBJECT_NAME, NAME,
// TRIGGER_NAME, TABLE_OWNER and TABLE_NAME.
const std::string Name128 = "VARCHAR2(128)";

// The side table of stored units, qualified with main and quoted because of the dollar sign;
// ALL_OBJECTS and ALL_TRIGGERS both read it under the alias p.
const char *const StoredUnits = "main.\"QM$PLSQL_OBJECTS\"";

} // namespace

// Appends four views, each as a name, its columns with declared types, and its defining SELECT; o
// is spliced into the SQL unquoted as every owner column, so it must already be an SQL expression.
// In ALL_OBJECTS, tables and views take OBJECT_ID 73000 plus their sqlite_master rowid (rowid 5
// gives 73005) and are listed without sqlite_ names (the underscore escaped so LIKE matches it
// literally), QM$ side tables and DUAL; both their dates come from QM$DATABASE's CREATED.
void AddPlsqlViews(std::vector<TCatalogView> &views, const std::string &o)
{
    // Tables and views are valid from their definition on; a stored unit has the status its
    // last compilation left.
    views.push_back({"ALL_OBJECTS",
                     {{"OWNER", Name128},
                      {"OBJECT_NAME", Name128},
                      {"SUBOBJECT_NAME", Name128},
                      {"OBJECT_ID", "NUMBER"},
                      {"DATA_OBJECT_ID", "NUMBER"},
                      {"OBJECT_TYPE", "VARCHAR2(23)"},
                      {"CREATED", "DATE"},
                      {"LAST_DDL_TIME", "DATE"},
                      {"TIMESTAMP", "VARCHAR2(19)"},
                      {"STATUS", "VARCHAR2(7)"},
                      {"TEMPORARY", "VARCHAR2(1)"},
                      {"GENERATED", "VARCHAR2(1)"},
                      {"SECONDARY", "VARCHAR2(1)"}},
                     "SELECT " + o +
                         ", m.name, NULL, 73000 + m.rowid, 73000 + m.rowid, upper(m.type), d.CREATED, d.CREATED, "
                         "strftime('%Y-%m-%d:%H:%M:%S', d.CREATED), 'VALID', 'N', 'N', 'N' FROM main.sqlite_master m, "
                         "main.\"QM$DATABASE\" d WHERE m.type IN ('table', 'view') AND m.name NOT LIKE 'sqlite\\_%' "
                         "ESCAPE '\\' AND m.name NOT LIKE 'QM$%' AND m.name <> 'DUAL' UNION ALL SELECT " +
                         o +
                         ", p.OBJECT_NAME, NULL, p.OBJECT_ID, NULL, p.OBJECT_TYPE, p.CREATED, p.LAST_DDL_TIME, "
                         "strftime('%Y-%m-%d:%H:%M:%S', p.LAST_DDL_TIME), p.STATUS, 'N', 'N', 'N' FROM " +
                         StoredUnits + " p"});
    // One row per error SaveErrors kept, with the SEQUENCE it numbered from 1; ATTRIBUTE is always
    // 'ERROR'.
    views.push_back({"ALL_ERRORS",
                     {{"OWNER", Name128},
                      {"NAME", Name128},
                      {"TYPE", "VARCHAR2(12)"},
                      {"SEQUENCE", "NUMBER"},
                      {"LINE", "NUMBER"},
                      {"POSITION", "NUMBER"},
                      {"TEXT", "VARCHAR2(4000)"},
                      {"ATTRIBUTE", "VARCHAR2(9)"},
                      {"MESSAGE_NUMBER", "NUMBER"}},
                     "SELECT " + o +
                         ", e.OBJECT_NAME, e.OBJECT_TYPE, e.SEQUENCE, e.LINE, e.POSITION, e.TEXT, 'ERROR', "
                         "e.MESSAGE_NUMBER FROM main.\"QM$PLSQL_ERRORS\" e"});
    // One row per line of a unit's kept source, each line keeping its own newline; ORIGIN_CON_ID
    // is fixed at 0.
    views.push_back({"ALL_SOURCE",
                     {{"OWNER", Name128},
                      {"NAME", Name128},
                      {"TYPE", "VARCHAR2(12)"},
                      {"LINE", "NUMBER"},
                      {"TEXT", "VARCHAR2(4000)"},
                      {"ORIGIN_CON_ID", "NUMBER"}},
                     "SELECT " + o +
                         ", s.OBJECT_NAME, s.OBJECT_TYPE, s.LINE, s.TEXT, 0 FROM main.\"QM$PLSQL_SOURCE\" s"});
    // Only TRIGGER rows. TRIGGER_TYPE joins TIMING to EACH ROW or STATEMENT, so BEFORE with
    // EACH_ROW 1 reads "BEFORE EACH ROW"; nullif turns an empty WHEN clause into NULL; DESCRIPTION
    // rebuilds the header as the name, a line of timing, events and table, then FOR EACH ROW on
    // its own line for row triggers.
    views.push_back(
        {"ALL_TRIGGERS",
         {{"OWNER", Name128},
          {"TRIGGER_NAME", Name128},
          {"TRIGGER_TYPE", "VARCHAR2(16)"},
          {"TRIGGERING_EVENT", "VARCHAR2(246)"},
          {"TABLE_OWNER", Name128},
          {"BASE_OBJECT_TYPE", "VARCHAR2(18)"},
          {"TABLE_NAME", Name128},
          {"COLUMN_NAME", "VARCHAR2(4000)"},
          {"REFERENCING_NAMES", "VARCHAR2(422)"},
          {"WHEN_CLAUSE", "VARCHAR2(4000)"},
          {"STATUS", "VARCHAR2(8)"},
          {"DESCRIPTION", "VARCHAR2(4000)"},
          {"ACTION_TYPE", "VARCHAR2(11)"},
          {"TRIGGER_BODY", "LONG"}},
         "SELECT " + o + ", p.OBJECT_NAME, p.TIMING || CASE WHEN p.EACH_ROW = 1 THEN ' EACH ROW' ELSE ' STATEMENT' END, "
                         "p.EVENTS, " +
             o +
             ", 'TABLE', p.TABLE_NAME, NULL, 'REFERENCING NEW AS NEW OLD AS OLD', nullif(p.WHEN_CLAUSE, ''), "
             "'ENABLED', p.OBJECT_NAME || char(10) || p.TIMING || ' ' || p.EVENTS || ' ON ' || p.TABLE_NAME || "
             "char(10) || CASE WHEN p.EACH_ROW = 1 THEN 'FOR EACH ROW' || char(10) ELSE '' END, 'PL/SQL', p.BODY FROM " +
             StoredUnits + " p WHERE p.OBJECT_TYPE = 'TRIGGER'"});
}

} // namespace OciDouble
