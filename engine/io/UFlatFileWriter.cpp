#include "engine/io/UFlatFileWriter.h"

#include "foundation/UAnsiCodec.h"
#include "foundation/UException.h"

#include <QStringEncoder>

namespace {
// A write the system cuts short (the disk filled up part-way) sets no error, so its text
// would be "Unknown error"; the next attempt at the rest fails with the system's reason.
bool WriteWhole(QFile &file, const QByteArray &bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0) {
            // The buffer a failed write could not pass on is tried once more for the reason.
            file.flush();
            return false;
        }
        done += written;
    }
    return true;
}

bool FlushWhole(QFile &file)
{
    return file.flush() || file.flush();
}
} // namespace

TFlatFileWriter::TFlatFileWriter() = default;

TFlatFileWriter::~TFlatFileWriter()
{
    CloseFile();
}

void TFlatFileWriter::OpenFile()
{
    CloseFile();
    EnsureFolder();
    const QString backup = m_fileName + QStringLiteral(".bak");
    if (QFile::exists(m_fileName)) {
        QFile::remove(backup);
        // A failed rename is not reported: the old file is then replaced.
        QFile::rename(m_fileName, backup);
    }
    auto file = std::make_unique<QFile>(m_fileName);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate) || !WriteWhole(*file, QByteArrayLiteral("\r\n")) ||
        !FlushWhole(*file))
        throw EInOutError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(m_fileName, file->errorString()));
    file->close();
    // Writes start at the first byte and overwrite the empty line; the file is never shortened.
    if (!file->open(QIODevice::ReadWrite))
        throw EInOutError(QStringLiteral("Cannot open file \"%1\". %2").arg(m_fileName, file->errorString()));
    m_file = std::move(file);
    const QByteArray mark = ByteOrderMark(m_encoding);
    if (!mark.isEmpty() && !WriteWhole(*m_file, mark))
        throw EInOutError(
            QStringLiteral("Cannot write file \"%1\". %2").arg(m_fileName, m_file->errorString()));
}

void TFlatFileWriter::WriteText(const QString &text)
{
    if (m_file == nullptr)
        throw EInOutError(QStringLiteral("Cannot write file \"%1\": it is not open").arg(m_fileName));
    const QByteArray bytes = EncodeText(m_encoding, text);
    if (!WriteWhole(*m_file, bytes))
        throw EInOutError(
            QStringLiteral("Cannot write file \"%1\". %2").arg(m_fileName, m_file->errorString()));
}

void TFlatFileWriter::FinishFile()
{
    if (m_file == nullptr)
        return;
    const std::unique_ptr<QFile> file = std::move(m_file);
    const bool flushed = FlushWhole(*file);
    // Closing may clear the flush's error.
    QString failure = flushed ? QString() : file->errorString();
    file->close();
    if (flushed && file->error() != QFileDevice::NoError)
        failure = file->errorString();
    if (!failure.isEmpty())
        throw EInOutError(QStringLiteral("Cannot write file \"%1\". %2").arg(m_fileName, failure));
}

void TFlatFileWriter::CloseFile()
{
    if (m_file == nullptr)
        return;
    m_file->close();
    m_file.reset();
}

QByteArray TFlatFileWriter::EncodeText(const QString &encoding, const QString &text)
{
    if (encoding == QLatin1String("ANSI"))
        return UAnsiCodec::Encode(text);
    // An empty name is UTF-8: a file without byte-order mark in UTF-16 would not read back.
    if (encoding.isEmpty() || encoding.contains(QLatin1String("UTF-8")))
        return text.toUtf8();
    QStringEncoder encoder(encoding == QLatin1String("Unicode Big Endian") ? QStringConverter::Utf16BE
                                                                           : QStringConverter::Utf16LE);
    return encoder.encode(text);
}

QByteArray TFlatFileWriter::ByteOrderMark(const QString &encoding)
{
    if (encoding == QLatin1String("UTF-8 + BOM"))
        return QByteArray("\xEF\xBB\xBF", 3);
    if (encoding == QLatin1String("Unicode"))
        return QByteArray("\xFF\xFE", 2);
    if (encoding == QLatin1String("Unicode Big Endian"))
        return QByteArray("\xFE\xFF", 2);
    return QByteArray();
}
