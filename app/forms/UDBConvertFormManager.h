#pragma once
// The SQL windows of the main window: each a tabbed child of the MDI frame on the process-wide
// source or target database, opened empty, on a file, or running a text. The caption names
// the side ("Source SQLite:"); the tab adds what the window holds.

#include "app/forms/UConvertFormManager.h"

#include <QString>

class TDBObjectFactory;
class TSqlForm;

class TDBConvertFormManager final : public TConvertFormManager
{
public:
    using TConvertFormManager::TConvertFormManager;

    // An empty window, the tab "<caption> Query".
    TSqlForm *NewSourceSqlWindow(const QString &caption);
    TSqlForm *NewTargetSqlWindow(const QString &caption);
    // The file loaded, the tab "<caption> <file name without its folder>".
    TSqlForm *OpenSourceSqlFile(const QString &fileName, const QString &caption);
    TSqlForm *OpenTargetSqlFile(const QString &fileName, const QString &caption);
    // The text put in and run as "Run" runs it, the tab "<caption> <sql>".
    TSqlForm *RunSourceSql(const QString &sql, const QString &caption);
    TSqlForm *RunTargetSql(const QString &sql, const QString &caption);
    // The target's rows in a modal SQL window over the frame, freed when it closes.
    void ShowTargetSqlModal(const QString &sql);

    // Each returns nullptr when the window could not be made (the pager has said why).

private:
    TSqlForm *NewSqlWindow(TDBObjectFactory *database, const QString &caption);
    TSqlForm *OpenSqlFile(TDBObjectFactory *database, const QString &fileName, const QString &caption);
};
