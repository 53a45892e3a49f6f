#pragma once
// The run page's outputer: the progress display and the output memo, besides the run log.

#include "engine/run/UConvertOutputer.h"

#include <memory>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class TGUIProgressMonitor;

class TProgressConvertOutputer final : public TConvertOutputer
{
    QM_OBJECT(UProgressConvertOutputer, TProgressConvertOutputer)
public:
    TProgressConvertOutputer();
    ~TProgressConvertOutputer() override;

    // The memo may be absent.
    void Bind(QProgressBar *progressBar, QLabel *messageLabel, QLabel *notifyLabel, QLabel *percentLabel,
              QPlainTextEdit *outputMemo);

    void Clear() override;
    void Output(const QString &text) override;
    void HandleError() override;
    void HandleMessage() override {}
    void HandleStart() override;
    void HandleEnd() override;
    void HandleProgress() override;

    TGUIProgressMonitor *Monitor() const { return m_monitor.get(); }

private:
    std::unique_ptr<TGUIProgressMonitor> m_monitor;
    QPlainTextEdit *m_outputMemo = nullptr; // not owned
};
