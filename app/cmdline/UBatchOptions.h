#pragma once
// What a logon batch file is made of: the session file, the log file and the launcher file,
// and, for the logon kind, the two logons that go into the session file's sections
// "SourceDB" and "TargetDB". The launcher is one line that starts this program with the
// arguments "session" and "logfile"; on Windows a ".bat" file, elsewhere a shell script
// (".sh", executable by its owner only) whose line the shell reads back exactly.

#include "foundation/UObject.h"

#include <QString>

class TDBLogonOption;

class TBatchOptions : public TObject
{
    QM_OBJECT(UBatchOptions, TBatchOptions)

public:
    // True when everything is set; otherwise Message says what is missing.
    virtual bool Validate();
    // Raises EInOutError when a file can not be written.
    virtual void CreateBatchFile() = 0;

    // The running program's full file name.
    static QString GetExeName();
    // The launcher's extension on this platform, with its dot: ".bat" or ".sh".
    static QString BatchFileExtension();
    // The name with its extension (from the last dot of the file name) replaced; the
    // folders stay as they are. A name without extension stays as it is.
    static QString ReplaceExtension(const QString &fileName, const QString &newExtension);

    // The program the launcher starts: this one, GetExeName.
    QString ProgramFile = GetExeName();
    // The argument name under which the session file is passed: "session", or "task".
    QString Kind = QStringLiteral("session");
    QString SessionFile;
    QString LogFile;
    QString BatchFile;
    QString Message;

protected:
    // Refuses a log or launcher file that is the session file: writing it would destroy
    // the session. Sets Message.
    bool CheckNotSessionFile();
};

class TLogonBatchOptions final : public TBatchOptions
{
    QM_OBJECT(UBatchOptions, TLogonBatchOptions)

public:
    // The source logon, then the target logon, then the file names.
    bool Validate() override;
    // Both logons into the session file in one write (its other keys and sections stay),
    // then the launcher, replacing a file of that name. Raises EArgumentError for a log or
    // launcher file that is the session file, before anything is written.
    void CreateBatchFile() override;
    // The launcher's line, without line end.
    QString BatchLine() const;
    // A text put between double quotes on the launcher's line; on a shell, "$", "`", "\"
    // and "\"" are escaped so that the shell passes the text on exactly.
    static QString QuotedArgument(const QString &text);

    // Neither is owned; either may be nullptr.
    TDBLogonOption *SourceLogonOption = nullptr;
    TDBLogonOption *TargetLogonOption = nullptr;
};
