/*
 * Keeps the column names and types a file writer works from. The source's structure fills them in,
 * but target names that are already set are kept.
 */
#include "engine/io/UFileWriter.h"

#include "database/UDBUtil.h"
#include "engine/io/UTableStruct.h"
#include "foundation/UFileUtil.h"
#include "foundation/UTimeUtil.h"

#include <QFileInfo>

TFileWriter::TFileWriter()
    : m_fieldNames(std::make_unique<TStringList>()), m_sourceFieldNames(std::make_unique<TStringList>())
{}

TFileWriter::~TFileWriter() = default;

QString TFileWriter::Description() const
{
    return QStringLiteral("To File: ") + m_fileName;
}

void TFileWriter::InitBySourceTableStruct(TTableStruct *tableStruct)
{
    if (tableStruct == nullptr)
        return;
    m_sourceName = tableStruct->TableName;
    // Names already set by SetTargetStruct or SetFieldNames stay, and only an empty list takes the
    // source's names. The source names and types are replaced on every non-null call.
    if (m_fieldNames->IsEmpty())
        m_fieldNames->Assign(*tableStruct->FieldNames);
    m_sourceFieldNames->Assign(*tableStruct->FieldNames);
    m_fieldTypes = tableStruct->FieldTypes;
}

void TFileWriter::SetTargetStruct(TTableStruct *tableStruct)
{
    m_targetStruct = tableStruct;
    if (tableStruct != nullptr)
        m_fieldNames->Assign(*tableStruct->FieldNames);
}

void TFileWriter::SetFileName(const QString &fileNameTemplate)
{
    m_fileNameTemplate = fileNameTemplate;
    // Expanded once, at this call: the working name keeps that time until SetFileName is called
    // again.
    m_fileName = UTimeUtil::ExpandDateMacros(fileNameTemplate);
}

void TFileWriter::EnsureFolder() const
{
    UFileUtil::ForceDirectoryChain(QFileInfo(m_fileName).absolutePath());
}

void TFileWriter::SetFieldNames(const TStringList &names)
{
    m_fieldNames->Assign(names);
}

void TFileWriter::SetSourceFieldNames(const TStringList &names)
{
    m_sourceFieldNames->Assign(names);
}

bool TFileWriter::IsNumericSourceField(int index) const
{
    if (index < 0 || index >= m_sourceFieldNames->Count())
        return false;
    // A source name with no recorded type is looked up as ftUnknown.
    return UDBUtil::IsNumericFieldType(FieldType(m_sourceFieldNames->Strings(index)));
}
