#pragma once
// The INI engine of session files and config files. Those files were written against the
// Windows profile-string rules, which QSettings' INI format breaks (it escapes, re-sorts,
// turns commas into lists and compares keys with case), so the rules live here:
// - section and key names are trimmed and compared without case; the first section of a
//   name, and the first key of a name within it, win; lines starting with ';' are comments;
// - a value is read whole, trimmed of blanks, and one pair of matching single or double
//   quotes around it is removed;
// - the file is parsed once, when the object is made; writes change the lines held in memory
//   and reach the disk only through UpdateFile, which replaces the file in one step (a
//   temporary file in the same folder renamed over it). The destructor never writes: a
//   caller writes all its keys, then saves once, and a failed or abandoned save leaves the
//   file as it was;
// - a write rewrites only its key's line, or adds the key after the last line of its section,
//   or adds the section at the end of the file; every other byte is written back as read;
// - the encoding is read as every text file's is (UFileUtil::TextEncodingOf): a file starting
//   with the UTF-16LE or UTF-16BE byte-order mark stays in it, one starting with the UTF-8
//   byte-order mark stays UTF-8 with it (editors write it); a file without a mark whose
//   bytes are not valid UTF-8 was made in the "ANSI" code page of UAnsiCodec and stays in it;
//   any other file, and every new one, is UTF-8 without a mark. New lines end in CR LF;
// - only a regular file of at most 64 MB is read (UFileUtil::ReadInputFile); any other
//   reads as empty and is never replaced, like a file that can not be read.

#include "foundation/UFileUtil.h"
#include "foundation/UObject.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <memory>
#include <vector>

class TStringList;

class TMyIniFile : public TObject
{
    QM_OBJECT(UMyIniFile, TMyIniFile)

public:
    // A missing file reads as empty; an existing file that cannot be read (or is no regular
    // file, or too large) gives defaults on every read and makes UpdateFile refuse, so its
    // content is never replaced. ReadError says why.
    explicit TMyIniFile(const QString &fileName);
    // For a file that has to be there: raises EInOutError naming it, as reading it whole
    // does, where the constructor would read it as empty.
    static std::unique_ptr<TMyIniFile> ReadExisting(const QString &fileName);

    const QString &FileName() const { return m_fileName; }
    // Empty when the file was read or does not exist.
    const QString &ReadError() const { return m_readError; }

    // A missing key gives the default without its trailing blanks.
    virtual QString ReadString(const QString &section, const QString &key, const QString &defaultValue) const;
    // Decimal, or hexadecimal after "$" or "0x"; anything else gives the default.
    int ReadInteger(const QString &section, const QString &key, int defaultValue) const;
    // True for any integer other than 0.
    bool ReadBool(const QString &section, const QString &key, bool defaultValue) const;
    // The key names of the section, each once, in file order.
    void ReadSection(const QString &section, TStringList &keys) const;
    // The section names, each once, in file order.
    void ReadSections(TStringList &sections) const;
    // name=value for every key of the section, values as ReadString gives them.
    void ReadSectionValues(const QString &section, TStringList &values) const;
    // True when the section holds at least one key.
    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &key) const;
    // Every line as read or written, each followed by a line feed.
    QString Text() const;
    // The keys of the section that no ReadString or ValueExists has asked for, in file
    // order: in a file that a reader has read through, the names it does not know.
    void UnaskedKeys(const QString &section, TStringList &keys) const;

    // Raises EArgumentError, changing nothing, for a value or name holding a line break,
    // a key name that is empty, holds "=" or starts with ";" or "[", and for a text the
    // code page of a file kept in the "ANSI" code page cannot store.
    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, int value);
    // "1" or "0".
    void WriteBool(const QString &section, const QString &key, bool value);
    // Every line of the key in its (first) section.
    void DeleteKey(const QString &section, const QString &key);
    // Every section of that name with all its lines.
    void EraseSection(const QString &section);

    // The file holds a saved password: UpdateFile makes it readable and writable by its
    // owner only. Without it, a rewritten file keeps the mode it had.
    void KeepOwnerOnly() { m_ownerOnly = true; }

    // True when a write changed the lines since the load or the last UpdateFile.
    bool Modified() const { return m_modified; }
    // Writes the lines to the file. Raises EInOutError naming the file when it cannot be
    // written (the file is then unchanged) or could not be read when the object was made.
    void UpdateFile();

private:
    enum class LineKind
    {
        Blank,
        Comment,
        Section,
        Key,
        Other
    };

    struct Line
    {
        QByteArray bytes;  // as stored, line end excluded
        QByteArray ending; // the line end as stored; empty for a last line without one
        QString text;
        LineKind kind = LineKind::Other;
        QString name;              // the trimmed section or key name
        qsizetype valueStart = 0;  // for a key: where the text after "=" begins
    };

    void Load();
    void AddLine(const QByteArray &bytes, const QByteArray &ending);
    QString Decode(const QByteArray &bytes) const;
    QByteArray Encode(const QString &text) const;
    QByteArray LineBreak() const;
    static void Classify(Line &line);
    void SetLineText(Line &line, const QString &text) const;
    void InsertLine(qsizetype index, const QString &text);
    void CheckStorable(const QString &what, const QString &text, const QString &section,
                       const QString &key) const;

    // -1 when missing.
    qsizetype FindSection(const QString &section) const;
    // One past the last line of the section whose header is at headerIndex.
    qsizetype SectionEnd(qsizetype headerIndex) const;
    qsizetype FindKey(qsizetype headerIndex, const QString &key) const;
    QString ValueOf(const Line &line) const;

    QString m_fileName;
    QString m_readError;
    // As the file was read, it is written back; a new file is UTF-8 without a mark.
    UFileUtil::TTextEncoding m_encoding = UFileUtil::TTextEncoding::Utf8;
    bool m_modified = false;
    bool m_ownerOnly = false;
    std::vector<Line> m_lines;
    // Section and key names, in small letters, of every read.
    mutable QSet<QString> m_askedKeys;
};
