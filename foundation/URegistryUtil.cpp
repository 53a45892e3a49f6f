#include "foundation/URegistryUtil.h"

#include "foundation/UStringList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <memory>

namespace {
// The default value has no name; "%" alone cannot come out of EncodeName for any other name.
const QString DefaultValueName = QStringLiteral("%");

std::unique_ptr<QSettings> OpenCurrentUser()
{
#ifdef Q_OS_WIN
    auto settings = std::make_unique<QSettings>(QStringLiteral("HKEY_CURRENT_USER"), QSettings::NativeFormat);
#else
    auto settings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                QStringLiteral("Quillmere"), QStringLiteral("registry"));
#endif
    // The machine-wide file must not show through as the user's values.
    settings->setFallbacksEnabled(false);
    return settings;
}

QString GroupOf(const QString &keyPath)
{
    QStringList parts;
    for (const QString &part : keyPath.split(QLatin1Char('\\'), Qt::SkipEmptyParts))
        parts.append(TRegistryFacade::EncodeName(part));
    return parts.join(QLatin1Char('/'));
}

QString ValueKeyOf(const QString &keyPath, const QString &valueName)
{
    const QString group = GroupOf(keyPath);
    const QString name = valueName.isEmpty() ? DefaultValueName : TRegistryFacade::EncodeName(valueName);
    return group.isEmpty() ? name : group + QLatin1Char('/') + name;
}

#ifndef Q_OS_WIN
constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The file holds saved logons: it is made readable by its owner only before the first value
// reaches it, and one that an earlier version left open to others is closed again.
void KeepOwnerOnly(const QString &fileName)
{
    if (!QFileInfo::exists(fileName)) {
        QDir().mkpath(QFileInfo(fileName).absolutePath());
        QFile file(fileName);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, OwnerOnly))
            file.close();
    }
    if (QFileInfo(fileName).isFile() &&
        QFile::permissions(fileName) != (OwnerOnly | QFileDevice::ReadUser | QFileDevice::WriteUser))
        QFile::setPermissions(fileName, OwnerOnly);
}
#endif

bool Written(QSettings &settings)
{
#ifndef Q_OS_WIN
    KeepOwnerOnly(settings.fileName());
#endif
    settings.sync();
#ifndef Q_OS_WIN
    // Whatever way the settings replace their file, the new one is kept closed as well.
    KeepOwnerOnly(settings.fileName());
#endif
    return settings.status() == QSettings::NoError;
}

QString TextOf(const QVariant &value)
{
    // An unquoted comma in a hand-edited file makes QSettings read a list.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

bool ToInteger(const QVariant &value, int &result)
{
    bool ok = false;
    result = value.typeId() == QMetaType::QString ? value.toString().trimmed().toInt(&ok) : value.toInt(&ok);
    return ok;
}
} // namespace

QString TRegistryFacade::EncodeName(const QString &name)
{
    QString encoded;
    encoded.reserve(name.size());
    for (QChar c : name) {
        if (c == QLatin1Char('%'))
            encoded += QLatin1String("%25");
        else if (c == QLatin1Char('/'))
            encoded += QLatin1String("%2F");
        else if (c == QLatin1Char('\\'))
            encoded += QLatin1String("%5C");
        else
            encoded += c;
    }
    return encoded;
}

QString TRegistryFacade::DecodeName(const QString &encoded)
{
    if (encoded == DefaultValueName)
        return QString();
    QString name;
    name.reserve(encoded.size());
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        const QStringView code = QStringView(encoded).mid(i + 1, 2);
        if (encoded.at(i) == QLatin1Char('%') && code.size() == 2) {
            if (code.compare(QLatin1String("25"), Qt::CaseInsensitive) == 0) {
                name += QLatin1Char('%');
                i += 2;
                continue;
            }
            if (code.compare(QLatin1String("2F"), Qt::CaseInsensitive) == 0) {
                name += QLatin1Char('/');
                i += 2;
                continue;
            }
            if (code.compare(QLatin1String("5C"), Qt::CaseInsensitive) == 0) {
                name += QLatin1Char('\\');
                i += 2;
                continue;
            }
        }
        name += encoded.at(i);
    }
    return name;
}

bool TRegistryFacade::KeyExists(const QString &keyPath)
{
    const QString group = GroupOf(keyPath);
    if (group.isEmpty())
        return true;
    auto settings = OpenCurrentUser();
    settings->beginGroup(group);
    return !settings->childKeys().isEmpty() || !settings->childGroups().isEmpty();
}

bool TRegistryFacade::ValueExists(const QString &keyPath, const QString &valueName)
{
    return OpenCurrentUser()->contains(ValueKeyOf(keyPath, valueName));
}

QString TRegistryFacade::ReadString(const QString &keyPath, const QString &valueName, const QString &defaultValue)
{
    const QVariant value = OpenCurrentUser()->value(ValueKeyOf(keyPath, valueName));
    return value.isValid() ? TextOf(value) : defaultValue;
}

QStringList TRegistryFacade::ReadStrings(const QString &keyPath, const QStringList &valueNames)
{
    auto settings = OpenCurrentUser();
    QStringList texts;
    texts.reserve(valueNames.size());
    for (const QString &name : valueNames) {
        const QVariant value = settings->value(ValueKeyOf(keyPath, name));
        texts.append(value.isValid() ? TextOf(value) : QString());
    }
    return texts;
}

int TRegistryFacade::ReadInteger(const QString &keyPath, const QString &valueName)
{
    int result = 0;
    if (!ToInteger(OpenCurrentUser()->value(ValueKeyOf(keyPath, valueName)), result))
        throw ERegistryException(QStringLiteral("Invalid data type for '%1'").arg(valueName));
    return result;
}

int TRegistryFacade::ReadInteger(const QString &keyPath, const QString &valueName, int defaultValue)
{
    int result = 0;
    return ToInteger(OpenCurrentUser()->value(ValueKeyOf(keyPath, valueName)), result) ? result : defaultValue;
}

bool TRegistryFacade::ReadBool(const QString &keyPath, const QString &valueName)
{
    return ReadInteger(keyPath, valueName) != 0;
}

bool TRegistryFacade::ReadBool(const QString &keyPath, const QString &valueName, bool defaultValue)
{
    return ReadInteger(keyPath, valueName, defaultValue ? 1 : 0) != 0;
}

bool TRegistryFacade::WriteString(const QString &keyPath, const QString &valueName, const QString &value)
{
    auto settings = OpenCurrentUser();
    settings->setValue(ValueKeyOf(keyPath, valueName), value);
    return Written(*settings);
}

bool TRegistryFacade::WriteInteger(const QString &keyPath, const QString &valueName, int value)
{
    auto settings = OpenCurrentUser();
    settings->setValue(ValueKeyOf(keyPath, valueName), value);
    return Written(*settings);
}

bool TRegistryFacade::WriteStrings(const QString &keyPath, const std::vector<std::pair<QString, QString>> &values,
                                   const QStringList &removedNames)
{
    auto settings = OpenCurrentUser();
    bool changed = false;
    for (const auto &[name, text] : values) {
        const QString key = ValueKeyOf(keyPath, name);
        const QVariant old = settings->value(key);
        if (old.typeId() == QMetaType::QString && old.toString() == text)
            continue;
        settings->setValue(key, text);
        changed = true;
    }
    for (const QString &name : removedNames) {
        const QString key = ValueKeyOf(keyPath, name);
        if (!settings->contains(key))
            continue;
        settings->remove(key);
        changed = true;
    }
    return !changed || Written(*settings);
}

bool TRegistryFacade::WriteBool(const QString &keyPath, const QString &valueName, bool value)
{
    return WriteInteger(keyPath, valueName, value ? 1 : 0);
}

void TRegistryFacade::GetKeyNames(const QString &keyPath, TStringList &names)
{
    names.Clear();
    auto settings = OpenCurrentUser();
    settings->beginGroup(GroupOf(keyPath));
    for (const QString &group : settings->childGroups())
        names.Add(DecodeName(group));
}

void TRegistryFacade::GetValueNames(const QString &keyPath, TStringList &names)
{
    names.Clear();
    auto settings = OpenCurrentUser();
    settings->beginGroup(GroupOf(keyPath));
    for (const QString &key : settings->childKeys())
        names.Add(DecodeName(key));
}

bool TRegistryFacade::DeleteKey(const QString &keyPath)
{
    const QString group = GroupOf(keyPath);
    if (group.isEmpty())
        return false;
    auto settings = OpenCurrentUser();
    settings->remove(group);
    return Written(*settings);
}

bool TRegistryFacade::DeleteValue(const QString &keyPath, const QString &valueName)
{
    auto settings = OpenCurrentUser();
    const QString key = ValueKeyOf(keyPath, valueName);
    if (!settings->contains(key))
        return false;
    settings->remove(key);
    return Written(*settings);
}

QString URegistryUtil::ReadRegString(const QString &keyPath, const QString &valueName)
{
    auto settings = OpenCurrentUser();
    const QString key = ValueKeyOf(keyPath, valueName);
    const QVariant value = settings->value(key);
    if (value.isValid())
        return TextOf(value);
    settings->setValue(key, QString());
    settings->sync();
    return QString();
}
