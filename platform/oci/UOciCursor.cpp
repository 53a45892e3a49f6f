#include "platform/oci/UOciCursor.h"

#include "foundation/UException.h"

#include <QScopeGuard>
#include <algorithm>
#include <utility>

using namespace UOci;

namespace {

// Room of one number text: the client writes at most 64 characters for a NUMBER.
constexpr sb8 NumberTextBytes = 128;
// Characters in the connection's character set (AL32UTF8) take up to four bytes.
constexpr sb8 BytesPerCharacter = 4;
constexpr sb8 FirstChunkBytes = 16384;
constexpr sb8 DynamicChunkBytes = 262144;
constexpr sb8 MaxPieceBytes = 64 * 1024 * 1024;
// Define buffers of one array fetch stay below this, however wide the rows.
constexpr sb8 MaxFetchBufferBytes = 8 * 1024 * 1024;
constexpr ub4 MaxArraySize = 10000;
constexpr sb8 MaxDynamicLength = 0x7FFFFFFF;
// LOB values up to this size come with the row (bytes of a BLOB, characters of a CLOB), so
// small ones cost no trips of their own for their length and content.
constexpr ub4 LobPrefetchSize = 16384;

QString UnreadableTypeMessage(const QString &column, const QString &type)
{
    return QStringLiteral("Column %1 has the type %2, which the Oracle provider cannot read; select it "
                          "converted to text (TO_CHAR, XMLSERIALIZE, JSON_SERIALIZE or a similar function).")
        .arg(column, type);
}

} // namespace

TOciCursor::TOciCursor(const TOciContext &context, OCIStmt *statement)
    : m_context(context), m_statement(statement)
{
    Describe();
}

TOciCursor::~TOciCursor()
{
    for (auto &column : m_defines)
        FreeDescriptors(*column);
}

void TOciCursor::FreeDescriptors(TColumn &column) noexcept
{
    if (column.DescriptorType == OCI_DTYPE_LOB)
        for (void *descriptor : column.Descriptors)
            FreeTemporaryLob(static_cast<OCILobLocator *>(descriptor));
    for (void *descriptor : column.Descriptors)
        if (descriptor != nullptr)
            m_context.Api->DescriptorFree(descriptor, column.DescriptorType);
    column.Descriptors.clear();
}

void TOciCursor::FreeTemporaryLob(OCILobLocator *locator) noexcept
{
    // A query's LOB can be temporary (from an expression, a view's function, a remote
    // table); it holds the session's temporary space until freed, and freeing the locator
    // alone does not free it. Failures leave it to the session's end.
    if (locator == nullptr || m_context.SvcCtx == nullptr)
        return;
    boolean temporary = 0;
    if (m_context.Api->LobIsTemporary(m_context.Env, m_context.Error, locator, &temporary) == OCI_SUCCESS &&
        temporary != 0)
        m_context.Api->LobFreeTemporary(m_context.SvcCtx, m_context.Error, locator);
}

TOciCursor::TDescribedColumn TOciCursor::ReadParameter(ub4 position) const
{
    const TOciFunctions &api = *m_context.Api;
    void *param = nullptr;
    m_context.Check(api.ParamGet(m_statement, OCI_HTYPE_STMT, m_context.Error, &param, position),
                    "OCIParamGet");
    const auto freeParam = qScopeGuard([&] { api.DescriptorFree(param, OCI_DTYPE_PARAM); });
    const auto get = [&](void *target, ub4 *size, ub4 attribute, const char *call) {
        m_context.Check(api.AttrGet(param, OCI_DTYPE_PARAM, target, size, attribute, m_context.Error), call);
    };
    // A text attribute points into the parameter descriptor and dies with it: each is
    // copied here, while the descriptor lives.
    const auto text = [](const OraText *value, ub4 length) {
        return value == nullptr
                   ? QString()
                   : QString::fromUtf8(reinterpret_cast<const char *>(value), static_cast<qsizetype>(length));
    };
    TDescribedColumn described;
    ub1 isNull = 1;
    OraText *name = nullptr;
    ub4 nameLength = 0;
    get(&described.DataType, nullptr, OCI_ATTR_DATA_TYPE, "OCIAttrGet(OCI_ATTR_DATA_TYPE)");
    get(&described.DataSize, nullptr, OCI_ATTR_DATA_SIZE, "OCIAttrGet(OCI_ATTR_DATA_SIZE)");
    get(&name, &nameLength, OCI_ATTR_NAME, "OCIAttrGet(OCI_ATTR_NAME)");
    described.Name = text(name, nameLength);
    get(&described.Precision, nullptr, OCI_ATTR_PRECISION, "OCIAttrGet(OCI_ATTR_PRECISION)");
    get(&described.Scale, nullptr, OCI_ATTR_SCALE, "OCIAttrGet(OCI_ATTR_SCALE)");
    get(&isNull, nullptr, OCI_ATTR_IS_NULL, "OCIAttrGet(OCI_ATTR_IS_NULL)");
    described.Nullable = isNull != 0;
    get(&described.CharsetForm, nullptr, OCI_ATTR_CHARSET_FORM, "OCIAttrGet(OCI_ATTR_CHARSET_FORM)");
    get(&described.CharSize, nullptr, OCI_ATTR_CHAR_SIZE, "OCIAttrGet(OCI_ATTR_CHAR_SIZE)");
    if (described.DataType == SQLT_NTY) {
        // Only for the message that names the type: a failure leaves it unnamed.
        OraText *typeName = nullptr;
        ub4 typeNameLength = 0;
        if (api.AttrGet(param, OCI_DTYPE_PARAM, &typeName, &typeNameLength, OCI_ATTR_TYPE_NAME,
                        m_context.Error) == OCI_SUCCESS)
            described.TypeName = text(typeName, typeNameLength);
    }
    return described;
}

void TOciCursor::DescribeType(const TDescribedColumn &described, TColumn &column, TDacColumnInfo &info) const
{
    switch (described.DataType) {
    case SQLT_CHR:
    case SQLT_AFC:
    case SQLT_RDD:
    case SQLT_UROWID:
        DescribeText(described, column, info);
        return;
    case SQLT_NUM:
    case SQLT_IBFLOAT:
    case SQLT_IBDOUBLE:
    case SQLT_BOL:
        DescribeNumber(described, column, info);
        return;
    case SQLT_DAT:
    case SQLT_TIMESTAMP:
    case SQLT_TIMESTAMP_TZ:
    case SQLT_TIMESTAMP_LTZ:
    case SQLT_INTERVAL_YM:
    case SQLT_INTERVAL_DS:
        DescribeDateTime(described, column, info);
        return;
    case SQLT_BIN:
    case SQLT_LNG:
    case SQLT_LBI:
    case SQLT_CLOB:
    case SQLT_BLOB:
    case SQLT_JSON:
        DescribeBinaryOrLarge(described, column, info);
        return;
    default:
        // A character define of XMLTYPE, BFILE, VECTOR or an object type fails at the
        // first fetch and takes the whole read with it; the item fails before its first
        // row instead, saying what to select.
        throw EDatabaseError(UnreadableTypeMessage(
            described.Name, !described.TypeName.isEmpty()      ? described.TypeName
                            : described.DataType == SQLT_BFILE ? QStringLiteral("BFILE")
                            : described.DataType == SQLT_VEC
                                ? QStringLiteral("VECTOR")
                                : QStringLiteral("with the Oracle type code %1").arg(described.DataType)));
    }
}

void TOciCursor::DescribeText(const TDescribedColumn &described, TColumn &column, TDacColumnInfo &info) const
{
    const bool national = described.CharsetForm == SQLCS_NCHAR;
    const sb8 textBytes =
        std::max<sb8>(std::max<sb8>(described.CharSize, described.DataSize), 1) * BytesPerCharacter;
    switch (described.DataType) {
    case SQLT_CHR:
        info.DataType = m_context.UseUnicode ? ftWideString : ftString;
        info.Size = described.CharSize;
        info.NativeType = national ? QStringLiteral("NVARCHAR2") : QStringLiteral("VARCHAR2");
        column.DefineType = SQLT_CHR;
        column.ElementSize = textBytes;
        break;
    case SQLT_AFC:
        // Defined as variable text so the value keeps its own padding and no more.
        info.DataType = ftFixedChar;
        info.Size = described.CharSize;
        info.NativeType = national ? QStringLiteral("NCHAR") : QStringLiteral("CHAR");
        column.DefineType = SQLT_CHR;
        column.ElementSize = textBytes;
        break;
    default: // SQLT_RDD, SQLT_UROWID
        info.DataType = ftString;
        info.NativeType = described.DataType == SQLT_RDD ? QStringLiteral("ROWID") : QStringLiteral("UROWID");
        column.DefineType = SQLT_CHR;
        column.ElementSize = 4000;
        break;
    }
}

void TOciCursor::DescribeNumber(const TDescribedColumn &described, TColumn &column, TDacColumnInfo &info)
{
    switch (described.DataType) {
    case SQLT_NUM:
        if (described.Scale == 0 && described.Precision > 0 && described.Precision <= 9)
            info.DataType = ftInteger;
        else if (described.Scale == 0 && described.Precision > 9 && described.Precision <= 18)
            info.DataType = ftLargeint;
        else
            info.DataType = ftFMTBcd;
        info.Precision = described.Precision;
        info.Scale = described.Scale > 0 ? described.Scale : 0;
        info.NativeType = described.Scale == -127 && described.Precision > 0 ? QStringLiteral("FLOAT")
                                                                             : QStringLiteral("NUMBER");
        column.DefineType = SQLT_CHR;
        column.ElementSize = NumberTextBytes;
        column.Number = true;
        break;
    case SQLT_BOL:
        // As a number (1 or 0), which every BOOLEAN converts to, then as TRUE or FALSE.
        info.DataType = ftString;
        info.Size = 5;
        info.NativeType = QStringLiteral("BOOLEAN");
        column.DefineType = SQLT_INT;
        column.ElementSize = sizeof(sb8);
        column.Boolean = true;
        break;
    default: // SQLT_IBFLOAT, SQLT_IBDOUBLE
        info.DataType = ftFloat;
        info.NativeType = described.DataType == SQLT_IBFLOAT ? QStringLiteral("BINARY_FLOAT")
                                                             : QStringLiteral("BINARY_DOUBLE");
        column.DefineType = SQLT_BDOUBLE;
        column.ElementSize = sizeof(double);
        break;
    }
}

void TOciCursor::DescribeDateTime(const TDescribedColumn &described, TColumn &column, TDacColumnInfo &info)
{
    switch (described.DataType) {
    case SQLT_DAT:
        info.DataType = ftDateTime;
        info.NativeType = QStringLiteral("DATE");
        column.DefineType = SQLT_DAT;
        column.ElementSize = 7;
        break;
    case SQLT_INTERVAL_YM:
    case SQLT_INTERVAL_DS:
        // In the client's interval descriptors, field by field: no text of the server's
        // between, and every digit of a DAY(9) TO SECOND(9) value kept. The precision is the
        // leading field's digits, the scale the fraction's.
        info.DataType = ftOraInterval;
        info.Precision = described.Precision;
        info.Scale = described.Scale > 0 ? described.Scale : 0;
        info.NativeType = described.DataType == SQLT_INTERVAL_YM ? QStringLiteral("INTERVAL YEAR TO MONTH")
                                                                 : QStringLiteral("INTERVAL DAY TO SECOND");
        column.DefineType = described.DataType;
        column.DescriptorType =
            described.DataType == SQLT_INTERVAL_YM ? OCI_DTYPE_INTERVAL_YM : OCI_DTYPE_INTERVAL_DS;
        column.ElementSize = sizeof(void *);
        column.LeadingDigits = described.Precision;
        column.FractionDigits = info.Scale;
        break;
    default: // SQLT_TIMESTAMP, SQLT_TIMESTAMP_TZ, SQLT_TIMESTAMP_LTZ
        info.DataType = described.DataType == SQLT_TIMESTAMP ? ftTimeStamp : ftTimeStampOffset;
        info.Scale = described.Scale > 0 ? described.Scale : 0;
        info.NativeType = described.DataType == SQLT_TIMESTAMP ? QStringLiteral("TIMESTAMP")
                          : described.DataType == SQLT_TIMESTAMP_TZ
                              ? QStringLiteral("TIMESTAMP WITH TIME ZONE")
                              : QStringLiteral("TIMESTAMP WITH LOCAL TIME ZONE");
        column.DefineType = described.DataType;
        column.DescriptorType = described.DataType == SQLT_TIMESTAMP      ? OCI_DTYPE_TIMESTAMP
                                : described.DataType == SQLT_TIMESTAMP_TZ ? OCI_DTYPE_TIMESTAMP_TZ
                                                                          : OCI_DTYPE_TIMESTAMP_LTZ;
        column.ElementSize = sizeof(void *);
        break;
    }
}

void TOciCursor::DescribeBinaryOrLarge(const TDescribedColumn &described, TColumn &column, TDacColumnInfo &info)
{
    switch (described.DataType) {
    case SQLT_BIN:
        info.DataType = ftVarBytes;
        info.Size = described.DataSize;
        info.NativeType = QStringLiteral("RAW");
        column.DefineType = SQLT_BIN;
        column.ElementSize = std::max<sb8>(described.DataSize, 1);
        break;
    case SQLT_LNG:
    case SQLT_LBI:
        info.DataType = described.DataType == SQLT_LNG ? ftMemo : ftBlob;
        info.NativeType =
            described.DataType == SQLT_LNG ? QStringLiteral("LONG") : QStringLiteral("LONG RAW");
        column.DefineType = described.DataType;
        column.Dynamic = true;
        break;
    case SQLT_JSON:
        // The document as its text, through a character LOB: it has no length limit.
        info.DataType = ftMemo;
        info.NativeType = QStringLiteral("JSON");
        column.DefineType = SQLT_CLOB;
        column.DescriptorType = OCI_DTYPE_LOB;
        column.ElementSize = sizeof(void *);
        break;
    default: // SQLT_CLOB, SQLT_BLOB
        info.DataType = described.DataType == SQLT_CLOB ? ftOraClob : ftOraBlob;
        info.NativeType = described.DataType == SQLT_BLOB                  ? QStringLiteral("BLOB")
                          : described.CharsetForm == SQLCS_NCHAR ? QStringLiteral("NCLOB")
                                                                 : QStringLiteral("CLOB");
        // Through OCI's data interface: the values themselves come in pieces with the
        // rows of each array fetch, without a locator and its calls for every value.
        column.DefineType = described.DataType == SQLT_CLOB ? SQLT_LNG : SQLT_LBI;
        column.Dynamic = true;
        column.Lob = true;
        break;
    }
}

void TOciCursor::Describe()
{
    ub4 count = 0;
    m_context.Check(m_context.Api->AttrGet(m_statement, OCI_HTYPE_STMT, &count, nullptr, OCI_ATTR_PARAM_COUNT,
                                           m_context.Error),
                    "OCIAttrGet(OCI_ATTR_PARAM_COUNT)");
    for (ub4 position = 1; position <= count; ++position) {
        const TDescribedColumn described = ReadParameter(position);
        auto column = std::make_unique<TColumn>();
        column->Position = position;
        column->SqlType = described.DataType;
        column->CharsetForm = described.CharsetForm == SQLCS_NCHAR ? SQLCS_NCHAR : SQLCS_IMPLICIT;
        TDacColumnInfo info;
        info.Name = described.Name;
        info.Nullable = described.Nullable;
        DescribeType(described, *column, info);
        column->FieldType = info.DataType;
        column->Name = info.Name;
        m_lobs = m_lobs || column->Lob;
        m_columns.push_back(info);
        m_defines.push_back(std::move(column));
    }
}

ub4 TOciCursor::ArraySize() const
{
    sb8 rowBytes = 0;
    // A LOB's locator brings its first bytes along; a LOB read through the data interface
    // is counted as that much too, so an array of wide rows stays near the buffers' size.
    for (const auto &column : m_defines)
        rowBytes += column->Lob || column->DescriptorType == OCI_DTYPE_LOB ? LobPrefetchSize
                    : column->Dynamic                                    ? 64
                                                                         : column->ElementSize + 16;
    const sb8 byMemory = std::max<sb8>(1, MaxFetchBufferBytes / std::max<sb8>(rowBytes, 1));
    return static_cast<ub4>(std::min<sb8>(byMemory, static_cast<sb8>(MaxArraySize)));
}

ub4 TOciCursor::FirstArraySize(int maxRows) const
{
    const ub4 full = ArraySize();
    if (m_context.PrefetchRows == 0)
        return full;
    return std::min({static_cast<ub4>(std::max(maxRows, 1)), m_context.PrefetchRows, full});
}

ub4 TOciCursor::NextArraySize(int maxRows) const
{
    const ub4 full = ArraySize();
    if (!m_lobs)
        return full;
    // The second array is the first the rows' sizes are known for: it is what the first
    // would have been.
    const ub4 wanted = m_arrays == 1 ? FirstArraySize(maxRows) : full;
    if (m_largestLobRow == 0)
        return wanted;
    return static_cast<ub4>(std::clamp<sb8>(MaxLobBlockBytes / m_largestLobRow, 1, wanted));
}

sb8 TOciCursor::RowLobBytes(ub4 row) const
{
    sb8 bytes = 0;
    for (const auto &column : m_defines)
        if (column->Lob && column->Indicators[row] != OCI_IND_NULL)
            bytes += column->Chunks[row].Bytes();
    return bytes;
}

void TOciCursor::Define(ub4 arraySize)
{
    const TOciFunctions &api = *m_context.Api;
    m_arraySize = arraySize;
    // Column after column, each part on a cache line of its own. The block comes zero-filled
    // and is not written here beyond the indicators: the client writes each fetched row's
    // values, and pages of an array larger than the result stay untouched.
    const auto part = [arraySize](std::size_t bytesPerRow) {
        return (bytesPerRow * arraySize + 63) / 64 * 64;
    };
    const auto buffered = [](const TColumn &column) { return !column.Dynamic && column.DescriptorType == 0; };
    std::size_t total = 0;
    for (const auto &column : m_defines)
        total += (buffered(*column) ? part(static_cast<std::size_t>(column->ElementSize)) : 0) + part(sizeof(sb2)) +
                 part(sizeof(ub4)) + part(sizeof(ub2));
    // Taken before the defines point into it: a failing define leaves no column pointing into
    // memory already given back.
    m_memory = TOciFetchMemory(total);
    char *next = m_memory.Data();
    const auto take = [&next, &part](std::size_t bytesPerRow) {
        char *at = next;
        next += part(bytesPerRow);
        return at;
    };
    for (auto &columnPointer : m_defines) {
        TColumn &column = *columnPointer;
        column.Buffer = buffered(column) ? take(static_cast<std::size_t>(column.ElementSize)) : nullptr;
        column.Indicators = reinterpret_cast<sb2 *>(take(sizeof(sb2)));
        column.Lengths = reinterpret_cast<ub4 *>(take(sizeof(ub4)));
        column.ReturnCodes = reinterpret_cast<ub2 *>(take(sizeof(ub2)));
        std::fill_n(column.Indicators, arraySize, OCI_IND_NULL);
        if (column.Dynamic) {
            column.Chunks.resize(arraySize);
            m_context.Check(api.DefineByPos2(m_statement, &column.Handle, m_context.Error, column.Position,
                                             nullptr, MaxDynamicLength, column.DefineType, nullptr, nullptr,
                                             nullptr, OCI_DYNAMIC_FETCH),
                            "OCIDefineByPos2");
            m_context.Check(
                api.DefineDynamic(column.Handle, m_context.Error, &column, &TOciCursor::DynamicCallback),
                "OCIDefineDynamic");
            SetNationalForm(column);
            continue;
        }
        void *target = nullptr;
        if (column.DescriptorType != 0) {
            FreeDescriptors(column);
            column.Descriptors.assign(arraySize, nullptr);
            for (void *&descriptor : column.Descriptors)
                m_context.Check(
                    api.DescriptorAlloc(m_context.Env, &descriptor, column.DescriptorType, 0, nullptr),
                    "OCIDescriptorAlloc");
            target = column.Descriptors.data();
        } else {
            target = column.Buffer;
        }
        m_context.Check(api.DefineByPos2(m_statement, &column.Handle, m_context.Error, column.Position,
                                         target, column.ElementSize, column.DefineType, column.Indicators,
                                         column.DescriptorType != 0 ? nullptr : column.Lengths,
                                         column.ReturnCodes, OCI_DEFAULT),
                        "OCIDefineByPos2");
        if (column.DescriptorType == 0)
            SetNationalForm(column);
        if (column.DescriptorType == OCI_DTYPE_LOB) {
            boolean prefetchLength = 1;
            m_context.Check(api.AttrSet(column.Handle, OCI_HTYPE_DEFINE, &prefetchLength, 0,
                                        OCI_ATTR_LOBPREFETCH_LENGTH, m_context.Error),
                            "OCIAttrSet(OCI_ATTR_LOBPREFETCH_LENGTH)");
            ub4 prefetchSize = LobPrefetchSize;
            m_context.Check(api.AttrSet(column.Handle, OCI_HTYPE_DEFINE, &prefetchSize, 0,
                                        OCI_ATTR_LOBPREFETCH_SIZE, m_context.Error),
                            "OCIAttrSet(OCI_ATTR_LOBPREFETCH_SIZE)");
        }
    }
}

void TOciCursor::SetNationalForm(TColumn &column)
{
    if (column.CharsetForm != SQLCS_NCHAR)
        return;
    // Without the national form the server hands NVARCHAR2, NCHAR and NCLOB text over in the
    // database's own character set, which replaces what it cannot hold.
    ub1 form = SQLCS_NCHAR;
    m_context.Check(
        m_context.Api->AttrSet(column.Handle, OCI_HTYPE_DEFINE, &form, 0, OCI_ATTR_CHARSET_FORM, m_context.Error),
        "OCIAttrSet(OCI_ATTR_CHARSET_FORM)");
}

sb4 TOciCursor::DynamicCallback(void *context, OCIDefine *, ub4 iteration, void **buffer, ub4 **length, ub1 *,
                                void **indicator, ub2 **returnCode)
{
    auto *column = static_cast<TColumn *>(context);
    if (iteration >= column->Chunks.size())
        return OCI_ERROR;
    TColumn::TPieces &pieces = column->Chunks[iteration];
    // The piece before came back with its length; most values fit the first piece, a long
    // one goes on in pieces as large as what it holds so far.
    pieces.Used += pieces.Last;
    const qsizetype size =
        !pieces.Any ? FirstChunkBytes : std::clamp<qsizetype>(pieces.Used, DynamicChunkBytes, MaxPieceBytes);
    pieces.Any = true;
    if (pieces.Data.size() < pieces.Used + size)
        pieces.Data.resize(pieces.Used + size);
    pieces.Last = static_cast<ub4>(size);
    *buffer = pieces.Data.data() + pieces.Used;
    *length = &pieces.Last;
    *indicator = &column->Indicators[iteration];
    // Every piece but the last reports truncation, since the value goes on; a value read in
    // pieces until its end is never truncated, so no return code is taken.
    *returnCode = nullptr;
    return OCI_CONTINUE;
}

void TOciCursor::FetchArray()
{
    const TOciFunctions &api = *m_context.Api;
    for (auto &column : m_defines) {
        if (!column->Dynamic)
            continue;
        for (auto &pieces : column->Chunks)
            pieces.Clear();
        std::fill_n(column->Indicators, m_arraySize, OCI_IND_NULL);
    }
    m_buffered = 0;
    m_nextRow = 0;
    ++m_arrays;
    const sword status = m_context.Complete(
        [&] { return api.StmtFetch2(m_statement, m_context.Error, m_arraySize, OCI_FETCH_NEXT, 0, OCI_DEFAULT); });
    std::exception_ptr failure;
    if (status == OCI_NO_DATA) {
        m_exhausted = true;
    } else if (status == OCI_ERROR) {
        // A row that fails (ORA-01722 of a TO_NUMBER in the select list) ends the array; the
        // rows before it arrived whole and are handed out before the failure is.
        try {
            m_context.Check(status, "OCIStmtFetch2");
        } catch (const Exception &) {
            failure = std::current_exception();
        }
        m_exhausted = true;
    } else {
        m_context.Check(status, "OCIStmtFetch2");
    }
    ub4 fetched = 0;
    if (api.AttrGet(m_statement, OCI_HTYPE_STMT, &fetched, nullptr, OCI_ATTR_ROWS_FETCHED, m_context.Error) !=
        OCI_SUCCESS)
        fetched = 0;
    if (failure && fetched == 0)
        std::rethrow_exception(failure);
    m_failure = failure;
    if (fetched == 0)
        m_exhausted = true;
    m_buffered = fetched;
    for (ub4 row = 0; m_lobs && row < fetched; ++row)
        m_largestLobRow = std::max(m_largestLobRow, RowLobBytes(row));
}

bool TOciCursor::Fetch(int maxRows, std::vector<std::vector<TDacValue>> &rows)
{
    m_cutShort = false;
    if (m_exhausted && m_nextRow >= m_buffered && !m_failure)
        return false;
    if (m_arraySize == 0)
        Define(m_lobs ? 1 : FirstArraySize(maxRows));
    int appended = 0;
    sb8 lobBytes = 0;
    while (appended < maxRows) {
        if (m_nextRow >= m_buffered) {
            if (m_failure)
                std::rethrow_exception(std::exchange(m_failure, nullptr));
            if (m_exhausted)
                break;
            // Another array would join the rows taken already: they go first.
            if (m_lobs && appended > 0 && lobBytes + m_largestLobRow > MaxLobBlockBytes) {
                m_cutShort = true;
                break;
            }
            if (const ub4 next = NextArraySize(maxRows); m_rowsFetched > 0 && m_arraySize != next && (m_lobs || m_arraySize < next))
                Define(next);
            FetchArray();
            continue;
        }
        if (m_lobs) {
            const sb8 bytes = RowLobBytes(m_nextRow);
            if (appended > 0 && lobBytes + bytes > MaxLobBlockBytes) {
                m_cutShort = true;
                break;
            }
            lobBytes += bytes;
        }
        std::vector<TDacValue> values;
        values.reserve(m_defines.size());
        for (auto &column : m_defines)
            values.push_back(ReadValue(*column, m_nextRow));
        rows.push_back(std::move(values));
        ++m_nextRow;
        ++appended;
        ++m_rowsFetched;
    }
    return appended > 0;
}

void TOciCursor::Cancel()
{
    if (m_exhausted)
        return;
    m_exhausted = true;
    // Fetching zero rows ends the cursor on the server; a failure leaves nothing to undo.
    m_context.Complete(
        [this] { return m_context.Api->StmtFetch2(m_statement, m_context.Error, 0, OCI_FETCH_NEXT, 0, OCI_DEFAULT); });
}
