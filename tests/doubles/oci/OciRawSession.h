#pragma once
// A logon to the client-library double through its entry points alone, as a small OCI
// program of a user's own would make it: for what the provider never asks for, such as a
// date column defined as a character string.

#include "platform/oci/UOciApi.h"
#include "tests/doubles/oci/OciDoubleSupport.h"

#include <algorithm>
#include <string>
#include <vector>

namespace OciTest {

// One call of an array fetch: what it returned, the rows it delivered (OCI_ATTR_ROWS_FETCHED)
// and their first column.
struct TFetchStep
{
    sword Status = 0;
    ub4 Rows = 0;
    std::vector<int> Values;
    std::string Error;
};

class TRawSession
{
public:
    explicit TRawSession(const std::string &database)
    {
        using namespace UOci;
        Function<TOCIEnvNlsCreate>("OCIEnvNlsCreate")(&m_env, OCI_DEFAULT, nullptr, nullptr, nullptr, nullptr, 0,
                                                       nullptr, 0, 0);
        m_error = static_cast<OCIError *>(Allocate(OCI_HTYPE_ERROR));
        m_server = static_cast<OCIServer *>(Allocate(OCI_HTYPE_SERVER));
        m_svc = static_cast<OCISvcCtx *>(Allocate(OCI_HTYPE_SVCCTX));
        m_session = static_cast<OCISession *>(Allocate(OCI_HTYPE_SESSION));
        Check(Function<TOCIServerAttach>("OCIServerAttach")(m_server, m_error,
                                                              reinterpret_cast<const OraText *>(database.data()),
                                                              static_cast<sb4>(database.size()), OCI_DEFAULT));
        const auto setAttribute = Function<TOCIAttrSet>("OCIAttrSet");
        Check(setAttribute(m_svc, OCI_HTYPE_SVCCTX, m_server, 0, OCI_ATTR_SERVER, m_error));
        std::string user = "scott", password = "secret";
        Check(setAttribute(m_session, OCI_HTYPE_SESSION, user.data(), static_cast<ub4>(user.size()),
                           OCI_ATTR_USERNAME, m_error));
        Check(setAttribute(m_session, OCI_HTYPE_SESSION, password.data(), static_cast<ub4>(password.size()),
                           OCI_ATTR_PASSWORD, m_error));
        Check(Function<TOCISessionBegin>("OCISessionBegin")(m_svc, m_error, m_session, OCI_CRED_RDBMS,
                                                              OCI_DEFAULT));
        Check(setAttribute(m_svc, OCI_HTYPE_SVCCTX, m_session, 0, OCI_ATTR_SESSION, m_error));
    }

    ~TRawSession()
    {
        using namespace UOci;
        Function<TOCISessionEnd>("OCISessionEnd")(m_svc, m_error, m_session, OCI_DEFAULT);
        Function<TOCIServerDetach>("OCIServerDetach")(m_server, m_error, OCI_DEFAULT);
        Function<TOCIHandleFree>("OCIHandleFree")(m_env, OCI_HTYPE_ENV);
    }

    TRawSession(const TRawSession &) = delete;
    TRawSession &operator=(const TRawSession &) = delete;

    // Runs a statement that is no query; the server's message, or empty.
    std::string Run(const std::string &sql) { return Execute(sql, 1, nullptr); }

    // The first column of the first row, defined as a character string; or the message.
    std::string FirstText(const std::string &sql)
    {
        std::string text;
        const std::string failure = Execute(sql, 0, &text);
        return failure.empty() ? text : failure;
    }

    // The first column of the first row, defined as the external type given, its bytes as
    // the define's length tells; or the message.
    std::string FirstDefined(const std::string &sql, ub2 externalType)
    {
        std::string bytes;
        const std::string failure = Execute(sql, 0, &bytes, externalType);
        return failure.empty() ? bytes : failure;
    }

    // The first column of the first row, defined into an interval descriptor
    // (SQLT_INTERVAL_YM or SQLT_INTERVAL_DS): its fields as OCIIntervalGet* gives them,
    // joined by blanks; or the message.
    std::string FirstInterval(const std::string &sql, ub2 externalType)
    {
        using namespace UOci;
        const bool yearToMonth = externalType == SQLT_INTERVAL_YM;
        const ub4 descriptorType = yearToMonth ? OCI_DTYPE_INTERVAL_YM : OCI_DTYPE_INTERVAL_DS;
        void *interval = nullptr;
        Check(Function<TOCIDescriptorAlloc>("OCIDescriptorAlloc")(m_env, &interval, descriptorType, 0, nullptr));
        OCIStmt *stmt = Prepare(sql);
        std::string result;
        sb2 indicator = 0;
        OCIDefine *define = nullptr;
        if (Function<TOCIStmtExecute>("OCIStmtExecute")(m_svc, stmt, m_error, 0, 0, nullptr, nullptr,
                                                         OCI_DEFAULT) != OCI_SUCCESS ||
            Function<TOCIDefineByPos2>("OCIDefineByPos2")(stmt, &define, m_error, 1, &interval, sizeof(void *),
                                                           externalType, &indicator, nullptr, nullptr,
                                                           OCI_DEFAULT) != OCI_SUCCESS ||
            Function<TOCIStmtFetch2>("OCIStmtFetch2")(stmt, m_error, 1, OCI_FETCH_NEXT, 0, OCI_DEFAULT) !=
                OCI_SUCCESS) {
            result = Message();
        } else if (indicator == OCI_IND_NULL) {
            result = "<NULL>";
        } else {
            sb4 fields[5] = {};
            const auto *value = static_cast<const OCIInterval *>(interval);
            const sword status =
                yearToMonth ? Function<TOCIIntervalGetYearMonth>("OCIIntervalGetYearMonth")(
                                  m_env, m_error, &fields[0], &fields[1], value)
                            : Function<TOCIIntervalGetDaySecond>("OCIIntervalGetDaySecond")(
                                  m_env, m_error, &fields[0], &fields[1], &fields[2], &fields[3], &fields[4], value);
            if (status != OCI_SUCCESS)
                result = Message();
            for (int i = 0; status == OCI_SUCCESS && i < (yearToMonth ? 2 : 5); ++i)
                result += (i > 0 ? " " : "") + std::to_string(fields[i]);
        }
        Function<TOCIStmtRelease>("OCIStmtRelease")(stmt, m_error, nullptr, 0, OCI_DEFAULT);
        Function<TOCIDescriptorFree>("OCIDescriptorFree")(interval, descriptorType);
        return result;
    }

    // Runs a statement with its placeholder :V bound to an interval descriptor set from the
    // fields (years and months, or days, hours, minutes, seconds and nanoseconds); the
    // server's message, or empty.
    std::string RunWithInterval(const std::string &sql, const std::vector<sb4> &fields)
    {
        using namespace UOci;
        const bool yearToMonth = fields.size() == 2;
        const ub4 descriptorType = yearToMonth ? OCI_DTYPE_INTERVAL_YM : OCI_DTYPE_INTERVAL_DS;
        void *interval = nullptr;
        Check(Function<TOCIDescriptorAlloc>("OCIDescriptorAlloc")(m_env, &interval, descriptorType, 0, nullptr));
        auto *value = static_cast<OCIInterval *>(interval);
        Check(yearToMonth ? Function<TOCIIntervalSetYearMonth>("OCIIntervalSetYearMonth")(m_env, m_error, fields[0],
                                                                                            fields[1], value)
                          : Function<TOCIIntervalSetDaySecond>("OCIIntervalSetDaySecond")(
                                m_env, m_error, fields[0], fields[1], fields[2], fields[3], fields[4], value));
        OCIStmt *stmt = Prepare(sql);
        OCIBind *bind = nullptr;
        sb2 indicator = OCI_IND_NOTNULL;
        std::string failure;
        if (Function<TOCIBindByName2>("OCIBindByName2")(stmt, &bind, m_error, reinterpret_cast<const OraText *>(":V"),
                                                         2, &interval, sizeof(void *),
                                                         yearToMonth ? SQLT_INTERVAL_YM : SQLT_INTERVAL_DS, &indicator,
                                                         nullptr, nullptr, 0, nullptr, OCI_DEFAULT) != OCI_SUCCESS ||
            Function<TOCIStmtExecute>("OCIStmtExecute")(m_svc, stmt, m_error, 1, 0, nullptr, nullptr,
                                                         OCI_DEFAULT) != OCI_SUCCESS)
            failure = Message();
        Function<TOCIStmtRelease>("OCIStmtRelease")(stmt, m_error, nullptr, 0, OCI_DEFAULT);
        Function<TOCIDescriptorFree>("OCIDescriptorFree")(interval, descriptorType);
        return failure;
    }

    // Runs a query with the given prefetch (and prefetch memory, when not 0) and fetches its
    // columns, integers, in arrays of arraySize rows until a fetch no longer succeeds; the steps keep the first column. The execution is step 0; it delivers
    // no rows.
    std::vector<TFetchStep> FetchSteps(const std::string &sql, ub4 arraySize, ub4 prefetch, ub4 prefetchMemory = 0)
    {
        using namespace UOci;
        std::vector<TFetchStep> steps;
        OCIStmt *stmt = nullptr;
        Check(Function<TOCIStmtPrepare2>("OCIStmtPrepare2")(m_svc, &stmt, m_error,
                                                             reinterpret_cast<const OraText *>(sql.data()),
                                                             static_cast<ub4>(sql.size()), nullptr, 0,
                                                             OCI_NTV_SYNTAX, OCI_DEFAULT));
        Check(Function<TOCIAttrSet>("OCIAttrSet")(stmt, OCI_HTYPE_STMT, &prefetch, 0, OCI_ATTR_PREFETCH_ROWS,
                                                  m_error));
        if (prefetchMemory != 0)
            Check(Function<TOCIAttrSet>("OCIAttrSet")(stmt, OCI_HTYPE_STMT, &prefetchMemory, 0,
                                                      OCI_ATTR_PREFETCH_MEMORY, m_error));
        TFetchStep executed;
        executed.Status = Function<TOCIStmtExecute>("OCIStmtExecute")(m_svc, stmt, m_error, 0, 0, nullptr, nullptr,
                                                                       OCI_DEFAULT);
        if (executed.Status != OCI_SUCCESS)
            executed.Error = Message();
        steps.push_back(executed);
        ub4 columns = 0;
        Function<TOCIAttrGet>("OCIAttrGet")(stmt, OCI_HTYPE_STMT, &columns, nullptr, OCI_ATTR_PARAM_COUNT, m_error);
        std::vector<std::vector<int>> buffers(columns, std::vector<int>(arraySize));
        std::vector<std::vector<sb2>> indicators(columns, std::vector<sb2>(arraySize));
        for (ub4 column = 0; executed.Status == OCI_SUCCESS && column < columns; ++column) {
            OCIDefine *define = nullptr;
            Check(Function<TOCIDefineByPos2>("OCIDefineByPos2")(stmt, &define, m_error, column + 1,
                                                                 buffers[column].data(), sizeof(int), SQLT_INT,
                                                                 indicators[column].data(), nullptr, nullptr,
                                                                 OCI_DEFAULT));
        }
        const std::vector<int> none;
        const std::vector<int> &values = columns > 0 ? buffers.front() : none;
        while (steps.back().Status == OCI_SUCCESS) {
            TFetchStep step;
            step.Status = Function<TOCIStmtFetch2>("OCIStmtFetch2")(stmt, m_error, arraySize, OCI_FETCH_NEXT, 0,
                                                                     OCI_DEFAULT);
            if (step.Status == OCI_ERROR)
                step.Error = Message();
            Function<TOCIAttrGet>("OCIAttrGet")(stmt, OCI_HTYPE_STMT, &step.Rows, nullptr, OCI_ATTR_ROWS_FETCHED,
                                                m_error);
            step.Values.assign(values.begin(), values.begin() + std::min<ub4>(step.Rows, arraySize));
            steps.push_back(step);
        }
        Function<TOCIStmtRelease>("OCIStmtRelease")(stmt, m_error, nullptr, 0, OCI_DEFAULT);
        return steps;
    }

private:
    template <typename T> static T Function(const char *name) { return DoubleFunction<T>(name); }

    void *Allocate(ub4 type)
    {
        void *handle = nullptr;
        Function<UOci::TOCIHandleAlloc>("OCIHandleAlloc")(m_env, &handle, type, 0, nullptr);
        return handle;
    }

    std::string LastError() const
    {
        sb4 code = 0;
        char buffer[512] = {};
        Function<UOci::TOCIErrorGet>("OCIErrorGet")(m_error, 1, nullptr, &code, reinterpret_cast<OraText *>(buffer),
                                                    sizeof(buffer), UOci::OCI_HTYPE_ERROR);
        return buffer;
    }

    // The last error without the line end OCIErrorGet gives it.
    std::string Message() const
    {
        std::string message = LastError();
        while (!message.empty() && message.back() == '\n')
            message.pop_back();
        return message;
    }

    void Check(sword status) const
    {
        if (status != UOci::OCI_SUCCESS)
            QFAIL(LastError().c_str());
    }

    OCIStmt *Prepare(const std::string &sql)
    {
        OCIStmt *stmt = nullptr;
        Check(Function<UOci::TOCIStmtPrepare2>("OCIStmtPrepare2")(m_svc, &stmt, m_error,
                                                                   reinterpret_cast<const OraText *>(sql.data()),
                                                                   static_cast<ub4>(sql.size()), nullptr, 0,
                                                                   UOci::OCI_NTV_SYNTAX, UOci::OCI_DEFAULT));
        return stmt;
    }

    std::string Execute(const std::string &sql, ub4 iterations, std::string *firstText,
                        ub2 externalType = UOci::SQLT_STR)
    {
        using namespace UOci;
        OCIStmt *stmt = nullptr;
        const auto release = Function<TOCIStmtRelease>("OCIStmtRelease");
        if (Function<TOCIStmtPrepare2>("OCIStmtPrepare2")(m_svc, &stmt, m_error,
                                                           reinterpret_cast<const OraText *>(sql.data()),
                                                           static_cast<ub4>(sql.size()), nullptr, 0, OCI_NTV_SYNTAX,
                                                           OCI_DEFAULT) != OCI_SUCCESS)
            return LastError();
        std::string failure;
        if (Function<TOCIStmtExecute>("OCIStmtExecute")(m_svc, stmt, m_error, iterations, 0, nullptr, nullptr,
                                                         OCI_DEFAULT) != OCI_SUCCESS) {
            failure = LastError();
        } else if (firstText != nullptr) {
            char buffer[256] = {};
            sb2 indicator = 0;
            ub4 length = 0;
            ub2 code = 0;
            OCIDefine *define = nullptr;
            Function<TOCIDefineByPos2>("OCIDefineByPos2")(stmt, &define, m_error, 1, buffer, sizeof(buffer),
                                                           externalType, &indicator, &length, &code, OCI_DEFAULT);
            if (Function<TOCIStmtFetch2>("OCIStmtFetch2")(stmt, m_error, 1, OCI_FETCH_NEXT, 0, OCI_DEFAULT) !=
                OCI_SUCCESS)
                failure = Message();
            else if (indicator == OCI_IND_NULL)
                *firstText = "<NULL>";
            else
                *firstText = externalType == SQLT_STR ? std::string(buffer) : std::string(buffer, length);
        }
        release(stmt, m_error, nullptr, 0, OCI_DEFAULT);
        return failure;
    }

    OCIEnv *m_env = nullptr;
    OCIError *m_error = nullptr;
    OCIServer *m_server = nullptr;
    OCISvcCtx *m_svc = nullptr;
    OCISession *m_session = nullptr;
};

} // namespace OciTest
