#pragma once
// The current user's registry, reached only through here. Key paths are relative to
// HKEY_CURRENT_USER and use "\" between keys ("Software\Larkspan\Quillmere"). Underneath is
// QSettings in its native format: the registry itself on Windows, elsewhere one INI file,
// "Quillmere/registry.conf" in the user's configuration folder. QSettings splits names at
// "/" and "\", so both (and "%", the escape mark) are encoded inside each key and value
// name; the empty value name is the key's default value.
// Nothing here raises on a key that cannot be opened or a store that cannot be written:
// reads give the default, writes report false. Typed reads of a missing or malformed value
// raise ERegistryException, as the registry class of the platform does.

#include "foundation/UException.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

class TStringList;

class ERegistryException final : public Exception
{
public:
    using Exception::Exception;
};

class TRegistryFacade
{
public:
    // True when the key holds a value or a subkey; the store keeps no empty keys.
    static bool KeyExists(const QString &keyPath);
    static bool ValueExists(const QString &keyPath, const QString &valueName);

    static QString ReadString(const QString &keyPath, const QString &valueName,
                              const QString &defaultValue = QString());
    // The texts of several values of one key, in the order of names, empty for a missing one;
    // the store is opened once for all of them.
    static QStringList ReadStrings(const QString &keyPath, const QStringList &valueNames);
    // Raises "Invalid data type for '<name>'" when the value is missing or not an integer.
    static int ReadInteger(const QString &keyPath, const QString &valueName);
    static int ReadInteger(const QString &keyPath, const QString &valueName, int defaultValue);
    // Booleans are the integers 1 and 0; any other integer reads as true.
    static bool ReadBool(const QString &keyPath, const QString &valueName);
    static bool ReadBool(const QString &keyPath, const QString &valueName, bool defaultValue);

    // Each write creates the key when missing; false when the store cannot be written.
    static bool WriteString(const QString &keyPath, const QString &valueName, const QString &value);
    static bool WriteInteger(const QString &keyPath, const QString &valueName, int value);
    static bool WriteBool(const QString &keyPath, const QString &valueName, bool value);
    // Several text values of one key, then removedNames deleted, in one write of the store.
    // Values that already hold their text and names already missing are left alone, and
    // when nothing changes the store is not written at all: every write replaces the whole
    // file and waits for the disk.
    static bool WriteStrings(const QString &keyPath, const std::vector<std::pair<QString, QString>> &values,
                             const QStringList &removedNames = QStringList());

    // Direct subkey names and value names, decoded, in the store's order.
    static void GetKeyNames(const QString &keyPath, TStringList &names);
    static void GetValueNames(const QString &keyPath, TStringList &names);

    // The key with its values and subkeys; the root itself is never deleted.
    static bool DeleteKey(const QString &keyPath);
    static bool DeleteValue(const QString &keyPath, const QString &valueName);

    // QSettings' form of a name, for tests that look at the store itself.
    static QString EncodeName(const QString &name);
    static QString DecodeName(const QString &encoded);
};

namespace URegistryUtil {
// The value under HKEY_CURRENT_USER; a missing value is created empty, so it exists from
// then on, and an empty text is returned. Empty when the store cannot be opened.
QString ReadRegString(const QString &keyPath, const QString &valueName);
} // namespace URegistryUtil
