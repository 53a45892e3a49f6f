#pragma once
// The command line's outputer: everything goes to the run log file only.

#include "engine/run/UConvertOutputer.h"

class TLogConvertOutputer : public TConvertOutputer
{
    QM_OBJECT(ULogConvertOutputer, TLogConvertOutputer)
public:
    void HandleError() override;
    void HandleMessage() override;
    void HandleStart() override {}
    void HandleEnd() override;
    void HandleProgress() override {}
};
