/*
 * Routes date-format work through the parser that the virtual GetDateFormatParser answers, so
 * subclasses can supply their own; each method gives an empty answer when there is no parser.
 */
#include "engine/model/UDateFormatMatcher.h"

#include "foundation/UDateFormatParser.h"
#include "foundation/UStringList.h"

QString TDateFormatMatcher::DetectFormat(int columnIndex, const TSampleRows &sampleRows) const
{
    TDateFormatParser *parser = GetDateFormatParser();
    return parser == nullptr ? QString() : parser->DetectColumnDBFormat(sampleRows, columnIndex);
}

QString TDateFormatMatcher::MatchFormat(const QString &fieldName, int columnIndex,
                                        const TSampleRows &sampleRows) const
{
    // The virtual gates run first, and the base class is never enabled, so its MatchFormat is
    // always empty. DetectFormat itself does not check IsEnabled.
    if (!IsEnabled() || !IsDateField(fieldName) || GetDateFormatParser() == nullptr)
        return QString();
    return DetectFormat(columnIndex, sampleRows);
}

TStringList TDateFormatMatcher::GetFormatList() const
{
    TDateFormatParser *parser = GetDateFormatParser();
    return parser == nullptr ? TStringList() : parser->GetFormatList();
}
