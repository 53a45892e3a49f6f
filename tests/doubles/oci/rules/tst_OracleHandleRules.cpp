// What the double promises the tests beside Oracle's own rules: every live handle and
// descriptor is found again among thousands, and a freed or foreign pointer is answered with
// OCI_INVALID_HANDLE instead of a crash, so a provider that keeps a stale one fails its test.

#include "platform/oci/UOciApi.h"
#include "tests/doubles/oci/OciDoubleSupport.h"

#include <vector>

using namespace OciTest;
using namespace UOci;

namespace {

class TEnvironment
{
public:
    TEnvironment()
    {
        DoubleFunction<TOCIEnvNlsCreate>("OCIEnvNlsCreate")(&m_env, OCI_DEFAULT, nullptr, nullptr, nullptr, nullptr,
                                                            0, nullptr, 0, 0);
        DoubleFunction<TOCIHandleAlloc>("OCIHandleAlloc")(m_env, reinterpret_cast<void **>(&m_error),
                                                          OCI_HTYPE_ERROR, 0, nullptr);
    }
    ~TEnvironment() { DoubleFunction<TOCIHandleFree>("OCIHandleFree")(m_env, OCI_HTYPE_ENV); }
    TEnvironment(const TEnvironment &) = delete;
    TEnvironment &operator=(const TEnvironment &) = delete;

    OCIDateTime *NewStamp(int year)
    {
        void *stamp = nullptr;
        if (DoubleFunction<TOCIDescriptorAlloc>("OCIDescriptorAlloc")(m_env, &stamp, OCI_DTYPE_TIMESTAMP, 0,
                                                                      nullptr) != OCI_SUCCESS ||
            DoubleFunction<TOCIDateTimeConstruct>("OCIDateTimeConstruct")(
                m_env, m_error, static_cast<OCIDateTime *>(stamp), static_cast<sb2>(year), 1, 1, 0, 0, 0, 0,
                nullptr, 0) != OCI_SUCCESS)
            return nullptr;
        return static_cast<OCIDateTime *>(stamp);
    }
    // The year the descriptor holds, or the call's status when it failed.
    int YearOf(const void *stamp)
    {
        sb2 year = 0;
        ub1 month = 0, day = 0;
        const sword status = DoubleFunction<TOCIDateTimeGetDate>("OCIDateTimeGetDate")(
            m_env, m_error, static_cast<const OCIDateTime *>(stamp), &year, &month, &day);
        return status == OCI_SUCCESS ? year : status;
    }
    sword Free(void *stamp) { return DoubleFunction<TOCIDescriptorFree>("OCIDescriptorFree")(stamp, OCI_DTYPE_TIMESTAMP); }

private:
    OCIEnv *m_env = nullptr;
    OCIError *m_error = nullptr;
};

} // namespace

class TestOracleHandleRules : public QObject
{
    Q_OBJECT

private slots:
    // Descriptors made one after another and freed in a scattered order, as the arrays of a
    // fetch and of an insert are: each live one still answers with its own value, each freed
    // one is refused, whatever was freed around it.
    void liveDescriptorsStayFoundAsOthersAreFreed()
    {
        TEnvironment environment;
        const int before = LiveHandles();
        constexpr int Count = 5000;
        std::vector<OCIDateTime *> stamps;
        for (int i = 0; i < Count; ++i) {
            stamps.push_back(environment.NewStamp(1000 + i));
            QVERIFY(stamps.back() != nullptr);
        }
        std::vector<bool> freed(Count, false);
        // Every third one, then a stride through the rest that wraps around: runs of neighbours
        // and lone ones both go.
        for (int i = 0; i < Count; i += 3)
            freed[i] = true;
        for (int step = 0, i = 1; step < Count / 2; ++step, i = (i + 7919) % Count)
            freed[i] = true;
        int live = Count;
        for (int i = 0; i < Count; ++i)
            if (freed[i]) {
                QCOMPARE(environment.Free(stamps[i]), OCI_SUCCESS);
                --live;
            }
        QCOMPARE(LiveHandles(), before + live);
        for (int i = 0; i < Count; ++i) {
            if (freed[i])
                QCOMPARE(environment.YearOf(stamps[i]), OCI_INVALID_HANDLE);
            else
                QCOMPARE(environment.YearOf(stamps[i]), 1000 + i);
        }
        // Freed twice: the second call finds nothing to free.
        QCOMPARE(environment.Free(stamps[0]), OCI_INVALID_HANDLE);
        // New ones may take the freed ones' memory; each is found as itself.
        std::vector<OCIDateTime *> again;
        for (int i = 0; i < Count / 2; ++i)
            again.push_back(environment.NewStamp(5000 + i));
        for (int i = 0; i < Count / 2; ++i)
            QCOMPARE(environment.YearOf(again[i]), 5000 + i);
        for (int i = 0; i < Count; ++i)
            if (!freed[i])
                QCOMPARE(environment.YearOf(stamps[i]), 1000 + i);
    }

    void foreignPointersAreRefused()
    {
        TEnvironment environment;
        OCIDateTime *stamp = environment.NewStamp(2024);
        QVERIFY(stamp != nullptr);
        int onTheStack = 0;
        QCOMPARE(environment.YearOf(&onTheStack), OCI_INVALID_HANDLE);
        // Inside a live descriptor, not at its start.
        QCOMPARE(environment.YearOf(reinterpret_cast<const char *>(stamp) + 8), OCI_INVALID_HANDLE);
        QCOMPARE(environment.Free(&onTheStack), OCI_INVALID_HANDLE);
        QCOMPARE(environment.YearOf(stamp), 2024);
    }
};

QTEST_GUILESS_MAIN(TestOracleHandleRules)
#include "tst_OracleHandleRules.moc"
