#pragma once
// The SQL window's list of recently used SQL files, in the current user's registry under
// "Software\Larkspan\Quillmere\SqlFileList" (newest first).

#include "engine/model/UMostRecentList.h"

class TStringList;

class TSqlMruList
{
public:
    TSqlMruList();
    static QString KeyPath() { return TMostRecentList::ProductKey() + QStringLiteral("SqlFileList"); }

    void AddFile(const QString &fileName);
    void GetFiles(TStringList &files) const;

private:
    TMostRecentList m_list;
};
