#pragma once
// A writer that passes every call to another writer chosen later: a destination whose real
// writer changes from run to run (a database or a SQL file, a file writer made for each
// item) hands the run this one.

#include "engine/io/UDataReader.h"
#include "foundation/UException.h"

class TDataWriterProxy final : public TDataWriter
{
public:
    explicit TDataWriterProxy(TDataWriter *writer = nullptr) : m_writer(writer) {}

    // Not owned; nullptr while no writer is made.
    void Choose(TDataWriter *writer) { m_writer = writer; }
    TDataWriter *Chosen() const { return m_writer; }

    // The logs name the writer that does the work.
    QString ClassName() const override
    {
        return m_writer != nullptr ? m_writer->ClassName() : QStringLiteral("TDataWriterProxy");
    }
    const TStringList &FieldNames() const override { return Target().FieldNames(); }
    void BeforeWork() override { Target().BeforeWork(); }
    void AfterWork() override { Target().AfterWork(); }
    void BeginRow() override { Target().BeginRow(); }
    void SetValue(int index, const QString &value) override { Target().SetValue(index, value); }
    void SetCell(int index, const QString &value, TCellKind kind) override
    {
        Target().SetCell(index, value, kind);
    }
    bool SetCellValue(int index, const TDacValue &value) override
    {
        return Target().SetCellValue(index, value);
    }
    void Write() override { Target().Write(); }
    bool IsBatchMode() const override { return Target().IsBatchMode(); }
    QString BadRecordText() const override { return Target().BadRecordText(); }
    int UnmatchedRows() const override { return Target().UnmatchedRows(); }
    bool HoldsRows() const override { return Target().HoldsRows(); }
    int HeldRows() const override { return Target().HeldRows(); }
    void SendHeldRows() override { Target().SendHeldRows(); }
    int SentRows() const override { return Target().SentRows(); }
    void SettleRow() override { Target().SettleRow(); }
    void DropUnsettledRows() override { Target().DropUnsettledRows(); }
    QString Description() const override { return Target().Description(); }
    bool NeedsSourceTableStruct() const override { return Target().NeedsSourceTableStruct(); }
    void InitBySourceTableStruct(TTableStruct *tableStruct) override
    {
        Target().InitBySourceTableStruct(tableStruct);
    }
    bool NeedsSourceSample() const override { return Target().NeedsSourceSample(); }
    void ReadSourceSample(const TSampleRows &rows) override { Target().ReadSourceSample(rows); }
    void CheckSourceColumns(const TDataReader &reader) const override { Target().CheckSourceColumns(reader); }

private:
    TDataWriter &Target() const
    {
        if (m_writer == nullptr)
            throw Exception(QStringLiteral("TDataWriterProxy: the destination has made no writer yet"));
        return *m_writer;
    }

    TDataWriter *m_writer;
};
