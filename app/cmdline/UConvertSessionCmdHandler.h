#pragma once
// Runs one session file on the command line: the session object factory reads the file once
// and makes its session, the log outputer on the log file and the session executor.

#include "foundation/UObject.h"

#include <QString>

class TConvertSessionObjectFactory;

class TConvertSessionCmdHandler final : public TObject
{
    QM_OBJECT(UConvertSessionCmdHandler, TConvertSessionCmdHandler)

public:
    // Not owned.
    explicit TConvertSessionCmdHandler(TConvertSessionObjectFactory *factory) : m_factory(factory) {}

    // True when the run ended without a failure and every item was copied whole. Raises
    // what the factory raises for a session file it can not open.
    bool Execute(const QString &sessionFile, const QString &logFile);

private:
    TConvertSessionObjectFactory *m_factory = nullptr;
};
