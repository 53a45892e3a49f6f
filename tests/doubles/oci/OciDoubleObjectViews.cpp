// The catalog views of sequences and synonyms, with the columns of the server's (Oracle
// Database Reference, ALL_SEQUENCES and ALL_SYNONYMS).

#include "tests/doubles/oci/OciDoubleCatalogViews.h"

#include "tests/doubles/oci/OciDoubleCore.h"
#include "tests/doubles/oci/OciDoubleSchemaObjects.h"

namespace OciDouble {

std::vector<TCatalogView> ObjectViews(const std::string &o)
{
    const std::string name = "VARCHAR2(128)";
    std::vector<TCatalogView> views;
    // The sequences as the session saw them when the statement named the view
    // (RefreshSequenceView): they live beside the database, not in it.
    views.push_back({"ALL_SEQUENCES",
                     {{"SEQUENCE_OWNER", name},
                      {"SEQUENCE_NAME", name},
                      {"MIN_VALUE", "NUMBER"},
                      {"MAX_VALUE", "NUMBER"},
                      {"INCREMENT_BY", "NUMBER"},
                      {"CYCLE_FLAG", "VARCHAR2(1)"},
                      {"ORDER_FLAG", "VARCHAR2(1)"},
                      {"CACHE_SIZE", "NUMBER"},
                      {"LAST_NUMBER", "NUMBER"},
                      {"SCALE_FLAG", "VARCHAR2(1)"},
                      {"EXTEND_FLAG", "VARCHAR2(1)"},
                      {"SESSION_FLAG", "VARCHAR2(1)"},
                      {"KEEP_VALUE", "VARCHAR2(1)"}},
                     "SELECT " + o +
                         ", s.SEQUENCE_NAME, s.MIN_VALUE, s.MAX_VALUE, s.INCREMENT_BY, s.CYCLE_FLAG, s.ORDER_FLAG, "
                         "s.CACHE_SIZE, s.LAST_NUMBER, 'N', 'N', 'N', 'N' FROM temp.\"QM$SEQUENCES_SEEN\" s"});
    views.push_back({"ALL_SYNONYMS",
                     {{"OWNER", name},
                      {"SYNONYM_NAME", name},
                      {"TABLE_OWNER", name},
                      {"TABLE_NAME", name},
                      {"DB_LINK", name},
                      {"ORIGIN_CON_ID", "NUMBER"}},
                     "SELECT s.OWNER, s.SYNONYM_NAME, s.TABLE_OWNER, s.TABLE_NAME, NULL, 0 FROM main." +
                         QuotedName(SynonymsTable) + " s"});
    return views;
}

} // namespace OciDouble
