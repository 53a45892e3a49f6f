#pragma once
// The user locale's short month names and AM/PM designators, and their English forms:
// dates typed in the user's language reach the database in the words it understands.

#include "foundation/UObject.h"
#include "foundation/UStringList.h"

#include <QLocale>
#include <QString>
#include <memory>

class TDateLocaleTranslator final : public TObject
{
    QM_OBJECT(UDateLocaleTranslator, TDateLocaleTranslator)
public:
    // The words are taken from the locale once; by default the user's (QLocale's default).
    explicit TDateLocaleTranslator(const QLocale &locale = QLocale());

    // Both compare with letter case significant; an empty designator or name never counts.
    bool HasAmPmWord(const QString &text) const;
    // The first morning designator becomes "AM", then the first afternoon one "PM".
    QString TranslateAmPm(const QString &text) const;
    bool HasLocalMonth(const QString &text) const;
    // Month by month in calendar order, the first local short name becomes "jan" ... "dec".
    QString TranslateMonthNames(const QString &text) const;
    // "1" to "12" for a month word in the local or the English form; otherwise what remains
    // of the word after the replacements.
    QString MonthWordToNumber(const QString &word) const;

    const TStringList &GetAmPmWords() const { return *AmPmWords; }
    const TStringList &GetLocalMonths() const { return *LocalMonths; }

private:
    std::unique_ptr<TStringList> AmPmWords;
    std::unique_ptr<TStringList> LocalMonths;
    std::unique_ptr<TStringList> EnglishMonths;
};
