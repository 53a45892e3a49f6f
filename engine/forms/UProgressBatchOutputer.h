/*
 * Declares the item-progress outputer. It owns a TGUIProgressMonitor, created in the constructor
 * and destroyed with it. Until Bind gives the monitor widgets, it draws nothing.
 */
#pragma once
// Shows a set run's progress over its items in a second progress display.

#include "engine/run/UBatchOutputer.h"

#include <memory>

class QLabel;
class QProgressBar;
// Only forward-declared here; the destructor is defaulted in the .cpp, where the type is complete,
// as unique_ptr requires to delete it.
class TGUIProgressMonitor;

class TProgressBatchOutputer final : public TBatchOutputer
{
    QM_OBJECT(UProgressBatchOutputer, TProgressBatchOutputer)
public:
    TProgressBatchOutputer();
    ~TProgressBatchOutputer() override;

    // unitWord: the plural word of the set's items ("tables").
    void Bind(QProgressBar *progressBar, QLabel *messageLabel, QLabel *notifyLabel, QLabel *percentLabel,
              const QString &unitWord);

    void SetCurrentItem(const QString &name) override;
    void SetState(const QString &state) override;
    void SetRows(int rows) override;
    void SetDest(const QString &name) override;
    void Start() override;
    void SetItemCount(int count) override;
    void Finish(int totalRows) override;
    void Notify(const QString &text) override;

    // The monitor lives as long as this outputer.
    TGUIProgressMonitor *Monitor() const { return m_monitor.get(); }
    // Items reported with a state other than "Failed" since the last Start.
    int DoneCount() const { return m_doneCount; }

private:
    void Refresh();

    QString m_currentItem;
    QString m_currentDest;
    int m_doneCount = 0;
    int m_rows = 0;
    int m_itemCount = 0;
    std::unique_ptr<TGUIProgressMonitor> m_monitor;
};
