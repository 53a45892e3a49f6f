/*
 * Reads, writes and derives the convert-type model of a session: the convert type and its two
 * ends, kept as four keys in one section. A model is made in one of three ways: from a convert
 * type by splitting it at "To"; from a session file by finding a known section header and loading
 * that section; or by cloning another model and filling its empty ends from the convert type. The
 * free functions classify a model by which of its ends are set types, so they answer meaningfully
 * only once SourceType and DestType are filled.
 */
#include "engine/model/UConvertTypeOptions.h"

#include "engine/model/UConvertTypes.h"
#include "foundation/UFileUtil.h"
#include "foundation/UMyIniFile.h"
#include "foundation/URttiUtil.h"
#include "foundation/UStringUtil.h"

#include <QFileInfo>

namespace {
const QString ToWord = QStringLiteral("To");

QString SourceEnd(const QString &convertType)
{
    return UStringUtil::TextBefore(convertType, ToWord);
}

QString DestEnd(const QString &convertType)
{
    return UStringUtil::TextAfter(convertType, ToWord);
}

// This is a case-insensitive substring search on the raw text, tried in list order. A file holding
// both [Unload] and [Load] answers "Load", and a header counts even inside a value. The section is
// returned in the list's casing.
QString SessionSectionIn(const QString &fileText)
{
    const QString text = fileText.toLower();
    static const QStringList sections = {QStringLiteral("Load"), QStringLiteral("Unload"),
                                         QStringLiteral("Import"), QStringLiteral("Export"),
                                         QStringLiteral("Convert")};
    for (const QString &section : sections)
        if (text.contains(QLatin1Char('[') + section.toLower() + QLatin1Char(']')))
            return section;
    return QString();
}
} // namespace

void TConvertTypeOptions::SaveToIni(TMyIniFile &ini, const QString &section) const
{
    ini.WriteString(section, QStringLiteral("ConvertType"), ConvertType);
    ini.WriteString(section, QStringLiteral("SourceType"), SourceType);
    ini.WriteString(section, QStringLiteral("DestType"), DestType);
    ini.WriteString(section, QStringLiteral("SourceStoreType"), SourceStoreType);
}

void TConvertTypeOptions::LoadFromIni(const TMyIniFile &ini, const QString &section)
{
    ConvertType = ini.ReadString(section, QStringLiteral("ConvertType"), QString());
    SourceType = ini.ReadString(section, QStringLiteral("SourceType"), QString());
    DestType = ini.ReadString(section, QStringLiteral("DestType"), QString());
    SourceStoreType = ini.ReadString(section, QStringLiteral("SourceStoreType"), QString());
}

bool TConvertTypeOptions::SameAs(const TDataConvertModel &other) const
{
    // All four fields are compared exactly, case included.
    const auto *options = TRttiUtil::Cast<const TConvertTypeOptions>(&other);
    return ConvertType == options->ConvertType && SourceType == options->SourceType &&
           DestType == options->DestType && SourceStoreType == options->SourceStoreType;
}

std::unique_ptr<TConvertTypeOptions> TConvertTypeOptions::NewFromConvertType(const QString &convertType)
{
    auto options = std::make_unique<TConvertTypeOptions>();
    options->ConvertType = convertType;
    options->SourceType = SourceEnd(convertType);
    options->DestType = DestEnd(convertType);
    return options;
}

std::unique_ptr<TConvertTypeOptions> TConvertTypeOptions::NewFromSessionFile(const QString &fileName)
{
    // The file is opened on its absolute path, and the lookup goes on in the open-file form.
    return NewFromSessionFile(*TMyIniFile::ReadExisting(QFileInfo(fileName).absoluteFilePath()));
}

std::unique_ptr<TConvertTypeOptions> TConvertTypeOptions::NewFromSessionFile(const TMyIniFile &file)
{
    const QString section = GetSessionSection(file);
    // No known header means no model: null rather than an empty one.
    if (section.isEmpty())
        return nullptr;
    auto options = std::make_unique<TConvertTypeOptions>();
    options->LoadFromIni(file, section);
    // A section that names only one end also gives null. For example, [Load] with SourceType=Table
    // and no DestType. ConvertType and SourceStoreType may still be empty in a model that is
    // returned.
    if (options->SourceType.isEmpty() || options->DestType.isEmpty())
        return nullptr;
    return options;
}

QString TConvertTypeOptions::GetSessionSection(const QString &fileName)
{
    // The file is read as plain text, not as an ini, because only the header search is needed.
    return SessionSectionIn(UFileUtil::LoadTextFile(QFileInfo(fileName).absoluteFilePath()));
}

QString TConvertTypeOptions::GetSessionSection(const TMyIniFile &file)
{
    return SessionSectionIn(file.Text());
}

QString TConvertTypeOptions::GetUnloadDestType(const QString &fileName)
{
    return GetUnloadDestType(TMyIniFile(QFileInfo(fileName).absoluteFilePath()));
}

QString TConvertTypeOptions::GetUnloadDestType(const TMyIniFile &ini)
{
    const QString section = QStringLiteral("Unload");
    QString result = ini.ReadString(section, QStringLiteral("DestType"), QString());
    // FileType is the fallback when DestType is missing or is the placeholder "SelectFile". For
    // example, DestType=SelectFile with FileType=csv gives "Txt", since the CSV comparison ignores
    // case.
    if (result.isEmpty() || result == QLatin1String("SelectFile"))
        result = ini.ReadString(section, QStringLiteral("FileType"), QString());
    if (result.compare(QLatin1String("CSV"), Qt::CaseInsensitive) == 0)
        result = QStringLiteral("Txt");
    return result;
}

std::unique_ptr<TConvertTypeOptions> TConvertTypeOptions::Clone(const TConvertTypeOptions &options)
{
    auto result = std::make_unique<TConvertTypeOptions>();
    result->ConvertType = options.ConvertType;
    result->SourceType = options.SourceType;
    result->DestType = options.DestType;
    result->SourceStoreType = options.SourceStoreType;
    // Only empty ends are filled. For example, ConvertType "QueryToTable" with SourceType "View"
    // keeps "View" and gets DestType "Table".
    if (result->SourceType.isEmpty())
        result->SourceType = SourceEnd(result->ConvertType);
    if (result->DestType.isEmpty())
        result->DestType = DestEnd(result->ConvertType);
    return result;
}

QString TConvertTypeOptions::ToString() const
{
    return QStringLiteral("ConvertType: %1, SourceType: %2, DestType: %3, SourceStoreType: %4")
        .arg(ConvertType, SourceType, DestType, SourceStoreType);
}

bool UConvertTypeOptions::IsOneToOne(const TConvertTypeOptions &options)
{
    // An empty end counts as a non-set end, so an unfilled model is one-to-one. A single source
    // with a set destination matches none of the three tests.
    return !UConvertTypes::IsSetType(options.SourceType) && !UConvertTypes::IsSetType(options.DestType);
}

bool UConvertTypeOptions::IsSetToOne(const TConvertTypeOptions &options)
{
    return UConvertTypes::IsSetType(options.SourceType) && !UConvertTypes::IsSetType(options.DestType);
}

bool UConvertTypeOptions::IsSetToSet(const TConvertTypeOptions &options)
{
    return UConvertTypes::IsSetType(options.SourceType) && UConvertTypes::IsSetType(options.DestType);
}
