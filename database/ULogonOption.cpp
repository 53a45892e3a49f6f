/*
 * Stores the password part of a logon in a registry key or an INI section, and lists the saved
 * logons under the class's registry list key. Each saved logon is a subkey named by its escaped
 * name, and GetRegistryKey joins the two. Saving always encrypts a kept password and writes the
 * encrypted flag as true. Loading decrypts only when the flag is set, so entries written without
 * the flag are read as plain text.
 */
#include "database/ULogonOption.h"

#include "foundation/UCryptUtil.h"
#include "foundation/UException.h"
#include "foundation/UMyIniFile.h"
#include "foundation/URegistryUtil.h"
#include "foundation/UStringList.h"

#include <QFileInfo>

namespace {
// This subkey of the list key is not a saved logon, so it is skipped when the names are listed.
const QString LastTimeKey = QStringLiteral("LastTime");

void CheckName(const QString &name)
{
    // An empty name would put the logon's values into the list key itself.
    if (name.isEmpty())
        throw EArgumentError(QStringLiteral("The name of a saved logon can not be empty."));
}
} // namespace

QString TLogonOption::StoredPassword(bool save, const QString &password)
{
    // An empty result means no password is kept: either saving is off or there is nothing to save.
    return save && !password.isEmpty() ? UCryptUtil::EncryptString(password) : QString();
}

QString TLogonOption::ReadPassword(bool encrypted, const QString &storedText)
{
    // Empty text is never decrypted, so a logon saved without a password loads an empty one
    // whatever the flag says.
    return encrypted && !storedText.isEmpty() ? UCryptUtil::DecryptString(storedText) : storedText;
}

void TLogonOption::WriteRegString(const QString &key, const QString &valueName, const QString &value)
{
    if (!TRegistryFacade::WriteString(key, valueName, value))
        throw ERegistryException(QStringLiteral("Failed to set data for '") + valueName + QLatin1Char('\''));
}

void TLogonOption::WriteRegInteger(const QString &key, const QString &valueName, int value)
{
    if (!TRegistryFacade::WriteInteger(key, valueName, value))
        throw ERegistryException(QStringLiteral("Failed to set data for '") + valueName + QLatin1Char('\''));
}

void TLogonOption::WriteRegBool(const QString &key, const QString &valueName, bool value)
{
    if (!TRegistryFacade::WriteBool(key, valueName, value))
        throw ERegistryException(QStringLiteral("Failed to set data for '") + valueName + QLatin1Char('\''));
}

void TLogonOption::LoadFromRegistry(const QString &name)
{
    CheckName(name);
    const QString key = GetRegistryKey(name);
    // Both flags default to false, so a key without "PasswordEncrypted" has its "Password" text
    // taken as plain.
    SavePassword = TRegistryFacade::ReadBool(key, QStringLiteral("Save Password"), false);
    PasswordEncrypted = TRegistryFacade::ReadBool(key, QStringLiteral("PasswordEncrypted"), false);
    Password = ReadPassword(PasswordEncrypted, TRegistryFacade::ReadString(key, QStringLiteral("Password")));
}

void TLogonOption::SaveToRegistry(const QString &name)
{
    CheckName(name);
    const QString key = GetRegistryKey(name);
    const QString stored = StoredPassword(SavePassword, Password);
    WriteRegBool(key, QStringLiteral("Save Password"), SavePassword);
    // The flag is true even when the stored text is empty; that text loads back as empty because
    // ReadPassword skips empty text.
    WriteRegBool(key, QStringLiteral("PasswordEncrypted"), true);
    WriteRegString(key, QStringLiteral("Password"), stored);
}

void TLogonOption::LoadFromIni(const TMyIniFile &file, const QString &section)
{
    SavePassword = file.ReadBool(section, QStringLiteral("SavePassword"), false);
    PasswordEncrypted = file.ReadBool(section, QStringLiteral("PasswordEncrypted"), false);
    Password =
        ReadPassword(PasswordEncrypted, file.ReadString(section, QStringLiteral("Password"), QString()));
}

void TLogonOption::SaveToIni(TMyIniFile &file, const QString &section)
{
    const QString stored = StoredPassword(SavePassword, Password);
    // The stored form only hides the password from a glance: the file itself must be closed.
    if (!stored.isEmpty())
        file.KeepOwnerOnly();
    file.WriteBool(section, QStringLiteral("SavePassword"), SavePassword);
    file.WriteBool(section, QStringLiteral("PasswordEncrypted"), true);
    file.WriteString(section, QStringLiteral("Password"), stored);
}

QString TLogonOption::GetDescription() const
{
    return QString();
}

void TLogonOption::LoadFromIniFile(const QString &fileName, const QString &section)
{
    // Loading resolves the name to an absolute path first. Saving uses the name as given and calls
    // UpdateFile after the values are written.
    const TMyIniFile file(QFileInfo(fileName).absoluteFilePath());
    LoadFromIni(file, section);
}

void TLogonOption::SaveToIniFile(const QString &fileName, const QString &section)
{
    TMyIniFile file(fileName);
    SaveToIni(file, section);
    file.UpdateFile();
}

QString TLogonOption::GetRegistryKey(const QString &name) const
{
    return GetRegistryListKey() + QLatin1Char('\\') + EscapeName(name);
}

QString TLogonOption::EscapeName(const QString &name)
{
    // A backslash separates registry keys, so "prod\main" is stored as the subkey "prod//main".
    QString result = name;
    return result.replace(QLatin1Char('\\'), QLatin1String("//"));
}

QString TLogonOption::UnescapeName(const QString &text)
{
    QString result = text;
    result.replace(QLatin1String("//"), QLatin1String("\\"));
    // Both "//" and the "_$slash$_" form read back as a backslash.
    return result.replace(QLatin1String("_$slash$_"), QLatin1String("\\"));
}

void TLogonOption::GetSavedLogonNames(TStringList &list) const
{
    // The list is cleared first, so it holds only the names found now.
    list.Clear();
    TStringList keys;
    TRegistryFacade::GetKeyNames(GetRegistryListKey(), keys);
    for (const QString &key : keys) {
        if (key != LastTimeKey)
            list.Add(UnescapeName(key));
    }
}

QString TLogonOption::GetLastServer(const QString &which) const
{
    // The value is named "Last" + which + "Server" under the list key, for example
    // "LastSourceServer" for which "Source".
    return TRegistryFacade::ReadString(GetRegistryListKey(),
                                       QStringLiteral("Last") + which + QStringLiteral("Server"));
}

void TLogonOption::SetLastServer(const QString &name, const QString &which)
{
    WriteRegString(GetRegistryListKey(), QStringLiteral("Last") + which + QStringLiteral("Server"), name);
}
