/*
 * Reads a whole ini file into a list of Line records, each holding its raw bytes, its own line
 * ending, its decoded text and its kind, under the encoding that TextEncodingOf finds. Reads scan
 * this list, comparing names without regard to case, and the first section or key of a name wins.
 * Writes change or insert single lines and re-encode only those, so UpdateFile writes back
 * untouched lines byte for byte, with the original mark, through QSaveFile. m_askedKeys records
 * every key that is read or tested, for UnaskedKeys. A read error kept by Load makes UpdateFile
 * refuse to save.
 */
#include "foundation/UMyIniFile.h"

#include "foundation/UAnsiCodec.h"
#include "foundation/UException.h"
#include "foundation/UFileUtil.h"
#include "foundation/UStringList.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <climits>

namespace {
using UFileUtil::TTextEncoding;

// The profile functions' idea of white space: the C blanks plus the old end-of-file mark.
bool IsProfileBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\n' || u == u'\v' || u == u'\f' || u == u'\r' || u == 0x1A;
}

// Strips profile blanks from both ends; a text made only of blanks gives an empty text.
QString TrimProfile(QStringView text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && IsProfileBlank(text.at(start)))
        ++start;
    while (end > start && IsProfileBlank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start).toString();
}

bool SameName(const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseInsensitive) == 0; }

// The form m_askedKeys stores: both names trimmed and lowered, joined by a line break, which no
// name read from the file can hold. So " Main " and "Key" give "main\nkey".
QString AskedKey(const QString &section, const QString &key)
{
    return TrimProfile(section).toLower() + QLatin1Char('\n') + TrimProfile(key).toLower();
}

bool HoldsLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

// Delphi's StrToIntDef after the ini class's "0x" to "$" rewrite.
bool ParseInteger(const QString &text, int &value)
{
    QString digits = text;
    bool negative = false;
    // One sign in front, then an optional "$" or "0x" prefix: "-$10" gives a negative hexadecimal
    // value.
    if (digits.startsWith(QLatin1Char('-')) || digits.startsWith(QLatin1Char('+'))) {
        negative = digits.at(0) == QLatin1Char('-');
        digits.remove(0, 1);
    }
    int base = 10;
    if (digits.startsWith(QLatin1Char('$'))) {
        digits.remove(0, 1);
        base = 16;
    } else if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        digits.remove(0, 2);
        base = 16;
    }
    // A sign after the prefix, or a second sign, is refused here, so "--5" and "$-1" give no
    // number.
    if (digits.isEmpty() || digits.at(0) == QLatin1Char('-') || digits.at(0) == QLatin1Char('+'))
        return false;
    bool ok = false;
    if (base == 16) {
        // Eight hexadecimal digits wrap into the sign bit, as the platform reads them.
        const uint bits = digits.toUInt(&ok, 16);
        if (!ok)
            return false;
        // "-$10" gives bits 16 and the value -16; "$FFFFFFFF" gives -1.
        value = static_cast<int>(negative ? 0u - bits : bits);
        return true;
    }
    // Parsed in 64 bits, so a number beyond int is refused rather than wrapped; "-2147483648"
    // still fits.
    const qlonglong number = digits.toLongLong(&ok, 10);
    const qlonglong signedNumber = negative ? -number : number;
    if (!ok || signedNumber < INT_MIN || signedNumber > INT_MAX)
        return false;
    value = static_cast<int>(signedNumber);
    return true;
}
} // namespace

// Loads at once. A missing file leaves an empty list; an unreadable one leaves m_readError set and
// raises nothing.
TMyIniFile::TMyIniFile(const QString &fileName)
    : m_fileName(fileName)
{
    Load();
}

std::unique_ptr<TMyIniFile> TMyIniFile::ReadExisting(const QString &fileName)
{
    // A missing file gives no read error of its own.
    UFileUtil::CheckInputFile(fileName);
    // CheckInputFile has already raised for a missing or non-regular file. The error that Load
    // kept is raised here, so the caller gets either a loaded file or an exception.
    auto file = std::make_unique<TMyIniFile>(fileName);
    if (!file->m_readError.isEmpty())
        throw EInOutError(file->m_readError);
    return file;
}

void TMyIniFile::Load()
{
    // A missing file is read as an empty ini file: no lines and no read error.
    if (!QFileInfo::exists(m_fileName))
        return;
    QByteArray content;
    // The exception is kept as text so that the constructor never raises.
    try {
        content = UFileUtil::ReadInputFile(m_fileName);
    } catch (const Exception &e) {
        m_readError = e.Message();
        return;
    }
    // By the mark first, as every text file of the program is read; without a mark, bytes
    // that are not UTF-8 come from a file made on Windows in its code page, and are read
    // and written back in it.
    m_encoding = UFileUtil::TextEncodingOf(content);
    // Drops the mark so the first line does not hold it; UpdateFile writes the mark back in front.
    content.remove(0, UFileUtil::ByteOrderMark(m_encoding).size());
    const bool utf16 = m_encoding == TTextEncoding::Utf16LE || m_encoding == TTextEncoding::Utf16BE;
    const bool bigEndian = m_encoding == TTextEncoding::Utf16BE;

    // Lines end at LF, CR LF or a lone CR; in UTF-16 only whole code units count.
    const qsizetype unit = utf16 ? 2 : 1;
    // The code unit at byte offset i; for UTF-16 the loop keeps i + 1 inside the content.
    const auto codeAt = [&](qsizetype i) -> char16_t {
        if (!utf16)
            return static_cast<unsigned char>(content.at(i));
        const auto first = static_cast<unsigned char>(content.at(i));
        const auto second = static_cast<unsigned char>(content.at(i + 1));
        return static_cast<char16_t>(bigEndian ? (first << 8) | second : first | (second << 8));
    };
    // An odd last byte of UTF-16 content is left out of the scan, but not lost: it ends up in the
    // last line's bytes.
    const qsizetype whole = content.size() - content.size() % unit;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < whole) {
        const char16_t code = codeAt(i);
        if (code != u'\r' && code != u'\n') {
            i += unit;
            continue;
        }
        qsizetype endingSize = unit;
        // CR LF counts as one ending. The test i + unit < whole keeps a CR at the very end from
        // reading past the content.
        if (code == u'\r' && i + unit < whole && codeAt(i + unit) == u'\n')
            endingSize += unit;
        // Each line keeps its own ending: "a\r\nb\nc" gives "a" with CR LF, "b" with LF and "c"
        // with none.
        AddLine(content.mid(start, i - start), content.mid(i, endingSize));
        i += endingSize;
        start = i;
    }
    // Text after the last break becomes a line without an ending; a file that ends in a break adds
    // no such line.
    if (start < content.size())
        AddLine(content.mid(start), QByteArray());
}

void TMyIniFile::AddLine(const QByteArray &bytes, const QByteArray &ending)
{
    Line line;
    line.bytes = bytes;
    line.ending = ending;
    line.text = Decode(bytes);
    Classify(line);
    m_lines.push_back(std::move(line));
}

QString TMyIniFile::Decode(const QByteArray &bytes) const
{
    return UFileUtil::DecodeAs(m_encoding, bytes);
}

QByteArray TMyIniFile::Encode(const QString &text) const
{
    return UFileUtil::EncodeAs(m_encoding, text);
}

// CR LF in the file's encoding: four bytes in UTF-16, two otherwise.
QByteArray TMyIniFile::LineBreak() const { return Encode(QStringLiteral("\r\n")); }

void TMyIniFile::Classify(Line &line)
{
    const QString &text = line.text;
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && IsProfileBlank(text.at(start)))
        ++start;
    while (end > start && IsProfileBlank(text.at(end - 1)))
        --end;
    // Reset first, because SetLineText reclassifies a line that may have been a key or a section
    // before.
    line.name.clear();
    line.valueStart = 0;
    if (start == end) {
        line.kind = LineKind::Blank;
        return;
    }
    // Only the first non-blank character makes a comment; a ";" later in a key line stays part of
    // the value.
    if (text.at(start) == QLatin1Char(';')) {
        line.kind = LineKind::Comment;
        return;
    }
    if (text.at(start) == QLatin1Char('[')) {
        // The last "]" closes the name, so a name may itself hold "]".
        const qsizetype close = text.lastIndexOf(QLatin1Char(']'), end - 1);
        // Without a "]" after the "[", the line falls through and may still be a key: "[a=1" is
        // the key "[a".
        if (close > start) {
            line.kind = LineKind::Section;
            // "[ a]b ]" gives the section name "a]b".
            line.name = TrimProfile(QStringView(text).mid(start + 1, close - start - 1));
            return;
        }
    }
    // The first "=" splits the name from the value, so a value may hold "=" but a name never can.
    const qsizetype equals = text.indexOf(QLatin1Char('='), start);
    if (equals < 0 || equals >= end) {
        line.kind = LineKind::Other;
        return;
    }
    line.name = TrimProfile(QStringView(text).mid(start, equals - start));
    // A line such as "=x" has an empty name and counts as Other, so no lookup finds it.
    line.kind = line.name.isEmpty() ? LineKind::Other : LineKind::Key;
    line.valueStart = equals + 1;
}

// Reads and writes use only the first header of a name; later headers with the same name are
// reached only by ReadSections and EraseSection.
qsizetype TMyIniFile::FindSection(const QString &section) const
{
    const QString name = TrimProfile(section);
    for (qsizetype i = 0; i < static_cast<qsizetype>(m_lines.size()); ++i)
        if (m_lines[i].kind == LineKind::Section && SameName(m_lines[i].name, name))
            return i;
    return -1;
}

// The index of the next header, or the line count when the section is the last one. Lines before
// the first header belong to no section.
qsizetype TMyIniFile::SectionEnd(qsizetype headerIndex) const
{
    qsizetype i = headerIndex + 1;
    while (i < static_cast<qsizetype>(m_lines.size()) && m_lines[i].kind != LineKind::Section)
        ++i;
    return i;
}

// The first key line of the name wins; later duplicates in the section are shadowed.
qsizetype TMyIniFile::FindKey(qsizetype headerIndex, const QString &key) const
{
    const QString name = TrimProfile(key);
    const qsizetype end = SectionEnd(headerIndex);
    for (qsizetype i = headerIndex + 1; i < end; ++i)
        if (m_lines[i].kind == LineKind::Key && SameName(m_lines[i].name, name))
            return i;
    return -1;
}

// Trims, then drops one pair of matching quotes around the whole value: "\"a b\"" gives "a b",
// while "\"ab'" and a single quote mark stay as they are.
QString TMyIniFile::ValueOf(const Line &line) const
{
    QString value = TrimProfile(QStringView(line.text).mid(line.valueStart));
    if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\''))
        && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value;
}

QString TMyIniFile::ReadString(const QString &section, const QString &key, const QString &defaultValue) const
{
    // Recorded whether the key is found or not.
    m_askedKeys.insert(AskedKey(section, key));
    const qsizetype header = FindSection(section);
    const qsizetype index = header < 0 ? -1 : FindKey(header, key);
    if (index >= 0)
        return ValueOf(m_lines[index]);
    // Only trailing spaces are cut from the default, not tabs: "x  " gives "x".
    qsizetype end = defaultValue.size();
    while (end > 0 && defaultValue.at(end - 1) == QLatin1Char(' '))
        --end;
    return defaultValue.left(end);
}

// A missing key and a value that does not parse both give the default.
int TMyIniFile::ReadInteger(const QString &section, const QString &key, int defaultValue) const
{
    int value = 0;
    return ParseInteger(ReadString(section, key, QString()), value) ? value : defaultValue;
}

// Any integer other than 0 is true: "2" and "-1" give true, "yes" gives the default.
bool TMyIniFile::ReadBool(const QString &section, const QString &key, bool defaultValue) const
{
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void TMyIniFile::ReadSection(const QString &section, TStringList &keys) const
{
    keys.Clear();
    const qsizetype header = FindSection(section);
    if (header < 0)
        return;
    const qsizetype end = SectionEnd(header);
    // A key is listed once, at its first line: for a later duplicate FindKey returns the earlier
    // index, so that line is skipped.
    for (qsizetype i = header + 1; i < end; ++i)
        if (m_lines[i].kind == LineKind::Key && FindKey(header, m_lines[i].name) == i)
            keys.Add(m_lines[i].name);
}

void TMyIniFile::ReadSections(TStringList &sections) const
{
    sections.Clear();
    // Duplicate headers are listed once, in the first one's spelling.
    for (qsizetype i = 0; i < static_cast<qsizetype>(m_lines.size()); ++i)
        if (m_lines[i].kind == LineKind::Section && FindSection(m_lines[i].name) == i)
            sections.Add(m_lines[i].name);
}

// Each value goes through ReadString, so quotes are stripped and every key is marked as asked.
void TMyIniFile::ReadSectionValues(const QString &section, TStringList &values) const
{
    TStringList keys;
    ReadSection(section, keys);
    values.Clear();
    for (const QString &key : keys)
        values.Add(key + QLatin1Char('=') + ReadString(section, key, QString()));
}

// A header without key lines counts as absent, since only keys are counted.
bool TMyIniFile::SectionExists(const QString &section) const
{
    TStringList keys;
    ReadSection(section, keys);
    return !keys.IsEmpty();
}

// Only ReadString and ValueExists mark keys, in the same trimmed, lowered form; ReadSection alone
// marks nothing.
void TMyIniFile::UnaskedKeys(const QString &section, TStringList &keys) const
{
    TStringList all;
    ReadSection(section, all);
    keys.Clear();
    for (const QString &key : all)
        if (!m_askedKeys.contains(AskedKey(section, key)))
            keys.Add(key);
}

// Decoded lines joined by LF whatever their endings, so the last line gains a break as well.
QString TMyIniFile::Text() const
{
    QString text;
    for (const Line &line : m_lines)
        text += line.text + QLatin1Char('\n');
    return text;
}

// Counts as asking, as ReadString does.
bool TMyIniFile::ValueExists(const QString &section, const QString &key) const
{
    m_askedKeys.insert(AskedKey(section, key));
    const qsizetype header = FindSection(section);
    return header >= 0 && FindKey(header, key) >= 0;
}

// Only a file read in the code page can refuse a text; files in UTF-8 or UTF-16 accept every text
// here.
void TMyIniFile::CheckStorable(const QString &what, const QString &text, const QString &section,
                               const QString &key) const
{
    if (m_encoding != TTextEncoding::Ansi || UAnsiCodec::CanEncode(text))
        return;
    throw EArgumentError(QStringLiteral("Cannot write key \"%1\" of section \"%2\" to \"%3\": the %4 holds "
                                        "characters that the code page %5 cannot store")
                             .arg(key, section, m_fileName, what, UAnsiCodec::CodePage()));
}

void TMyIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    const auto refuse = [&](const QString &reason) {
        return EArgumentError(QStringLiteral("Cannot write key \"%1\" of section \"%2\" to \"%3\": %4")
                                  .arg(key, section, m_fileName, reason));
    };
    // A line break would end the line early and turn the rest into lines of their own.
    if (HoldsLineBreak(value))
        throw refuse(QStringLiteral("the value holds a line break"));
    if (HoldsLineBreak(section))
        throw refuse(QStringLiteral("the section name holds a line break"));
    // Trimmed before it is checked and stored, so " a " is written as "a". A name starting with
    // ";" or "[" would be read back as a comment or a header, and one holding "=" would split.
    const QString keyName = TrimProfile(key);
    if (HoldsLineBreak(key) || keyName.isEmpty() || keyName.contains(QLatin1Char('='))
        || keyName.startsWith(QLatin1Char(';')) || keyName.startsWith(QLatin1Char('[')))
        throw refuse(QStringLiteral("the key name cannot be stored in an ini file"));
    const QString sectionName = TrimProfile(section);

    const qsizetype header = FindSection(sectionName);
    // Both lines are checked before either is inserted, so a refusal leaves the lines as they
    // were.
    if (header < 0) {
        const QString headerText = QLatin1Char('[') + sectionName + QLatin1Char(']');
        const QString keyText = keyName + QLatin1Char('=') + value;
        CheckStorable(QStringLiteral("section name"), headerText, section, key);
        CheckStorable(QStringLiteral("value"), keyText, section, key);
        // A new section goes to the end of the file.
        InsertLine(static_cast<qsizetype>(m_lines.size()), headerText);
        InsertLine(static_cast<qsizetype>(m_lines.size()), keyText);
        return;
    }
    const qsizetype index = FindKey(header, keyName);
    if (index >= 0) {
        Line &line = m_lines[index];
        // The key keeps the spelling the file has, and the whole line is rebuilt, so any blanks
        // around "=" and the old quotes are dropped.
        const QString text = line.name + QLatin1Char('=') + value;
        // Writing the exact line the file already holds leaves the file unmodified.
        if (text == line.text)
            return;
        CheckStorable(QStringLiteral("value"), text, section, key);
        SetLineText(line, text);
        m_modified = true;
        return;
    }
    const QString text = keyName + QLatin1Char('=') + value;
    CheckStorable(QStringLiteral("value"), text, section, key);
    // After the section's last non-blank line, so the blank lines that part it from the next
    // section stay where they are.
    qsizetype position = SectionEnd(header);
    // With the header at 5, keys at 6 and 7, blanks at 8 and 9 and the next header at 10, the new
    // key goes to 8.
    while (position - 1 > header && m_lines[position - 1].kind == LineKind::Blank)
        --position;
    InsertLine(position, text);
}

// In decimal, which ReadInteger reads back.
void TMyIniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    WriteString(section, key, QString::number(value));
}

// "1" and "0", which ReadBool reads back through ReadInteger.
void TMyIniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

// The bytes are re-encoded from the text; the ending is not touched, so an edited line keeps its
// own break.
void TMyIniFile::SetLineText(Line &line, const QString &text) const
{
    line.text = text;
    line.bytes = Encode(text);
    Classify(line);
}

void TMyIniFile::InsertLine(qsizetype index, const QString &text)
{
    // The line before must end before another can follow it.
    if (index > 0 && m_lines[index - 1].ending.isEmpty())
        m_lines[index - 1].ending = LineBreak();
    // A new line always ends in CR LF, even in a file that uses LF.
    Line line;
    SetLineText(line, text);
    line.ending = LineBreak();
    m_lines.insert(m_lines.begin() + index, std::move(line));
    m_modified = true;
}

void TMyIniFile::DeleteKey(const QString &section, const QString &key)
{
    const qsizetype header = FindSection(section);
    if (header < 0)
        return;
    // Searches again after each erase, since the indices shift; every duplicate of the key in the
    // first section of that name goes.
    for (qsizetype index = FindKey(header, key); index >= 0; index = FindKey(header, key)) {
        m_lines.erase(m_lines.begin() + index);
        m_modified = true;
    }
}

void TMyIniFile::EraseSection(const QString &section)
{
    // Each round removes the first section of the name, its header and all its lines, comments
    // included, until none is left.
    for (qsizetype header = FindSection(section); header >= 0; header = FindSection(section)) {
        m_lines.erase(m_lines.begin() + header, m_lines.begin() + SectionEnd(header));
        m_modified = true;
    }
}

void TMyIniFile::UpdateFile()
{
    // A file that failed to load holds no lines, so saving it would replace the real content with
    // nothing.
    if (!m_readError.isEmpty())
        throw EInOutError(QStringLiteral("Cannot save ini file \"%1\": it could not be read (%2)")
                              .arg(m_fileName, m_readError));
    // Untouched lines go back as the bytes that were read, so only changed lines differ from the
    // file on disk.
    QByteArray content;
    content += UFileUtil::ByteOrderMark(m_encoding);
    for (const Line &line : m_lines) {
        content += line.bytes;
        content += line.ending;
    }
    // QSaveFile writes to a temporary file and puts it in the file's place only at commit.
    QSaveFile file(m_fileName);
    // Never fall back to writing the file in place: a failure must leave it whole.
    file.setDirectWriteFallback(false);
    bool written = file.open(QIODevice::WriteOnly);
    // The new file takes the old one's mode, or the owner's alone when it holds a secret; set
    // before the content is in, so no one else can read it in between.
    if (written && m_ownerOnly)
        written = file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    else if (written && QFileInfo::exists(m_fileName))
        written = file.setPermissions(QFile::permissions(m_fileName));
    // When open, permissions, the write or the commit fails, QSaveFile discards its temporary file
    // and the old file stays.
    if (!written || file.write(content) != content.size() || !file.commit())
        throw EInOutError(QStringLiteral("Cannot save ini file \"%1\": %2").arg(m_fileName, file.errorString()));
    // Cleared only after the commit has succeeded.
    m_modified = false;
}
