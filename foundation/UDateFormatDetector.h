#pragma once
// Recognises the layout of one date or time text and names it by a mask in Oracle's
// date-format words. The same ordered table serves the date parser, which splits texts by
// a mask's expression; the first row that matches wins, so the order is part of the rule.

#include "foundation/UObject.h"

#include <QRegularExpression>
#include <QString>
#include <vector>

// The building blocks of the table's expressions. The parser recognises a capturing group
// by its exact text, so these texts are shared rather than retyped.
namespace DatePieces {
inline const QString YEAR_4_REG = QStringLiteral("(\\d{4})");
inline const QString YEAR_2_REG = QStringLiteral("(\\d{2})");
inline const QString MONTH_D_REG = QStringLiteral("(1[0-2]|0?[0-9])");
inline const QString MONTH_D_2_REG = QStringLiteral("(1[0-2]|0[0-9])");
inline const QString MONTH_W_REG = QStringLiteral("([^\\d\\s\\-\\\\]*)");
// "[1|2]" also accepts a bar; the pieces stay as they were written, since the parser and
// stored column masks depend on these exact texts.
inline const QString DAY_REG = QStringLiteral("([1|2][0-9]|3[0-1]|0?[0-9])");
inline const QString DAY_2_REG = QStringLiteral("([1|2][0-9]|3[0-1]|0[0-9])");
inline const QString HOUR_REG = QStringLiteral("(2[0-4]|1[0-9]|0?[0-9])");
inline const QString MINUTE_REG = QStringLiteral("([0-5]?[0-9])");
inline const QString SECOND_REG = QStringLiteral("(0?[0-9]|[1-5][0-9])");
inline const QString F3_REG = QStringLiteral("(\\d{3})");
inline const QString F6_REG = QStringLiteral("(\\d{6})");
inline const QString F7_REG = QStringLiteral("(\\d{7})");
inline const QString F9_REG = QStringLiteral("(\\d{9})");
inline const QString AMPM_WORD = QStringLiteral("([^\\d\\s]*)");
inline const QString TZ_OFFSET = QStringLiteral("[+|-]?(2[0-4]|1[0-9]|0?[0-9]):?([0-5]?[0-9])?");
// The century group in front of a two-digit year ("yyyymmdd").
inline const QString CENTURY = QStringLiteral("(19|20)");
} // namespace DatePieces

struct TDateFormatRow
{
    QString Expression;
    QString Mask;
    // Compiled once: detection runs for every sample value of every date column.
    QRegularExpression Regex;
};

class TDateFormatDetector final : public TObject
{
    QM_OBJECT(UDateFormatDetector, TDateFormatDetector)
public:
    TDateFormatDetector();

    // The mask of the first matching row, or "Cannot Detect".
    QString Detect(const QString &text) const;

    // One table for the process, made at its first use: its expressions are compiled once,
    // on their first match, however many parsers a session makes.
    const std::vector<TDateFormatRow> &GetFormats() const;

    static QString CannotDetect() { return QStringLiteral("Cannot Detect"); }
    // Blanks trimmed, a to z in capitals, one level of double then single quotes removed.
    static QString PrepareText(const QString &text);
};
