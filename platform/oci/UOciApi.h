/*
 * Declares, as plain C++ types, the opaque handles, constants, callback types and function-pointer
 * types of the Oracle client calls this provider makes, plus TOciFunctions, which holds one
 * pointer per call. Nothing here does work: the handle structs stay incomplete, so code only ever
 * holds pointers to them, and the constants are the values passed to and compared with those
 * calls. Several constants share a number and mean different things depending on the call or
 * handle they go with, so each must be passed only where its name or comment puts it. Every
 * pointer in TOciFunctions starts null until something fills it.
 */
#pragma once
// Our own declarations of the part of the Oracle Call Interface the provider calls, written
// from Oracle's documented API. The client library is loaded at run time, so nothing here
// is linked; the functions are reached through TOciFunctions. Plain C++ on purpose: the
// test double of the client library includes it too.

#include <cstddef>
#include <cstdint>

using sb1 = std::int8_t;
using ub1 = std::uint8_t;
using sb2 = std::int16_t;
using ub2 = std::uint16_t;
using sb4 = std::int32_t;
using ub4 = std::uint32_t;
using sb8 = std::int64_t;
using ub8 = std::uint64_t;
using oraub8 = std::uint64_t;
using sword = int;
using boolean = int;
using OraText = unsigned char;
using OCIDuration = ub2;

// Opaque handles and descriptors; only the client library knows their layout.
struct OCIEnv;
// The bind code passes its context's error handle to each call it makes, and ErrorGet takes a
// handle to read error records from.
struct OCIError;
// The service context: statement preparation and execution, the transaction calls and the LOB
// calls take it, and the server and session hang off it through OCI_ATTR_SERVER and
// OCI_ATTR_SESSION.
struct OCISvcCtx;
struct OCIServer;
struct OCISession;
// Created by StmtPrepare2 through its out pointer and handed back with StmtRelease; binds and
// defines attach to it.
struct OCIStmt;
// BindByName2 writes a bind handle into the place its second argument points at; the bind set
// keeps each one in its buffer so it can set the charset form afterwards.
struct OCIBind;
// DefineByPos2 writes a define handle, and DefineDynamic attaches a callback of type
// OCICallbackDefine to it.
struct OCIDefine;
struct OCIParam;
// A LOB descriptor of type OCI_DTYPE_LOB is allocated as void * and then used through this type by
// the LOB calls.
struct OCILobLocator;
// Descriptors of the three timestamp kinds are used through this type by the date-time calls.
struct OCIDateTime;
// Both kinds of interval descriptor are used through this type.
struct OCIInterval;
// Only the snapshot arguments of StmtExecute use it.
struct OCISnapshot;

namespace UOci {
// Return codes.
constexpr sword OCI_SUCCESS = 0;
// Bind treats this code and OCI_SUCCESS as success; any other status from BindByName2 becomes an
// exception.
constexpr sword OCI_SUCCESS_WITH_INFO = 1;
// This code and the next are positive but not OCI_SUCCESS, so code that accepts only 0 and 1 as
// success, as Bind does, counts them as failures.
constexpr sword OCI_NEED_DATA = 99;
constexpr sword OCI_NO_DATA = 100;
constexpr sword OCI_ERROR = -1;
constexpr sword OCI_INVALID_HANDLE = -2;
// The status of a call that is still running on a server handle put in non-blocking mode through
// OCI_ATTR_NONBLOCKING_MODE.
constexpr sword OCI_STILL_EXECUTING = -3123;
// Typed sb4 rather than sword, to match the return type of the callback typedefs below, which is
// where it is returned.
constexpr sb4 OCI_CONTINUE = -24200;

// Modes.
constexpr ub4 OCI_DEFAULT = 0x00;
constexpr ub4 OCI_THREADED = 0x01;
// The number 0x02 is also OCI_SYSDBA and OCI_DYNAMIC_FETCH, and 0x10 is both OCI_DESCRIBE_ONLY and
// OCI_STRLS_CACHE_DELETE. A mode name therefore tells which call it belongs to, and bits from
// different calls must never be combined.
constexpr ub4 OCI_OBJECT = 0x02;
constexpr ub4 OCI_SYSDBA = 0x02;
constexpr ub4 OCI_SYSOPER = 0x04;
constexpr ub4 OCI_DESCRIBE_ONLY = 0x10;
constexpr ub4 OCI_COMMIT_ON_SUCCESS = 0x20;
constexpr ub4 OCI_STMT_CACHE = 0x40;
constexpr ub4 OCI_BATCH_ERRORS = 0x80;                 // execute: array DML goes on past failing rows
constexpr ub4 OCI_RETURN_ROW_COUNT_ARRAY = 0x00100000; // execute: rows changed by each iteration
constexpr ub4 OCI_STRLS_CACHE_DELETE = 0x10;
constexpr ub4 OCI_DYNAMIC_FETCH = 0x02;
// The value given to the ub4 language argument of StmtPrepare2.
constexpr ub4 OCI_NTV_SYNTAX = 1;
// The credt argument of SessionBegin takes one of these two values.
constexpr ub4 OCI_CRED_RDBMS = 1;
constexpr ub4 OCI_CRED_EXT = 2;
// A ub2, the type of the orientation argument of StmtFetch2, unlike the ub4 modes above.
constexpr ub2 OCI_FETCH_NEXT = 0x02;

// Pieces of piecewise and streamed transfers.
constexpr ub1 OCI_ONE_PIECE = 0;
// Piece values are ub1, like the piece arguments of LobRead2 and LobWrite2 and the piece pointers
// of their callbacks. The bind code writes each LOB value in a single call with OCI_ONE_PIECE and
// no callback.
constexpr ub1 OCI_FIRST_PIECE = 1;
constexpr ub1 OCI_NEXT_PIECE = 2;
constexpr ub1 OCI_LAST_PIECE = 3;

// Handle types.
constexpr ub4 OCI_HTYPE_ENV = 1;
constexpr ub4 OCI_HTYPE_ERROR = 2;
constexpr ub4 OCI_HTYPE_SVCCTX = 3;
constexpr ub4 OCI_HTYPE_STMT = 4;
// Every handle call takes the handle's type alongside the handle; the bind set passes this type
// with a bind handle to AttrSet when it sets the charset form.
constexpr ub4 OCI_HTYPE_BIND = 5;
constexpr ub4 OCI_HTYPE_DEFINE = 6;
constexpr ub4 OCI_HTYPE_SERVER = 8;
constexpr ub4 OCI_HTYPE_SESSION = 9;

// Descriptor types.
constexpr ub4 OCI_DTYPE_LOB = 50;
constexpr ub4 OCI_DTYPE_PARAM = 53;
// The bind set allocates interval descriptors afresh for each value and frees them when it is
// cleared, passing the same type back to DescriptorFree.
constexpr ub4 OCI_DTYPE_INTERVAL_YM = 62;
constexpr ub4 OCI_DTYPE_INTERVAL_DS = 63;
// The bind set pools descriptors of this type and the next one, reusing them across executions
// instead of freeing them.
constexpr ub4 OCI_DTYPE_TIMESTAMP = 68;
constexpr ub4 OCI_DTYPE_TIMESTAMP_TZ = 69;
// The bind code never uses this type; a zoned value there goes through a TIMESTAMP_TZ descriptor,
// with either an offset or a region name.
constexpr ub4 OCI_DTYPE_TIMESTAMP_LTZ = 70;

// Attributes (several numbers mean different things on different handle types).
constexpr ub4 OCI_ATTR_DATA_SIZE = 1;            // ub2, column parameter
constexpr ub4 OCI_ATTR_NONBLOCKING_MODE = 3;     // ub1, server: read, the mode; set (after the session begins), toggled
constexpr ub4 OCI_ATTR_DATA_TYPE = 2;            // ub2, column parameter
constexpr ub4 OCI_ATTR_NAME = 4;                 // OraText *, column parameter
constexpr ub4 OCI_ATTR_PRECISION = 5;            // sb2 in a select-list describe
// Shares 6 with OCI_ATTR_SERVER, just as OCI_ATTR_IS_NULL shares 7 with OCI_ATTR_SESSION; which
// meaning a call gets depends on whether the handle it is given is a parameter or a service
// context.
constexpr ub4 OCI_ATTR_SCALE = 6;                // sb1
constexpr ub4 OCI_ATTR_IS_NULL = 7;              // ub1
constexpr ub4 OCI_ATTR_TYPE_NAME = 8;            // OraText *, column parameter of a named type
constexpr ub4 OCI_ATTR_SERVER = 6;               // service context
constexpr ub4 OCI_ATTR_SESSION = 7;              // service context
constexpr ub4 OCI_ATTR_ROW_COUNT = 9;            // ub4, statement
constexpr ub4 OCI_ATTR_NUM_DML_ERRORS = 73;      // ub4, statement: rows of a batch-error execution that failed
constexpr ub4 OCI_ATTR_DML_ROW_OFFSET = 74;      // ub4, error handle of one such row: its iteration
// Its value points at ub8 counts, one per iteration, which is wider than the ub4 of
// OCI_ATTR_ROW_COUNT; it is only meaningful after an execution in OCI_RETURN_ROW_COUNT_ARRAY mode.
constexpr ub4 OCI_ATTR_DML_ROW_COUNT_ARRAY = 469; // ub8 *, statement: rows changed per iteration
constexpr ub4 OCI_ATTR_PREFETCH_ROWS = 11;       // ub4, statement
constexpr ub4 OCI_ATTR_PREFETCH_MEMORY = 13;     // ub4, statement: bytes the prefetched rows may take
constexpr ub4 OCI_ATTR_PARAM_COUNT = 18;         // ub4, statement
constexpr ub4 OCI_ATTR_USERNAME = 22;            // session
constexpr ub4 OCI_ATTR_PASSWORD = 23;            // session
constexpr ub4 OCI_ATTR_STMT_TYPE = 24;           // ub2, statement
// A ub1 that SetNationalForm sets on a bind handle, giving SQLCS_NCHAR and a size of 0, for
// national text, LONG text and CLOB binds.
constexpr ub4 OCI_ATTR_CHARSET_FORM = 32;        // ub1
constexpr ub4 OCI_ATTR_STMTCACHESIZE = 176;      // ub4, service context
constexpr ub4 OCI_ATTR_ROWS_FETCHED = 197;       // ub4, statement
constexpr ub4 OCI_ATTR_CHAR_SIZE = 286;          // ub2, column parameter
constexpr ub4 OCI_ATTR_LOBPREFETCH_SIZE = 439;   // ub4, define: bytes of a LOB value read ahead
constexpr ub4 OCI_ATTR_LOBPREFETCH_LENGTH = 440; // boolean, define: LOB length read ahead

// External data types.
constexpr ub2 SQLT_CHR = 1;
constexpr ub2 SQLT_NUM = 2;
// Integer and boolean values that are not bound as text, and the NULL of an integer type, bind
// under this type as the 8 bytes of an sb8.
constexpr ub2 SQLT_INT = 3;
constexpr ub2 SQLT_FLT = 4;
constexpr ub2 SQLT_STR = 5;
// Used instead of SQLT_CHR for text longer than 32767 bytes, for the long text types, and for LOB
// values small enough to bind plainly.
constexpr ub2 SQLT_LNG = 8;
// A 7-byte value that UOciConvert::EncodeDate writes; the NULL of a date type binds as 7 zero
// bytes with a NULL indicator.
constexpr ub2 SQLT_DAT = 12;
constexpr ub2 SQLT_BFLOAT = 21;
// A float value that is not bound as text goes as an 8-byte double under this type, and so does
// the NULL of a float type.
constexpr ub2 SQLT_BDOUBLE = 22;
// Bytes of up to 32767 go as SQLT_BIN; longer ones, and the long bytes types, go as SQLT_LBI.
constexpr ub2 SQLT_BIN = 23;
constexpr ub2 SQLT_LBI = 24;
constexpr ub2 SQLT_AFC = 96;
constexpr ub2 SQLT_IBFLOAT = 100;
constexpr ub2 SQLT_IBDOUBLE = 101;
constexpr ub2 SQLT_RDD = 104;
constexpr ub2 SQLT_NTY = 108;
constexpr ub2 SQLT_JSON = 119;
// Together with SQLT_BLOB, the type of a bind whose value is a LOB locator; Bind then passes the
// address of the locator pointer and its size instead of the bytes.
constexpr ub2 SQLT_CLOB = 112;
constexpr ub2 SQLT_BLOB = 113;
constexpr ub2 SQLT_BFILE = 114;
constexpr ub2 SQLT_VEC = 127;
// Bound from a descriptor built with DateTimeConstruct; it is used when a date-time carries a
// fraction or when the parameter is declared as a timestamp.
constexpr ub2 SQLT_TIMESTAMP = 187;
// Bound from a TIMESTAMP_TZ descriptor built from either an offset text such as "+05:30" or a
// region name.
constexpr ub2 SQLT_TIMESTAMP_TZ = 188;
// Interval binds come from text that UOciConvert::ParseInterval accepts; text it rejects binds as
// plain text instead.
constexpr ub2 SQLT_INTERVAL_YM = 189;
constexpr ub2 SQLT_INTERVAL_DS = 190;
constexpr ub2 SQLT_TIMESTAMP_LTZ = 232;
constexpr ub2 SQLT_UROWID = 208;
constexpr ub2 SQLT_BOL = 252;

// The implicit form takes the database's own character set; the bind set uses SQLCS_NCHAR for the
// temporary LOB of an NCLOB and for national text binds.
constexpr ub1 SQLCS_IMPLICIT = 1;
constexpr ub1 SQLCS_NCHAR = 2;
// The character set id given to LobWrite2 for CLOB content, whose bytes the bind set passes as
// UTF-8; BLOB writes pass 0 instead.
constexpr ub2 AL32UTF8 = 873;

// The lobtype argument of LobCreateTemporary, chosen by whether the bound value is characters or
// bytes.
constexpr ub1 OCI_TEMP_BLOB = 1;
constexpr ub1 OCI_TEMP_CLOB = 2;
// Temporary LOBs made for binds last for the whole session unless the bind set frees them first
// when it is cleared.
constexpr OCIDuration OCI_DURATION_SESSION = 10;

// Indicators are sb2 values that live beside each bound buffer; the bind set marks an empty text
// or byte value NULL, not only a null one.
constexpr sb2 OCI_IND_NOTNULL = 0;
constexpr sb2 OCI_IND_NULL = -1;

// Statement types (OCI_ATTR_STMT_TYPE).
constexpr ub2 OCI_STMT_SELECT = 1;
constexpr ub2 OCI_STMT_UPDATE = 2;
constexpr ub2 OCI_STMT_DELETE = 3;
constexpr ub2 OCI_STMT_INSERT = 4;
constexpr ub2 OCI_STMT_CREATE = 5;
constexpr ub2 OCI_STMT_DROP = 6;
constexpr ub2 OCI_STMT_ALTER = 7;
constexpr ub2 OCI_STMT_BEGIN = 8;
constexpr ub2 OCI_STMT_DECLARE = 9;
constexpr ub2 OCI_STMT_CALL = 10;
constexpr ub2 OCI_STMT_MERGE = 16;

// Column value return code of a truncated fetch (ORA-01406).
constexpr ub2 OCI_RCODE_TRUNCATED = 1406;

using OCICallbackDefine = sb4 (*)(void *octxp, OCIDefine *defnp, ub4 iter, void **bufpp, ub4 **alenp,
                                  ub1 *piecep, void **indp, ub2 **rcodep);
using OCICallbackLobRead2 = sb4 (*)(void *ctxp, const void *bufp, oraub8 lenp, ub1 piecep,
                                    void **changed_bufpp, oraub8 *changed_lenp);
using OCICallbackLobWrite2 = sb4 (*)(void *ctxp, void *bufp, oraub8 *lenp, ub1 *piece, void **changed_bufpp,
                                     oraub8 *changed_lenp);

// One typedef per function; the double checks its definitions against these.
using TOCIEnvNlsCreate = sword (*)(OCIEnv **envhpp, ub4 mode, void *ctxp, void *malocfp, void *ralocfp,
                                   void *mfreefp, size_t xtramem_sz, void **usrmempp, ub2 charset,
                                   ub2 ncharset);
using TOCIHandleAlloc = sword (*)(const void *parenth, void **hndlpp, ub4 type, size_t xtramem_sz,
                                  void **usrmempp);
using TOCIHandleFree = sword (*)(void *hndlp, ub4 type);
using TOCIDescriptorAlloc = sword (*)(const void *parenth, void **descpp, ub4 type, size_t xtramem_sz,
                                      void **usrmempp);
using TOCIDescriptorFree = sword (*)(void *descp, ub4 type);
using TOCIAttrGet = sword (*)(const void *trgthndlp, ub4 trghndltyp, void *attributep, ub4 *sizep,
                              ub4 attrtype, OCIError *errhp);
using TOCIAttrSet = sword (*)(void *trgthndlp, ub4 trghndltyp, void *attributep, ub4 size, ub4 attrtype,
                              OCIError *errhp);
using TOCIErrorGet = sword (*)(void *hndlp, ub4 recordno, OraText *sqlstate, sb4 *errcodep, OraText *bufp,
                               ub4 bufsiz, ub4 type);
using TOCIServerAttach = sword (*)(OCIServer *srvhp, OCIError *errhp, const OraText *dblink, sb4 dblink_len,
                                   ub4 mode);
using TOCIServerDetach = sword (*)(OCIServer *srvhp, OCIError *errhp, ub4 mode);
using TOCISessionBegin = sword (*)(OCISvcCtx *svchp, OCIError *errhp, OCISession *usrhp, ub4 credt, ub4 mode);
using TOCISessionEnd = sword (*)(OCISvcCtx *svchp, OCIError *errhp, OCISession *usrhp, ub4 mode);
using TOCIServerVersion = sword (*)(void *hndlp, OCIError *errhp, OraText *bufp, ub4 bufsz, ub1 hndltype);
using TOCIStmtPrepare2 = sword (*)(OCISvcCtx *svchp, OCIStmt **stmthp, OCIError *errhp,
                                   const OraText *stmttext, ub4 stmt_len, const OraText *key, ub4 keylen,
                                   ub4 language, ub4 mode);
using TOCIStmtRelease = sword (*)(OCIStmt *stmthp, OCIError *errhp, const OraText *key, ub4 keylen, ub4 mode);
using TOCIStmtExecute = sword (*)(OCISvcCtx *svchp, OCIStmt *stmtp, OCIError *errhp, ub4 iters, ub4 rowoff,
                                  const OCISnapshot *snap_in, OCISnapshot *snap_out, ub4 mode);
using TOCIStmtFetch2 = sword (*)(OCIStmt *stmthp, OCIError *errhp, ub4 nrows, ub2 orientation,
                                 sb4 fetchOffset, ub4 mode);
using TOCIParamGet = sword (*)(const void *hndlp, ub4 htype, OCIError *errhp, void **parmdpp, ub4 pos);
using TOCIBindByName2 = sword (*)(OCIStmt *stmtp, OCIBind **bindpp, OCIError *errhp,
                                  const OraText *placeholder, sb4 placeh_len, void *valuep, sb8 value_sz,
                                  ub2 dty, void *indp, ub4 *alenp, ub2 *rcodep, ub4 maxarr_len, ub4 *curelep,
                                  ub4 mode);
using TOCIDefineByPos2 = sword (*)(OCIStmt *stmtp, OCIDefine **defnpp, OCIError *errhp, ub4 position,
                                   void *valuep, sb8 value_sz, ub2 dty, void *indp, ub4 *rlenp, ub2 *rcodep,
                                   ub4 mode);
using TOCIDefineDynamic = sword (*)(OCIDefine *defnp, OCIError *errhp, void *octxp, OCICallbackDefine ocbfp);
using TOCITransCommit = sword (*)(OCISvcCtx *svchp, OCIError *errhp, ub4 flags);
using TOCITransRollback = sword (*)(OCISvcCtx *svchp, OCIError *errhp, ub4 flags);
using TOCILobGetLength2 = sword (*)(OCISvcCtx *svchp, OCIError *errhp, OCILobLocator *locp, oraub8 *lenp);
using TOCILobRead2 = sword (*)(OCISvcCtx *svchp, OCIError *errhp, OCILobLocator *locp, oraub8 *byte_amtp,
                               oraub8 *char_amtp, oraub8 offset, void *bufp, oraub8 bufl, ub1 piece,
                               void *ctxp, OCICallbackLobRead2 cbfp, ub2 csid, ub1 csfrm);
using TOCILobWrite2 = sword (*)(OCISvcCtx *svchp, OCIError *errhp, OCILobLocator *locp, oraub8 *byte_amtp,
                                oraub8 *char_amtp, oraub8 offset, void *bufp, oraub8 buflen, ub1 piece,
                                void *ctxp, OCICallbackLobWrite2 cbfp, ub2 csid, ub1 csfrm);
using TOCILobCreateTemporary = sword (*)(OCISvcCtx *svchp, OCIError *errhp, OCILobLocator *locp, ub2 csid,
                                         ub1 csfrm, ub1 lobtype, boolean cache, OCIDuration duration);
using TOCILobFreeTemporary = sword (*)(OCISvcCtx *svchp, OCIError *errhp, OCILobLocator *locp);
using TOCILobIsTemporary = sword (*)(OCIEnv *envhp, OCIError *errhp, OCILobLocator *locp,
                                     boolean *is_temporary);
using TOCIDateTimeConstruct = sword (*)(void *hndl, OCIError *err, OCIDateTime *datetime, sb2 yr, ub1 mnth,
                                        ub1 dy, ub1 hr, ub1 mm, ub1 ss, ub4 fsec, OraText *timezone,
                                        size_t timezone_length);
using TOCIDateTimeGetDate = sword (*)(void *hndl, OCIError *err, const OCIDateTime *datetime, sb2 *yr,
                                      ub1 *mnth, ub1 *dy);
using TOCIDateTimeGetTime = sword (*)(void *hndl, OCIError *err, OCIDateTime *datetime, ub1 *hr, ub1 *mm,
                                      ub1 *ss, ub4 *fsec);
using TOCIDateTimeGetTimeZoneOffset = sword (*)(void *hndl, OCIError *err, const OCIDateTime *datetime,
                                                sb1 *hr, sb1 *mm);
using TOCIDateTimeGetTimeZoneName = sword (*)(void *hndl, OCIError *err, const OCIDateTime *datetime, ub1 *buf,
                                              ub4 *buflen);
// An interval's fields each carry its sign; the fraction is in nanoseconds.
using TOCIIntervalGetYearMonth = sword (*)(void *hndl, OCIError *err, sb4 *yr, sb4 *mnth,
                                           const OCIInterval *interval);
using TOCIIntervalSetYearMonth = sword (*)(void *hndl, OCIError *err, sb4 yr, sb4 mnth, OCIInterval *result);
using TOCIIntervalGetDaySecond = sword (*)(void *hndl, OCIError *err, sb4 *dy, sb4 *hr, sb4 *mm, sb4 *ss,
                                           sb4 *fsec, const OCIInterval *interval);
using TOCIIntervalSetDaySecond = sword (*)(void *hndl, OCIError *err, sb4 dy, sb4 hr, sb4 mm, sb4 ss, sb4 fsec,
                                           OCIInterval *result);
} // namespace UOci

// The entry points of one loaded client library.
struct TOciFunctions
{
    // Every member starts null, so a default-constructed TOciFunctions names no library at all.
    UOci::TOCIEnvNlsCreate EnvNlsCreate = nullptr;
    UOci::TOCIHandleAlloc HandleAlloc = nullptr;
    UOci::TOCIHandleFree HandleFree = nullptr;
    UOci::TOCIDescriptorAlloc DescriptorAlloc = nullptr;
    // The bind set allocates LOB and interval descriptors through this for each value, and
    // timestamp descriptors only when their pool is empty, always under the environment handle.
    UOci::TOCIDescriptorFree DescriptorFree = nullptr;
    UOci::TOCIAttrGet AttrGet = nullptr;
    UOci::TOCIAttrSet AttrSet = nullptr;
    UOci::TOCIErrorGet ErrorGet = nullptr;
    UOci::TOCIServerAttach ServerAttach = nullptr;
    UOci::TOCIServerDetach ServerDetach = nullptr;
    UOci::TOCISessionBegin SessionBegin = nullptr;
    UOci::TOCISessionEnd SessionEnd = nullptr;
    UOci::TOCIServerVersion ServerVersion = nullptr;
    UOci::TOCIStmtPrepare2 StmtPrepare2 = nullptr;
    UOci::TOCIStmtRelease StmtRelease = nullptr;
    UOci::TOCIStmtExecute StmtExecute = nullptr;
    UOci::TOCIStmtFetch2 StmtFetch2 = nullptr;
    UOci::TOCIParamGet ParamGet = nullptr;
    // The bind set calls this once per parameter with an array length of 0 and no current-element
    // count, so each bind carries exactly one value.
    UOci::TOCIBindByName2 BindByName2 = nullptr;
    UOci::TOCIDefineByPos2 DefineByPos2 = nullptr;
    UOci::TOCIDefineDynamic DefineDynamic = nullptr;
    UOci::TOCITransCommit TransCommit = nullptr;
    UOci::TOCITransRollback TransRollback = nullptr;
    UOci::TOCILobGetLength2 LobGetLength2 = nullptr;
    UOci::TOCILobRead2 LobRead2 = nullptr;
    UOci::TOCILobWrite2 LobWrite2 = nullptr;
    // LobCreateTemporary, LobWrite2 and LobFreeTemporary create, fill and free the temporary LOB
    // of a large bound value.
    UOci::TOCILobCreateTemporary LobCreateTemporary = nullptr;
    UOci::TOCILobFreeTemporary LobFreeTemporary = nullptr;
    UOci::TOCILobIsTemporary LobIsTemporary = nullptr;
    // Builds timestamp descriptors from their parts; the bind set passes the environment handle,
    // and for a plain TIMESTAMP a null zone with length 0.
    UOci::TOCIDateTimeConstruct DateTimeConstruct = nullptr;
    UOci::TOCIDateTimeGetDate DateTimeGetDate = nullptr;
    UOci::TOCIDateTimeGetTime DateTimeGetTime = nullptr;
    // Read back after a construct from a region name, to see whether the region gave the offset
    // the value carried.
    UOci::TOCIDateTimeGetTimeZoneOffset DateTimeGetTimeZoneOffset = nullptr;
    UOci::TOCIDateTimeGetTimeZoneName DateTimeGetTimeZoneName = nullptr;
    UOci::TOCIIntervalGetYearMonth IntervalGetYearMonth = nullptr;
    // The setters take signed parts; the bind set passes the years and months, or the days through
    // nanoseconds, of its parsed interval as they are.
    UOci::TOCIIntervalSetYearMonth IntervalSetYearMonth = nullptr;
    UOci::TOCIIntervalGetDaySecond IntervalGetDaySecond = nullptr;
    UOci::TOCIIntervalSetDaySecond IntervalSetDaySecond = nullptr;
};
