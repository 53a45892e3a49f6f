#include "engine/model/UTaskSession.h"

#include <QFile>
#include <QFileInfo>

void TTaskSession::SetSessionFileSetting(const TSessionFileSetting &setting)
{
    m_mostRecentList.SetKeyPath(TMostRecentList::ProductKey() + setting.SubKey);
    m_filter = setting.Filter;
    m_defaultExt = setting.DefaultExt;
    m_section = setting.Section;
}

void TTaskSession::SaveToFile(const QString &fileName)
{
    BackupFile(fileName);
    SaveModels(fileName);
    // Only a file that was written names the session: after a failed save the session stays
    // with the file it came from, so a later comparison or save does not use the unwritten one.
    m_fileName = fileName;
    AddToMostRecentList();
}

void TTaskSession::LoadFromFile(const QString &fileName)
{
    m_fileName = fileName;
    AddToMostRecentList();
}

bool TTaskSession::IsModified() const
{
    if (m_fileName.isEmpty())
        return true;
    const std::unique_ptr<TTaskSession> comparison = NewComparisonSession();
    comparison->LoadFromFile(m_fileName);
    return !SameAs(*comparison);
}

QString TTaskSession::GetFileName() const
{
    return m_fileName.isEmpty() ? Description() : m_fileName;
}

const QString &TTaskSession::ModelSection()
{
    if (m_section.isEmpty())
        m_section = QStringLiteral("Convert");
    return m_section;
}

void TTaskSession::AddToMostRecentList()
{
    m_mostRecentList.Add(m_fileName);
}

void TTaskSession::BackupFile(const QString &fileName)
{
    if (!QFileInfo::exists(fileName))
        return;
    const QString backup = fileName + QStringLiteral(".bak");
    QFile::remove(backup);
    QFile::copy(fileName, backup);
}
