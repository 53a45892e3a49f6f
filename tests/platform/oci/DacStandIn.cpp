// Until the data-access layer's own implementation of TDacValue and of the provider table
// is merged, the Oracle tests link this minimal stand-in. Only what the provider and its
// tests call is here.

#include "UDacProvider.h"
#include "UDacTypes.h"
#include "UException.h"
#include "UTimeUtil.h"

#include <map>

TDacValue TDacValue::FromBoolean(bool value)
{
    TDacValue result;
    result.m_value = value;
    return result;
}

TDacValue TDacValue::FromInteger(qint64 value)
{
    TDacValue result;
    result.m_value = value;
    return result;
}

TDacValue TDacValue::FromFloat(double value)
{
    TDacValue result;
    result.m_value = value;
    return result;
}

TDacValue TDacValue::FromDecimal(const QString &exactText)
{
    TDacValue result;
    result.m_value = TDecimalText{exactText};
    return result;
}

TDacValue TDacValue::FromString(const QString &value)
{
    TDacValue result;
    result.m_value = value;
    return result;
}

TDacValue TDacValue::FromDate(const QDate &value)
{
    TDacValue result;
    result.m_value = value;
    return result;
}

TDacValue TDacValue::FromTime(const QTime &value)
{
    TDacValue result;
    result.m_value = value;
    return result;
}

TDacValue TDacValue::FromDateTime(const QDateTime &value)
{
    TDacValue result;
    result.m_value = value;
    return result;
}

TDacValue TDacValue::FromTimeStamp(const TSQLTimeStamp &value)
{
    TDacValue result;
    result.m_value = value;
    return result;
}

TDacValue TDacValue::FromTimeStampOffset(const TSQLTimeStampOffset &value)
{
    TDacValue result;
    result.m_value = value;
    return result;
}

TDacValue TDacValue::FromBytes(const QByteArray &value)
{
    TDacValue result;
    result.m_value = value;
    return result;
}

QString TDacValue::AsString() const
{
    switch (GetKind()) {
    case vkNull:
        return QString();
    case vkBoolean:
        return std::get<bool>(m_value) ? QStringLiteral("True") : QStringLiteral("False");
    case vkInteger:
        return QString::number(std::get<qint64>(m_value));
    case vkFloat:
        return QString::number(std::get<double>(m_value), 'g', QLocale::FloatingPointShortest);
    case vkDecimal:
        return std::get<TDecimalText>(m_value).Text;
    case vkString:
        return std::get<QString>(m_value);
    case vkDate:
        return std::get<QDate>(m_value).toString(QStringLiteral("yyyy-MM-dd"));
    case vkTime:
        return std::get<QTime>(m_value).toString(QStringLiteral("HH:mm:ss"));
    case vkDateTime:
        return std::get<QDateTime>(m_value).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case vkTimeStamp:
        return UTimeUtil::SQLTimeStampToText(std::get<TSQLTimeStamp>(m_value));
    case vkTimeStampOffset:
        return UTimeUtil::SQLTimeStampOffsetToText(std::get<TSQLTimeStampOffset>(m_value));
    case vkBytes:
        return QString::fromLatin1(std::get<QByteArray>(m_value));
    }
    return QString();
}

bool TDacValue::AsBoolean() const
{
    if (GetKind() == vkBoolean)
        return std::get<bool>(m_value);
    return AsInteger() != 0;
}

qint64 TDacValue::AsInteger() const
{
    if (GetKind() == vkInteger)
        return std::get<qint64>(m_value);
    if (GetKind() == vkBoolean)
        return std::get<bool>(m_value) ? 1 : 0;
    bool ok = false;
    const qint64 result = AsString().toLongLong(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("Not an integer: ") + AsString());
    return result;
}

double TDacValue::AsFloat() const
{
    if (GetKind() == vkFloat)
        return std::get<double>(m_value);
    bool ok = false;
    const double result = AsString().toDouble(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("Not a number: ") + AsString());
    return result;
}

QString TDacValue::AsDecimalText() const
{
    return AsString();
}

QDateTime TDacValue::AsDateTime() const
{
    switch (GetKind()) {
    case vkDate:
        return QDateTime(std::get<QDate>(m_value), QTime(0, 0));
    case vkTime:
        return QDateTime(QDate(1899, 12, 30), std::get<QTime>(m_value));
    case vkDateTime:
        return std::get<QDateTime>(m_value);
    default:
        throw EConvertError(QStringLiteral("Not a date-time: ") + AsString());
    }
}

TSQLTimeStamp TDacValue::AsTimeStamp() const
{
    if (GetKind() == vkTimeStamp)
        return std::get<TSQLTimeStamp>(m_value);
    throw EConvertError(QStringLiteral("Not a timestamp: ") + AsString());
}

TSQLTimeStampOffset TDacValue::AsTimeStampOffset() const
{
    if (GetKind() == vkTimeStampOffset)
        return std::get<TSQLTimeStampOffset>(m_value);
    throw EConvertError(QStringLiteral("Not a timestamp with offset: ") + AsString());
}

QByteArray TDacValue::AsBytes() const
{
    if (GetKind() == vkBytes)
        return std::get<QByteArray>(m_value);
    return AsString().toUtf8();
}

namespace {
std::map<QString, UDacProviders::DriverFactory> &Factories()
{
    static std::map<QString, UDacProviders::DriverFactory> factories;
    return factories;
}
} // namespace

void UDacProviders::Register(const QString &providerName, DriverFactory factory)
{
    Factories()[providerName] = std::move(factory);
}

bool UDacProviders::IsRegistered(const QString &providerName)
{
    return Factories().count(providerName) != 0;
}

std::unique_ptr<IDacDriverConnection> UDacProviders::CreateDriverConnection(const QString &providerName)
{
    auto found = Factories().find(providerName);
    if (found == Factories().end())
        throw EDatabaseError(QStringLiteral("Provider is not registered: ") + providerName);
    return found->second();
}
