/*
 * Line-break translation for session values: encoding and normalizing share one scan that treats
 * CR LF, LF and a lone CR as one break each, and decoding is a plain replacement of the mark.
 */
#include "engine/model/USessionFileText.h"

namespace {
const QString LineBreakMark = QStringLiteral("{<br>}");
const QString CrLf = QStringLiteral("\r\n");

QString ReplaceLineBreaks(const QString &text, const QString &replacement)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            // CR LF is taken as a pair, so "a\r\nb" gives one mark, not two.
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            result += replacement;
        } else if (c == QLatin1Char('\n')) {
            result += replacement;
        } else {
            result += c;
        }
    }
    return result;
}
} // namespace

QString USessionFileText::EncodeLineBreaks(const QString &text)
{
    return ReplaceLineBreaks(text, LineBreakMark);
}

QString USessionFileText::DecodeLineBreaks(const QString &text)
{
    QString result = text;
    return result.replace(LineBreakMark, CrLf);
}

QString USessionFileText::NormalizeLineBreaks(const QString &text)
{
    return ReplaceLineBreaks(text, CrLf);
}
