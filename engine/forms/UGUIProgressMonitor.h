#pragma once
// The progress display of the run page: a bar and three labels (message, notice, percent).
// The record loop keeps the thread busy between message-pump passes, so changes repaint at
// once; progress along the rows does so at most every PaintIntervalMs: in between, the
// labels' texts change and wait for the next event pass to be painted, and the bar keeps its
// value until the next due change.

#include "engine/io/UProgressMonitor.h"

#include <QElapsedTimer>

class QLabel;
class QProgressBar;
class QWidget;

class TGUIProgressMonitor final : public TProgressMonitor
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

    static constexpr int PaintIntervalMs = 50;
    // 0: every change repaints at once (a display of few, slow steps).
    int PaintInterval = PaintIntervalMs;
    int Total() const { return m_total; }
    bool IsIndeterminate() const { return m_indeterminate; }

private:
    // The bar and the percent label at `done`, when the change is due to paint.
    void ShowPosition(int done);
    void SetLabel(QLabel *label, const QString &text, bool asHint);
    void Refresh(QWidget *widget);
    // Whether the changes that follow repaint at once.
    void BeginChange(bool urgent);

    QProgressBar *m_progressBar = nullptr; // not owned
    QLabel *m_messageLabel = nullptr;      // not owned
    QLabel *m_notifyLabel = nullptr;       // not owned
    QLabel *m_percentLabel = nullptr;      // not owned
    int m_total = 0;
    bool m_indeterminate = false;
    bool m_paintNow = true;
    QElapsedTimer m_sincePaint;
};
