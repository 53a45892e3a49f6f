/*
 * Locates the Oracle client through values under SOFTWARE\ORACLE, read by an IOracleMachineKeys
 * object. That object is either one a caller installed or, by default, an environment-backed one
 * that shows ORACLE_HOME and TNS_ADMIN as a single HOME0 key. GetOracleRegValue fixes the search
 * order across the subkeys; the home, TNS_ADMIN and loader lookups build on it. InstalledKeys is a
 * process-wide pointer whose object the caller must keep alive while installed.
 */
#include "database/oracle/UOraUtil.h"

#include "foundation/UStringUtil.h"
#include "foundation/USystemUtil.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString OracleKey = QStringLiteral("SOFTWARE\\ORACLE");
const QString HomeName = QStringLiteral("HOME0");
const QString OracleHomeValue = QStringLiteral("ORACLE_HOME");
const QString TnsAdminValue = QStringLiteral("TNS_ADMIN");

// A client without registry: one home, taken from the environment, shown as HOME0. Its
// TNS_ADMIN falls back to the home's default network folder, where the client looks too.
class TEnvironmentOracleMachineKeys final : public IOracleMachineKeys
{
public:
    bool ReadValue(const QString &keyPath, const QString &valueName, QString &value) const override
    {
        // Only SOFTWARE\ORACLE\HOME0, compared without case, opens; every other key reads as
        // absent.
        if (keyPath.compare(OracleKey + QLatin1Char('\\') + HomeName, Qt::CaseInsensitive) != 0)
            return false;
        const QString home = USystemUtil::GetEnvVar(OracleHomeValue);
        if (valueName.compare(OracleHomeValue, Qt::CaseInsensitive) == 0)
            value = home;
        else if (valueName.compare(TnsAdminValue, Qt::CaseInsensitive) == 0)
            value = TnsAdmin(home);
        else
            return false;
        // An empty value counts as missing, so callers move on to the next source.
        return !value.isEmpty();
    }

    QStringList SubKeys(const QString &keyPath) const override
    {
        if (keyPath.compare(OracleKey, Qt::CaseInsensitive) != 0 ||
            USystemUtil::GetEnvVar(OracleHomeValue).isEmpty())
            return {};
        // Without ORACLE_HOME there are no subkeys, and the later subkey searches find nothing.
        return {HomeName};
    }

private:
    static QString TnsAdmin(const QString &home)
    {
        const QString configured = USystemUtil::GetEnvVar(TnsAdminValue);
        // An explicit TNS_ADMIN wins; without a home there is no default folder to offer.
        if (!configured.isEmpty() || home.isEmpty())
            return configured;
        const QString folder = QDir(home).filePath(QStringLiteral("network/admin"));
        // The default folder is given only if it exists, and in native separators.
        return QFileInfo(folder).isDir() ? QDir::toNativeSeparators(folder) : QString();
    }
};

const TEnvironmentOracleMachineKeys EnvironmentKeys;
const IOracleMachineKeys *InstalledKeys = nullptr;

QString ReadSubKeyValue(const QString &subKey, const QString &valueName)
{
    QString value;
    if (!UOraUtil::MachineKeys().ReadValue(OracleKey + QLatin1Char('\\') + subKey, valueName, value))
        return QString();
    return value;
}
} // namespace

void UOraUtil::SetMachineKeys(const IOracleMachineKeys *keys)
{
    InstalledKeys = keys;
}

const IOracleMachineKeys &UOraUtil::MachineKeys()
{
    // nullptr, the starting state, falls back to the environment keys.
    return InstalledKeys != nullptr ? *InstalledKeys : EnvironmentKeys;
}

QString UOraUtil::GetOracleRegValue(const QString &valueName)
{
    QString result = ReadSubKeyValue(HomeName, valueName);
    if (!result.isEmpty())
        return result;

    const QStringList subKeys = MachineKeys().SubKeys(OracleKey);
    QString lastHomeKey;
    for (const QString &subKey : subKeys) {
        // The last KEY* subkey in the machine's order wins; of KEY_A, HOME0 and KEY_B, KEY_B is
        // read.
        if (subKey.toUpper().startsWith(QStringLiteral("KEY")))
            lastHomeKey = subKey;
    }
    if (!lastHomeKey.isEmpty()) {
        result = ReadSubKeyValue(lastHomeKey, valueName);
        if (!result.isEmpty())
            return result;
    }

    // The last resort tries every subkey in order, the ones already read included, and the first
    // non-empty value wins.
    for (const QString &subKey : subKeys) {
        result = ReadSubKeyValue(subKey, valueName);
        if (!result.isEmpty())
            return result;
    }
    return QString();
}

QString UOraUtil::GetOracleHome()
{
    return GetOracleRegValue(OracleHomeValue);
}

QString UOraUtil::GetTnsAdmin()
{
    QString result = GetOracleRegValue(TnsAdminValue);
    // When the keys have no value, the two environment lookups follow in turn.
    if (result.isEmpty())
        result = USystemUtil::GetEnvVar(TnsAdminValue);
    if (result.isEmpty())
        result = USystemUtil::GetUserEnvVar(TnsAdminValue);
    return result;
}

QString UOraUtil::LoaderFileName()
{
    const QString home = GetOracleHome();
    if (home.isEmpty())
        return QString();
#ifdef Q_OS_WIN
    return QDir(home).filePath(QStringLiteral("bin/sqlldr.exe"));
#else
    return QDir(home).filePath(QStringLiteral("bin/sqlldr"));
#endif
}

bool UOraUtil::LoaderExists()
{
    const QString fileName = LoaderFileName();
    // The file must also exist, not merely have a name.
    return !fileName.isEmpty() && QFileInfo(fileName).isFile();
}

QString UOraUtil::DequoteName(const QString &text)
{
    QString result = UStringUtil::Trim(text);
    if (!result.startsWith(QLatin1Char('"')))
        return result;
    // Trace for "\"My\"\"Tab\"": the leading quote goes, giving My""Tab"; the trailing one is
    // chopped, giving My""Tab; the doubled quote becomes one, giving My"Tab. Unquoted text comes
    // back trimmed, with its case unchanged.
    result.remove(0, 1);
    if (result.endsWith(QLatin1Char('"')))
        result.chop(1);
    return result.replace(QStringLiteral("\"\""), QStringLiteral("\""));
}
