#pragma once
// Classifies number and truth texts as exports write them (decimal commas, trailing minus,
// yes/no, hexadecimal, dollar amounts, NumberInt(...) wrappers) and rewrites them as plain
// numbers that the target database accepts.

#include "foundation/UObject.h"

#include <QChar>
#include <QString>

enum TNumberFormat
{
    nfUndefined,
    nfNethedland,
    nfBoolean,
    nfHex,
    nfDollar,
    nfNumberInt,
    nfNumberLong,
    nfNormal
};

// "nfUndefined", "nfNethedland", ...: for the log.
QString NumberFormatName(TNumberFormat format);

class TNumberFormatParser final : public TObject
{
    QM_OBJECT(UNumberFormatParser, TNumberFormatParser)
public:
    // The user locale's decimal separator, taken once.
    TNumberFormatParser();
    explicit TNumberFormatParser(QChar decimalSeparator);

    TNumberFormat DetectFormat(const QString &text) const;
    // The target "DB" (exact) gives the database form in the user's decimal separator, any
    // other target the neutral form with a point. Raises EConvertError for a hexadecimal
    // text beyond the 64-bit range.
    QString Normalize(const QString &text, TNumberFormat format, const QString &target) const;

    QChar GetDecimalSeparator() const { return DecimalSeparator; }

private:
    bool IsNethedland(const QString &text) const;
    QString Convert(const QString &text, TNumberFormat format) const;

    QChar DecimalSeparator;
};
