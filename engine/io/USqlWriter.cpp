#include "engine/io/USqlWriter.h"

#include "engine/io/UTableStruct.h"

namespace {
const QString StatementEnd = QStringLiteral(";\r\n");
}

TSqlWriter::TSqlWriter() : SqlCreator(std::make_unique<TSqlCreator>()) {}

TSqlWriter::~TSqlWriter() = default;

void TSqlWriter::SetTableStruct(TTableStruct *tableStruct)
{
    SqlCreator->SetTableStruct(tableStruct);
    SetTargetStruct(tableStruct);
}

void TSqlWriter::InitBySourceTableStruct(TTableStruct *tableStruct)
{
    TFlatFileWriter::InitBySourceTableStruct(tableStruct);
    SqlCreator->SetNumericFields(m_fieldTypes);
}

void TSqlWriter::ReadSourceSample(const TSampleRows &rows)
{
    SqlCreator->ReadSourceSample(rows);
}

void TSqlWriter::BeforeWork()
{
    // The statement is built before the file is touched, so a target without a usable key
    // leaves an older script in place.
    TSqlTemplate statement = SqlCreator->GetWriteTemplate();
    statement.AddText(StatementEnd);
    OpenFile();
    if (SqlCreator->GetLoadType().toLower() == QLatin1String("replace"))
        WriteText(SqlCreator->GetDeleteSql() + StatementEnd);
    m_template = std::move(statement);
}

void TSqlWriter::BeginRow()
{
    m_values.assign(static_cast<std::size_t>(FieldCount()), QString());
}

void TSqlWriter::SetValue(int index, const QString &value)
{
    SetCell(index, value, TCellKind::Text);
}

void TSqlWriter::SetCell(int index, const QString &value, TCellKind kind)
{
    if (index < 0)
        return;
    const auto column = static_cast<std::size_t>(index);
    if (column >= m_values.size())
        m_values.resize(column + 1);
    m_values[column] =
        kind == TCellKind::Null ? SqlCreator->NullParamValue(index) : SqlCreator->SetParamValue(index, value);
}

void TSqlWriter::Write()
{
    WriteText(CurrentStatement());
}
