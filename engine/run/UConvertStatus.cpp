/*
 * Times an item's run and fires its events, each one only when a handler is bound.
 */
#include "engine/run/UConvertStatus.h"

#include "foundation/UTimeUtil.h"

double TConvertStatus::Tick()
{
    return UTimeUtil::Tick();
}

void TConvertStatus::Start()
{
    Converted = 0;
    ErrorCount = 0;
    Unmatched = 0;
    NotWritten = 0;
    Message.clear();
    ErrorText.clear();
    StartTick = Tick();
    Fire(OnStart);
}

void TConvertStatus::End()
{
    EndTick = Tick();
    Fire(OnEnd);
}

void TConvertStatus::FixTotal()
{
    // With errors the counted total stays: 10 rows with 2 errors and 8 converted keep Total at 10.
    if (Total != Converted && ErrorCount == 0)
        Total = Converted;
}

void TConvertStatus::Fire(const THandler &handler)
{
    if (handler)
        handler(this);
}
