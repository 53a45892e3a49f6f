#pragma once
// The date-format matcher of a table destination: a target column takes a date format when
// its field type is a date or time type.

#include "engine/model/UDateFormatMatcher.h"

class TTableStruct;

class TTableDateFormatMatcher final : public TDateFormatMatcher
{
    QM_OBJECT(UTableDateFormatMatcher, TTableDateFormatMatcher)
public:
    // The structure is not owned.
    explicit TTableDateFormatMatcher(TTableStruct *tableStruct) : m_tableStruct(tableStruct) {}

    // The structure's parser, which follows its database kind.
    TDateFormatParser *GetDateFormatParser() const override;
    bool IsEnabled() const override { return true; }
    bool IsDateField(const QString &fieldName) const override;

private:
    TTableStruct *m_tableStruct;
};
