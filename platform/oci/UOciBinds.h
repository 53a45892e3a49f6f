#pragma once
// The bound values of one execution. OCI reads them while the statement runs, so the set
// keeps every buffer, descriptor and temporary large object until it is cleared.

#include "platform/dac/UDacDriver.h"
#include "platform/oci/UOciContext.h"

#include <QByteArray>
#include <QByteArrayView>
#include <memory>
#include <vector>

class TOciBindSet
{
public:
    // plainLobs: large-object values small enough for a plain bind go as text or bytes, as
    // Oracle takes them into LOB columns of an INSERT or UPDATE; others in temporary LOBs.
    TOciBindSet(const TOciContext &context, bool plainLobs) : m_context(context), m_plainLobs(plainLobs) {}
    ~TOciBindSet();
    TOciBindSet(const TOciBindSet &) = delete;
    TOciBindSet &operator=(const TOciBindSet &) = delete;

    // Binds one parameter by name; every occurrence of the name in the statement takes it.
    void Bind(OCIStmt *statement, const TDacBindValue &param);
    // Binds rows from start on as arrays, one external type per parameter: the rows end
    // before the first one whose value needs another form (a NULL fits any). Returns where
    // they end. A row that cannot be bound ends them too, unless it is the first: then its
    // failure is raised.
    std::size_t BindRows(OCIStmt *statement, const std::vector<std::vector<TDacBindValue>> &rows,
                         std::size_t start);
    // Frees what the last execution bound.
    void Clear();

    // Largest value a plain bind carries into a LOB column: through OCI's data interface
    // for LOBs, as LONG text or LONG RAW bytes, many rows of them in one execution. A larger
    // one goes in a temporary LOB.
    static constexpr qsizetype MaxPlainLobBytes = 1024 * 1024;
    // The arrays of one execution hold at most this many bytes: a row whose values would
    // make them larger goes with the next execution.
    static constexpr qsizetype MaxArrayBytes = 64 * 1024 * 1024;

private:
    struct TBuffer
    {
        // The value's bytes as the execution reads them: in Data, or in the bound value
        // itself, which outlives the execution, so that they are copied only into the array.
        QByteArrayView View;
        QByteArray Data;
        // Room for a number or a DATE, which View shows without a QByteArray of its own.
        alignas(8) char Fixed[16] = {};
        sb2 Indicator = 0;
        ub4 Length = 0;
        ub2 ExternalType = 0;
        void *Descriptor = nullptr; // a date-time or large-object locator
        ub4 DescriptorType = 0;
        bool TemporaryLob = false;
        // A temporary LOB to be made from Data when the value is bound.
        bool LobPending = false;
        bool LobNational = false;
        OCIBind *Handle = nullptr;
    };
    // What decides an array's external type and how its elements are laid out.
    struct TForm
    {
        ub2 ExternalType = 0;
        ub4 DescriptorType = 0;
        bool Descriptor = false;
        bool LobPending = false;
        bool operator==(const TForm &) const = default;
        // The array holds descriptors (date-times, intervals, locators) instead of bytes.
        bool Descriptors() const { return Descriptor || LobPending; }
    };
    // One parameter's values of a row array, in the buffers the execution reads. An array
    // keeps its room from one execution to the next, so a block's values are copied once,
    // straight into room the last block already had.
    struct TArray
    {
        // Rows elements of Element bytes each.
        QByteArray Data;
        qsizetype Element = 0;
        std::size_t Rows = 0;
        // Per row: the descriptor its value owns (or none) and its type; whether any row owns one.
        std::vector<void *> Descriptors;
        std::vector<ub4> DescriptorTypes;
        std::vector<char> TemporaryLobs;
        bool OwnsDescriptors = false;
        std::vector<sb2> Indicators;
        std::vector<ub4> Lengths;
        // The contents of temporary LOBs not yet made, by row.
        std::vector<std::pair<std::size_t, TBuffer>> PendingLobs;
        // The form of the first value that is not NULL, and of the first value.
        TForm Form;
        bool HasForm = false;
        TForm FirstForm;
        OCIBind *Handle = nullptr;
    };

    // A cleared buffer: those of earlier executions are used again, with the room their
    // data had, so binding a block allocates next to nothing per value.
    TBuffer &NewBuffer();
    // The buffer's value from bytes copied into the room it has.
    static void SetData(TBuffer &buffer, QByteArrayView bytes);
    // An exact decimal's text (ASCII by construction) in the buffer's own room.
    static void SetDecimalText(TBuffer &buffer, const QString &text);
    // The buffer's value from bytes that stay where they are until the execution ends.
    static void Refer(TBuffer &buffer, QByteArrayView bytes);
    // The buffer's value from bytes it shares.
    static void Share(TBuffer &buffer, const QByteArray &bytes);
    // The buffer of a value, without binding it; a temporary LOB is left pending.
    void Fill(TBuffer &buffer, const TDacBindValue &param);
    void FillNumber(TBuffer &buffer, const TDacValue &value, TFieldType type);
    void FillText(TBuffer &buffer, const TDacBindValue &param);
    void FillBytes(TBuffer &buffer, const TDacBindValue &param);
    // An interval column's text, in an interval descriptor of its fields; false for a text
    // that is no interval, which goes as text for the server to read or refuse.
    bool FillInterval(TBuffer &buffer, const TDacValue &value);
    void FillDateTime(TBuffer &buffer, const TDacValue &value, TFieldType type);
    template <typename T> static void SetFixed(TBuffer &buffer, T value);
    static void SetDate(TBuffer &buffer, const QDate &date, const QTime &time);
    static void SetDate(TBuffer &buffer, const TSQLTimeStamp &stamp);
    // The bytes in the buffer's own room (at most its size).
    static void SetFixedBytes(TBuffer &buffer, const void *bytes, qsizetype size);
    // A timestamp without zone, constructed from its parts as they are.
    void SetTimeStamp(TBuffer &buffer, const TSQLTimeStamp &stamp);
    // Makes the pending temporary LOB of a buffer.
    void MakeLob(TBuffer &buffer);
    static TForm FormOf(const TBuffer &buffer);
    static bool HasForm(const TForm &form, const TBuffer &buffer);
    // A buffer cleared for the next value, keeping the room its data had.
    static void Reset(TBuffer &buffer);
    // Moves a row's value into the array's next element: its bytes copied into the element,
    // or its descriptor or pending LOB handed over.
    void Append(TArray &array, TBuffer &cell);
    static void AddRow(TArray &array);
    void AppendDescriptor(TArray &array, std::size_t row, TBuffer &cell);
    // Widens every element of the array (the rows so far) to hold element bytes.
    static void Widen(TArray &array, qsizetype element);
    void FreeRow(TArray &array, std::size_t row);
    void ClearArray(TArray &array);
    void BindArray(OCIStmt *statement, const TDacBindValue &param, TArray &array);
    void SetNationalForm(OCIBind *handle, ub2 externalType, bool national);
    // The value's external type, length and indicator for bytes already in the buffer.
    static void SetText(TBuffer &buffer, ub2 externalType);
    static void SetBytes(TBuffer &buffer, ub2 externalType);
    void SetNull(TBuffer &buffer, TFieldType type);
    // A LOB column's value, already in the buffer: plain or in a temporary LOB.
    void SetLob(TBuffer &buffer, bool characters, bool national);
    // Whether a LOB column's value goes as a plain bind.
    bool PlainLob(qsizetype bytes) const;
    // A descriptor of the type: a date-time one that an earlier execution freed, or a new one.
    void SetDescriptor(TBuffer &buffer, ub4 descriptorType, ub2 externalType);
    void *TakeDescriptor(ub4 descriptorType);
    void FreeDescriptor(void *descriptor, ub4 descriptorType, bool temporaryLob);
    // Date-time descriptors are kept for the next execution, which constructs its own values
    // in them; large-object locators are freed.
    static bool KeepsDescriptor(ub4 descriptorType);
    std::vector<void *> &SpareDescriptors(ub4 descriptorType);
    void SetDateTime(TBuffer &buffer, ub4 descriptorType, ub2 externalType, const QDate &date,
                     const QTime &time, ub4 nanoseconds, const QString &zone);
    // A timestamp with time zone in its region where it has one, else at its offset.
    void SetZonedDateTime(TBuffer &buffer, const TSQLTimeStampOffset &stamp);
    void ConstructDateTime(const TBuffer &buffer, const QDate &date, const QTime &time, ub4 nanoseconds,
                           const QString &zone);
    void FreeBuffer(TBuffer &buffer);

    const TOciContext &m_context;
    bool m_plainLobs;
    // The buffers in use come first; the rest wait, cleared, for the next execution.
    std::vector<std::unique_ptr<TBuffer>> m_buffers;
    std::size_t m_usedBuffers = 0;
    std::vector<void *> m_spareStamps;
    std::vector<void *> m_spareZonedStamps;
    // The arrays of row executions, one per parameter, and a row's values before they go
    // into them.
    std::vector<std::unique_ptr<TArray>> m_arrays;
    std::vector<TBuffer> m_rowCells;
};
