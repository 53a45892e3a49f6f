/*
 * Turns a set run's item events into progress on its own TGUIProgressMonitor, counting items
 * rather than records. SetItemCount gives the total. Each state other than "Failed" adds one done
 * item. Refresh reports the count only once the current item has both a name and a destination.
 */
#include "engine/forms/UProgressBatchOutputer.h"

#include "engine/forms/UGUIProgressMonitor.h"
#include "engine/run/UConvertStatus.h"

TProgressBatchOutputer::TProgressBatchOutputer() : m_monitor(std::make_unique<TGUIProgressMonitor>()) {}

TProgressBatchOutputer::~TProgressBatchOutputer() = default;

void TProgressBatchOutputer::Bind(QProgressBar *progressBar, QLabel *messageLabel, QLabel *notifyLabel,
                                  QLabel *percentLabel, const QString &unitWord)
{
    m_monitor->Bind(progressBar, messageLabel, notifyLabel, percentLabel);
    m_monitor->UnitWord = unitWord;
    // Step 1 lets every count pass Progress's multiple-of-Step test.
    m_monitor->SetStep(1);
    // Items are few and each one done is news.
    m_monitor->PaintInterval = 0;
}

void TProgressBatchOutputer::SetCurrentItem(const QString &name)
{
    m_currentItem = name;
    m_currentDest.clear();
    m_rows = 0;
}

void TProgressBatchOutputer::SetState(const QString &state)
{
    // Failed items are not counted, so with 10 items of which 2 fail, the bar ends at 8 of 10.
    if (state != QLatin1String("Failed"))
        ++m_doneCount;
    Refresh();
}

void TProgressBatchOutputer::SetRows(int rows)
{
    m_rows = rows;
    Refresh();
}

void TProgressBatchOutputer::SetDest(const QString &name)
{
    m_currentDest = name;
    Refresh();
}

void TProgressBatchOutputer::Refresh()
{
    if (!m_currentItem.isEmpty() && !m_currentDest.isEmpty())
        m_monitor->Progress(m_doneCount);
}

void TProgressBatchOutputer::Start()
{
    m_monitor->Reset();
    // The elapsed time shown in the message runs from this Start.
    m_monitor->StartTick = TConvertStatus::Tick();
    m_currentItem.clear();
    m_currentDest.clear();
    m_doneCount = 0;
    m_rows = 0;
}

void TProgressBatchOutputer::SetItemCount(int count)
{
    m_monitor->SetTotal(count);
    m_itemCount = count;
}

void TProgressBatchOutputer::Finish(int totalRows)
{
    // AppendMessage joins this to the message label's current text with four spaces.
    m_monitor->AppendMessage(QStringLiteral("Total Records: ") + QString::number(totalRows));
}

void TProgressBatchOutputer::Notify(const QString &text)
{
    m_monitor->Notify(text);
}
