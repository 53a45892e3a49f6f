#pragma once
// A progress monitor that shows nothing: for work that runs unattended (a download of the
// command line) through code written for a display.

#include "engine/io/UProgressMonitor.h"

class TMockProgressMonitor final : public TProgressMonitor
{
    QM_OBJECT(UMockProgressMonitor, TMockProgressMonitor)
public:
    void SetTotal(int total) override {}
    void Progress(int done) override {}
    void Done(int done) override {}
    void Reset() override {}
    void Notify(const QString &text) override {}
    void ShowMessage(const QString &text) override {}
};
