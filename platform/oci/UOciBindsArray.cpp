// Rows bound as arrays for one array DML execution: each parameter's values of all rows lie
// side by side with one external type, so the server gets the rows in one round trip.

#include "platform/oci/UOciBinds.h"

#include "foundation/UException.h"

#include <algorithm>
#include <cstring>

using namespace UOci;

bool TOciBindSet::SameForm(const TBuffer &first, const TBuffer &second)
{
    return first.ExternalType == second.ExternalType && first.LobPending == second.LobPending &&
           (first.Descriptor != nullptr) == (second.Descriptor != nullptr) &&
           first.DescriptorType == second.DescriptorType;
}

std::size_t TOciBindSet::BindRows(OCIStmt *statement, const std::vector<std::vector<TDacBindValue>> &rows,
                                  std::size_t start)
{
    const std::size_t params = rows[start].size();
    std::vector<std::vector<TBuffer *>> cells(params);
    // Each parameter's form: that of its first value that is not NULL.
    std::vector<const TBuffer *> forms(params, nullptr);
    // Each parameter's array holds its longest value in every element.
    std::vector<qsizetype> elements(params, 0);
    std::size_t end = start;
    for (; end < rows.size(); ++end) {
        const std::size_t before = m_usedBuffers;
        bool fits = true;
        qsizetype arrayBytes = 0;
        try {
            for (std::size_t p = 0; p < params; ++p) {
                TBuffer &buffer = NewBuffer();
                Fill(buffer, rows[end][p]);
                if (buffer.Indicator != OCI_IND_NULL && forms[p] != nullptr && !SameForm(*forms[p], buffer))
                    fits = false;
                arrayBytes += std::max(elements[p], buffer.View.size()) * static_cast<qsizetype>(end - start + 1);
            }
        } catch (const Exception &) {
            if (end == start)
                throw;
            fits = false;
        }
        if (arrayBytes > MaxArrayBytes && end > start)
            fits = false;
        if (!fits) {
            // The row goes with the next array; nothing of it reached the server yet.
            while (m_usedBuffers > before)
                FreeBuffer(*m_buffers[--m_usedBuffers]);
            break;
        }
        for (std::size_t p = 0; p < params; ++p) {
            TBuffer *buffer = m_buffers[before + p].get();
            if (forms[p] == nullptr && buffer->Indicator != OCI_IND_NULL)
                forms[p] = buffer;
            if (buffer->Indicator != OCI_IND_NULL)
                elements[p] = std::max(elements[p], buffer->View.size());
            cells[p].push_back(buffer);
        }
    }
    for (std::size_t p = 0; p < params; ++p)
        BindArray(statement, rows[start][p], cells[p], forms[p]);
    return end;
}

void TOciBindSet::BindArray(OCIStmt *statement, const TDacBindValue &param, std::vector<TBuffer *> &cells,
                            const TBuffer *form)
{
    const TBuffer &shape = form != nullptr ? *form : *cells.front();
    const std::size_t count = cells.size();
    auto array = std::make_unique<TArray>();
    array->Indicators.resize(count);
    array->Lengths.resize(count);
    void *valuePointer = nullptr;
    sb8 valueSize = 0;
    ub4 *lengths = nullptr;
    const bool descriptors = shape.Descriptor != nullptr || shape.LobPending;
    if (descriptors) {
        const ub4 descriptorType = shape.LobPending ? OCI_DTYPE_LOB : shape.DescriptorType;
        array->Descriptors.resize(count);
        for (std::size_t row = 0; row < count; ++row) {
            TBuffer &cell = *cells[row];
            MakeLob(cell);
            // A NULL of another form still needs a locator of the array's type to point at.
            if (cell.Descriptor == nullptr || cell.DescriptorType != descriptorType) {
                FreeBuffer(cell);
                SetDescriptor(cell, descriptorType, shape.ExternalType);
                cell.Indicator = OCI_IND_NULL;
            }
            array->Descriptors[row] = cell.Descriptor;
            array->Indicators[row] = cell.Indicator;
        }
        valuePointer = array->Descriptors.data();
        valueSize = sizeof(void *);
    } else {
        qsizetype element = 1;
        for (const TBuffer *cell : cells)
            if (cell->Indicator != OCI_IND_NULL)
                element = std::max(element, cell->View.size());
        // Not cleared first: the server reads each element's length and no further.
        array->Data.resize(element * static_cast<qsizetype>(count));
        for (std::size_t row = 0; row < count; ++row) {
            const TBuffer &cell = *cells[row];
            const bool isNull = cell.Indicator == OCI_IND_NULL;
            array->Indicators[row] = isNull ? OCI_IND_NULL : cell.Indicator;
            array->Lengths[row] = isNull ? 0 : cell.Length;
            if (!isNull && !cell.View.isEmpty())
                std::memcpy(array->Data.data() + element * static_cast<qsizetype>(row), cell.View.constData(),
                            static_cast<std::size_t>(cell.View.size()));
        }
        valuePointer = array->Data.data();
        valueSize = element;
        lengths = array->Lengths.data();
    }
    const QByteArray placeholder = (QLatin1Char(':') + param.Name).toUtf8();
    const sword status = m_context.Api->BindByName2(
        statement, &array->Handle, m_context.Error, reinterpret_cast<const OraText *>(placeholder.constData()),
        static_cast<sb4>(placeholder.size()), valuePointer, valueSize, shape.ExternalType,
        array->Indicators.data(), lengths, nullptr, 0, nullptr, OCI_DEFAULT);
    if (status != OCI_SUCCESS && status != OCI_SUCCESS_WITH_INFO)
        throw EDatabaseError(m_context.ErrorText(status, "OCIBindByName2") + QStringLiteral(" (parameter :") +
                             param.Name + QLatin1Char(')'));
    SetNationalForm(array->Handle, shape.ExternalType, param.National);
    m_arrays.push_back(std::move(array));
}
