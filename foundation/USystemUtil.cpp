#include "foundation/USystemUtil.h"

#include "foundation/UAnsiCodec.h"
#include "foundation/UException.h"
#include "foundation/UFileUtil.h"
#include "foundation/URegistryUtil.h"
#include "foundation/UVersionUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTcpServer>
#include <QtEndian>

#include <cerrno>
#include <system_error>

namespace {
QString ProgramSettingsKey()
{
    return QStringLiteral("Software\\Larkspan\\")
           + UFileUtil::ExtractFileNameNoExt(UFileUtil::GetProgramFileName());
}

QString VersionOf(const QString &path) { return path.isEmpty() ? QString() : USystemUtil::GetFileVersionText(path); }

QString NativePath(const QString &path) { return QDir::toNativeSeparators(QDir::cleanPath(path)); }

// Little-endian fields of a Portable Executable header.
bool ReadAt(QFile &file, qint64 offset, char *buffer, qint64 size)
{
    return file.seek(offset) && file.read(buffer, size) == size;
}
} // namespace

QString USystemUtil::GetOSDescription()
{
    // The kernel's version is the "major.minor.build" triple on Windows; on other systems it is
    // the closest thing the platform reports.
    const QRegularExpressionMatch version =
        QRegularExpression(QStringLiteral(R"(^(\d+)\.(\d+)(?:\.(\d+))?)")).match(QSysInfo::kernelVersion());
    const QString major = version.hasMatch() ? version.captured(1) : QStringLiteral("0");
    const QString minor = version.hasMatch() ? version.captured(2) : QStringLiteral("0");
    const QString build = version.hasMatch() && version.hasCaptured(3) ? version.captured(3) : QStringLiteral("0");
    const QString edition = QSysInfo::currentCpuArchitecture().contains(QLatin1String("64"))
                                ? QStringLiteral("64-bit Edition")
                                : QStringLiteral("32-bit Edition");
    return QStringLiteral("%1 (Version %2.%3, Build %4, %5)")
        .arg(QSysInfo::prettyProductName(), major, minor, build, edition);
}

QString USystemUtil::GetOSArch()
{
    return GetOSDescription().contains(QLatin1String("64")) ? QStringLiteral("x64") : QStringLiteral("x86");
}

QString USystemUtil::GetAppVersionText()
{
    return UVersionUtil::GetFileVersion(UFileUtil::GetProgramFileName()) + QStringLiteral(" (")
           + GetBuildArch() + QLatin1Char(')');
}

QString USystemUtil::GetBuildArch()
{
    return sizeof(void *) == 8 ? QStringLiteral("x64") : QStringLiteral("x86");
}

QString USystemUtil::GetAccessPath()
{
    return URegistryUtil::ReadRegString(ProgramSettingsKey(), QStringLiteral("AccessPath"));
}

QString USystemUtil::GetExcelPath()
{
    return URegistryUtil::ReadRegString(ProgramSettingsKey(), QStringLiteral("ExcelPath"));
}

QString USystemUtil::GetAccessVersion() { return VersionOf(GetAccessPath()); }

QString USystemUtil::GetExcelVersion() { return VersionOf(GetExcelPath()); }

QString USystemUtil::GetAccessArch() { return GetExeArch(GetAccessPath()); }

QString USystemUtil::GetExcelArch() { return GetExeArch(GetExcelPath()); }

QString USystemUtil::GetExeArch(const QString &fileName)
{
    const QString x86 = QStringLiteral("x86");
    QFile file(fileName);
    if (fileName.isEmpty() || !file.open(QIODevice::ReadOnly))
        return x86;
    // "MZ", the PE header's offset at 0x3C, "PE\0\0", and 24 bytes on the optional header's
    // magic: 0x20B marks a 64-bit image.
    char dos[2];
    char offsetBytes[4];
    char signature[4];
    char magic[2];
    if (!ReadAt(file, 0, dos, 2) || dos[0] != 'M' || dos[1] != 'Z' || !ReadAt(file, 0x3C, offsetBytes, 4))
        return x86;
    const quint32 peOffset = qFromLittleEndian<quint32>(offsetBytes);
    if (!ReadAt(file, peOffset, signature, 4) || QByteArray(signature, 4) != QByteArray("PE\0\0", 4)
        || !ReadAt(file, qint64(peOffset) + 24, magic, 2))
        return x86;
    return qFromLittleEndian<quint16>(magic) == 0x20B ? QStringLiteral("x64") : x86;
}

QString USystemUtil::GetFileVersionText(const QString &fileName)
{
    if (UVersionUtil::IsProgramFile(fileName)) {
        const QStringList parts = UVersionUtil::ProgramVersion().split(QLatin1Char('.'));
        const auto part = [&](int index) { return index < parts.size() ? parts.at(index).toInt() : 0; };
        return QStringLiteral("v%1.%2.%3 build %4").arg(part(0)).arg(part(1)).arg(part(2)).arg(part(3));
    }
    const int code = QFileInfo::exists(fileName) ? ENODATA : ENOENT;
    return QStringLiteral("GetFileVersionInfo failed: (%1) %2")
        .arg(code)
        .arg(QString::fromStdString(std::generic_category().message(code)));
}

QString USystemUtil::GetAppDataRoot()
{
#ifdef Q_OS_WIN
    QString root = qEnvironmentVariable("APPDATA");
    if (root.isEmpty())
        root = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
#else
    const QString root = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
#endif
    QDir().mkpath(root);
    return NativePath(root);
}

QString USystemUtil::GetMyDocumentsDir()
{
    return NativePath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

QString USystemUtil::GetAppDataDir(const QString &name)
{
    const QString root = GetAppDataRoot();
    const QString folder = root + QDir::separator() + name;
    if (!QFileInfo(folder).isDir() && !QDir(root).mkdir(name))
        throw EInOutError(QStringLiteral("Cannot create \"%1\"").arg(folder));
    return folder + QDir::separator();
}

QString USystemUtil::GetExceptionLogFile(const QString &name)
{
    return GetAppDataDir(name) + QStringLiteral("exception.log");
}

QString USystemUtil::GetSystemLanguage()
{
    const QLocale locale = QLocale::system();
    QString text = QLocale::languageToString(locale.language());
    if (locale.territory() != QLocale::AnyTerritory)
        text += QStringLiteral(" (") + QLocale::territoryToString(locale.territory()) + QLatin1Char(')');
    return text.left(255);
}

QChar USystemUtil::GetDecimalSeparator()
{
    const QString point = QLocale::system().decimalPoint();
    return point.isEmpty() ? QLatin1Char('.') : point.at(0);
}

QString USystemUtil::GetEnvVar(const QString &name)
{
    return name.isEmpty() ? QString() : qEnvironmentVariable(name.toLocal8Bit().constData());
}

QString USystemUtil::GetUserEnvVar(const QString &name)
{
    return TRegistryFacade::ReadString(QStringLiteral("Environment"), name);
}

QString USystemUtil::RunCommandCapture(const QString &program, const QStringList &arguments,
                                       const QString &workingFolder)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.start(program, arguments);
    if (!process.waitForStarted())
        return QString();
    process.waitForFinished(-1);
    return UAnsiCodec::Decode(process.readAll());
}

bool USystemUtil::IsPortListening(int port)
{
    if (port < 1 || port > 65535)
        throw EArgumentError(QStringLiteral("Invalid port number: %1").arg(port));
    QTcpServer server;
    return !server.listen(QHostAddress(QHostAddress::LocalHost), static_cast<quint16>(port));
}
