#include "engine/run/ULogConvertOutputer.h"

#include "engine/run/UConvertStatus.h"

void TLogConvertOutputer::HandleError()
{
    Output(Status->ErrorText);
}

void TLogConvertOutputer::HandleMessage()
{
    Output(Status->Message);
}

void TLogConvertOutputer::HandleEnd()
{
    if (!Status->SourceText.isEmpty() && !Status->DestText.isEmpty()) {
        Output(Status->SourceText);
        Output(Status->DestText);
    }
    Output(LogEndText(*Status));
}
