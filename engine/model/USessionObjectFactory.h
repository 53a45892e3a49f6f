#pragma once
// The four operations every session factory offers: which session files it opens, the
// session of a file, and the executor and command-line outputer of a run.

#include "foundation/UObject.h"

#include <QString>

#include <memory>

class TOutputer;
class TSessionExecutor;
class TTaskSession;

class TSessionObjectFactory : public TObject
{
    QM_OBJECT(USessionObjectFactory, TSessionObjectFactory)
public:
    virtual bool IsConvertTypeSupported(const QString &fileName) const = 0;
    // The caller owns every object these return.
    virtual std::unique_ptr<TTaskSession> NewSession(const QString &fileName) = 0;
    virtual std::unique_ptr<TSessionExecutor> NewSessionExecutor(const QString &name) = 0;
    virtual std::unique_ptr<TOutputer> NewOutputer(const QString &sessionFile, const QString &logFile) = 0;
};
