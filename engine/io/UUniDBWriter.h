#pragma once
// The database writer: before the first row it checks the columns, prepares the write
// statement, then empties the table for load type replace; rows pass to the write executor
// column by column; after the last row the executor commits what is pending.
//
// The statement is prepared (and an update's key checked) before the target is emptied, so
// a target that cannot be written to is never emptied.
//
// Only the one-by-one executor exists: every writer of this product uses it.

#include "engine/io/UDBWriter.h"

#include <memory>

class TDacConnection;
class TDacQuery;
class TDBWriteExecutor;

class TUniDBWriter : public TDBWriter
{
    QM_OBJECT(UUniDBWriter, TUniDBWriter)
public:
    TUniDBWriter();
    ~TUniDBWriter() override;

    void SetConnection(TDacConnection *connection);

    // Raises "FieldNames is not init." without columns, and the executor's or the delete
    // statement's failure; a failure leaves the target as it was and nothing pending.
    void BeforeWork() override;
    void AfterWork() override;
    void SetValue(int index, const QString &value) override;
    void SetCell(int index, const QString &value, TCellKind kind) override;
    bool SetCellValue(int index, const TDacValue &value) override;
    void Write() override;
    bool IsBatchMode() const override;
    QString BadRecordText() const override;
    int UnmatchedRows() const override;
    bool HoldsRows() const override;
    int HeldRows() const override;
    void SendHeldRows() override;
    int SentRows() const override;
    void SettleRow() override;
    void DropUnsettledRows() override;
    QString Description() const override;

    int RowIndex() const { return m_rowIndex; }
    const QString &WriteMode() const { return m_writeMode; }
    TDacQuery *Query() const { return m_query.get(); }
    TDBWriteExecutor *Executor() const { return m_executor.get(); }

protected:
    virtual void InitWriteMode();
    // Sets SkipWork (and may raise) for a target this writer cannot write.
    virtual void CheckColumns() {}
    virtual void AfterEmptyTarget() {}
    virtual void AfterFinish() {}

    bool SkipWork = false;
    QString m_writeMode = QStringLiteral("one_by_one");

private:
    void EmptyTarget();
    void CreateExecutor();
    void CancelExecutor();
    // Inline: every cell passes here.
    TDBWriteExecutor &CurrentExecutor() const
    {
        if (m_executor == nullptr)
            RaiseNotPrepared();
        return *m_executor;
    }
    [[noreturn]] static void RaiseNotPrepared();

    TDacConnection *m_connection = nullptr; // not owned
    std::unique_ptr<TDacQuery> m_query;
    std::unique_ptr<TDBWriteExecutor> m_executor;
    int m_rowIndex = 0;
};
