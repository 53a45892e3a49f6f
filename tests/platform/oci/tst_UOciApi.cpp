// The client library is loaded at run time, so a wrong constant in our declarations would
// never fail a link; the double includes the same header, so it would agree with the mistake.
// Each value here is Oracle's documented one, written down apart from the header.

#include "platform/oci/UOciApi.h"

#include <QTest>

namespace {
// Adds one row tagged with the constant's name, so a failing comparison reports which declaration
// is off; it must only be called after both columns exist, because QTest fills a row's values in
// the order the columns were added.
void Row(const char *name, long long declared, long long documented)
{
    QTest::newRow(name) << declared << documented;
}
} // namespace

// A single data-driven check: the _data slot builds one row per constant, and QtTest runs the
// comparison slot once for each row.
class tst_UOciApi : public QObject
{
    Q_OBJECT

private slots:
    // Rows are grouped by name prefix (return codes, modes, OCI_HTYPE_, OCI_DTYPE_, OCI_ATTR_,
    // SQLT_, SQLCS_, OCI_STMT_ and so on); a constant added to the header is only checked once a
    // row for it is added here.
    void constantsHaveOraclesValues_data()
    {
        // A declared value of any integer type converts to long long, and every documented value
        // in the table, from -24200 up to 1048576, fits in it.
        QTest::addColumn<long long>("declared");
        QTest::addColumn<long long>("documented");
        Row("OCI_SUCCESS", UOci::OCI_SUCCESS, 0);
        Row("OCI_SUCCESS_WITH_INFO", UOci::OCI_SUCCESS_WITH_INFO, 1);
        Row("OCI_NEED_DATA", UOci::OCI_NEED_DATA, 99);
        Row("OCI_NO_DATA", UOci::OCI_NO_DATA, 100);
        // The negative rows also catch a declaration given an unsigned type narrower than long
        // long: widening would turn it into a large positive number and the row would fail.
        Row("OCI_ERROR", UOci::OCI_ERROR, -1);
        Row("OCI_INVALID_HANDLE", UOci::OCI_INVALID_HANDLE, -2);
        Row("OCI_STILL_EXECUTING", UOci::OCI_STILL_EXECUTING, -3123);
        Row("OCI_CONTINUE", UOci::OCI_CONTINUE, -24200);
        Row("OCI_DEFAULT", UOci::OCI_DEFAULT, 0);
        Row("OCI_THREADED", UOci::OCI_THREADED, 1);
        Row("OCI_OBJECT", UOci::OCI_OBJECT, 2);
        // The same number appears under several names (2 here and for OCI_OBJECT,
        // OCI_DYNAMIC_FETCH, OCI_CRED_EXT and OCI_FETCH_NEXT); each row checks one name on its
        // own, so repeats are expected and are not conflicts.
        Row("OCI_SYSDBA", UOci::OCI_SYSDBA, 2);
        Row("OCI_SYSOPER", UOci::OCI_SYSOPER, 4);
        Row("OCI_DESCRIBE_ONLY", UOci::OCI_DESCRIBE_ONLY, 16);
        Row("OCI_COMMIT_ON_SUCCESS", UOci::OCI_COMMIT_ON_SUCCESS, 32);
        Row("OCI_STMT_CACHE", UOci::OCI_STMT_CACHE, 64);
        Row("OCI_BATCH_ERRORS", UOci::OCI_BATCH_ERRORS, 128);
        // The largest value in the table, 2 to the power 20, is a single bit like 16, 32, 64 and
        // 128 above it.
        Row("OCI_RETURN_ROW_COUNT_ARRAY", UOci::OCI_RETURN_ROW_COUNT_ARRAY, 1048576);
        Row("OCI_STRLS_CACHE_DELETE", UOci::OCI_STRLS_CACHE_DELETE, 16);
        Row("OCI_DYNAMIC_FETCH", UOci::OCI_DYNAMIC_FETCH, 2);
        Row("OCI_NTV_SYNTAX", UOci::OCI_NTV_SYNTAX, 1);
        Row("OCI_CRED_RDBMS", UOci::OCI_CRED_RDBMS, 1);
        Row("OCI_CRED_EXT", UOci::OCI_CRED_EXT, 2);
        Row("OCI_FETCH_NEXT", UOci::OCI_FETCH_NEXT, 2);
        Row("OCI_ONE_PIECE", UOci::OCI_ONE_PIECE, 0);
        Row("OCI_FIRST_PIECE", UOci::OCI_FIRST_PIECE, 1);
        Row("OCI_NEXT_PIECE", UOci::OCI_NEXT_PIECE, 2);
        Row("OCI_LAST_PIECE", UOci::OCI_LAST_PIECE, 3);
        Row("OCI_HTYPE_ENV", UOci::OCI_HTYPE_ENV, 1);
        Row("OCI_HTYPE_ERROR", UOci::OCI_HTYPE_ERROR, 2);
        Row("OCI_HTYPE_SVCCTX", UOci::OCI_HTYPE_SVCCTX, 3);
        Row("OCI_HTYPE_STMT", UOci::OCI_HTYPE_STMT, 4);
        Row("OCI_HTYPE_BIND", UOci::OCI_HTYPE_BIND, 5);
        Row("OCI_HTYPE_DEFINE", UOci::OCI_HTYPE_DEFINE, 6);
        Row("OCI_HTYPE_SERVER", UOci::OCI_HTYPE_SERVER, 8);
        Row("OCI_HTYPE_SESSION", UOci::OCI_HTYPE_SESSION, 9);
        Row("OCI_DTYPE_LOB", UOci::OCI_DTYPE_LOB, 50);
        Row("OCI_DTYPE_PARAM", UOci::OCI_DTYPE_PARAM, 53);
        Row("OCI_DTYPE_INTERVAL_YM", UOci::OCI_DTYPE_INTERVAL_YM, 62);
        Row("OCI_DTYPE_INTERVAL_DS", UOci::OCI_DTYPE_INTERVAL_DS, 63);
        Row("OCI_DTYPE_TIMESTAMP", UOci::OCI_DTYPE_TIMESTAMP, 68);
        Row("OCI_DTYPE_TIMESTAMP_TZ", UOci::OCI_DTYPE_TIMESTAMP_TZ, 69);
        Row("OCI_DTYPE_TIMESTAMP_LTZ", UOci::OCI_DTYPE_TIMESTAMP_LTZ, 70);
        Row("OCI_ATTR_DATA_SIZE", UOci::OCI_ATTR_DATA_SIZE, 1);
        Row("OCI_ATTR_DATA_TYPE", UOci::OCI_ATTR_DATA_TYPE, 2);
        Row("OCI_ATTR_NONBLOCKING_MODE", UOci::OCI_ATTR_NONBLOCKING_MODE, 3);
        Row("OCI_ATTR_NAME", UOci::OCI_ATTR_NAME, 4);
        Row("OCI_ATTR_PRECISION", UOci::OCI_ATTR_PRECISION, 5);
        Row("OCI_ATTR_SCALE", UOci::OCI_ATTR_SCALE, 6);
        Row("OCI_ATTR_IS_NULL", UOci::OCI_ATTR_IS_NULL, 7);
        Row("OCI_ATTR_TYPE_NAME", UOci::OCI_ATTR_TYPE_NAME, 8);
        // OCI_ATTR_SERVER and OCI_ATTR_SESSION reuse 6 and 7, the numbers of OCI_ATTR_SCALE and
        // OCI_ATTR_IS_NULL; the check goes by name, so the overlap is not flagged.
        Row("OCI_ATTR_SERVER", UOci::OCI_ATTR_SERVER, 6);
        Row("OCI_ATTR_SESSION", UOci::OCI_ATTR_SESSION, 7);
        Row("OCI_ATTR_ROW_COUNT", UOci::OCI_ATTR_ROW_COUNT, 9);
        Row("OCI_ATTR_NUM_DML_ERRORS", UOci::OCI_ATTR_NUM_DML_ERRORS, 73);
        Row("OCI_ATTR_DML_ROW_OFFSET", UOci::OCI_ATTR_DML_ROW_OFFSET, 74);
        Row("OCI_ATTR_DML_ROW_COUNT_ARRAY", UOci::OCI_ATTR_DML_ROW_COUNT_ARRAY, 469);
        Row("OCI_ATTR_PREFETCH_ROWS", UOci::OCI_ATTR_PREFETCH_ROWS, 11);
        Row("OCI_ATTR_PARAM_COUNT", UOci::OCI_ATTR_PARAM_COUNT, 18);
        Row("OCI_ATTR_USERNAME", UOci::OCI_ATTR_USERNAME, 22);
        Row("OCI_ATTR_PASSWORD", UOci::OCI_ATTR_PASSWORD, 23);
        Row("OCI_ATTR_STMT_TYPE", UOci::OCI_ATTR_STMT_TYPE, 24);
        Row("OCI_ATTR_CHARSET_FORM", UOci::OCI_ATTR_CHARSET_FORM, 32);
        Row("OCI_ATTR_STMTCACHESIZE", UOci::OCI_ATTR_STMTCACHESIZE, 176);
        Row("OCI_ATTR_ROWS_FETCHED", UOci::OCI_ATTR_ROWS_FETCHED, 197);
        Row("OCI_ATTR_CHAR_SIZE", UOci::OCI_ATTR_CHAR_SIZE, 286);
        Row("OCI_ATTR_LOBPREFETCH_SIZE", UOci::OCI_ATTR_LOBPREFETCH_SIZE, 439);
        Row("OCI_ATTR_LOBPREFETCH_LENGTH", UOci::OCI_ATTR_LOBPREFETCH_LENGTH, 440);
        Row("SQLT_CHR", UOci::SQLT_CHR, 1);
        Row("SQLT_NUM", UOci::SQLT_NUM, 2);
        Row("SQLT_INT", UOci::SQLT_INT, 3);
        Row("SQLT_FLT", UOci::SQLT_FLT, 4);
        Row("SQLT_STR", UOci::SQLT_STR, 5);
        Row("SQLT_LNG", UOci::SQLT_LNG, 8);
        Row("SQLT_DAT", UOci::SQLT_DAT, 12);
        Row("SQLT_BFLOAT", UOci::SQLT_BFLOAT, 21);
        Row("SQLT_BDOUBLE", UOci::SQLT_BDOUBLE, 22);
        Row("SQLT_BIN", UOci::SQLT_BIN, 23);
        Row("SQLT_LBI", UOci::SQLT_LBI, 24);
        Row("SQLT_AFC", UOci::SQLT_AFC, 96);
        Row("SQLT_IBFLOAT", UOci::SQLT_IBFLOAT, 100);
        Row("SQLT_IBDOUBLE", UOci::SQLT_IBDOUBLE, 101);
        Row("SQLT_RDD", UOci::SQLT_RDD, 104);
        Row("SQLT_NTY", UOci::SQLT_NTY, 108);
        Row("SQLT_CLOB", UOci::SQLT_CLOB, 112);
        Row("SQLT_BLOB", UOci::SQLT_BLOB, 113);
        Row("SQLT_BFILE", UOci::SQLT_BFILE, 114);
        Row("SQLT_JSON", UOci::SQLT_JSON, 119);
        Row("SQLT_VEC", UOci::SQLT_VEC, 127);
        Row("SQLT_TIMESTAMP", UOci::SQLT_TIMESTAMP, 187);
        Row("SQLT_TIMESTAMP_TZ", UOci::SQLT_TIMESTAMP_TZ, 188);
        Row("SQLT_INTERVAL_YM", UOci::SQLT_INTERVAL_YM, 189);
        Row("SQLT_INTERVAL_DS", UOci::SQLT_INTERVAL_DS, 190);
        Row("SQLT_UROWID", UOci::SQLT_UROWID, 208);
        Row("SQLT_TIMESTAMP_LTZ", UOci::SQLT_TIMESTAMP_LTZ, 232);
        Row("SQLT_BOL", UOci::SQLT_BOL, 252);
        Row("SQLCS_IMPLICIT", UOci::SQLCS_IMPLICIT, 1);
        Row("SQLCS_NCHAR", UOci::SQLCS_NCHAR, 2);
        Row("AL32UTF8", UOci::AL32UTF8, 873);
        Row("OCI_TEMP_BLOB", UOci::OCI_TEMP_BLOB, 1);
        Row("OCI_TEMP_CLOB", UOci::OCI_TEMP_CLOB, 2);
        Row("OCI_DURATION_SESSION", UOci::OCI_DURATION_SESSION, 10);
        Row("OCI_IND_NOTNULL", UOci::OCI_IND_NOTNULL, 0);
        Row("OCI_IND_NULL", UOci::OCI_IND_NULL, -1);
        Row("OCI_STMT_SELECT", UOci::OCI_STMT_SELECT, 1);
        Row("OCI_STMT_UPDATE", UOci::OCI_STMT_UPDATE, 2);
        Row("OCI_STMT_DELETE", UOci::OCI_STMT_DELETE, 3);
        Row("OCI_STMT_INSERT", UOci::OCI_STMT_INSERT, 4);
        Row("OCI_STMT_CREATE", UOci::OCI_STMT_CREATE, 5);
        Row("OCI_STMT_DROP", UOci::OCI_STMT_DROP, 6);
        Row("OCI_STMT_ALTER", UOci::OCI_STMT_ALTER, 7);
        Row("OCI_STMT_BEGIN", UOci::OCI_STMT_BEGIN, 8);
        Row("OCI_STMT_DECLARE", UOci::OCI_STMT_DECLARE, 9);
        Row("OCI_STMT_CALL", UOci::OCI_STMT_CALL, 10);
        Row("OCI_STMT_MERGE", UOci::OCI_STMT_MERGE, 16);
        // The last row; the number of rows is the number of comparisons the test function runs.
        Row("OCI_RCODE_TRUNCATED", UOci::OCI_RCODE_TRUNCATED, 1406);
    }
    // QtTest pairs this slot with the one named with the _data suffix and calls it once per row;
    // renaming either slot alone would break the pairing.
    void constantsHaveOraclesValues()
    {
        QFETCH(long long, declared);
        QFETCH(long long, documented);
        // On failure both numbers are printed along with the row tag from Row, so the report names
        // the constant, its declared value and the documented one.
        QCOMPARE(declared, documented);
    }
};

// Builds a main that starts a QCoreApplication rather than a GUI application, which is enough for
// checks that need no widgets, and runs every private slot.
QTEST_GUILESS_MAIN(tst_UOciApi)
#include "tst_UOciApi.moc"
