#pragma once
// Whole-file text helpers and folder creation. Every routine that takes a text and a file
// name takes the text first. Text files are written in the "ANSI" code page of UAnsiCodec
// with CR LF line ends; a text that code page cannot store is refused rather than written
// with its characters replaced.

#include <QByteArray>
#include <QString>

class QFile;

namespace UFileUtil {
// Writes all the bytes into the open file; false when the system takes them not all, the
// file's errorString then naming the system's reason. A write that the system cuts short (a
// disk that fills up part-way) gives no reason of its own ("Unknown error"): the rest is
// tried once more, which fails with it.
bool WriteWhole(QFile &file, const QByteArray &bytes);
// Hands what the file buffers to the system, with the reason as WriteWhole has it.
bool FlushWhole(QFile &file);

// Proves that a file can be written before the caller writes it: a missing file is created
// holding one empty line; an existing file is opened for writing and keeps its content.
// The failure's message, or an empty text; raises nothing.
QString CheckFileWritable(const QString &fileName);
// Opens the file for appending (creating it when missing) and writes nothing. The
// failure's message, or an empty text; raises nothing.
QString CheckFileAppendable(const QString &fileName);

// The name without folder and extension.
QString ExtractFileNameNoExt(const QString &path);
// Removes the first occurrence of the extension text (from the last point on), so
// "a.txt.b.txt" gives "a.b.txt"; a name without extension stays as it is.
QString RemoveFileExt(const QString &fileName);

// The writers do nothing for an empty file name and raise EInOutError naming the file when
// it cannot be opened or written.
void AppendLineToFile(const QString &text, const QString &fileName);
// Replaces the content by the text and a line break, in one step: a failure leaves the
// old content.
void WriteTextFile(const QString &text, const QString &fileName);
// Every line, the last one included, ends in CR LF. The encoding comes from the byte-order
// mark (UTF-8, UTF-16LE, UTF-16BE); without one, content that is valid UTF-8 is read as UTF-8
// and anything else in the "ANSI" code page. Raises EInOutError, also for
// a file that ReadInputFile refuses.
QString LoadTextFile(const QString &fileName);
// The whole content as the file holds it, line breaks included, decoded as LoadTextFile
// decodes it. Raises EInOutError as LoadTextFile does.
QString ReadTextFile(const QString &fileName);
// How the program reads a text file's bytes: by the byte-order mark (dropped), else UTF-8
// when the bytes are valid UTF-8, else the "ANSI" code page.
QString DecodeText(const QByteArray &content);

// The one reading of every text file's encoding, which DecodeText and the ini files share.
enum class TTextEncoding
{
    Utf8,
    Utf8Bom,
    Utf16LE,
    Utf16BE,
    Ansi
};
TTextEncoding TextEncodingOf(const QByteArray &content);
// The mark a file of the encoding begins with; empty for those without one.
QByteArray ByteOrderMark(TTextEncoding encoding);
// Bytes without the mark. A mark inside the text is a character like any other.
QString DecodeAs(TTextEncoding encoding, const QByteArray &bytes);
QByteArray EncodeAs(TTextEncoding encoding, const QString &text);

// Files read whole (session, workspace, SQL, ini and text files) are regular files of at
// most this size: far above any real one, and a device or a pipe given as a file name can
// neither exhaust the memory nor block the program.
constexpr qint64 MaxInputFileSize = 64 * 1024 * 1024;
// Why the file can not be read whole, as words to follow its name ("does not exist", "is
// not a regular file", "is larger than 64 MB"); empty when it can.
QString InputFileProblem(const QString &fileName);
// Raises EInOutError naming the file and its InputFileProblem, when it has one.
void CheckInputFile(const QString &fileName);
// The whole content of a file InputFileProblem accepts. Raises EInOutError naming the file.
QByteArray ReadInputFile(const QString &fileName);

// Creates each missing folder of the path from the top down; failures are ignored.
void ForceDirectoryChain(const QString &path);

// The running program's own file, absolute.
QString GetProgramFileName();

// Whether two names lead to one file: the same absolute path (without regard to case on
// Windows), or, for files that exist, the same file itself (symbolic and hard links).
bool IsSameFile(const QString &first, const QString &second);
} // namespace UFileUtil
