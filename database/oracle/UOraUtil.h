#pragma once
// Where the Oracle client lives on this machine: its home, its network configuration
// folder and its loader program; and the clean-up of quoted names.

#include <QString>
#include <QStringList>

// The machine's Oracle client keys as a Windows client keeps them below the local machine
// root ("SOFTWARE\ORACLE\HOME0", "SOFTWARE\ORACLE\KEY_<home name>"). The lookup order
// lives in UOraUtil; this interface only answers single reads, so tests can lay out keys.
class IOracleMachineKeys
{
public:
    virtual ~IOracleMachineKeys() = default;
    // False when the key does not open or has no such value.
    virtual bool ReadValue(const QString &keyPath, const QString &valueName, QString &value) const = 0;
    // The subkey names in the machine's order; empty when the key does not open.
    virtual QStringList SubKeys(const QString &keyPath) const = 0;
};

namespace UOraUtil {
// The keys the lookups read: the environment's client (ORACLE_HOME, TNS_ADMIN) unless a
// test installed its own. The installed object stays the caller's; nullptr restores the
// environment.
void SetMachineKeys(const IOracleMachineKeys *keys);
const IOracleMachineKeys &MachineKeys();

// First "SOFTWARE\ORACLE\HOME0", then the last KEY* subkey, then every subkey in turn;
// empty when none holds a value.
QString GetOracleRegValue(const QString &valueName);
QString GetOracleHome();
QString GetTnsAdmin();
// The loader program's file under the home (bin/sqlldr, bin\sqlldr.exe on Windows); empty
// without a home.
QString LoaderFileName();
bool LoaderExists();
// The trimmed text, without enclosing double quotes and with doubled ones made single.
QString DequoteName(const QString &text);
} // namespace UOraUtil
