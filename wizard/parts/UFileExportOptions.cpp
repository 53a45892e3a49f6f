/*
 * Lets the format half make its writer for a run, keep it until it is freed, and own the table
 * structure that the writer follows.
 */
#include "wizard/parts/UFileExportOptions.h"

#include "engine/io/UFileWriter.h"
#include "engine/io/UTableStruct.h"

TFileExportOptions::TFileExportOptions() : m_tableStruct(std::make_unique<TTableStruct>()) {}

TFileExportOptions::~TFileExportOptions() = default;

TFileWriter *TFileExportOptions::MakeFileWriter()
{
    // A second call replaces, and so destroys, the writer kept from the call before.
    m_fileWriter = NewFileWriter();
    return m_fileWriter.get();
}

void TFileExportOptions::FreeFileWriter()
{
    m_fileWriter.reset();
}
