#pragma once

#include "foundation/ULogAppender.h"
#include "foundation/UStringList.h"

#include <memory>

// Keeps timestamped lines in memory for the error and debug captures. The cap is checked
// only every 1,001 appends, so between checks the text may grow past MaxLength.
class TMemoryLogAppender final : public TLogAppender
{
public:
    TMemoryLogAppender();
    void Append(const QString &message) override;
    QString GetText() const;
    void Clear();

    std::int32_t AppendCount = 0;
    std::unique_ptr<TStringList> Lines;
    std::int32_t MaxLength = 0;
};
