#include "foundation/forms/UFixedPitchFont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

namespace {
bool IsFixedPitch(const QFont &font)
{
    return QFontInfo(font).fixedPitch();
}

QFont InFamily(const QFont &font, const QString &family)
{
    QFont candidate = font;
    candidate.setFamilies({family});
    candidate.setStyleHint(QFont::TypeWriter);
    candidate.setFixedPitch(true);
    return candidate;
}
} // namespace

QFont UFixedPitchFont::Choose(const QFont &preferred)
{
    if (IsFixedPitch(preferred))
        return preferred;
    // A monospace family with a few double-width glyphs (Noto Sans Mono is one) is not fixed
    // pitch to the font system, and a column of SQL or hexadecimal would not line up in it:
    // the common monospace families are tried in turn, then whatever the machine has.
    static const char *const commonFamilies[] = {"DejaVu Sans Mono", "Liberation Mono", "Noto Mono",
                                                 "Courier New",      "Nimbus Mono PS",  "FreeMono",
                                                 "Courier"};
    QStringList families;
    for (const char *family : commonFamilies)
        families << QString::fromLatin1(family);
    for (const QString &family : QFontDatabase::families())
        if (QFontDatabase::isFixedPitch(family) && !families.contains(family))
            families << family;
    for (const QString &family : families) {
        if (!QFontDatabase::hasFamily(family))
            continue;
        const QFont candidate = InFamily(preferred, family);
        if (IsFixedPitch(candidate))
            return candidate;
    }
    return preferred;
}

QFont UFixedPitchFont::Font()
{
    return Choose(QFontDatabase::systemFont(QFontDatabase::FixedFont));
}
