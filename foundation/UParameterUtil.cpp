#include "foundation/UParameterUtil.h"

#include <algorithm>

namespace {
bool IsBlank(QChar c)
{
    return c.unicode() <= ' ';
}
} // namespace

qsizetype UParameterUtil::GetParamStr(const QString &text, qsizetype position, QString &token)
{
    token.clear();
    const qsizetype length = text.size();
    qsizetype pos = std::max<qsizetype>(position, 0);
    for (;;) {
        while (pos < length && IsBlank(text.at(pos)))
            ++pos;
        if (pos + 1 < length && text.at(pos) == QLatin1Char('"') && text.at(pos + 1) == QLatin1Char('"'))
            pos += 2;
        else
            break;
    }
    while (pos < length && !IsBlank(text.at(pos))) {
        if (text.at(pos) == QLatin1Char('"')) {
            ++pos;
            while (pos < length && text.at(pos) != QLatin1Char('"'))
                token += text.at(pos++);
            if (pos < length)
                ++pos;
        } else {
            token += text.at(pos++);
        }
    }
    return pos;
}

int UParameterUtil::ParamCount(const QString &text)
{
    QString token;
    qsizetype pos = GetParamStr(text, 0, token);
    int count = 0;
    for (;;) {
        pos = GetParamStr(text, pos, token);
        if (token.isEmpty())
            return count;
        ++count;
    }
}

QString UParameterUtil::ParamStr(const QString &text, int index)
{
    QString token;
    qsizetype pos = 0;
    for (int i = 0; i <= index; ++i) {
        pos = GetParamStr(text, pos, token);
        if (token.isEmpty())
            return QString();
    }
    return token;
}
