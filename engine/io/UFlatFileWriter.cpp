#include "engine/io/UFlatFileWriter.h"

#include "foundation/UAnsiCodec.h"
#include "foundation/UException.h"
#include "foundation/UFileUtil.h"

#include <QFileInfo>
#include <QStringEncoder>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using UFileUtil::FlushWhole;
using UFileUtil::WriteWhole;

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
    if (m_keepsPlace) {
        // Copied, not renamed: the file stays the one its lock is on. An empty file holds
        // no older rows, and a backup that does is not replaced by it.
        if (QFileInfo(m_fileName).size() > 0) {
            QFile::remove(backup);
            // A failed copy is not reported, as a failed rename is not.
            QFile::copy(m_fileName, backup);
        }
    } else if (QFile::exists(m_fileName)) {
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
    if (!file->open(m_unbuffered ? QIODevice::ReadWrite | QIODevice::Unbuffered : QIODevice::ReadWrite))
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

void TFlatFileWriter::FlushFile(bool sync)
{
    if (m_file == nullptr)
        return;
    if (!FlushWhole(*m_file))
        throw EInOutError(
            QStringLiteral("Cannot write file \"%1\". %2").arg(m_fileName, m_file->errorString()));
#ifdef Q_OS_UNIX
    if (sync && ::fsync(m_file->handle()) != 0)
        throw EInOutError(QStringLiteral("Cannot write file \"%1\". %2")
                              .arg(m_fileName, QString::fromLocal8Bit(std::strerror(errno))));
#else
    Q_UNUSED(sync);
#endif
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
