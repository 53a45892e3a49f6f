#pragma once
// The date-format matcher of a file destination: a file has no column types, so every field
// may take a date format, and a detected mask is kept only where a file can carry it.

#include "engine/model/UDateFormatMatcher.h"

class TTableStruct;

class TFileDateFormatMatcher final : public TDateFormatMatcher
{
    QM_OBJECT(UFileDateFormatMatcher, TFileDateFormatMatcher)
public:
    // The structure is not owned.
    explicit TFileDateFormatMatcher(TTableStruct *tableStruct) : m_tableStruct(tableStruct) {}

    TDateFormatParser *GetDateFormatParser() const override;
    // The column's canonical mask in the parser's database form; empty when it cannot be
    // detected, is a spreadsheet serial or is "yyyymm" (which reads as a plain number).
    QString DetectFormat(int columnIndex, const TSampleRows &sampleRows) const override;
    bool IsEnabled() const override { return true; }
    bool IsDateField(const QString &) const override { return true; }

private:
    TTableStruct *m_tableStruct;
};
