/*
 * Answers date-format questions for a table destination by passing them to the table structure it
 * was given.
 */
#include "wizard/parts/UTableDateFormatMatcher.h"

#include "engine/io/UTableStruct.h"

TDateFormatParser *TTableDateFormatMatcher::GetDateFormatParser() const
{
    return m_tableStruct->DateParser();
}

bool TTableDateFormatMatcher::IsDateField(const QString &fieldName) const
{
    return m_tableStruct->IsDateTimeField(fieldName);
}
