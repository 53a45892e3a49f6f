#include "engine/io/UUniDBWriter.h"

#include "engine/io/UDBWriteExecutor.h"
#include "engine/io/USqlCreator.h"
#include "engine/io/UTableStruct.h"
#include "foundation/UException.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "platform/dac/UDacQuery.h"

#include <QScopeGuard>

namespace {
const QString OneByOne = QStringLiteral("one_by_one");
}

TUniDBWriter::TUniDBWriter() : m_query(std::make_unique<TDacQuery>()) {}

TUniDBWriter::~TUniDBWriter()
{
    CancelExecutor();
}

void TUniDBWriter::SetConnection(TDacConnection *connection)
{
    m_connection = connection;
    m_query->SetConnection(connection);
}

void TUniDBWriter::InitWriteMode()
{
    m_writeMode = OneByOne;
}

void TUniDBWriter::BeforeWork()
{
    m_rowIndex = 0;
    SkipWork = false;
    if (FieldNames().IsEmpty())
        throw Exception(QStringLiteral("FieldNames is not init."));
    CheckColumns();
    if (SkipWork)
        return;
    CreateExecutor();
    auto cancelOnFailure = qScopeGuard([this] { CancelExecutor(); });
    EmptyTarget();
    AfterEmptyTarget();
    cancelOnFailure.dismiss();
}

void TUniDBWriter::CreateExecutor()
{
    CancelExecutor();
    if (m_connection == nullptr)
        throw Exception(QStringLiteral("TUniDBWriter: no connection is set"));
    InitWriteMode();
    static const QStringList leftOut = {QStringLiteral("loader"), QStringLiteral("batch_operate"),
                                        QStringLiteral("values_array"), QStringLiteral("simple_upsert")};
    if (leftOut.contains(m_writeMode))
        throw Exception(QStringLiteral("TUniDBWriter.CreateExecutor: write mode ") + m_writeMode +
                        QStringLiteral(" is not supported"));
    m_executor = std::make_unique<TOneByOneExecutor>(SqlCreator.get(), &FieldNames());
    m_executor->SetDataSet(m_query.get());
    m_executor->BeforeCommit = [this] {
        if (BeforeCommit)
            BeforeCommit();
    };
    auto cancelOnFailure = qScopeGuard([this] { CancelExecutor(); });
    m_executor->Prepare();
    cancelOnFailure.dismiss();
}

void TUniDBWriter::CancelExecutor()
{
    if (m_executor == nullptr)
        return;
    m_executor->Cancel();
    m_executor.reset();
}

void TUniDBWriter::EmptyTarget()
{
    if (LoadType().toLower() != QLatin1String("replace"))
        return;
    // Its own statement: the writer's query holds the prepared write statement by now. A
    // window's pending read of the table would block the emptying.
    m_connection->EndOpenReads();
    TDacQuery query(m_connection);
    try {
        query.SetSQL(SqlCreator->GetTruncateSql());
        query.ExecSQL();
        return;
    } catch (const Exception &e) {
        TLog::Global()->Debug(QStringLiteral("TUniDBWriter.EmptyTarget, truncate failed: ") + e.Message());
    }
    const QString sql = SqlCreator->GetDeleteSql();
    try {
        query.SetSQL(sql);
        query.ExecSQL();
    } catch (const Exception &e) {
        throw Exception(sql + QStringLiteral("\r\n") + e.Message());
    }
}

void TUniDBWriter::AfterWork()
{
    if (m_executor != nullptr) {
        m_executor->Finish();
        m_executor.reset();
    }
    AfterFinish();
}

void TUniDBWriter::RaiseNotPrepared()
{
    throw Exception(QStringLiteral("TUniDBWriter: the target is not prepared (BeforeWork has not run)"));
}

void TUniDBWriter::SetValue(int index, const QString &value)
{
    CurrentExecutor().SetValue(m_rowIndex, index, value, TCellKind::Text);
}

void TUniDBWriter::SetCell(int index, const QString &value, TCellKind kind)
{
    CurrentExecutor().SetValue(m_rowIndex, index, value, kind);
}

bool TUniDBWriter::SetCellValue(int index, const TDacValue &value)
{
    return CurrentExecutor().SetCellValue(m_rowIndex, index, value);
}

void TUniDBWriter::Write()
{
    CurrentExecutor().Write(m_rowIndex);
    ++m_rowIndex;
}

bool TUniDBWriter::IsBatchMode() const
{
    return m_writeMode != OneByOne;
}

QString TUniDBWriter::BadRecordText() const
{
    return m_executor != nullptr ? m_executor->BadRecordText : QString();
}

int TUniDBWriter::UnmatchedRows() const
{
    return m_executor != nullptr ? m_executor->UnmatchedRows : 0;
}

QString TUniDBWriter::Description() const
{
    return QStringLiteral("To Table: ") + (m_tableStruct != nullptr ? SqlCreator->GetTableName() : QString());
}

bool TUniDBWriter::HoldsRows() const
{
    return m_executor != nullptr && m_executor->HoldsRows();
}

int TUniDBWriter::HeldRows() const
{
    return m_executor != nullptr ? m_executor->HeldRows() : 0;
}

void TUniDBWriter::SendHeldRows()
{
    if (m_executor != nullptr)
        m_executor->SendHeldRows();
}

int TUniDBWriter::SentRows() const
{
    return m_executor != nullptr ? m_executor->SentRows() : 0;
}

void TUniDBWriter::SettleRow()
{
    CurrentExecutor().SettleRow();
}

void TUniDBWriter::DropUnsettledRows()
{
    if (m_executor != nullptr)
        m_executor->DropUnsettledRows();
}
