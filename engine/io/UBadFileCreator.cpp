#include "engine/io/UBadFileCreator.h"

#include "engine/io/UDataReader.h"
#include "engine/io/UTxtWriter.h"
#include "foundation/UException.h"
#include "foundation/UFileUtil.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "foundation/USystemUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// Proves the file's place is writable without destroying an older file of that name,
// which the text writer keeps as ".bak". Empty on success.
QString CheckPlace(const QString &fileName)
{
    if (QFileInfo::exists(fileName))
        return UFileUtil::CheckFileWritable(fileName);
    const QString failure = UFileUtil::CheckFileWritable(fileName);
    QFile::remove(fileName);
    return failure;
}
} // namespace

TBadFileCreator::TBadFileCreator() : m_writer(std::make_unique<TTxtWriter>())
{
    m_writer->SetEncoding(QStringLiteral("UTF-8 + BOM"));
}

TBadFileCreator::~TBadFileCreator() = default;

void TBadFileCreator::StartCreate()
{
    HasRecords = false;
    m_madeThisItem = false;
    Failure.clear();
}

void TBadFileCreator::Fail(const QString &prefix, const QString &message)
{
    TLog::Global()->Debug(prefix + message);
    if (Failure.isEmpty())
        Failure = prefix + message;
}

void TBadFileCreator::SetDataReader(TDataReader *reader)
{
    m_reader = reader;
    FileName = reader->BadFileName();
    m_writer->SetDelimiter(QStringLiteral(","));
    m_writer->SetQuote(QLatin1Char('"'));
    m_writer->SetWriteHeader(reader->HasHeaderRow());
    m_columnCount = reader->FieldCount();
    TStringList names;
    for (int i = 0; i < m_columnCount; ++i)
        names.Add(reader->FieldName(i));
    m_writer->SetFieldNames(names);
}

void TBadFileCreator::CreateFile()
{
    HasRecords = false;
    const QString failure = CheckPlace(FileName);
    if (!failure.isEmpty()) {
        const QString folder = USystemUtil::GetMyDocumentsDir() + QStringLiteral("/Quillmere");
        QDir().mkpath(folder);
        FileName = folder + QLatin1Char('/') + QFileInfo(FileName).fileName();
    }
    m_writer->SetFileName(FileName);
    m_writer->BeforeWork();
    IsOpen = true;
    m_madeThisItem = true;
}

bool TBadFileCreator::EnsureOpen()
{
    if (IsOpen)
        return true;
    try {
        CreateFile();
        return true;
    } catch (const Exception &e) {
        m_writer->CloseFile();
        Fail(QStringLiteral("Create bad file error: "), e.Message());
        return false;
    }
}

void TBadFileCreator::WriteCurrentRow()
{
    WriteRow([this](int i) { return m_reader->Value(i); });
}

void TBadFileCreator::WriteKeptRow(const TKeptRow &row)
{
    WriteRow([this, &row](int i) { return m_reader->KeptValue(row, i); });
}

template <typename TValueOf> void TBadFileCreator::WriteRow(const TValueOf &valueOf)
{
    if (m_reader == nullptr || !EnsureOpen())
        return;
    try {
        m_writer->BeginRow();
        for (int i = 0; i < m_columnCount; ++i)
            m_writer->SetValue(i, valueOf(i));
        m_writer->Write();
        HasRecords = true;
    } catch (const Exception &e) {
        Fail(QStringLiteral("Write bad file error: "), e.Message());
    }
}

void TBadFileCreator::WriteText(const QString &text)
{
    // Through the open writer, so the group text shares the file's encoding.
    if (!EnsureOpen())
        return;
    try {
        m_writer->WriteText(text + QStringLiteral("\r\n"));
        HasRecords = true;
    } catch (const Exception &e) {
        Fail(QStringLiteral("Write bad file error: "), e.Message());
    }
}

void TBadFileCreator::EndCreate()
{
    if (IsOpen) {
        try {
            m_writer->AfterWork();
        } catch (const Exception &e) {
            Fail(QStringLiteral("Close bad file error: "), e.Message());
        }
        IsOpen = false;
    }
    if (!HasRecords && m_madeThisItem && !FileName.isEmpty())
        QFile::remove(FileName);
    m_madeThisItem = false;
}
