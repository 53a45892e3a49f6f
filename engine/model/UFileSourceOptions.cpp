/*
 * File source model: keeps the data file name and an optional web address, stores both in the
 * source's section, and passes the file-name column settings to the file reader. Loading sets the
 * file through SetDataFile, which also derives the source name and title from the base name.
 * Loading may then download the address into that file. The table structure is built from every
 * column, with the sample rows read for field types.
 */
#include "engine/model/UFileSourceOptions.h"

#include "engine/io/UFileDownloader.h"
#include "engine/io/UFileReader.h"
#include "engine/io/UMockProgressMonitor.h"
#include "engine/io/UTableStruct.h"
#include "foundation/UAppServices.h"
#include "foundation/UException.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "foundation/UMyIniFile.h"
#include "foundation/URttiUtil.h"

#include <QFileInfo>

namespace {
const QString SourceFileKey = QStringLiteral("SourceFile");
const QString SourceUrlKey = QStringLiteral("SourceUrl");
const QString DataFileKey = QStringLiteral("DataFile");
} // namespace

void TFileSourceOptions::SaveToIni(TMyIniFile &ini, const QString &section) const
{
    TSourceOptions::SaveToIni(ini, section);
    ini.WriteString(section, SourceFileKey, m_dataFile);
    ini.WriteString(section, SourceUrlKey, Url);
}

void TFileSourceOptions::LoadFromIni(const TMyIniFile &ini, const QString &section)
{
    TSourceOptions::LoadFromIni(ini, section);
    // SourceFile is read first and DataFile is the fallback when it is empty, but saving writes
    // only SourceFile.
    SetDataFile(ini.ReadString(section, SourceFileKey, QString()));
    if (m_dataFile.isEmpty())
        SetDataFile(ini.ReadString(section, DataFileKey, QString()));
    Url = ini.ReadString(section, SourceUrlKey, QString());
    // Outside the GUI, every load with an address downloads; in the GUI, only when the local file
    // is missing. A failed download raises out of the load.
    if (!Url.isEmpty() && (!UAppServices::IsGUI() || !QFileInfo::exists(m_dataFile)))
        DownloadSource();
}

bool TFileSourceOptions::SameAs(const TDataConvertModel &other) const
{
    const auto *options = TRttiUtil::Cast<const TFileSourceOptions>(&other);
    // For a single-item source, the address identifies the source when it is set, and the file
    // otherwise. Other set types compare only the base fields.
    if (SetType() == QLatin1String("SetType1To1")) {
        if (Url.isEmpty() ? m_dataFile != options->m_dataFile : Url != options->Url)
            return false;
    }
    return TSourceOptions::SameAs(other);
}

void TFileSourceOptions::ConfigReader()
{
    // Copies the two file-name column options onto the reader.
    auto *reader = TRttiUtil::Cast<TFileReader>(Reader());
    reader->AddFileNameColumn = AddFileNameColumn;
    reader->FileNameWithoutExt = FileNameWithoutExt;
}

void TFileSourceOptions::PrepareTableStruct()
{
    // Every column is selected before the names are taken, so the structure sees all of them.
    SelectAllColumns();
    TableStruct()->SetSourceFieldNames(*SelectedColumnNames);
    TableStruct()->ReadSourceSampleForFieldTypes(SampleRows());
}

QString TFileSourceOptions::GetSourceText() const
{
    return Url.isEmpty() ? m_dataFile : Url;
}

QString TFileSourceOptions::GetItemName() const
{
    return QFileInfo(m_dataFile).fileName();
}

void TFileSourceOptions::SetParam(const QString &name, const QString &value)
{
    // Only "url" can be set, matched without case; other names are ignored, though GetParam also
    // answers "datafile".
    if (name.compare(QLatin1String("url"), Qt::CaseInsensitive) == 0)
        Url = value;
}

QString TFileSourceOptions::GetParam(const QString &name) const
{
    if (name.compare(QLatin1String("url"), Qt::CaseInsensitive) == 0)
        return Url;
    if (name.compare(QLatin1String("datafile"), Qt::CaseInsensitive) == 0)
        return m_dataFile;
    return QString();
}

void TFileSourceOptions::SetDataFile(const QString &name)
{
    m_dataFile = name;
    // completeBaseName drops only the last suffix: "in/data.v2.csv" gives "data.v2".
    const QString bare = QFileInfo(name).completeBaseName();
    SetSourceNameAndTitle(bare, bare);
}

void TFileSourceOptions::DownloadSource()
{
    TLogger *logger = TLog::GetLogger(QStringLiteral("cmdline"));
    logger->Info(QStringLiteral("Start download"));
    // The address is logged through SafeUrlText, not as stored.
    logger->Info(QStringLiteral("From ") + TFileDownloader::SafeUrlText(Url));
    logger->Info(QStringLiteral("To ") + m_dataFile);
    QString failure;
    {
        // The monitor and downloader are destroyed before "End download" is logged. The failure
        // text is kept and raised afterwards with a prefix.
        TMockProgressMonitor monitor;
        TFileDownloader downloader;
        downloader.SetProgressMonitor(&monitor);
        try {
            downloader.Download(Url, m_dataFile);
        } catch (const Exception &e) {
            failure = e.Message();
        }
    }
    logger->Info(QStringLiteral("End download"));
    if (!failure.isEmpty())
        throw Exception(QStringLiteral("Download exception: ") + failure);
}
