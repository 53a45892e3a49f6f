#pragma once
// The run page's controller as the view configuration and the wizard drive it: it is given
// the session, runs it and stops it. The run page builds its executor, outputer and
// connection tests on these three operations.

#include "UDataConvertController.h"

class TConvertSession;

class TConvertSessionExecuteController : public TDataConvertController
{
    QM_OBJECT(UConvertSessionExecuteController, TConvertSessionExecuteController)
public:
    virtual void SetSession(TConvertSession *session) { m_session = session; }
    // True when the copy ran.
    virtual bool Run() = 0;
    virtual void Stop() = 0;
    TConvertSession *Session() const { return m_session; }

private:
    TConvertSession *m_session = nullptr;
};
