/*
 * Reads and rewrites the whole most-recent list on each change: Add and Remove read the entries,
 * edit them in memory and write them back with WriteItems, which also deletes the numbered values
 * past the new end. A list without a key path is never read or written.
 */
#include "engine/model/UMostRecentList.h"

#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "foundation/URegistryUtil.h"
#include "foundation/UStringList.h"

#include <QDir>
#include <QFileInfo>

namespace {
QString EntryPath(const QString &fileName)
{
    // Relative names become absolute with native separators, so one file added from two working
    // folders is one entry.
    return QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath());
}

bool SamePath(const QString &a, const QString &b)
{
#ifdef Q_OS_WIN
    return a.compare(b, Qt::CaseInsensitive) == 0;
#else
    return a == b;
#endif
}

void RemoveEntry(TStringList &items, const QString &path)
{
    // Counts down so deleting does not skip the next entry; every duplicate of the path goes, not
    // only the first.
    for (int i = items.Count() - 1; i >= 0; --i)
        if (SamePath(items[i], path))
            items.Delete(i);
}
} // namespace

void TMostRecentList::GetItems(TStringList &items) const
{
    items.Clear();
    if (m_keyPath.isEmpty())
        return;
    QStringList names;
    for (int i = 1; i <= MaxCount; ++i)
        names.append(QString::number(i));
    for (const QString &path : TRegistryFacade::ReadStrings(m_keyPath, names)) {
        if (path.isEmpty())
            break;
        items.Add(path);
    }
}

void TMostRecentList::Add(const QString &fileName)
{
    if (m_keyPath.isEmpty() || fileName.isEmpty())
        return;
    const QString path = EntryPath(fileName);
    TStringList items;
    GetItems(items);
    RemoveEntry(items, path);
    items.Insert(0, path);
    // With ten entries listed, the new one makes eleven and the oldest is dropped.
    while (items.Count() > MaxCount)
        items.Delete(items.Count() - 1);
    WriteItems(items);
}

void TMostRecentList::Remove(const QString &fileName)
{
    if (m_keyPath.isEmpty())
        return;
    TStringList items;
    GetItems(items);
    RemoveEntry(items, EntryPath(fileName));
    WriteItems(items);
}

void TMostRecentList::Clear()
{
    if (!m_keyPath.isEmpty())
        WriteItems(TStringList());
}

void TMostRecentList::WriteItems(const TStringList &items) const
{
    std::vector<std::pair<QString, QString>> values;
    values.reserve(static_cast<std::size_t>(items.Count()));
    for (int i = 0; i < items.Count(); ++i)
        values.emplace_back(QString::number(i + 1), items[i]);
    // Values past the end would otherwise read as part of the list once a gap closes.
    QStringList pastTheEnd;
    // Three items write "1" to "3" and name "4" to "10" for removal; Clear names all ten.
    for (int i = items.Count() + 1; i <= MaxCount; ++i)
        pastTheEnd.append(QString::number(i));
    if (!TRegistryFacade::WriteStrings(m_keyPath, values, pastTheEnd))
        TLog::Global()->Debug(QStringLiteral("Cannot write the most-recent list \"%1\"").arg(m_keyPath));
}
