#include "engine/forms/UGUIProgressMonitor.h"

#include "engine/run/UConvertStatus.h"

#include <QLabel>
#include <QLayout>
#include <QProgressBar>

void TGUIProgressMonitor::BeginChange(bool urgent)
{
    m_paintNow = urgent || !m_sincePaint.isValid() || m_sincePaint.elapsed() >= PaintInterval;
    if (m_paintNow)
        m_sincePaint.start();
}

void TGUIProgressMonitor::Refresh(QWidget *widget)
{
    if (!m_paintNow) {
        widget->update();
        return;
    }
    // A new text asks its layout for other room, which the layout gives only in the next event
    // pass; painted at once, the label would show its text squeezed into the old width (a bare
    // "1" of "100 %"), so the layout takes the new widths first.
    if (QWidget *parent = widget->parentWidget(); parent != nullptr && parent->layout() != nullptr)
        parent->layout()->activate();
    widget->repaint();
}

void TGUIProgressMonitor::SetLabel(QLabel *label, const QString &text, bool asHint)
{
    if (label == nullptr)
        return;
    label->setText(text);
    if (asHint)
        label->setToolTip(text);
    Refresh(label);
}

void TGUIProgressMonitor::Bind(QProgressBar *progressBar, QLabel *messageLabel, QLabel *notifyLabel,
                               QLabel *percentLabel)
{
    m_progressBar = progressBar;
    m_messageLabel = messageLabel;
    m_notifyLabel = notifyLabel;
    m_percentLabel = percentLabel;
    if (m_notifyLabel != nullptr) {
        QPalette palette = m_notifyLabel->palette();
        palette.setColor(QPalette::WindowText, Qt::blue);
        m_notifyLabel->setPalette(palette);
    }
    UnitWord = QStringLiteral("records");
    Reset();
}

void TGUIProgressMonitor::SetTotal(int total)
{
    m_indeterminate = total == -1;
    if (m_progressBar != nullptr)
        m_progressBar->setMaximum(m_indeterminate ? 0 : total);
    m_total = total;
}

void TGUIProgressMonitor::ShowPosition(int done)
{
    // The bar repaints itself at once whenever its value shows a change: between paints it
    // keeps its value, and the next due change brings it up to date. The percent label goes
    // with it, and the bar shows the label's text rather than its own truncated percentage,
    // so the two never read different numbers.
    if (!m_paintNow)
        return;
    const QString percent = m_total > 0 ? PercentText(done, m_total) : QString();
    if (m_progressBar != nullptr) {
        if (m_indeterminate)
            m_progressBar->setMaximum(done + 1);
        m_progressBar->setFormat(percent);
        m_progressBar->setValue(qBound(0, done, m_progressBar->maximum()));
    }
    if (m_total > 0)
        SetLabel(m_percentLabel, percent, false);
}

void TGUIProgressMonitor::Progress(int done)
{
    if (done % Step != 0)
        return;
    BeginChange(done == 0);
    ShowPosition(done);
    SetLabel(m_messageLabel, ProgressLine(done, m_total, UnitWord, TConvertStatus::Tick() - StartTick), true);
}

void TGUIProgressMonitor::Done(int done)
{
    BeginChange(true);
    ShowPosition(done);
    if (m_indeterminate && m_progressBar != nullptr) {
        m_progressBar->setMaximum(done);
        m_progressBar->setValue(done);
    }
}

void TGUIProgressMonitor::Reset()
{
    BeginChange(true);
    if (m_progressBar != nullptr) {
        m_progressBar->setFormat(QString());
        m_progressBar->setValue(0);
    }
    SetLabel(m_messageLabel, QString(), true);
    SetLabel(m_percentLabel, QString(), false);
    SetLabel(m_notifyLabel, QString(), true);
}

void TGUIProgressMonitor::Notify(const QString &text)
{
    BeginChange(true);
    SetLabel(m_notifyLabel, text, true);
}

void TGUIProgressMonitor::ShowMessage(const QString &text)
{
    BeginChange(true);
    SetLabel(m_messageLabel, text, true);
}

void TGUIProgressMonitor::AppendMessage(const QString &text)
{
    ShowMessage((m_messageLabel != nullptr ? m_messageLabel->text() : QString()) + QStringLiteral("    ") +
                text);
}
