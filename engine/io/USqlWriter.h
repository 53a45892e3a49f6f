#pragma once
// Writes the statements that would load the target table into a SQL script instead of
// running them: for load type replace a delete first, then one statement per row, each
// ended by ";" and a line break.

#include "engine/io/UFlatFileWriter.h"
#include "engine/io/USqlCreator.h"

#include <memory>
#include <vector>

class TSqlWriter final : public TFlatFileWriter
{
    QM_OBJECT(USqlWriter, TSqlWriter)
public:
    TSqlWriter();
    ~TSqlWriter() override;

    void BeforeWork() override;
    void BeginRow() override;
    void SetValue(int index, const QString &value) override;
    // A NULL is written as null; an empty text stays an empty literal.
    void SetCell(int index, const QString &value, TCellKind kind) override;
    void Write() override;
    void InitBySourceTableStruct(TTableStruct *tableStruct) override;
    bool NeedsSourceSample() const override { return true; }
    void ReadSourceSample(const TSampleRows &rows) override;

    // The builder's target; its column names become the writer's.
    void SetTableStruct(TTableStruct *tableStruct);
    // The row's statement as it would be written now.
    QString CurrentStatement() const { return m_template.Render(m_values); }

    std::unique_ptr<TSqlCreator> SqlCreator;

private:
    TSqlTemplate m_template;
    // Each column's value text of the current row.
    std::vector<QString> m_values;
};
