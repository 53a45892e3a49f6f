#pragma once
// Decides which destination fields get a date format on the field-map page, and detects the
// format of a source column from the sample rows. The base matcher matches nothing; the
// table destination's asks its target structure, the file destination's takes every field.

#include "engine/io/UDataReader.h"
#include "foundation/UObject.h"

#include <QString>

class TDateFormatParser;
class TStringList;

class TDateFormatMatcher : public TObject
{
    QM_OBJECT(UDateFormatMatcher, TDateFormatMatcher)
public:
    explicit TDateFormatMatcher(TDateFormatParser *parser = nullptr) : m_parser(parser) {}

    // The parser is not owned; subclasses answer the parser of their table structure.
    virtual TDateFormatParser *GetDateFormatParser() const { return m_parser; }
    // The database mask the parser detects for the column of the sample rows.
    virtual QString DetectFormat(int columnIndex, const TSampleRows &sampleRows) const;
    virtual bool IsEnabled() const { return false; }
    virtual bool IsDateField(const QString &fieldName) const { return false; }

    // Empty unless the matcher is enabled, the field is a date field and there is a parser.
    QString MatchFormat(const QString &fieldName, int columnIndex, const TSampleRows &sampleRows) const;
    // The parser's known formats for the page's format column; empty without a parser.
    TStringList GetFormatList() const;

    void SetDateFormatParser(TDateFormatParser *parser) { m_parser = parser; }

private:
    TDateFormatParser *m_parser; // not owned
};
