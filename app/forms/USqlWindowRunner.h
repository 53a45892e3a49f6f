#pragma once
// The SQL windows behind the pages' requests: a statement run in a new tabbed SQL window of
// the MDI frame on the source or the target database, or the target's rows in a modal SQL
// window. The main window makes one over its pager and installs it for both sides; without a
// pager (a wizard with no main window) every request opens a modal SQL window instead.

#include "wizard/forms/framework/USourceSqlRunner.h"
#include "wizard/forms/framework/UTargetSqlRunner.h"

class QWidget;
class TDBObjectFactory;
class TMDIPager;
class TSqlForm;

class TSqlWindowRunner final : public ISourceSqlRunner, public ITargetSqlRunner
{
public:
    // Neither is owned; the modal windows are centred on the screen over `modalParent`.
    explicit TSqlWindowRunner(TMDIPager *pager = nullptr, QWidget *modalParent = nullptr);
    // Uninstalls itself where it is still installed.
    ~TSqlWindowRunner() override;
    TSqlWindowRunner(const TSqlWindowRunner &) = delete;
    TSqlWindowRunner &operator=(const TSqlWindowRunner &) = delete;

    // As the runner of both the source and the destination pages.
    void Install();

    // On the process-wide source or target database object.
    void RunSourceSql(const QString &sql) override;
    void RunTargetSql(const QString &sql) override;
    void ShowTargetSqlModal(const QString &sql) override;

    // A new tabbed SQL window on the database with the tab "<caption> <sql>", the text put in
    // and run; nullptr when the window could not be made (the pager has said why).
    static TSqlForm *RunSql(TMDIPager &pager, TDBObjectFactory *database, const QString &sql,
                            const QString &caption);

private:
    void Run(TDBObjectFactory *database, const QString &sql, const QString &caption);

    TMDIPager *m_pager;
    QWidget *m_modalParent;
};
