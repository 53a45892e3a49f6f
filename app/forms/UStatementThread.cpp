#include "app/forms/UStatementThread.h"

#include <QEventLoop>
#include <QTimer>

namespace {
// The statement whose work runs on this thread, if any: a window's GUI call made from another
// window's statement (its pending rows read for that statement) goes over by that one.
thread_local TStatementThread *t_working = nullptr;
} // namespace

TStatementThread::TStatementThread() : m_timer(std::make_unique<QTimer>())
{
    // As soon as the GUI thread has handled what was waiting: the work loses no more time
    // than the events take.
    m_timer->setInterval(0);
    QObject::connect(m_timer.get(), &QTimer::timeout, m_timer.get(), [this] { Turn(); });
}

TStatementThread::~TStatementThread()
{
    m_onEnded = nullptr;
    RunToEnd();
}

void TStatementThread::Start(std::function<void()> work, std::function<void()> ended)
{
    RunToEnd();
    m_onEnded = std::move(ended);
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_side = TSide::Gui;
        m_ended = false;
    }
    m_thread = std::thread([this, work = std::move(work)] {
        t_working = this;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [this] { return m_side == TSide::Work; });
        }
        try {
            work();
        } catch (...) {
            // The work reports its own failures; nothing unwinds out of the thread.
        }
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_ended = true;
        m_side = TSide::Gui;
        m_changed.notify_all();
    });
    m_workId = m_thread.get_id();
    m_timer->start();
    Turn();
}

void TStatementThread::Turn()
{
    // A GUI call that waits on an event loop of its own must not start a turn inside this one.
    if (m_inTurn || !m_thread.joinable())
        return;
    m_inTurn = true;
    for (;;) {
        std::function<void()> call;
        bool ended = false;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_side = TSide::Work;
            m_changed.notify_all();
            m_changed.wait(lock, [this] { return m_side == TSide::Gui; });
            call = std::move(m_call);
            m_call = nullptr;
            ended = m_ended;
        }
        if (ended) {
            m_thread.join();
            m_workId = std::thread::id();
            m_timer->stop();
            m_inTurn = false;
            if (const std::function<void()> onEnded = std::move(m_onEnded))
                onEnded();
            if (const std::function<void()> quit = std::move(m_quitWait))
                quit();
            return;
        }
        if (!call)
            break;
        try {
            call();
        } catch (...) {
            // A GUI call reports its own failures.
        }
    }
    m_inTurn = false;
}

void TStatementThread::WaitForEnd()
{
    if (!Running())
        return;
    QEventLoop loop;
    m_quitWait = [&loop] { loop.quit(); };
    loop.exec();
    m_quitWait = nullptr;
}

void TStatementThread::RunToEnd()
{
    // From inside one of the work's GUI calls the work cannot be given a turn: it waits for
    // that call.
    while (Running() && !m_inTurn)
        Turn();
}

void TStatementThread::HandToGui(std::unique_lock<std::mutex> &lock)
{
    m_side = TSide::Gui;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return m_side == TSide::Work; });
}

void TStatementThread::Pause()
{
    if (!OnWorkThread())
        return;
    std::unique_lock<std::mutex> lock(m_mutex);
    HandToGui(lock);
}

void TStatementThread::OnGui(std::function<void()> call)
{
    TStatementThread *working = OnWorkThread() ? this : t_working;
    if (working == nullptr) {
        call();
        return;
    }
    std::unique_lock<std::mutex> lock(working->m_mutex);
    working->m_call = std::move(call);
    working->HandToGui(lock);
}
