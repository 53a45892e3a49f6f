#pragma once
// The date parser of the test kind: SQLite stores dates as text, so the canonical masks
// serve as its own.

#include "foundation/UDateFormatParser.h"

class TSqliteDateFormatParser final : public TDateFormatParser
{
    QM_OBJECT(USqliteDateFormatParser, TSqliteDateFormatParser)
};
