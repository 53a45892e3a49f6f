#pragma once
// Oracle client keys laid out by a test, in the order the test gives them.

#include "database/oracle/UOraUtil.h"

#include <QMap>
#include <QString>
#include <QStringList>

class TFakeOracleMachineKeys : public IOracleMachineKeys
{
public:
    // subKey below "SOFTWARE\ORACLE"; keys appear in the order first set.
    void SetValue(const QString &subKey, const QString &valueName, const QString &value)
    {
        if (!m_order.contains(subKey))
            m_order.append(subKey);
        m_values[subKey][valueName] = value;
    }
    void AddEmptyKey(const QString &subKey)
    {
        if (!m_order.contains(subKey))
            m_order.append(subKey);
    }

    bool ReadValue(const QString &keyPath, const QString &valueName, QString &value) const override
    {
        m_reads.append(keyPath);
        const QString prefix = QStringLiteral("SOFTWARE\\ORACLE\\");
        if (!keyPath.startsWith(prefix))
            return false;
        const auto key = m_values.constFind(keyPath.mid(prefix.size()));
        if (key == m_values.constEnd() || !key->contains(valueName))
            return false;
        value = key->value(valueName);
        return true;
    }

    QStringList SubKeys(const QString &keyPath) const override
    {
        return keyPath == QStringLiteral("SOFTWARE\\ORACLE") ? m_order : QStringList();
    }

    // Every key path read, in order.
    mutable QStringList m_reads;

private:
    QStringList m_order;
    QMap<QString, QMap<QString, QString>> m_values;
};

// Installs keys for the life of a test and restores the environment afterwards.
class TMachineKeysScope
{
public:
    explicit TMachineKeysScope(const IOracleMachineKeys &keys) { UOraUtil::SetMachineKeys(&keys); }
    ~TMachineKeysScope() { UOraUtil::SetMachineKeys(nullptr); }
    TMachineKeysScope(const TMachineKeysScope &) = delete;
    TMachineKeysScope &operator=(const TMachineKeysScope &) = delete;
};
