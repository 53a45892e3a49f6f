#pragma once
// A most-recently-used file list in the current user's registry; the session kinds keep
// theirs under "Software\Larkspan\Quillmere\" + the kind's subkey, and the start dialog
// reads them.
//
// Layout of a list's key: text values named "1", "2", ... "n" (n at most MaxCount), each an
// absolute file path, "1" the newest. Adding a file that is already listed (paths compared
// without case on Windows, with case elsewhere) moves it to "1". Reading stops at the first
// missing or empty value, so a list always reads as the values "1" to "n" without gaps.

#include <QString>

class TStringList;

class TMostRecentList
{
public:
    static constexpr int MaxCount = 10;
    static QString ProductKey() { return QStringLiteral("Software\\Larkspan\\Quillmere\\"); }

    // The key path below HKEY_CURRENT_USER; empty keeps the list off the registry.
    void SetKeyPath(const QString &keyPath) { m_keyPath = keyPath; }
    const QString &KeyPath() const { return m_keyPath; }

    // A registry that cannot be written only costs the entry (logged at debug level).
    void Add(const QString &fileName);
    void Remove(const QString &fileName);
    // Newest first.
    void GetItems(TStringList &items) const;
    void Clear();

private:
    void WriteItems(const TStringList &items) const;

    QString m_keyPath;
};
