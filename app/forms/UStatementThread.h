#pragma once
// A statement's work on a thread of its own, in turns with the GUI thread. While the work
// runs the GUI thread waits; at each of the work's pauses (the connection's wait hook, about
// every 50 ms) the GUI thread has its turn and handles its events, and a timer hands the turn
// back from whichever event loop runs then: the main one, a modal window's, a message box's.
// So a window that opens meanwhile never halts the statement, and since only one side runs at
// a time the work may use the connection, the log and the program's other unguarded state as
// the GUI thread would. Widgets it reaches only through OnGui.

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class QTimer;

class TStatementThread final
{
public:
    TStatementThread();
    // A work still going is run to its end first, no events handled meanwhile.
    ~TStatementThread();
    TStatementThread(const TStatementThread &) = delete;
    TStatementThread &operator=(const TStatementThread &) = delete;

    // GUI thread: starts `work` and gives it its first turn; `ended` runs on the GUI thread
    // once the work has returned. What the work raises is its own to catch.
    void Start(std::function<void()> work, std::function<void()> ended);
    bool Running() const { return m_thread.joinable(); }
    // GUI thread: returns once the work has ended, handling events meanwhile.
    void WaitForEnd();
    // GUI thread: the work's turns back to back until it has ended, no events handled.
    void RunToEnd();

    // On the work's thread: the GUI thread's turn, then on. Elsewhere it does nothing.
    void Pause();
    // On the work's thread, or any other statement's: `call` runs on the GUI thread, then the
    // work goes on (no events are handled in between). Elsewhere `call` runs at once.
    void OnGui(std::function<void()> call);

private:
    enum class TSide
    {
        Gui,
        Work
    };
    // GUI thread: the work's turn, until it pauses or ends; its GUI calls are made on the way.
    void Turn();
    // Work thread: hands the turn to the GUI thread and waits for it to come back.
    void HandToGui(std::unique_lock<std::mutex> &lock);
    bool OnWorkThread() const { return std::this_thread::get_id() == m_workId; }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    TSide m_side = TSide::Gui;
    bool m_ended = false;
    std::function<void()> m_call;
    std::thread m_thread;
    std::thread::id m_workId;
    std::function<void()> m_onEnded;
    std::function<void()> m_quitWait;
    std::unique_ptr<QTimer> m_timer;
    bool m_inTurn = false;
};
