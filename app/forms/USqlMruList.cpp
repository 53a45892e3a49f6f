/*
 * Keeps the SQL window's recent files in a most-recent list stored under KeyPath.
 */
#include "app/forms/USqlMruList.h"

TSqlMruList::TSqlMruList()
{
    m_list.SetKeyPath(KeyPath());
}

void TSqlMruList::AddFile(const QString &fileName)
{
    m_list.Add(fileName);
}

void TSqlMruList::GetFiles(TStringList &files) const
{
    m_list.GetItems(files);
}
