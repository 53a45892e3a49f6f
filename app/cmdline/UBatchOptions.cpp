#include "app/cmdline/UBatchOptions.h"

#include "database/UDBLogonOption.h"
#include "foundation/UAnsiCodec.h"
#include "foundation/UException.h"
#include "foundation/UFileUtil.h"
#include "foundation/UMyIniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

bool TBatchOptions::Validate()
{
    if (SessionFile.isEmpty()) {
        Message = QStringLiteral("Please enter sessoin file name.");
        return false;
    }
    if (LogFile.isEmpty()) {
        Message = QStringLiteral("Please enter log file name.");
        return false;
    }
    if (BatchFile.isEmpty()) {
        Message = QStringLiteral("Please enter batch file name.");
        return false;
    }
    return CheckNotSessionFile();
}

bool TBatchOptions::CheckNotSessionFile()
{
    if (UFileUtil::IsSameFile(LogFile, SessionFile)) {
        Message = QStringLiteral("The log file can not be the session file: ") + SessionFile;
        return false;
    }
    if (UFileUtil::IsSameFile(BatchFile, SessionFile)) {
        Message = QStringLiteral("The batch file can not be the session file: ") + SessionFile;
        return false;
    }
    return true;
}

QString TBatchOptions::GetExeName()
{
    return QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
}

QString TBatchOptions::BatchFileExtension()
{
#ifdef Q_OS_WIN
    return QStringLiteral(".bat");
#else
    return QStringLiteral(".sh");
#endif
}

QString TBatchOptions::ReplaceExtension(const QString &fileName, const QString &newExtension)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const qsizetype separator =
        std::max(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\')));
    if (dot < 0 || dot < separator)
        return fileName;
    // Only the file name's own suffix: the same text earlier in the path (a folder "x.uld")
    // belongs to the folder.
    return fileName.left(dot) + newExtension;
}

bool TLogonBatchOptions::Validate()
{
    for (TDBLogonOption *option : {SourceLogonOption, TargetLogonOption}) {
        if (option != nullptr && !option->Validate()) {
            Message = option->ErrorMessage;
            return false;
        }
    }
    return TBatchOptions::Validate();
}

QString TLogonBatchOptions::QuotedArgument(const QString &text)
{
#ifdef Q_OS_WIN
    return QLatin1Char('"') + text + QLatin1Char('"');
#else
    QString escaped;
    escaped.reserve(text.size() + 2);
    escaped += QLatin1Char('"');
    for (const QChar character : text) {
        if (character == QLatin1Char('$') || character == QLatin1Char('`') || character == QLatin1Char('"') ||
            character == QLatin1Char('\\'))
            escaped += QLatin1Char('\\');
        escaped += character;
    }
    escaped += QLatin1Char('"');
    return escaped;
#endif
}

QString TLogonBatchOptions::BatchLine() const
{
    return QuotedArgument(ProgramFile) + QStringLiteral("  ") + Kind + QLatin1Char('=') +
           QuotedArgument(SessionFile) + QStringLiteral(" logfile=") + QuotedArgument(LogFile);
}

void TLogonBatchOptions::CreateBatchFile()
{
    if (!CheckNotSessionFile())
        throw EArgumentError(Message);
    TMyIniFile sessionFile(SessionFile);
    if (SourceLogonOption != nullptr)
        SourceLogonOption->SaveToIni(sessionFile, QStringLiteral("SourceDB"));
    if (TargetLogonOption != nullptr)
        TargetLogonOption->SaveToIni(sessionFile, QStringLiteral("TargetDB"));
    sessionFile.UpdateFile();

#ifdef Q_OS_WIN
    const QByteArray content = UAnsiCodec::Encode(BatchLine() + QStringLiteral("\r\n"));
#else
    // The shell reads file names as the file system stores them, and a CR would become part
    // of the last argument.
    const QByteArray content = (QStringLiteral("#!/bin/sh\n") + BatchLine() + QLatin1Char('\n')).toUtf8();
#endif
    QSaveFile file(BatchFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        throw EInOutError(
            QStringLiteral("Cannot write batch file \"%1\": %2").arg(BatchFile, file.errorString()));
#ifndef Q_OS_WIN
    if (!QFile::setPermissions(BatchFile,
                               QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        throw EInOutError(QStringLiteral("Cannot make batch file \"%1\" executable.").arg(BatchFile));
#endif
}
