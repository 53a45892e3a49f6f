// Rows bound as arrays for one array DML execution: each parameter's values of all rows lie
// side by side with one external type, so the server gets the rows in one round trip.

#include "platform/oci/UOciBinds.h"

#include "foundation/UException.h"

#include <algorithm>
#include <cstring>
#include <utility>

using namespace UOci;

// Captures the four fields that decide how an array lays out its elements. Two buffers with equal
// forms can share one external type and element layout.
TOciBindSet::TForm TOciBindSet::FormOf(const TBuffer &buffer)
{
    TForm form;
    form.ExternalType = buffer.ExternalType;
    form.DescriptorType = buffer.DescriptorType;
    form.Descriptor = buffer.Descriptor != nullptr;
    form.LobPending = buffer.LobPending;
    return form;
}

// Compares the same four fields as TForm's operator== applied to FormOf(buffer), without building
// a TForm for every value of every row.
inline bool TOciBindSet::HasForm(const TForm &form, const TBuffer &buffer)
{
    return form.ExternalType == buffer.ExternalType && form.LobPending == buffer.LobPending &&
           form.Descriptor == (buffer.Descriptor != nullptr) && form.DescriptorType == buffer.DescriptorType;
}

// Appends at index Rows. The per-row vectors grow only when that index reaches their size, so rows
// that an earlier execution already had reuse their slots.
inline void TOciBindSet::Append(TArray &array, TBuffer &cell)
{
    const std::size_t row = array.Rows;
    if (row == array.Indicators.size())
        AddRow(array);
    const bool isNull = cell.Indicator == OCI_IND_NULL;
    // FirstForm is taken from row 0 even when it is NULL, and is only used if every value is NULL.
    // Form comes from the first value that is not NULL, and after that it no longer changes.
    if (!array.HasForm) {
        if (row == 0)
            array.FirstForm = FormOf(cell);
        if (!isNull) {
            array.Form = FormOf(cell);
            array.HasForm = true;
        }
    }
    array.Indicators[row] = cell.Indicator;
    // A NULL always gets length 0, whatever its buffer held.
    array.Lengths[row] = isNull ? 0 : cell.Length;
    if (cell.Descriptor != nullptr || cell.LobPending) {
        AppendDescriptor(array, row, cell);
        array.Rows = row + 1;
        return;
    }
    // A plain row leaves no descriptor in its slot, so FreeRow skips it and BindArray treats it as
    // needing one.
    array.Descriptors[row] = nullptr;
    const qsizetype size = cell.View.size();
    // NULL and empty values copy nothing; their element keeps whatever bytes it had, and the
    // length array tells the server how much to read.
    if (!isNull && size > 0) {
        // Example: Element 4, rows 0 to 2 hold values, and row 3 brings 10 bytes. Widen moves rows
        // 2 and 1 from offsets 8 and 4 to offsets 20 and 10, and makes Data at least 40 bytes
        // long.
        if (size > array.Element)
            Widen(array, size);
        else if (array.Data.size() < array.Element * static_cast<qsizetype>(row + 1))
            array.Data.resize(array.Element * static_cast<qsizetype>(row + 1));
        char *element = array.Data.data() + array.Element * static_cast<qsizetype>(row);
        // Numbers and dates: a fixed copy the compiler makes in place.
        if (size == 8)
            std::memcpy(element, cell.View.constData(), 8);
        else
            std::memcpy(element, cell.View.constData(), static_cast<std::size_t>(size));
    }
    array.Rows = row + 1;
}

void TOciBindSet::AddRow(TArray &array)
{
    // All five per-row vectors grow together by one value-initialised entry (null descriptor,
    // zeros), so they always have the same length.
    const std::size_t rows = array.Indicators.size() + 1;
    array.Descriptors.resize(rows);
    array.DescriptorTypes.resize(rows);
    array.TemporaryLobs.resize(rows);
    array.Indicators.resize(rows);
    array.Lengths.resize(rows);
}

void TOciBindSet::AppendDescriptor(TArray &array, std::size_t row, TBuffer &cell)
{
    // Ownership of the descriptor passes from the cell to the array, and the cell no longer points
    // at it. OwnsDescriptors makes ClearArray walk the rows to free it.
    array.Descriptors[row] = std::exchange(cell.Descriptor, nullptr);
    array.DescriptorTypes[row] = cell.DescriptorType;
    array.TemporaryLobs[row] = std::exchange(cell.TemporaryLob, false);
    array.OwnsDescriptors = true;
    // Made only once the rows of the execution are known, so that a row that goes with the
    // next one costs no temporary LOB here.
    if (cell.LobPending) {
        // The whole buffer moves with its row index. The cell is then replaced by a fresh TBuffer,
        // which gives up the room its data had.
        array.PendingLobs.emplace_back(row, std::move(cell));
        cell = TBuffer();
    }
}

std::size_t TOciBindSet::BindRows(OCIStmt *statement, const std::vector<std::vector<TDacBindValue>> &rows,
                                  std::size_t start)
{
    // Precondition: start < rows.size(), and every row has at least as many values as rows[start].
    // Arrays and cells are added but never removed, and Append continues from each array's Rows,
    // which ClearArray sets back to 0.
    const std::size_t params = rows[start].size();
    while (m_arrays.size() < params)
        m_arrays.push_back(std::make_unique<TArray>());
    if (m_rowCells.size() < params)
        m_rowCells.resize(params);
    std::size_t end = start;
    for (; end < rows.size(); ++end) {
        const std::vector<TDacBindValue> &row = rows[end];
        bool fits = true;
        qsizetype arrayBytes = 0;
        std::size_t filled = 0;
        try {
            // filled counts a cell before Fill runs, so a cell whose Fill throws is freed as well.
            for (std::size_t p = 0; p < params; ++p) {
                TBuffer &cell = m_rowCells[p];
                Reset(cell);
                ++filled;
                Fill(cell, row[p]);
                const TArray &array = *m_arrays[p];
                // Each parameter's form is that of its first value that is not NULL.
                if (cell.Indicator != OCI_IND_NULL && array.HasForm && !HasForm(array.Form, cell))
                    fits = false;
                // Each element of an array holds the array's longest value.
                arrayBytes += std::max(array.Element, cell.View.size()) * static_cast<qsizetype>(end - start + 1);
            }
        } catch (const Exception &) {
            for (std::size_t p = 0; p < filled; ++p)
                FreeBuffer(m_rowCells[p]);
            // A failure in the first row has no block to end, so it is raised to the caller.
            if (end == start)
                throw;
            fits = false;
        }
        // The first row always goes, however large it is, so each call binds at least one row.
        if (arrayBytes > MaxArrayBytes && end > start)
            fits = false;
        if (!fits) {
            // The row goes with the next array; nothing of it reached the server yet.
            for (std::size_t p = 0; p < filled; ++p)
                FreeBuffer(m_rowCells[p]);
            break;
        }
        // Cells reach the arrays only once the whole row fits, so a row is either bound completely
        // or not at all.
        for (std::size_t p = 0; p < params; ++p)
            Append(*m_arrays[p], m_rowCells[p]);
    }
    // Parameter names come from the first row. The return value is the first row not bound, which
    // is rows.size() when every row went.
    for (std::size_t p = 0; p < params; ++p)
        BindArray(statement, rows[start][p], *m_arrays[p]);
    return end;
}

void TOciBindSet::Widen(TArray &array, qsizetype element)
{
    const qsizetype old = array.Element;
    const auto rows = static_cast<qsizetype>(array.Rows);
    // The row that Append is about to add is not yet counted in Rows; the +1 makes room for it.
    if (array.Data.size() < element * (rows + 1))
        array.Data.resize(element * (rows + 1));
    char *data = array.Data.data();
    // From the last row down: each element moves up, past the ones below it.
    for (qsizetype row = rows - 1; row > 0 && old > 0; --row)
        std::memmove(data + row * element, data + row * old, static_cast<std::size_t>(old));
    array.Element = element;
}

void TOciBindSet::FreeRow(TArray &array, std::size_t row)
{
    if (array.Descriptors[row] == nullptr)
        return;
    FreeDescriptor(std::exchange(array.Descriptors[row], nullptr), array.DescriptorTypes[row],
                   array.TemporaryLobs[row] != 0);
    array.TemporaryLobs[row] = 0;
}

void TOciBindSet::ClearArray(TArray &array)
{
    // Rows are walked only when some row owns a descriptor. Data and the vectors keep their room
    // for the next execution; only Element and Rows return to zero.
    for (std::size_t row = 0; array.OwnsDescriptors && row < array.Rows; ++row)
        FreeRow(array, row);
    array.OwnsDescriptors = false;
    for (auto &pending : array.PendingLobs)
        FreeBuffer(pending.second);
    array.PendingLobs.clear();
    array.Rows = 0;
    array.Element = 0;
    array.HasForm = false;
    array.Form = TForm();
    array.FirstForm = TForm();
    // A null handle makes the next BindByName2 allocate a new bind handle.
    array.Handle = nullptr;
}

void TOciBindSet::BindArray(OCIStmt *statement, const TDacBindValue &param, TArray &array)
{
    // The form of the first value that is not NULL, or that of the first value when every row is
    // NULL.
    const TForm shape = array.HasForm ? array.Form : array.FirstForm;
    const std::size_t count = array.Rows;
    void *valuePointer = nullptr;
    sb8 valueSize = 0;
    ub4 *lengths = nullptr;
    if (shape.Descriptors()) {
        const ub4 descriptorType = shape.LobPending ? OCI_DTYPE_LOB : shape.DescriptorType;
        // Temporary LOBs are made here, when the rows of the execution are fixed, and their
        // locators are placed in their rows.
        for (auto &[row, content] : array.PendingLobs) {
            MakeLob(content);
            array.Descriptors[row] = std::exchange(content.Descriptor, nullptr);
            array.DescriptorTypes[row] = content.DescriptorType;
            array.TemporaryLobs[row] = std::exchange(content.TemporaryLob, false);
            array.Indicators[row] = content.Indicator;
        }
        array.PendingLobs.clear();
        for (std::size_t row = 0; row < count; ++row) {
            // A NULL of another form still needs a locator of the array's type to point at.
            if (array.Descriptors[row] == nullptr || array.DescriptorTypes[row] != descriptorType) {
                FreeRow(array, row);
                array.Descriptors[row] = TakeDescriptor(descriptorType);
                array.OwnsDescriptors = true;
                array.DescriptorTypes[row] = descriptorType;
                array.Indicators[row] = OCI_IND_NULL;
            }
        }
        valuePointer = array.Descriptors.data();
        valueSize = sizeof(void *);
    } else {
        // Not cleared first: the server reads each element's length and no further.
        array.Element = std::max<qsizetype>(array.Element, 1);
        if (array.Data.size() < array.Element * static_cast<qsizetype>(count))
            array.Data.resize(array.Element * static_cast<qsizetype>(count));
        valuePointer = array.Data.data();
        valueSize = array.Element;
        lengths = array.Lengths.data();
    }
    // The placeholder is ':' plus the name in UTF-8. Binding by name gives the array to every
    // occurrence of the name.
    const QByteArray placeholder = (QLatin1Char(':') + param.Name).toUtf8();
    const sword status = m_context.Api->BindByName2(
        statement, &array.Handle, m_context.Error, reinterpret_cast<const OraText *>(placeholder.constData()),
        static_cast<sb4>(placeholder.size()), valuePointer, valueSize, shape.ExternalType,
        array.Indicators.data(), lengths, nullptr, 0, nullptr, OCI_DEFAULT);
    // The error keeps its code and gains the parameter's name, so a failing bind can be traced to
    // its parameter.
    if (status != OCI_SUCCESS && status != OCI_SUCCESS_WITH_INFO) {
        const EDatabaseError failure = m_context.Failure(status, "OCIBindByName2");
        throw EDatabaseError(failure.Message() + QStringLiteral(" (parameter :") + param.Name + QLatin1Char(')'),
                             failure.ErrorCode());
    }
    SetNationalForm(array.Handle, shape.ExternalType, param.National);
}
