// Copies one table between two Oracle databases with the least any OCI copy needs, so the
// benchmark can show the program's figures as ratios of it: the rows fetched in arrays of one
// block, inserted from the very same buffers in one array execution per block and committed
// per block. Dates and timestamps are bound as they were fetched (the same bytes and
// descriptors); large objects go through OCI's data interface, as text or bytes in the
// buffers, with no locators at all. The client library is loaded as the program loads it,
// from QUILLMERE_OCI_LIBRARY.
//
// oci-floor <source database> <target database> <table> [rows per block] [bytes per LOB value]
//
// User scott, password tiger on both. Prints "rows=N"; fails when a value does not fit its
// buffer rather than copy it cut.

#include "platform/oci/UOciApi.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <memory>
#include <string>
#include <vector>

using namespace UOci;

namespace {

// Copies one table from one Oracle database to another through the OCI client library, which is
// loaded at run time from the library named by an environment variable. The function table Api,
// the environment Env and the single error handle Error are shared by every function here, so Load
// must fill Api before main creates Env and Error. Copy describes a SELECT * on the source and
// gives each column one block of buffers. It then binds an INSERT on the target to those same
// buffers. From there CopyBlocks repeats fetch, array execute and commit until the source runs
// out.
TOciFunctions Api;
OCIEnv *Env = nullptr;
OCIError *Error = nullptr;

// Looks the symbol up and casts it to the pointer type of target, naming the missing symbol so
// that an incomplete library is reported by name.
template <typename T> bool Resolve(void *library, const char *name, T &target)
{
    target = reinterpret_cast<T>(dlsym(library, name));
    if (target == nullptr)
        std::fprintf(stderr, "the client library lacks %s\n", name);
    return target != nullptr;
}

bool Load()
{
    const char *file = std::getenv("QUILLMERE_OCI_LIBRARY");
    // An unset variable gives a null library and the message "not set"; a library that fails to
    // load gives dlerror's text.
    void *library = file != nullptr ? dlopen(file, RTLD_NOW | RTLD_LOCAL) : nullptr;
    if (library == nullptr) {
        std::fprintf(stderr, "QUILLMERE_OCI_LIBRARY does not name a loadable library: %s\n",
                     file != nullptr ? dlerror() : "not set");
        return false;
    }
    // The && chain stops at the first missing symbol, leaving later members of Api null, so
    // nothing may call through Api unless this returned true.
    return Resolve(library, "OCIEnvNlsCreate", Api.EnvNlsCreate) &&
           Resolve(library, "OCIHandleAlloc", Api.HandleAlloc) &&
           Resolve(library, "OCIDescriptorAlloc", Api.DescriptorAlloc) &&
           Resolve(library, "OCIAttrGet", Api.AttrGet) && Resolve(library, "OCIAttrSet", Api.AttrSet) &&
           Resolve(library, "OCIErrorGet", Api.ErrorGet) && Resolve(library, "OCIServerAttach", Api.ServerAttach) &&
           Resolve(library, "OCISessionBegin", Api.SessionBegin) &&
           Resolve(library, "OCISessionEnd", Api.SessionEnd) &&
           Resolve(library, "OCIServerDetach", Api.ServerDetach) &&
           Resolve(library, "OCIStmtPrepare2", Api.StmtPrepare2) &&
           Resolve(library, "OCIStmtExecute", Api.StmtExecute) && Resolve(library, "OCIStmtFetch2", Api.StmtFetch2) &&
           Resolve(library, "OCIParamGet", Api.ParamGet) && Resolve(library, "OCIBindByName2", Api.BindByName2) &&
           Resolve(library, "OCIDefineByPos2", Api.DefineByPos2) &&
           Resolve(library, "OCITransCommit", Api.TransCommit);
}

// Reports a failed call with the client's message; true when the call succeeded.
bool Ok(sword status, const char *call)
{
    // Any status other than OCI_SUCCESS, including success with info and OCI_NO_DATA, is printed
    // and counted as a failure.
    if (status == OCI_SUCCESS)
        return true;
    // The buffer is zeroed so that the message prints as empty text if ErrorGet writes nothing;
    // only the first error record is read.
    OraText text[1024] = {};
    sb4 code = 0;
    Api.ErrorGet(Error, 1, nullptr, &code, text, sizeof(text), OCI_HTYPE_ERROR);
    std::fprintf(stderr, "%s failed (%d): %s\n", call, status, reinterpret_cast<const char *>(text));
    return false;
}

// The three handles of one logon. Logon fills them and Logoff ends the session and detaches the
// server, in that order.
struct TSession
{
    OCIServer *Server = nullptr;
    OCISvcCtx *SvcCtx = nullptr;
    OCISession *Session = nullptr;
};

bool Logon(const char *database, TSession &session)
{
    Api.HandleAlloc(Env, reinterpret_cast<void **>(&session.Server), OCI_HTYPE_SERVER, 0, nullptr);
    Api.HandleAlloc(Env, reinterpret_cast<void **>(&session.SvcCtx), OCI_HTYPE_SVCCTX, 0, nullptr);
    Api.HandleAlloc(Env, reinterpret_cast<void **>(&session.Session), OCI_HTYPE_SESSION, 0, nullptr);
    if (!Ok(Api.ServerAttach(session.Server, Error, reinterpret_cast<const OraText *>(database),
                             static_cast<sb4>(std::strlen(database)), OCI_DEFAULT),
            "OCIServerAttach"))
        return false;
    // The service context must carry the attached server before SessionBegin can open a session
    // over it.
    Api.AttrSet(session.SvcCtx, OCI_HTYPE_SVCCTX, session.Server, 0, OCI_ATTR_SERVER, Error);
    char user[] = "scott";
    char password[] = "tiger";
    // The lengths 5 are the byte counts of "scott" and "tiger" without their terminators, so other
    // credentials need other lengths here.
    Api.AttrSet(session.Session, OCI_HTYPE_SESSION, user, 5, OCI_ATTR_USERNAME, Error);
    Api.AttrSet(session.Session, OCI_HTYPE_SESSION, password, 5, OCI_ATTR_PASSWORD, Error);
    if (!Ok(Api.SessionBegin(session.SvcCtx, Error, session.Session, OCI_CRED_RDBMS, OCI_DEFAULT),
            "OCISessionBegin"))
        return false;
    // Until the session is set on the service context, statements prepared or executed on it have
    // no session to run in.
    Api.AttrSet(session.SvcCtx, OCI_HTYPE_SVCCTX, session.Session, 0, OCI_ATTR_SESSION, Error);
    return true;
}

void Logoff(TSession &session)
{
    Api.SessionEnd(session.SvcCtx, Error, session.Session, OCI_DEFAULT);
    Api.ServerDetach(session.Server, Error, OCI_DEFAULT);
}

// One column's buffers of a block: the define fills them, the bind reads them.
struct TColumn
{
    // Bytes per value slot. Data holds blockRows slots back to back, with row r at offset r *
    // Size.
    std::string Name;
    ub2 Type = SQLT_CHR;
    sb8 Size = 0;
    // For timestamp columns each slot holds a pointer to that row's descriptor rather than the
    // value bytes.
    std::unique_ptr<char[]> Data; // values, or descriptor pointers
    // Per row, -1 marks NULL; the fetch writes them and the insert reads them, so NULLs pass
    // through unchanged.
    std::vector<sb2> Indicators;
    // Actual byte length of each row's value. The fetch writes it and the bind reads it, but
    // descriptor columns use neither.
    std::vector<ub4> Lengths;
    // Per-row return codes from the fetch, which a value too long for its slot sets; the bind does
    // not use them.
    std::vector<ub2> Codes;
};

// The external type and room of a column's values, as they can travel unchanged both ways.
bool Shape(ub2 sqlType, ub2 dataSize, ub2 charSize, sb8 lobBytes, TColumn &column, ub4 &descriptor)
{
    // The same Type and Size serve both the define and the bind, so fetched bytes go to the insert
    // without conversion.
    descriptor = 0;
    switch (sqlType) {
    case SQLT_NUM:
        column.Type = SQLT_CHR;
        // NUMBER travels as text of up to 64 bytes, which keeps every digit, unlike a conversion
        // to a binary number.
        column.Size = 64;
        return true;
    case SQLT_CHR:
    case SQLT_AFC:
        column.Type = SQLT_CHR;
        // Room for up to 4 bytes per character in the AL32UTF8 environment. For example, a column
        // of 40 bytes and 40 characters gets max(40, 160) = 160 bytes.
        column.Size = std::max<sb8>(dataSize, static_cast<sb8>(charSize) * 4);
        return true;
    case SQLT_IBDOUBLE:
    case SQLT_IBFLOAT:
        // BINARY_FLOAT is widened to an 8-byte double as well, so the target converts it back on
        // insert.
        column.Type = SQLT_BDOUBLE;
        column.Size = sizeof(double);
        return true;
    case SQLT_DAT:
        column.Type = SQLT_DAT;
        // DATE moves in its 7-byte internal form, so no conversion happens in either direction.
        column.Size = 7;
        return true;
    case SQLT_TIMESTAMP:
    case SQLT_TIMESTAMP_TZ:
        column.Type = sqlType;
        // The slot holds a descriptor pointer, and the descriptor type follows the column's own
        // type, with or without time zone.
        column.Size = sizeof(void *);
        descriptor = sqlType == SQLT_TIMESTAMP ? OCI_DTYPE_TIMESTAMP : OCI_DTYPE_TIMESTAMP_TZ;
        return true;
    case SQLT_BIN:
        column.Type = SQLT_BIN;
        // A column that reports zero size still gets a 1-byte slot, so its buffer is never
        // zero-sized.
        column.Size = std::max<sb8>(dataSize, 1);
        return true;
    case SQLT_CLOB:
        column.Type = SQLT_CHR;
        // CLOB and BLOB are fetched as plain text or bytes of lobBytes each, with no locators, so
        // a longer value fails the fetch.
        column.Size = lobBytes;
        return true;
    case SQLT_BLOB:
        column.Type = SQLT_BIN;
        column.Size = lobBytes;
        return true;
    default:
        // Any other type ends the copy before any buffers are allocated.
        std::fprintf(stderr, "column %s: Oracle type %u is not copied here\n", column.Name.c_str(), sqlType);
        return false;
    }
}

bool Prepare(OCISvcCtx *svcCtx, const std::string &text, OCIStmt *&statement)
{
    // Prepares without a cache key in native syntax; the returned handle is used until the process
    // ends.
    return Ok(Api.StmtPrepare2(svcCtx, &statement, Error, reinterpret_cast<const OraText *>(text.c_str()),
                               static_cast<ub4>(text.size()), nullptr, 0, OCI_NTV_SYNTAX, OCI_DEFAULT),
              "OCIStmtPrepare2");
}

// Describes the select-list item at position and defines its buffers of a block.
bool DefineColumn(OCIStmt *select, ub4 position, ub4 blockRows, sb8 lobBytes, TColumn &column)
{
    void *param = nullptr;
    // Positions start at 1, as OCI numbers select-list items.
    Api.ParamGet(select, OCI_HTYPE_STMT, Error, &param, position);
    ub2 sqlType = 0, dataSize = 0, charSize = 0;
    OraText *name = nullptr;
    ub4 nameLength = 0;
    Api.AttrGet(param, OCI_DTYPE_PARAM, &sqlType, nullptr, OCI_ATTR_DATA_TYPE, Error);
    Api.AttrGet(param, OCI_DTYPE_PARAM, &dataSize, nullptr, OCI_ATTR_DATA_SIZE, Error);
    Api.AttrGet(param, OCI_DTYPE_PARAM, &charSize, nullptr, OCI_ATTR_CHAR_SIZE, Error);
    Api.AttrGet(param, OCI_DTYPE_PARAM, &name, &nameLength, OCI_ATTR_NAME, Error);
    // The name OCI returns is not null-terminated, so it is copied by its length.
    column.Name.assign(reinterpret_cast<const char *>(name), nameLength);
    ub4 descriptor = 0;
    if (!Shape(sqlType, dataSize, charSize, lobBytes, column, descriptor))
        return false;
    // One block of slots. With the defaults, 1000 rows × 64 bytes is 64,000 bytes for a NUMBER
    // column, and 1000 × 65,536 is about 65.5 MB for each LOB column.
    column.Data = std::make_unique<char[]>(static_cast<std::size_t>(column.Size) * blockRows);
    column.Indicators.resize(blockRows);
    column.Lengths.resize(blockRows);
    column.Codes.resize(blockRows);
    // Each timestamp slot gets its own descriptor, allocated once and reused for every block the
    // fetch fills.
    if (descriptor != 0)
        for (ub4 row = 0; row < blockRows; ++row)
            Api.DescriptorAlloc(Env, reinterpret_cast<void **>(column.Data.get()) + row, descriptor, 0, nullptr);
    OCIDefine *define = nullptr;
    // Descriptor columns pass no length array; for all others the fetch records each row's length
    // in Lengths.
    return Ok(Api.DefineByPos2(select, &define, Error, position, column.Data.get(), column.Size, column.Type,
                               column.Indicators.data(), descriptor != 0 ? nullptr : column.Lengths.data(),
                               column.Codes.data(), OCI_DEFAULT),
              "OCIDefineByPos2");
}

// Binds each placeholder :Vn of the insert to the very buffers column n is fetched into.
bool BindColumns(OCIStmt *insert, std::vector<TColumn> &columns)
{
    // Placeholder n belongs to column n, matching the ":V1, :V2, …" list that Copy writes into the
    // INSERT.
    for (ub4 position = 1; position <= columns.size(); ++position) {
        TColumn &column = columns[position - 1];
        // Shape gives a column one of these two types only when it allocated descriptors for it,
        // so this tells descriptor columns apart.
        const bool descriptor = column.Type == SQLT_TIMESTAMP || column.Type == SQLT_TIMESTAMP_TZ;
        const std::string placeholder = ":V" + std::to_string(position);
        OCIBind *bind = nullptr;
        // Data, Size, Type, Indicators and Lengths are the very arrays of the define, so row i of
        // an array execution reads what the fetch left in slot i.
        if (!Ok(Api.BindByName2(insert, &bind, Error, reinterpret_cast<const OraText *>(placeholder.c_str()),
                                static_cast<sb4>(placeholder.size()), column.Data.get(), column.Size, column.Type,
                                column.Indicators.data(), descriptor ? nullptr : column.Lengths.data(), nullptr, 0,
                                nullptr, OCI_DEFAULT),
                "OCIBindByName2"))
            return false;
    }
    return true;
}

// Fetches block after block and inserts each in one array execution, committed; the rows
// copied, or -1 when a call fails.
long CopyBlocks(OCIStmt *select, OCIStmt *insert, const TSession &target, ub4 blockRows)
{
    long copied = 0;
    for (;;) {
        // The last, partial block comes back with OCI_NO_DATA, yet its rows are in the buffers, so
        // that status alone is not treated as a failure.
        const sword fetched = Api.StmtFetch2(select, Error, blockRows, OCI_FETCH_NEXT, 0, OCI_DEFAULT);
        if (fetched != OCI_NO_DATA && !Ok(fetched, "OCIStmtFetch2"))
            return -1;
        ub4 rows = 0;
        // Rows delivered by this fetch call alone. For 2500 source rows and blocks of 1000 the
        // values are 1000, 1000 and then 500 with OCI_NO_DATA.
        Api.AttrGet(select, OCI_HTYPE_STMT, &rows, nullptr, OCI_ATTR_ROWS_FETCHED, Error);
        if (rows > 0) {
            // Only the filled slots are inserted, and each block is committed on its own, so a
            // failure leaves the earlier blocks committed in the target.
            if (!Ok(Api.StmtExecute(target.SvcCtx, insert, Error, rows, 0, nullptr, nullptr, OCI_DEFAULT),
                    "OCIStmtExecute") ||
                !Ok(Api.TransCommit(target.SvcCtx, Error, OCI_DEFAULT), "OCITransCommit"))
                return -1;
            copied += rows;
        }
        // A short block ends the loop. With exactly 2000 rows, a third fetch returns OCI_NO_DATA
        // and 0 rows, so nothing more is executed.
        if (fetched == OCI_NO_DATA || rows < blockRows)
            break;
    }
    return copied;
}

int Copy(const char *sourceName, const char *targetName, const std::string &table, ub4 blockRows, sb8 lobBytes)
{
    TSession source;
    TSession target;
    // Any failure from here on returns 1 without logging off either session.
    if (!Logon(sourceName, source) || !Logon(targetName, target))
        return 1;
    OCIStmt *select = nullptr;
    // The table name goes verbatim into both the SELECT and the INSERT.
    const std::string query = "SELECT * FROM " + table;
    // Zero iterations runs the query without fetching, which makes the select list describable for
    // the defines.
    if (!Prepare(source.SvcCtx, query, select) ||
        !Ok(Api.StmtExecute(source.SvcCtx, select, Error, 0, 0, nullptr, nullptr, OCI_DEFAULT), "OCIStmtExecute"))
        return 1;
    ub4 count = 0;
    Api.AttrGet(select, OCI_HTYPE_STMT, &count, nullptr, OCI_ATTR_PARAM_COUNT, Error);
    // One TColumn per select-list item; their buffers must outlive the bind and every fetch.
    std::vector<TColumn> columns(count);
    std::string names;
    std::string values;
    for (ub4 position = 1; position <= count; ++position) {
        TColumn &column = columns[position - 1];
        if (!DefineColumn(select, position, blockRows, lobBytes, column))
            return 1;
        // Names are double-quoted, keeping their exact case as described. For example, the names
        // become "ID", "NAME" and the values :V1, :V2.
        names += (position > 1 ? ", \"" : "\"") + column.Name + "\"";
        values += (position > 1 ? ", :V" : ":V") + std::to_string(position);
    }

    OCIStmt *insert = nullptr;
    const std::string statement = "INSERT INTO " + table + " (" + names + ") VALUES (" + values + ")";
    if (!Prepare(target.SvcCtx, statement, insert) || !BindColumns(insert, columns))
        return 1;
    const long copied = CopyBlocks(select, insert, target, blockRows);
    if (copied < 0)
        return 1;
    Logoff(source);
    Logoff(target);
    std::printf("rows=%ld\n", copied);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4 || argc > 6) {
        std::fprintf(stderr, "usage: oci-floor <source database> <target database> <table> [rows per block] "
                             "[bytes per LOB value]\n");
        return 2;
    }
    // atol yields 0 for text that is not a number, which the positivity check then rejects.
    const long blockRows = argc > 4 ? std::atol(argv[4]) : 1000;
    const long lobBytes = argc > 5 ? std::atol(argv[5]) : 65536;
    if (blockRows < 1 || lobBytes < 1) {
        std::fprintf(stderr, "rows per block and bytes per LOB value must be positive\n");
        return 2;
    }
    if (!Load())
        return 1;
    // AL32UTF8 for both the character set and the national character set is what the 4 bytes per
    // character in Shape allow for.
    if (Api.EnvNlsCreate(&Env, OCI_DEFAULT, nullptr, nullptr, nullptr, nullptr, 0, nullptr, AL32UTF8, AL32UTF8) !=
        OCI_SUCCESS) {
        std::fprintf(stderr, "OCIEnvNlsCreate failed\n");
        return 1;
    }
    // The one error handle that Ok and every call in the copy report through.
    Api.HandleAlloc(Env, reinterpret_cast<void **>(&Error), OCI_HTYPE_ERROR, 0, nullptr);
    return Copy(argv[1], argv[2], argv[3], static_cast<ub4>(blockRows), lobBytes);
}
