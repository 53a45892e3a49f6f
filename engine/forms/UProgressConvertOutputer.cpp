/*
 * Relays a conversion's status events to the progress display and an optional output memo.
 * HandleStart sets the total and step from Status and shows zero. HandleProgress passes the
 * converted count. HandleEnd completes the bar and shows the end text and any notice. Output
 * writes to the memo and then to the base outputer.
 */
#include "engine/forms/UProgressConvertOutputer.h"

#include "engine/forms/UGUIProgressMonitor.h"
#include "engine/io/UProgressMonitor.h"
#include "engine/run/UConvertStatus.h"

#include <QPlainTextEdit>

TProgressConvertOutputer::TProgressConvertOutputer() : m_monitor(std::make_unique<TGUIProgressMonitor>()) {}

TProgressConvertOutputer::~TProgressConvertOutputer() = default;

void TProgressConvertOutputer::Bind(QProgressBar *progressBar, QLabel *messageLabel, QLabel *notifyLabel,
                                    QLabel *percentLabel, QPlainTextEdit *outputMemo)
{
    m_monitor->Bind(progressBar, messageLabel, notifyLabel, percentLabel);
    m_outputMemo = outputMemo;
}

void TProgressConvertOutputer::Clear()
{
    if (m_outputMemo != nullptr)
        m_outputMemo->clear();
    m_monitor->Reset();
}

void TProgressConvertOutputer::Output(const QString &text)
{
    if (m_outputMemo != nullptr)
        m_outputMemo->appendPlainText(text);
    // The base outputer still receives every text, with or without a memo.
    TConvertOutputer::Output(text);
}

void TProgressConvertOutputer::HandleError()
{
    // Routed through Output, so the error reaches both memo and base.
    Output(Status->ErrorText);
}

void TProgressConvertOutputer::HandleStart()
{
    m_monitor->StartTick = TConvertStatus::Tick();
    m_monitor->SetTotal(Status->Total);
    // The step follows the total, so Progress repaints only at its multiples.
    m_monitor->SetStep(TProgressMonitor::StepForTotal(Status->Total));
    // Progress(0) is always urgent, so the display starts painted.
    m_monitor->Progress(0);
}

void TProgressConvertOutputer::HandleProgress()
{
    m_monitor->Progress(Status->Converted);
}

void TProgressConvertOutputer::HandleEnd()
{
    // The total may have been corrected at the end.
    m_monitor->SetTotal(Status->Total);
    m_monitor->Done(Status->Converted);
    const QString text = ProgressEndText(*Status);
    m_monitor->ShowMessage(text);
    // The end text goes to the message label and also to the memo and base.
    Output(text);
    const QString note = EndNotice(*Status);
    if (!note.isEmpty())
        m_monitor->Notify(note);
}
