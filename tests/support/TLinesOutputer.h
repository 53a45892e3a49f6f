#pragma once
// Keeps every line the executor and the record loop put out; can press Stop in the middle of
// an item, as the run page's button does through the message pump.

#include "engine/run/ULogConvertOutputer.h"

#include <QStringList>

class TConvertSessionExecutor;

class TLinesOutputer final : public TLogConvertOutputer
{
    QM_OBJECT(TLinesOutputer, TLinesOutputer)
public:
    void Output(const QString &text) override;
    void HandleProgress() override;

    QStringList Lines;
    // Counted over the whole run.
    int StopAtRecord = -1;
    TConvertSessionExecutor *Executor = nullptr;

private:
    int m_progress = 0;
};
