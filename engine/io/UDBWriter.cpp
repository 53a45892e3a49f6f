#include "engine/io/UDBWriter.h"

#include "engine/io/USqlCreator.h"
#include "engine/io/UTableStruct.h"

TDBWriter::TDBWriter() : SqlCreator(std::make_unique<TSqlCreator>()) {}

TDBWriter::~TDBWriter() = default;

const TStringList &TDBWriter::FieldNames() const
{
    static const TStringList none;
    return m_tableStruct != nullptr ? *m_tableStruct->FieldNames : none;
}

bool TDBWriter::NeedsSourceSample() const
{
    return m_tableStruct != nullptr && m_tableStruct->HasAutoDetectFormat();
}

void TDBWriter::ReadSourceSample(const TSampleRows &rows)
{
    if (m_tableStruct != nullptr)
        m_tableStruct->ReadSourceSample(rows);
}

void TDBWriter::SetTableStruct(TTableStruct *tableStruct)
{
    SqlCreator->SetTableStruct(tableStruct);
    m_tableStruct = tableStruct;
}

QString TDBWriter::LoadType() const
{
    return m_tableStruct != nullptr ? m_tableStruct->LoadType : QString();
}

void TDBWriter::SetSourceIsDatabase(bool value)
{
    SqlCreator->SourceIsDatabase = value;
}
