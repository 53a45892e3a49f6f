#include "platform/oci/UOciStatement.h"

#include "foundation/UException.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "platform/oci/UOciBinds.h"
#include "platform/oci/UOciConnection.h"
#include "platform/oci/UOciCursor.h"

using namespace UOci;

TOciStatement::TOciStatement(TOciConnection *connection) : m_connection(connection) {}

TOciStatement::~TOciStatement()
{
    if (m_connection != nullptr) {
        Release();
        m_connection->Forget(this);
    }
}

const TOciContext &TOciStatement::Context() const
{
    if (m_connection == nullptr)
        throw EDatabaseError(QStringLiteral("Not connected"));
    return m_connection->Context();
}

void TOciStatement::Detach()
{
    Release();
    m_connection = nullptr;
}

void TOciStatement::Release()
{
    if (m_cursor)
        m_cursor->Cancel();
    m_cursor.reset();
    m_binds.reset();
    const TOciContext *context = m_connection != nullptr ? m_connection->SessionContext() : nullptr;
    if (m_statement != nullptr && context != nullptr)
        context->Api->StmtRelease(m_statement, context->Error, nullptr, 0,
                                  m_failed ? OCI_STRLS_CACHE_DELETE : OCI_DEFAULT);
    m_statement = nullptr;
    m_failed = false;
}

void TOciStatement::Prepare(const QString &sql, const std::vector<QString> &)
{
    const TOciContext &context = Context();
    Release();
    const QByteArray text = sql.toUtf8();
    const sword status = context.Complete([&] {
        return context.Api->StmtPrepare2(context.SvcCtx, &m_statement, context.Error,
                                         reinterpret_cast<const OraText *>(text.constData()),
                                         static_cast<ub4>(text.size()), nullptr, 0, OCI_NTV_SYNTAX, OCI_DEFAULT);
    });
    if (status != OCI_SUCCESS && status != OCI_SUCCESS_WITH_INFO) {
        const EDatabaseError failure = context.Failure(status, "OCIStmtPrepare2");
        if (m_statement != nullptr) {
            m_failed = true;
            Release();
        }
        throw failure;
    }
    context.Check(context.Api->AttrGet(m_statement, OCI_HTYPE_STMT, &m_statementType, nullptr,
                                       OCI_ATTR_STMT_TYPE, context.Error),
                  "OCIAttrGet(OCI_ATTR_STMT_TYPE)");
    // Oracle takes plain binds into LOB columns of an INSERT or UPDATE only.
    m_binds = std::make_unique<TOciBindSet>(
        context, m_statementType == OCI_STMT_INSERT || m_statementType == OCI_STMT_UPDATE);
}

bool TOciStatement::Execute(const std::vector<TDacBindValue> &params)
{
    const TOciContext &context = Context();
    if (m_statement == nullptr)
        throw EDatabaseError(QStringLiteral("The statement is not prepared"));
    if (m_cursor) {
        m_cursor->Cancel();
        m_cursor.reset();
    }
    m_binds->Clear();
    m_rowsAffected = 0;

    // DDL takes no binds; a ":NEW" in a trigger body is no parameter of the statement.
    const bool definition = m_statementType == OCI_STMT_CREATE || m_statementType == OCI_STMT_DROP ||
                            m_statementType == OCI_STMT_ALTER;
    if (!definition) {
        for (const TDacBindValue &param : params)
            m_binds->Bind(m_statement, param);
    }

    const bool query = m_statementType == OCI_STMT_SELECT;
    ub4 prefetch = context.PrefetchRows;
    context.Check(context.Api->AttrSet(m_statement, OCI_HTYPE_STMT, &prefetch, 0, OCI_ATTR_PREFETCH_ROWS,
                                       context.Error),
                  "OCIAttrSet(OCI_ATTR_PREFETCH_ROWS)");
    // Rows of large objects: as many ahead as fit one fetch's bound on them.
    ub4 prefetchMemory = static_cast<ub4>(TOciCursor::MaxLobBlockBytes);
    context.Check(context.Api->AttrSet(m_statement, OCI_HTYPE_STMT, &prefetchMemory, 0, OCI_ATTR_PREFETCH_MEMORY,
                                       context.Error),
                  "OCIAttrSet(OCI_ATTR_PREFETCH_MEMORY)");
    // Outside the connection's transaction every statement commits on its own.
    const ub4 mode = query || context.InTransaction ? OCI_DEFAULT : OCI_COMMIT_ON_SUCCESS;
    const sword status = context.Complete([&] {
        return context.Api->StmtExecute(context.SvcCtx, m_statement, context.Error, query ? 0 : 1, 0, nullptr,
                                        nullptr, mode);
    });
    if (status != OCI_SUCCESS && status != OCI_SUCCESS_WITH_INFO && status != OCI_NO_DATA) {
        m_failed = true;
        const EDatabaseError failure = context.Failure(status, "OCIStmtExecute");
        m_binds->Clear();
        throw failure;
    }
    m_warning = TDacWarning();
    if (status == OCI_SUCCESS_WITH_INFO) { // such as a procedure created with compilation errors
        m_warning.Code = context.ErrorCode();
        m_warning.Message = context.ErrorText(status, "OCIStmtExecute");
        TLog::Global()->Info(QStringLiteral("Oracle: ") + m_warning.Message);
    }

    ub4 rowCount = 0;
    context.Check(context.Api->AttrGet(m_statement, OCI_HTYPE_STMT, &rowCount, nullptr, OCI_ATTR_ROW_COUNT,
                                       context.Error),
                  "OCIAttrGet(OCI_ATTR_ROW_COUNT)");
    m_rowsAffected = rowCount;
    if (!query) {
        m_binds->Clear();
        return false;
    }
    m_cursor = std::make_unique<TOciCursor>(context, m_statement);
    return true;
}

const std::vector<TDacColumnInfo> &TOciStatement::Columns() const
{
    static const std::vector<TDacColumnInfo> none;
    return m_cursor ? m_cursor->Columns() : none;
}

bool TOciStatement::Fetch(int maxRows, std::vector<std::vector<TDacValue>> &rows)
{
    Context();
    if (!m_cursor)
        return false;
    const bool fetched = m_cursor->Fetch(maxRows, rows);
    m_rowsAffected = m_cursor->RowsFetched();
    return fetched;
}

bool TOciStatement::FetchCutShort() const
{
    return m_cursor && m_cursor->CutShort();
}

void TOciStatement::CloseCursor()
{
    if (!m_cursor)
        return;
    m_cursor->Cancel();
    m_cursor.reset();
    if (m_binds)
        m_binds->Clear();
}
