#include "foundation/URttiUtil.h"

#include "foundation/ULog.h"
#include "foundation/ULogger.h"

#include <QHash>

namespace {
struct Entry
{
    TRttiUtil::ObjectFactory object;
    TRttiUtil::ComponentFactory component;
};

QHash<QString, Entry> &Classes()
{
    static QHash<QString, Entry> classes;
    return classes;
}

const Entry &FindEntry(const QString &qualifiedName)
{
    const auto it = Classes().constFind(qualifiedName);
    if (it == Classes().constEnd()) {
        const QString text = QStringLiteral("Can not find class type: ") + qualifiedName;
        TLog::Global()->Error(text);
        throw Exception(text);
    }
    return it.value();
}
} // namespace

void TRttiUtil::RegisterObjectFactory(const QString &qualifiedName, ObjectFactory factory)
{
    Classes()[qualifiedName].object = std::move(factory);
}

void TRttiUtil::RegisterComponentFactory(const QString &qualifiedName, ComponentFactory factory)
{
    Classes()[qualifiedName].component = std::move(factory);
}

bool TRttiUtil::IsRegistered(const QString &qualifiedName) { return Classes().contains(qualifiedName); }

std::unique_ptr<TObject> TRttiUtil::CreateObject(const QString &qualifiedName)
{
    const Entry &entry = FindEntry(qualifiedName);
    if (!entry.object)
        throw EInvalidCast(QStringLiteral("Invalid class typecast: ") + qualifiedName
                           + QStringLiteral(" is a component"));
    return std::unique_ptr<TObject>(entry.object());
}

QObject *TRttiUtil::CreateComponent(const QString &qualifiedName, QObject *owner)
{
    const Entry &entry = FindEntry(qualifiedName);
    if (!entry.component)
        throw EInvalidCast(QStringLiteral("Invalid class typecast: ") + qualifiedName
                           + QStringLiteral(" is not a component"));
    return entry.component(owner);
}

QString TRttiUtil::CastErrorText(const QString &from, const QString &to, const QString &actual)
{
    return QStringLiteral("Cast Error: ") + from + QStringLiteral(" to ") + to
           + QStringLiteral(", Real type: ") + actual;
}
