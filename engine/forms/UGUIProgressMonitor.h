#pragma once
// The progress display of the run page: a bar and three labels (message, notice, percent).
// Every change repaints at once, since the record loop keeps the thread busy between
// message-pump passes.

#include "UProgressMonitor.h"

class QLabel;
class QProgressBar;

class TGUIProgressMonitor : public TProgressMonitor
{
    QM_OBJECT(UGUIProgressMonitor, TGUIProgressMonitor)
public:
    void Bind(QProgressBar *progressBar, QLabel *messageLabel, QLabel *notifyLabel, QLabel *percentLabel);

    // -1: the total is unknown and the bar grows with the rows.
    void SetTotal(int total) override;
    // Only at multiples of Step.
    void Progress(int done) override;
    void Done(int done) override;
    void Reset() override;
    void Notify(const QString &text) override;
    void ShowMessage(const QString &text) override;
    void AppendMessage(const QString &text);

    int Total() const { return m_total; }
    bool IsIndeterminate() const { return m_indeterminate; }

private:
    void MoveBar(int position);

    QProgressBar *m_progressBar = nullptr; // not owned
    QLabel *m_messageLabel = nullptr;      // not owned
    QLabel *m_notifyLabel = nullptr;       // not owned
    QLabel *m_percentLabel = nullptr;      // not owned
    int m_total = 0;
    bool m_indeterminate = false;
};
