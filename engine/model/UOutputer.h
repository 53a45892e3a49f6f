#pragma once
// Where a run's messages go: plain messages into the run log file. The outputers that also
// follow the record loop's status derive from it.

#include "foundation/UObject.h"

#include <QString>

class TOutputer : public TObject
{
    QM_OBJECT(UOutputer, TOutputer)
public:
    virtual void Attach() = 0;
    virtual void Clear() {}
    // Appends a timestamped line to the log file, made when missing; nothing without a file.
    // A log file that cannot be written does not end the run: the first failure goes to the
    // global log instead, and WriteFailed tells the run's starter.
    virtual void Output(const QString &text);

    void SetLogFileName(const QString &name) { LogFileName = name; }
    // Some line did not reach the log file.
    bool WriteFailed() const { return m_writeFailed; }

    // Empty means no file.
    QString LogFileName;

private:
    bool m_writeFailed = false;
};
