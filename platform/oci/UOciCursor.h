#pragma once
// The result of an executed query: the columns as the server describes them, the define
// buffers of one array fetch, and the conversion of each fetched value into a TDacValue.
// Large objects are read whole, in pieces, into the row; LONG columns arrive through a
// dynamic define in chunks.

#include "platform/dac/UDacTypes.h"
#include "platform/dac/UDacValue.h"
#include "platform/oci/UOciContext.h"
#include "platform/oci/UOciFetchMemory.h"

#include <exception>
#include <memory>
#include <vector>

class TOciCursor
{
public:
    // Describes the select list of an executed statement.
    TOciCursor(const TOciContext &context, OCIStmt *statement);
    ~TOciCursor();
    TOciCursor(const TOciCursor &) = delete;
    TOciCursor &operator=(const TOciCursor &) = delete;

    const std::vector<TDacColumnInfo> &Columns() const { return m_columns; }
    // Appends up to maxRows rows; false once nothing is left and nothing was appended. Rows
    // whose large objects pass MaxLobBlockBytes end the call early (after its first row):
    // CutShort tells so, and the next call goes on from there.
    bool Fetch(int maxRows, std::vector<std::vector<TDacValue>> &rows);
    bool CutShort() const { return m_cutShort; }
    // Bytes of large objects one call of Fetch, or one array fetch, holds at most (a single
    // larger row comes alone).
    static constexpr sb8 MaxLobBlockBytes = 8 * 1024 * 1024;
    // Tells the server the cursor is done with (a fetch of zero rows).
    void Cancel();
    qint64 RowsFetched() const { return m_rowsFetched; }

private:
    struct TColumn
    {
        // A value read in pieces, each written at the end of the one buffer: the buffer grows by
        // doubling (a large one is moved by the system's pages, not copied), so the value is
        // held once, in the room it is handed on in.
        struct TPieces
        {
            QByteArray Data;
            qsizetype Used = 0; // bytes of the pieces before the last
            ub4 Last = 0;       // the last piece's length, as the client wrote it
            bool Any = false;
            void Clear()
            {
                Data = QByteArray();
                Used = 0;
                Last = 0;
                Any = false;
            }
            qsizetype Bytes() const { return Used + Last; }
        };

        ub4 Position = 0;
        ub2 SqlType = 0;
        ub2 DefineType = 0;
        ub1 CharsetForm = UOci::SQLCS_IMPLICIT;
        sb8 ElementSize = 0;
        ub4 DescriptorType = 0;
        bool Dynamic = false;
        bool Lob = false;
        bool Number = false;
        bool Boolean = false;
        // An interval's digits as the server writes them: of the leading field, of the fraction.
        int LeadingDigits = 0;
        int FractionDigits = 0;
        TFieldType FieldType = ftUnknown;
        QString Name;

        // In the cursor's fetch memory, a row each: the value (of ElementSize bytes, for a column
        // defined into a buffer), its indicator, length and return code.
        char *Buffer = nullptr;
        sb2 *Indicators = nullptr;
        ub4 *Lengths = nullptr;
        ub2 *ReturnCodes = nullptr;
        std::vector<void *> Descriptors;
        std::vector<TPieces> Chunks;
        OCIDefine *Handle = nullptr;
    };

    // What the server says of one select-list item, copied out of its parameter descriptor.
    struct TDescribedColumn
    {
        ub2 DataType = 0;
        ub2 DataSize = 0;
        ub2 CharSize = 0;
        sb2 Precision = 0;
        sb1 Scale = 0;
        bool Nullable = true;
        ub1 CharsetForm = 0;
        QString Name;
        QString TypeName;
    };

    void Describe();
    TDescribedColumn ReadParameter(ub4 position) const;
    // The column's type, as the provider reads it: its field type, native type and size, and
    // how it is defined. Throws for a type the provider cannot read.
    void DescribeType(const TDescribedColumn &described, TColumn &column, TDacColumnInfo &info) const;
    void DescribeText(const TDescribedColumn &described, TColumn &column, TDacColumnInfo &info) const;
    static void DescribeNumber(const TDescribedColumn &described, TColumn &column, TDacColumnInfo &info);
    static void DescribeDateTime(const TDescribedColumn &described, TColumn &column, TDacColumnInfo &info);
    static void DescribeBinaryOrLarge(const TDescribedColumn &described, TColumn &column, TDacColumnInfo &info);
    // Defines (or defines again, larger) the buffers of an array of arraySize rows.
    void Define(ub4 arraySize);
    void FreeDescriptors(TColumn &column) noexcept;
    void SetNationalForm(TColumn &column);
    // Rows of one array fetch: as many as the row width lets into the define buffers, up to
    // 10,000, whatever the caller takes at a time, so that each round trip brings them.
    ub4 ArraySize() const;
    // The first array holds what the first call asks for, at most the rows the execution
    // brought ahead: a short result (a catalog query, a count) neither allocates nor frees a
    // full array of locators, and the first array costs no round trip of its own. The array
    // grows to ArraySize once the first one came back full. Without rows brought ahead every
    // fetch is a round trip, and the first array is a full one.
    ub4 FirstArraySize(int maxRows) const;
    // Where large objects are read with the rows, an array after the first holds as many rows
    // as fit MaxLobBlockBytes at the largest row seen so far, and no more than it would
    // without them; the first holds one, since no value's size is known before it arrives.
    ub4 NextArraySize(int maxRows) const;
    // The bytes of the large objects of a row in the define buffers.
    sb8 RowLobBytes(ub4 row) const;
    // Fetches the next array into the define buffers.
    void FetchArray();
    TDacValue ReadValue(TColumn &column, ub4 row);
    // A value that came through the dynamic define, handed on in the room its pieces filled.
    static TDacValue ReadPieces(TColumn &column, ub4 row);
    // A large object read whole through its locator, which gives back a temporary one's space.
    TDacValue ReadLargeObject(TColumn &column, ub4 row);
    TDacValue ReadTimeStamp(const TColumn &column, ub4 row) const;
    // A value defined into the column's buffer: a number, a date, bytes or text.
    TDacValue ReadBuffered(const TColumn &column, ub4 row);
    // An interval's text, exact, from its fields.
    TDacValue ReadInterval(const TColumn &column, ub4 row) const;
    QByteArray ReadLob(TColumn &column, OCILobLocator *locator);
    void FreeTemporaryLob(OCILobLocator *locator) noexcept;
    static sb4 DynamicCallback(void *context, OCIDefine *define, ub4 iteration, void **buffer, ub4 **length,
                               ub1 *piece, void **indicator, ub2 **returnCode);

    const TOciContext &m_context;
    OCIStmt *m_statement;
    std::vector<TDacColumnInfo> m_columns;
    std::vector<std::unique_ptr<TColumn>> m_defines;
    // What the defines of the current array point into.
    TOciFetchMemory m_memory;
    ub4 m_arraySize = 0;
    // Rows in the define buffers, and the next of them to hand out.
    ub4 m_buffered = 0;
    ub4 m_nextRow = 0;
    bool m_exhausted = false;
    // Large objects come with the rows (through the data interface).
    bool m_lobs = false;
    sb8 m_largestLobRow = 0;
    int m_arrays = 0;
    bool m_cutShort = false;
    // The failure of the last array fetch, raised once its rows before the failing one are out.
    std::exception_ptr m_failure;
    qint64 m_rowsFetched = 0;
    // The texts of the rows, kept as the UTF-8 the connection's character set hands over: a
    // writer into another UTF-8 database binds them as they are, with no UTF-16 between.
    TUtf8TextArena m_texts;
};
