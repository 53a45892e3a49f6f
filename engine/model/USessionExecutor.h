#pragma once
// Runs a whole session item by item; the run page and the command line set its session and
// outputer, start it and, in the window, stop it.

#include "foundation/UObject.h"

class TOutputer;
class TTaskSession;

class TSessionExecutor : public TObject
{
    QM_OBJECT(USessionExecutor, TSessionExecutor)
public:
    // Neither is owned.
    virtual void SetSession(TTaskSession *session) { Session = session; }
    // False when the run ended in a failure outside the items.
    virtual bool Execute() = 0;
    virtual void Stop() = 0;

    void SetOutputer(TOutputer *outputer) { Outputer = outputer; }

    TTaskSession *Session = nullptr;
    TOutputer *Outputer = nullptr;
};
