#include "foundation/UBoolText.h"

#include "foundation/UException.h"
#include "foundation/UStringUtil.h"

#include <cmath>

bool UBoolText::TryRead(const QString &text, bool &value)
{
    const QString trimmed = UStringUtil::Trim(text);
    if (trimmed.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
        value = true;
        return true;
    }
    if (trimmed.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
        value = false;
        return true;
    }
    bool isNumber = false;
    const double number = trimmed.toDouble(&isNumber);
    // Qt reads "nan" and "inf" as numbers; no boolean is written so.
    if (!isNumber || !std::isfinite(number))
        return false;
    value = number != 0.0;
    return true;
}

bool UBoolText::ReadOr(const QString &text, bool otherwise)
{
    bool value = otherwise;
    return TryRead(text, value) ? value : otherwise;
}

bool UBoolText::Read(const QString &text)
{
    bool value = false;
    if (!TryRead(text, value))
        throw EConvertError(QStringLiteral("'%1' is not a valid boolean value").arg(text));
    return value;
}

QString UBoolText::ListPart(bool value)
{
    return value ? QStringLiteral("-1") : QStringLiteral("0");
}

bool UBoolText::ReadListPart(const QString &text)
{
    return Read(text);
}

QString UBoolText::CatalogFlag(bool value)
{
    return value ? QStringLiteral("-1") : QStringLiteral("0");
}

bool UBoolText::ReadCatalogFlag(const QString &text)
{
    return text == QLatin1String("-1") || text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}
