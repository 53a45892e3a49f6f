// Array DML of a prepared statement: the rows go in as few executions as their forms allow,
// each with batch errors, so a failing row is told by its offset and the others are written,
// and with the row count of each iteration.

#include "foundation/UException.h"
#include "platform/oci/UOciBinds.h"
#include "platform/oci/UOciConnection.h"
#include "platform/oci/UOciCursor.h"
#include "platform/oci/UOciStatement.h"

#include <QScopeGuard>

using namespace UOci;

bool TOciStatement::SendsRowArrays() const
{
    return m_statementType == OCI_STMT_INSERT || m_statementType == OCI_STMT_UPDATE ||
           m_statementType == OCI_STMT_DELETE || m_statementType == OCI_STMT_MERGE;
}

void TOciStatement::ExecuteRows(const std::vector<std::vector<TDacBindValue>> &rows,
                                std::vector<TDacRowOutcome> &outcomes)
{
    if (!SendsRowArrays()) {
        IDacDriverStatement::ExecuteRows(rows, outcomes);
        return;
    }
    Context();
    if (m_statement == nullptr)
        throw EDatabaseError(QStringLiteral("The statement is not prepared"));
    if (m_cursor) {
        m_cursor->Cancel();
        m_cursor.reset();
    }
    outcomes.assign(rows.size(), TDacRowOutcome());
    m_rowsAffected = 0;
    std::size_t start = 0;
    while (start < rows.size()) {
        m_binds->Clear();
        std::size_t end = start + 1;
        try {
            end = m_binds->BindRows(m_statement, rows, start);
        } catch (const Exception &e) {
            // A value that cannot be bound fails its row as it would fail it alone.
            m_binds->Clear();
            outcomes[start].Error = e.Message();
            ++start;
            continue;
        }
        ExecuteArray(start, end, outcomes);
        m_binds->Clear();
        start = end;
    }
    for (const TDacRowOutcome &outcome : outcomes)
        m_rowsAffected += outcome.RowsAffected;
}

void TOciStatement::ExecuteArray(std::size_t start, std::size_t end, std::vector<TDacRowOutcome> &outcomes)
{
    const TOciContext &context = Context();
    const ub4 mode = (context.InTransaction ? OCI_DEFAULT : OCI_COMMIT_ON_SUCCESS) | OCI_BATCH_ERRORS |
                     OCI_RETURN_ROW_COUNT_ARRAY;
    const sword status = context.Complete([&] {
        return context.Api->StmtExecute(context.SvcCtx, m_statement, context.Error, static_cast<ub4>(end - start),
                                        0, nullptr, nullptr, mode);
    });
    if (status != OCI_SUCCESS && status != OCI_SUCCESS_WITH_INFO) {
        // The statement failed as a whole: each of its rows alone would have failed so.
        m_failed = true;
        const QString message = context.ErrorText(status, "OCIStmtExecute");
        for (std::size_t row = start; row < end; ++row)
            outcomes[row].Error = message;
        return;
    }
    ub4 errors = 0;
    context.Check(context.Api->AttrGet(m_statement, OCI_HTYPE_STMT, &errors, nullptr, OCI_ATTR_NUM_DML_ERRORS,
                                       context.Error),
                  "OCIAttrGet(OCI_ATTR_NUM_DML_ERRORS)");
    if (errors > 0) {
        m_failed = true;
        void *rowError = nullptr;
        context.Check(context.Api->HandleAlloc(context.Env, &rowError, OCI_HTYPE_ERROR, 0, nullptr),
                      "OCIHandleAlloc(OCI_HTYPE_ERROR)");
        const auto freeRowError = qScopeGuard([&] { context.Api->HandleFree(rowError, OCI_HTYPE_ERROR); });
        for (ub4 i = 0; i < errors; ++i) {
            context.Check(context.Api->ParamGet(context.Error, OCI_HTYPE_ERROR, context.Error, &rowError, i),
                          "OCIParamGet(OCI_HTYPE_ERROR)");
            ub4 offset = 0;
            context.Check(context.Api->AttrGet(rowError, OCI_HTYPE_ERROR, &offset, nullptr,
                                               OCI_ATTR_DML_ROW_OFFSET, context.Error),
                          "OCIAttrGet(OCI_ATTR_DML_ROW_OFFSET)");
            if (start + offset < end)
                outcomes[start + offset].Error = TOciContext::ErrorText(
                    *context.Api, rowError, OCI_HTYPE_ERROR, OCI_ERROR, "OCIStmtExecute");
        }
    }
    ub8 *counts = nullptr;
    ub4 countsSize = 0;
    context.Check(context.Api->AttrGet(m_statement, OCI_HTYPE_STMT, &counts, &countsSize,
                                       OCI_ATTR_DML_ROW_COUNT_ARRAY, context.Error),
                  "OCIAttrGet(OCI_ATTR_DML_ROW_COUNT_ARRAY)");
    for (ub4 i = 0; counts != nullptr && i < countsSize && start + i < end; ++i)
        outcomes[start + i].RowsAffected = static_cast<qint64>(counts[i]);
}
