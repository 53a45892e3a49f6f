#include "engine/io/UBadFileCreator.h"

#include "engine/io/UBadFileNames.h"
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
    m_writer->SetUnbuffered(true);
    m_writer->SetKeepsPlace(true);
}

TBadFileCreator::~TBadFileCreator() = default;

void TBadFileCreator::StartCreate()
{
    HasRecords = false;
    m_madeThisItem = false;
    Failure.clear();
}

void TBadFileCreator::Fail(const QString &prefix, const QString &message, const QString &rowText)
{
    TLog::Global()->Debug(prefix + message);
    if (Failure.isEmpty())
        Failure = QStringLiteral("The bad file ") + FileName + QStringLiteral(" is incomplete: the rejected rows from ") +
                  rowText + QStringLiteral(" on are missing from it. ") + prefix + message;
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
    // Another item of this run, or another run, may be writing the reader's name.
    if (!UBadFileNames::IsRunning())
        m_ownRun = std::make_unique<UBadFileNames::TRun>();
    FileName = UBadFileNames::Take(FileName);
    m_writer->SetFileName(FileName);
    m_writer->BeforeWork();
    IsOpen = true;
    m_madeThisItem = true;
}

bool TBadFileCreator::EnsureOpen(const QString &rowText)
{
    if (!Failure.isEmpty())
        return false;
    if (IsOpen)
        return true;
    try {
        CreateFile();
        return true;
    } catch (const Exception &e) {
        m_writer->CloseFile();
        Fail(QStringLiteral("Create bad file error: "), e.Message(), rowText);
        return false;
    }
}

void TBadFileCreator::WriteCurrentRow()
{
    if (m_reader == nullptr)
        return;
    WriteRow([this](int i) { return m_reader->ShownValue(i); }, m_reader->RowText());
}

void TBadFileCreator::WriteKeptRow(const TKeptRow &row)
{
    WriteRow([this, &row](int i) { return m_reader->KeptShownValue(row, i); }, row.RowText());
}

template <typename TValueOf> void TBadFileCreator::WriteRow(const TValueOf &valueOf, const QString &rowText)
{
    if (m_reader == nullptr || !EnsureOpen(rowText))
        return;
    try {
        m_writer->BeginRow();
        for (int i = 0; i < m_columnCount; ++i)
            m_writer->SetValue(i, valueOf(i));
        // Unbuffered, row by row to the system: a full disk shows at the row it lacks room
        // for, and a killed process loses no row.
        m_writer->Write();
        HasRecords = true;
        m_unsynced = true;
    } catch (const Exception &e) {
        Fail(QStringLiteral("Write bad file error: "), e.Message(), rowText);
    }
}

void TBadFileCreator::WriteText(const QString &text)
{
    const QString rowText = m_reader != nullptr ? m_reader->RowText() : QString();
    // Through the open writer, so the group text shares the file's encoding.
    if (!EnsureOpen(rowText))
        return;
    try {
        m_writer->WriteText(text + QStringLiteral("\r\n"));
        HasRecords = true;
        m_unsynced = true;
    } catch (const Exception &e) {
        Fail(QStringLiteral("Write bad file error: "), e.Message(), rowText);
    }
}

void TBadFileCreator::Sync()
{
    if (!IsOpen || !m_unsynced || !Failure.isEmpty())
        return;
    m_unsynced = false;
    try {
        m_writer->FlushFile(true);
    } catch (const Exception &e) {
        // The rows are with the system; only a crash of the machine could lose them.
        TLog::Global()->Debug(QStringLiteral("Sync bad file error: ") + e.Message());
    }
}

void TBadFileCreator::EndCreate()
{
    if (IsOpen) {
        // A shared target commits this item's rows after the item ended.
        Sync();
        try {
            m_writer->AfterWork();
        } catch (const Exception &e) {
            TLog::Global()->Debug(QStringLiteral("Close bad file error: ") + e.Message());
            if (Failure.isEmpty())
                Failure = QStringLiteral("The bad file ") + FileName +
                          QStringLiteral(" is incomplete: its last rows may be missing. Close bad file error: ") +
                          e.Message();
        }
        IsOpen = false;
    }
    if (!HasRecords && !FileName.isEmpty()) {
        if (m_madeThisItem) {
            QFile::remove(FileName);
        } else if (Failure.isEmpty() && QFileInfo::exists(FileName) && !UBadFileNames::IsInUse(FileName)) {
            // A file of the name that an item of this run or another run wrote holds rows
            // their logs point to; only an earlier run's is kept away as the backup.
            const QString backup = FileName + QStringLiteral(".bak");
            QFile::remove(backup);
            if (!QFile::rename(FileName, backup))
                TLog::Global()->Debug(QStringLiteral("Keep bad file error: cannot rename ") + FileName +
                                      QStringLiteral(" to ") + backup);
        }
    }
    m_madeThisItem = false;
    m_unsynced = false;
    m_ownRun.reset();
}
