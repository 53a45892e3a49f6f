/*
 * Supplies file destinations with date formats detected from sample rows, using the date parser of
 * the table structure it was given. A detected mask is turned into the parser's database form only
 * when a file can carry it as a date.
 */
#include "wizard/parts/UFileDateFormatMatcher.h"

#include "engine/io/UTableStruct.h"
#include "foundation/UDateFormatParser.h"

TDateFormatParser *TFileDateFormatMatcher::GetDateFormatParser() const
{
    return m_tableStruct->DateParser();
}

QString TFileDateFormatMatcher::DetectFormat(int columnIndex, const TSampleRows &sampleRows) const
{
    TDateFormatParser *parser = GetDateFormatParser();
    if (parser == nullptr)
        return QString();
    const QString mask = parser->DetectColumnFormat(sampleRows, columnIndex);
    // A mask that cannot be detected, any spreadsheet-serial mask ("EXCEL" in any case) or exactly
    // "yyyymm" gives an empty format. The field is then written without a date format.
    if (mask.compare(QLatin1String("CANNOT DETECT"), Qt::CaseInsensitive) == 0 ||
        mask.contains(QLatin1String("EXCEL"), Qt::CaseInsensitive) || mask == QLatin1String("yyyymm"))
        return QString();
    return parser->ToDBFormat(mask);
}
