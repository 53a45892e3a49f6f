#pragma once
// The password part of a logon and the list of saved logons in the registry. The database
// part and the per-kind address are added by the subclasses; the per-kind class is made by
// name (part "DBLogonOption").

#include "foundation/UObject.h"

#include <QString>
#include <QStringList>

class TMyIniFile;
class TStringList;

class TLogonOption : public TObject
{
    QM_OBJECT(ULogonOption, TLogonOption)

public:
    // Plain text, in memory only: what is stored is the stored-password form, and only when
    // SavePassword is on.
    QString Password;
    bool SavePassword = false;
    // False only for logons stored by old installations; this system always encrypts.
    bool PasswordEncrypted = true;
    QString ErrorMessage;

    // "Software\Larkspan\<kind>List".
    virtual QString GetRegistryListKey() const = 0;
    // Sets ErrorMessage and answers false when something needed to log on is missing.
    virtual bool Validate() = 0;

    // The logon saved under the name. Raises ERegistryException when a stored value has
    // the wrong type or a value that must be there is missing, EConvertError when a stored
    // password is damaged, EArgumentError for an empty name.
    virtual void LoadFromRegistry(const QString &name);
    // Every stored text is made before the first value is written, so a password that
    // cannot be stored leaves the saved logon as it was.
    virtual void SaveToRegistry(const QString &name);
    virtual void LoadFromIni(const TMyIniFile &file, const QString &section);
    // Changes the file's lines in memory only: the caller saves once with UpdateFile, so
    // several sections go to disk together and a failure writes nothing.
    virtual void SaveToIni(TMyIniFile &file, const QString &section);
    virtual QString GetTypeName() const = 0;
    // name=value arguments of a command line.
    virtual void LoadFromParams(const TStringList &params) = 0;
    // The argument names LoadFromParams reads, for the command line's list of known names.
    virtual QStringList ParamNames() const = 0;
    // The arguments that reproduce the logon, the password always as six asterisks.
    virtual QString GetCmdLineParams() const = 0;
    // For the log: never holds a password.
    virtual QString GetDescription() const;

    // The session-file forms on a file name: loading reads the expanded name; saving keeps
    // the file's other keys and sections and replaces the file in one step.
    void LoadFromIniFile(const QString &fileName, const QString &section);
    void SaveToIniFile(const QString &fileName, const QString &section);

    QString GetRegistryKey(const QString &name) const;
    // Registry key names cannot hold "\".
    static QString EscapeName(const QString &name);
    // Also reads back the "_$slash$_" form older installations wrote.
    static QString UnescapeName(const QString &text);
    void GetSavedLogonNames(TStringList &list) const;
    // which: "Source", "Dest" or empty.
    QString GetLastServer(const QString &which) const;
    void SetLastServer(const QString &name, const QString &which);

protected:
    // The stored-password form of a password that is kept, else empty.
    static QString StoredPassword(bool save, const QString &password);
    static QString ReadPassword(bool encrypted, const QString &storedText);
    // Raises ERegistryException as the platform's registry does when a value can not be set.
    static void WriteRegString(const QString &key, const QString &valueName, const QString &value);
    static void WriteRegInteger(const QString &key, const QString &valueName, int value);
    static void WriteRegBool(const QString &key, const QString &valueName, bool value);
};
