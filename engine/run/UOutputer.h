#pragma once
// Where a run's messages go: every line into the run log file, when one is set.

#include "UObject.h"

#include <QString>

class TOutputer : public TObject
{
    QM_OBJECT(UOutputer, TOutputer)
public:
    virtual void Attach() = 0;
    virtual void Clear() {}
    // A log file that cannot be written does not end the run: the failure goes to the
    // global log instead.
    virtual void Output(const QString &text);

    void SetLogFileName(const QString &name) { LogFileName = name; }

    // Empty: no file.
    QString LogFileName;
};
