#pragma once
// Saving a wizard's session on request and offering it when a changed wizard closes. The
// application's window path makes the one manager and hands it the logon batch-file
// creator, which lives above this layer: the manager knows it only as a callback.

#include "foundation/UObject.h"

#include <QString>
#include <functional>

class TTaskSession;

// One save conversation for one session.
class TSessionSaver final : public TObject
{
    QM_OBJECT(USessionManager, TSessionSaver)
public:
    explicit TSessionSaver(TTaskSession &session) : m_session(session) {}
    // Not blank, modified, and the person answers Yes to "Save changed session now?".
    bool ShouldSave();
    // True when the file was written in this conversation.
    bool ShowSaveDialog();
    bool MakeBatch() const { return m_makeBatch; }

private:
    TTaskSession &m_session;
    bool m_makeBatch = false;
};

class TSessionManager final : public TObject
{
    QM_OBJECT(USessionManager, TSessionManager)
public:
    // Opens the batch-file dialog for a session file; true when a batch file was made.
    using TBatchFileCreator = std::function<bool(const QString &sessionFile)>;

    bool ShouldSave(TTaskSession &session);
    // True only when the dialog wrote the file now; Cancel is false also for a session whose
    // file exists, so a caller never takes an unsaved edit for a saved one.
    bool SaveSession(TTaskSession &session);

    TBatchFileCreator BatchFileCreator;
};

// The application's manager (window path only); nullptr on the command line.
extern TSessionManager *SessionManager;
