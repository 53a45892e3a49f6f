/*
 * Reads the locale's AM/PM designators and its twelve short month names once, at construction, and
 * keeps a fixed list of English month abbreviations beside them. Every rewrite replaces only the
 * first occurrence of each local word with its English counterpart, with letter case significant.
 * MonthWordToNumber chains the month translation with a second pass that lowers the text and swaps
 * an English abbreviation for its number.
 */
#include "foundation/UDateLocaleTranslator.h"

#include <QDate>

namespace {
// Only the first hit is replaced. An empty source leaves the text as it is: indexOf would match it
// at 0 and insert the replacement at the front.
QString ReplaceFirst(const QString &text, const QString &from, const QString &to)
{
    if (from.isEmpty())
        return text;
    const qsizetype hit = text.indexOf(from);
    if (hit < 0)
        return text;
    QString result = text;
    return result.replace(hit, from.size(), to);
}

// The empty test is needed because contains() finds an empty word in every text.
bool ContainsWord(const QString &text, const QString &word)
{
    return !word.isEmpty() && text.contains(word);
}
} // namespace

TDateLocaleTranslator::TDateLocaleTranslator(const QLocale &locale)
    : AmPmWords(std::make_unique<TStringList>()), LocalMonths(std::make_unique<TStringList>()),
      EnglishMonths(std::make_unique<TStringList>())
{
    // As the locale writes them, not in forced capitals.
    AmPmWords->Add(locale.amText());
    AmPmWords->Add(locale.pmText());
    // Any fixed year serves, since the "MMM" pattern yields only the month's short name.
    for (int month = 1; month <= 12; ++month)
        LocalMonths->Add(locale.toString(QDate(2014, month, 1), QStringLiteral("MMM")));
    EnglishMonths->Assign(TStringList({QStringLiteral("jan"), QStringLiteral("feb"), QStringLiteral("mar"),
                                       QStringLiteral("apr"), QStringLiteral("may"), QStringLiteral("jun"),
                                       QStringLiteral("jul"), QStringLiteral("aug"), QStringLiteral("sep"),
                                       QStringLiteral("oct"), QStringLiteral("nov"), QStringLiteral("dec")}));
}

bool TDateLocaleTranslator::HasAmPmWord(const QString &text) const
{
    // Index 0 holds the AM text and index 1 the PM text, in the order the constructor added them.
    return ContainsWord(text, (*AmPmWords)[0]) || ContainsWord(text, (*AmPmWords)[1]);
}

QString TDateLocaleTranslator::TranslateAmPm(const QString &text) const
{
    return ReplaceFirst(ReplaceFirst(text, (*AmPmWords)[0], QStringLiteral("AM")), (*AmPmWords)[1],
                        QStringLiteral("PM"));
}

bool TDateLocaleTranslator::HasLocalMonth(const QString &text) const
{
    for (const QString &month : *LocalMonths)
        if (ContainsWord(text, month))
            return true;
    return false;
}

QString TDateLocaleTranslator::TranslateMonthNames(const QString &text) const
{
    QString result = text;
    for (int month = 0; month < 12; ++month)
        result = ReplaceFirst(result, (*LocalMonths)[month], (*EnglishMonths)[month]);
    return result;
}

QString TDateLocaleTranslator::MonthWordToNumber(const QString &word) const
{
    QString result = TranslateMonthNames(word);
    // Each pass lowers the text first, because translated names are lowercase but local ones need
    // not be. With an English locale, "Mar" first becomes "mar", then the third pass turns it into
    // "3".
    for (int month = 0; month < 12; ++month)
        result = ReplaceFirst(result.toLower(), (*EnglishMonths)[month], QString::number(month + 1));
    return result;
}
