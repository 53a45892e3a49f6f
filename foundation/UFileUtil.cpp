/*
 * Reads, writes and checks text files and handles paths. A file's encoding is told by its byte
 * order mark, or else by whether its bytes are valid UTF-8. Written text goes through UAnsiCodec's
 * code page, which refuses text it cannot store. Input files are bounded by MaxInputFileSize:
 * readers go through ReadInputFile, which checks the file before reading it in chunks. Writers
 * either append through WriteWhole and FlushWhole, or replace the whole file through QSaveFile.
 */
#include "foundation/UFileUtil.h"

#include "foundation/UAnsiCodec.h"
#include "foundation/UException.h"
#include "foundation/UStringList.h"
#include "foundation/UStringUtil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {
// Every line written ends with CRLF, whatever the platform.
const QString LineBreak = QStringLiteral("\r\n");
// Reading in 1 MiB pieces lets the size limit be checked while the content grows.
constexpr qint64 ReadChunkSize = 1024 * 1024;

// On Windows a backslash, a slash or a drive colon ends a folder part; elsewhere only a slash
// does.
bool IsFolderSeparator(QChar c)
{
#ifdef Q_OS_WIN
    return c == QLatin1Char('\\') || c == QLatin1Char('/') || c == QLatin1Char(':');
#else
    return c == QLatin1Char('/');
#endif
}

// Callers add 1 to the result, so -1 (no separator) makes the whole path count as the name.
qsizetype LastSeparator(const QString &path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i)
        if (IsFolderSeparator(path.at(i)))
            return i;
    return -1;
}

// The check comes before encoding, so text the code page cannot hold raises before any file is
// opened or touched.
QByteArray EncodeForFile(const QString &text, const QString &fileName)
{
    if (!UAnsiCodec::CanEncode(text))
        throw EInOutError(QStringLiteral("Cannot write file \"%1\": the text holds characters that the code "
                                         "page %2 cannot store")
                              .arg(fileName, UAnsiCodec::CodePage()));
    return UAnsiCodec::Encode(text);
}

} // namespace

UFileUtil::TTextEncoding UFileUtil::TextEncodingOf(const QByteArray &content)
{
    // A byte order mark decides first; only unmarked content reaches the UTF-8 validity test.
    if (content.startsWith("\xEF\xBB\xBF"))
        return TTextEncoding::Utf8Bom;
    if (content.startsWith("\xFF\xFE"))
        return TTextEncoding::Utf16LE;
    if (content.startsWith("\xFE\xFF"))
        return TTextEncoding::Utf16BE;
    // Editors and tools write UTF-8 without a mark, and the program's own UTF-8 files carry
    // none either; text in the code page almost never forms valid UTF-8, so that test tells
    // the two apart where the code page alone would turn every non-ASCII character wrong.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // The decoder only decodes when its result is taken.
    [[maybe_unused]] const QString decoded = utf8.decode(content);
    // Empty content decodes without error and so counts as UTF-8.
    return utf8.hasError() ? TTextEncoding::Ansi : TTextEncoding::Utf8;
}

// Only the marked encodings have mark bytes; Utf8 and Ansi give an empty array, so DecodeText cuts
// nothing for them.
QByteArray UFileUtil::ByteOrderMark(TTextEncoding encoding)
{
    switch (encoding) {
    case TTextEncoding::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF", 3);
    case TTextEncoding::Utf16LE:
        return QByteArray("\xFF\xFE", 2);
    case TTextEncoding::Utf16BE:
        return QByteArray("\xFE\xFF", 2);
    case TTextEncoding::Utf8:
    case TTextEncoding::Ansi:
        break;
    }
    return QByteArray();
}

QString UFileUtil::DecodeAs(TTextEncoding encoding, const QByteArray &bytes)
{
    switch (encoding) {
    case TTextEncoding::Ansi:
        return UAnsiCodec::Decode(bytes);
    case TTextEncoding::Utf16LE:
    case TTextEncoding::Utf16BE: {
        // ConvertInitialBom keeps a leading mark in the bytes as a U+FEFF character instead of
        // dropping it. DecodeText passes the bytes with the mark already cut off.
        QStringDecoder decoder(encoding == TTextEncoding::Utf16LE ? QStringConverter::Utf16LE
                                                                 : QStringConverter::Utf16BE,
                               QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        return decoder.decode(bytes);
    }
    case TTextEncoding::Utf8:
    case TTextEncoding::Utf8Bom:
        break;
    }
    return QString::fromUtf8(bytes);
}

QByteArray UFileUtil::EncodeAs(TTextEncoding encoding, const QString &text)
{
    switch (encoding) {
    case TTextEncoding::Ansi:
        return UAnsiCodec::Encode(text);
    case TTextEncoding::Utf16LE:
    case TTextEncoding::Utf16BE: {
        // Without the WriteBom flag the encoder emits no mark; a caller that wants one prepends
        // ByteOrderMark.
        QStringEncoder encoder(encoding == TTextEncoding::Utf16LE ? QStringConverter::Utf16LE
                                                                 : QStringConverter::Utf16BE,
                               QStringConverter::Flag::Stateless);
        return encoder.encode(text);
    }
    case TTextEncoding::Utf8:
    case TTextEncoding::Utf8Bom:
        break;
    }
    // Utf8Bom output also carries no mark here.
    return text.toUtf8();
}

QString UFileUtil::DecodeText(const QByteArray &content)
{
    const TTextEncoding encoding = TextEncodingOf(content);
    // For unmarked content, mid(0) keeps every byte.
    return DecodeAs(encoding, content.mid(ByteOrderMark(encoding).size()));
}

bool UFileUtil::WriteWhole(QFile &file, const QByteArray &bytes)
{
    // A single write may pass on fewer bytes than asked, so this loops until all are written. A
    // zero or negative count ends it with false.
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

bool UFileUtil::FlushWhole(QFile &file)
{
    // The second flush runs only after a failed first one; the result is true when either
    // succeeds.
    return file.flush() || file.flush();
}

// Answers an empty string when the file can be written, or else the message. Where the file is
// missing, it is created and given one line break, so a passing check leaves a new file holding
// CRLF.
QString UFileUtil::CheckFileWritable(const QString &fileName)
{
    QFile file(fileName);
    // Append mode, never truncation: the check must not cost an existing file its content.
    if (QFileInfo::exists(fileName)) {
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
            return QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString());
        return QString();
    }
    // NewOnly makes the open fail, rather than truncate, if the file appeared after the exists
    // test.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, file.errorString());
    const QByteArray line = UAnsiCodec::Encode(LineBreak);
    if (!WriteWhole(file, line) || !FlushWhole(file))
        return QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, file.errorString());
    return QString();
}

// Unlike CheckFileWritable, this writes nothing; the append open creates a missing file empty.
QString UFileUtil::CheckFileAppendable(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString());
    return QString();
}

QString UFileUtil::ExtractFileNameNoExt(const QString &path)
{
    // The name starts after the last separator, for example "/tmp/a.b/c.txt" gives "c.txt" and
    // then "c".
    return RemoveFileExt(path.mid(LastSeparator(path) + 1));
}

QString UFileUtil::RemoveFileExt(const QString &fileName)
{
    const qsizetype point = fileName.lastIndexOf(QLatin1Char('.'));
    // A dot before the last separator lies in a folder name, so "dir.d/file" comes back unchanged.
    if (point < 0 || point < LastSeparator(fileName))
        return fileName;
    // The extension runs from the last dot to the end, the dot included.
    const QString extension = fileName.mid(point);
    QString result = fileName;
    result.remove(fileName.indexOf(extension), extension.size());
    return result;
}

void UFileUtil::AppendLineToFile(const QString &text, const QString &fileName)
{
    if (fileName.isEmpty())
        return;
    // The text is encoded before the file is opened, so refused text leaves the file untouched.
    const QByteArray line = EncodeForFile(text + LineBreak, fileName);
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        throw EInOutError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    if (!WriteWhole(file, line) || !FlushWhole(file))
        throw EInOutError(QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, file.errorString()));
}

void UFileUtil::WriteTextFile(const QString &text, const QString &fileName)
{
    if (fileName.isEmpty())
        return;
    const QByteArray content = EncodeForFile(text + LineBreak, fileName);
    QSaveFile file(fileName);
    // Without the direct-write fallback, a failure to use a temporary file fails the write, and
    // the old file stays as it was until commit replaces it.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        throw EInOutError(QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, file.errorString()));
}

QString UFileUtil::LoadTextFile(const QString &fileName)
{
    TStringList lines;
    // Unlike ReadTextFile, the decoded text passes through TStringList's line splitting and
    // joining.
    lines.SetText(DecodeText(ReadInputFile(fileName)));
    return lines.Text();
}

QString UFileUtil::ReadTextFile(const QString &fileName)
{
    return DecodeText(ReadInputFile(fileName));
}

// Answers an empty string for a usable file; otherwise a phrase that follows "it" in
// CheckInputFile's message. The tests run in order: existence, regular file, size.
QString UFileUtil::InputFileProblem(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists())
        return QStringLiteral("does not exist");
    if (!info.isFile())
        return QStringLiteral("is not a regular file");
    if (info.size() > MaxInputFileSize)
        return QStringLiteral("is larger than %1 MB").arg(MaxInputFileSize / (1024 * 1024));
    return QString();
}

void UFileUtil::CheckInputFile(const QString &fileName)
{
    const QString problem = InputFileProblem(fileName);
    if (!problem.isEmpty())
        throw EInOutError(QStringLiteral("Cannot read file \"%1\": it %2").arg(fileName, problem));
}

QByteArray UFileUtil::ReadInputFile(const QString &fileName)
{
    CheckInputFile(fileName);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    // A file that grew since it was measured is read no further than the limit.
    QByteArray content;
    content.reserve(file.size());
    // The loop stops at the first empty read (end of file or error), or once content passes the
    // limit. It can therefore overshoot by up to one chunk, which the size test below catches.
    for (QByteArray chunk = file.read(ReadChunkSize); !chunk.isEmpty() && content.size() <= MaxInputFileSize;
         chunk = file.read(ReadChunkSize))
        content += chunk;
    // An empty chunk means either end of file or failure, so the error state tells the two apart.
    if (file.error() != QFileDevice::NoError)
        throw EInOutError(QStringLiteral("Cannot read file \"%1\". %2").arg(fileName, file.errorString()));
    if (content.size() > MaxInputFileSize)
        throw EInOutError(QStringLiteral("Cannot read file \"%1\": it is larger than %2 MB")
                              .arg(fileName)
                              .arg(MaxInputFileSize / (1024 * 1024)));
    return content;
}

void UFileUtil::ForceDirectoryChain(const QString &path)
{
    TStringList parts;
    UStringUtil::Split(QDir::toNativeSeparators(path), QDir::separator(), parts);
    QString prefix;
    for (int i = 0; i < parts.Count(); ++i) {
        // An empty first part, as from a leading separator, adds nothing, yet the next part still
        // joins with a separator: "" and "a" give "/a".
        prefix = i == 0 ? parts[0] : prefix + QDir::separator() + parts[i];
        if (!prefix.isEmpty() && !QFileInfo(prefix).isDir())
            QDir().mkdir(prefix);
    }
}

QString UFileUtil::GetProgramFileName()
{
    // Without a QCoreApplication, Linux falls back to the /proc/self/exe link; other systems
    // answer an empty string.
    if (QCoreApplication::instance() != nullptr)
        return QCoreApplication::applicationFilePath();
#ifdef Q_OS_LINUX
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
#else
    return QString();
#endif
}

bool UFileUtil::IsSameFile(const QString &first, const QString &second)
{
    // Paths are compared ignoring case on Windows and with case significant elsewhere.
    const Qt::CaseSensitivity caseSensitivity =
#ifdef Q_OS_WIN
        Qt::CaseInsensitive;
#else
        Qt::CaseSensitive;
#endif
    const QString firstPath = QDir::cleanPath(QFileInfo(first).absoluteFilePath());
    const QString secondPath = QDir::cleanPath(QFileInfo(second).absoluteFilePath());
    if (firstPath.compare(secondPath, caseSensitivity) == 0)
        return true;
#ifdef Q_OS_UNIX
    // A hard link has a path of its own: only the device and the inode tell that two
    // names hold one content.
    struct stat firstStatus {};
    struct stat secondStatus {};
    // When either stat fails, as for a missing file, the canonical comparison below decides.
    if (::stat(QFile::encodeName(first).constData(), &firstStatus) == 0 &&
        ::stat(QFile::encodeName(second).constData(), &secondStatus) == 0)
        return firstStatus.st_dev == secondStatus.st_dev && firstStatus.st_ino == secondStatus.st_ino;
#endif
    const QString firstTarget = QFileInfo(first).canonicalFilePath();
    // A missing first file has an empty canonical path and so never matches.
    return !firstTarget.isEmpty() && firstTarget == QFileInfo(second).canonicalFilePath();
}
