#pragma once
// The bound values of one execution. OCI reads them while the statement runs, so the set
// keeps every buffer, descriptor and temporary large object until it is cleared.

#include "UDacDriver.h"
#include "UOciContext.h"

#include <QByteArray>
#include <memory>
#include <vector>

class TOciBindSet
{
public:
    explicit TOciBindSet(const TOciContext &context) : m_context(context) {}
    ~TOciBindSet();
    TOciBindSet(const TOciBindSet &) = delete;
    TOciBindSet &operator=(const TOciBindSet &) = delete;

    // Binds one parameter by name; every occurrence of the name in the statement takes it.
    void Bind(OCIStmt *statement, const TDacBindValue &param);
    // Frees what the last execution bound.
    void Clear();

private:
    struct TBuffer
    {
        QByteArray Data;
        sb2 Indicator = 0;
        ub4 Length = 0;
        ub2 ExternalType = 0;
        void *Descriptor = nullptr; // a date-time or large-object locator
        ub4 DescriptorType = 0;
        bool TemporaryLob = false;
        OCIBind *Handle = nullptr;
    };

    TBuffer &NewBuffer();
    void SetText(TBuffer &buffer, const QByteArray &text, ub2 externalType);
    void SetBytes(TBuffer &buffer, const QByteArray &bytes, ub2 externalType);
    void SetNull(TBuffer &buffer, TFieldType type);
    void SetTemporaryLob(TBuffer &buffer, const QByteArray &content, bool characters, bool national);
    void SetDescriptor(TBuffer &buffer, ub4 descriptorType, ub2 externalType);
    void SetDateTime(TBuffer &buffer, ub4 descriptorType, ub2 externalType, const QDate &date,
                     const QTime &time, ub4 nanoseconds, const QString &zone);
    void FreeBuffer(TBuffer &buffer);

    const TOciContext &m_context;
    std::vector<std::unique_ptr<TBuffer>> m_buffers;
};
