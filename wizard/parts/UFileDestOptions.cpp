/*
 * Gathers the settings for copying one item into one file. The file half holds the name and
 * encoding, and a format half, made by the session factory for the destination type, holds the
 * format settings and the table structure. The fields held by the base are stored in the "Fields"
 * key. For each run, CreateWriter hands out a proxy writer, ConfigWriter has the format half make
 * and prepare the real writer and points the proxy at it, and FreeWriter undoes both. Init must
 * run before any method that reaches the format half, or those methods raise.
 */
#include "wizard/parts/UFileDestOptions.h"

#include "engine/io/UDataWriterProxy.h"
#include "engine/io/UFileWriter.h"
#include "engine/io/UTableStruct.h"
#include "engine/model/UConvertSessionObjectFactory.h"
#include "foundation/UException.h"
#include "foundation/UMyIniFile.h"
#include "foundation/URttiUtil.h"
#include "foundation/UStringList.h"
#include "foundation/UStringUtil.h"
#include "wizard/parts/UDestFileOptions.h"
#include "wizard/parts/UFileDateFormatMatcher.h"
#include "wizard/parts/UFileExportOptions.h"

#include <QFileInfo>
#include <QStringList>

namespace {
const QString FieldsKey = QStringLiteral("Fields");
} // namespace

TFileDestOptions::TFileDestOptions(const QString &destType)
    : m_destType(destType), m_destFileOptions(std::make_unique<TDestFileOptions>())
{}

TFileDestOptions::~TFileDestOptions() = default;

void TFileDestOptions::Init(TConvertSessionObjectFactory &factory)
{
    TDestOptions::Init();
    // Init may run more than once. The base is initialised each time, but the format half and the
    // date matcher are made only on the first call.
    if (m_fileExportOptions != nullptr)
        return;
    m_fileExportOptions =
        factory.NewDestPart<TFileExportOptions>(m_destType, UConvertSessionObjectFactory::FileExportOptions);
    // The matcher reads dates through the format half's table structure, so it shares the parser
    // that the writer will follow.
    SetDateFormatMatcher(std::make_unique<TFileDateFormatMatcher>(m_fileExportOptions->TableStruct()));
}

TFileExportOptions &TFileDestOptions::Export() const
{
    // Raises, naming the destination type, when Init has not made the format half.
    if (m_fileExportOptions == nullptr)
        throw Exception(QStringLiteral("TFileDestOptions: the options of the file type ") + m_destType +
                        QStringLiteral(" are not made"));
    return *m_fileExportOptions;
}

void TFileDestOptions::SaveToIni(TMyIniFile &ini, const QString &section) const
{
    m_destFileOptions->SaveToIni(ini, section);
    Export().SaveToIni(ini, section);
    QStringList entries;
    // Field "Amount" with no format and NULLIF "0" gives "Amount;;;0". The empty second part keeps
    // the entry's shape, so LoadFromIni reads the format from index 2 and NULLIF from index 3.
    for (int i = 0; i < FieldCount(); ++i)
        entries << GetFieldName(i) + QStringLiteral(";;") + GetDataFormat(i) + QLatin1Char(';') +
                       GetNullIf(i);
    ini.WriteString(section, FieldsKey, entries.join(QLatin1Char('|')));
}

void TFileDestOptions::LoadFromIni(const TMyIniFile &ini, const QString &section)
{
    m_destFileOptions->LoadFromIni(ini, section);
    // The format half gets the file name of the file half before it reads its own keys.
    Export().FileName = m_destFileOptions->FileName;
    Export().LoadFromIni(ini, section);
    const QString text = ini.ReadString(section, FieldsKey, QString());
    if (text.isEmpty())
        return;
    TStringList entries;
    UStringUtil::Split(text, QLatin1Char('|'), entries);
    TDestItemInfo info;
    for (const QString &entry : entries) {
        // The second part is the table destination's column type; a file has none.
        const QStringList parts = entry.split(QLatin1Char(';'));
        // "Amount;;;0" splits into 4 parts and loads. "Amount;;" gives 3 parts and raises.
        if (parts.size() < 4)
            throw Exception(QStringLiteral("TFileDestOptions.LoadFromFile, Parse Fields Error."));
        // The same info is reused for every entry, so it is cleared first to keep no value from
        // the entry before.
        info.Clear();
        info.FieldName = parts.at(0);
        info.DataFormat = parts.at(2);
        info.NullIf = parts.at(3);
        AddField(info);
    }
}

bool TFileDestOptions::SameAs(const TDataConvertModel &other) const
{
    const auto *options = TRttiUtil::Cast<const TFileDestOptions>(&other);
    // Equal only when the file half, the format half and the base's fields all match.
    return m_destFileOptions->SameAs(*options->m_destFileOptions) && Export().SameAs(options->Export()) &&
           TDestOptions::SameAs(other);
}

std::unique_ptr<TDataWriter> TFileDestOptions::CreateWriter()
{
    // The real writer is made by the format half for each run.
    auto proxy = std::make_unique<TDataWriterProxy>();
    // The proxy is kept so that ConfigWriter and FreeWriter can switch the writer behind it.
    // CreateWriter must therefore run before ConfigWriter.
    m_writerProxy = proxy.get();
    return proxy;
}

void TFileDestOptions::FreeWriter()
{
    // The proxy lets go of the writer before the format half destroys it.
    if (m_writerProxy != nullptr)
        m_writerProxy->Choose(nullptr);
    if (m_fileExportOptions != nullptr)
        m_fileExportOptions->FreeFileWriter();
}

void TFileDestOptions::ConfigWriter()
{
    TFileExportOptions &fileExport = Export();
    const QString fileName = m_destFileOptions->FileName;
    // A name of only spaces is refused like an empty one.
    if (UStringUtil::Trim(fileName).isEmpty())
        throw Exception(QStringLiteral("The destination file is not set (DestFile is empty)"));
    fileExport.FileName = fileName;
    TFileWriter *writer = fileExport.MakeFileWriter();
    writer->SetFileName(fileName);
    writer->SetEncoding(m_destFileOptions->Encoding);
    fileExport.FileName = fileName;
    TTableStruct *tableStruct = fileExport.TableStruct();
    // The structure is filled from the fields before PrepareFileWriter, so the writer is prepared
    // with this run's names, date formats, NULLIF texts and flagged names.
    tableStruct->FieldNames->Assign(FieldNames());
    tableStruct->DateFormats->Assign(DataFormats());
    tableStruct->NullIfValues->Assign(NullIfs());
    tableStruct->NumericFields->Assign(FlaggedNames());
    fileExport.IsMappedItem = IsMappedItem;
    fileExport.PrepareFileWriter();
    // The proxy is pointed at the writer only after it is fully prepared. The writer stays owned
    // by the format half until FreeFileWriter.
    m_writerProxy->Choose(writer);
}

QString TFileDestOptions::GetDestText() const
{
    return QStringLiteral("File: ") + m_destFileOptions->FileName + QLatin1Char(' ') +
           Export().GetCaptionDetail();
}

QString TFileDestOptions::GetItemName() const
{
    return QFileInfo(m_destFileOptions->FileName).fileName();
}

QString TFileDestOptions::GetFileName() const
{
    return m_destFileOptions->FileName;
}

void TFileDestOptions::SetFileName(const QString &fileName)
{
    m_destFileOptions->FileName = fileName;
}

namespace {
struct TFileType
{
    const char *word;
    const char *ext;
    const char *filter;
};

const TFileType *FindFileType(const QString &fileType)
{
    // Each row holds the file-type word, the extension without a dot and the dialog filter. The
    // static table lives for the whole program, so returned pointers into it stay valid.
    static const TFileType types[] = {
        {"txt", "txt", "Text file (*.txt)|*.txt"},
        {"csv", "csv", "CSV file (*.csv)|*.csv"},
        {"tsv", "tsv", "TSV file (*.tsv)|*.tsv"},
        {"sql", "sql", "Sql file (*.sql)|*.sql"},
        {"xls (excel)", "xls", "Excel file (*.xls)|*.xls"},
        {"html", "html", "Html file (*.html)|*.html"},
        {"xml", "xml", "Xml file (*.xml)|*.xml"},
        {"sql loader file", "ctl", "Control file (*.ctl)|*.ctl"},
        {"xlsx (excel 2007)", "xlsx", "Excel 2007 file (*.xlsx)|*.xlsx"},
    };
    // The lookup ignores case: "CSV" and "csv" both find the csv row.
    const QString word = fileType.toLower();
    for (const TFileType &type : types)
        if (word == QLatin1String(type.word))
            return &type;
    return nullptr;
}
} // namespace

QString UFileDestOptions::FileTypeToExt(const QString &fileType)
{
    const TFileType *type = FindFileType(fileType);
    // "Xlsx (Excel 2007)" gives "xlsx"; an unknown "Json" gives "json".
    return type != nullptr ? QString::fromLatin1(type->ext) : fileType.toLower();
}

QString UFileDestOptions::FileTypeToFilter(const QString &fileType)
{
    const TFileType *type = FindFileType(fileType);
    return type != nullptr ? QString::fromLatin1(type->filter) : QString();
}
