#pragma once
// Date masks in Oracle's syntax ("YYYY-MM-DD HH24:MI:SS.FF6", quoted literal T, TZH:TZM)
// and the Oracle expressions that turn a bound text of such a mask into a date or timestamp.

#include "foundation/UDateFormatParser.h"

class TOracleDateFormatParser final : public TDateFormatParser
{
    QM_OBJECT(UOracleDateFormatParser, TOracleDateFormatParser)
public:
    QString ToDBFormat(const QString &mask) const override;
    // A bare mask, or an expression with the word "ParamName" where the parameter goes.
    QString GetConvertExpression(const QString &mask, int fieldType) const override;

protected:
    // Seven fraction digits, with or without a zone, which Oracle's conversions do not read.
    void InitSpecialFormats() override;
    // Cuts the fraction to six digits.
    void AdjustSpecialValue() override;
    // Local AM/PM words and month names in English, ISODate wrappers removed, "sysdate" the
    // current time in the given mask.
    void NormalizeValue() override;
    bool NormalizesValues() const override { return true; }
    // Only words (AM/PM, month names), ISODate wrappers and "sysdate" are normalized, and
    // only under masks that hold such words: a text of digits has none of them.
    bool NormalizesFixedTexts(const QString &resolvedMask) const override;
};
