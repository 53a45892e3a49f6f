/*
 * Gives parts the source and target database objects and their reader and writer factories as
 * references, and raises a named error when one has not been set.
 */
#include "wizard/parts/UPartObjects.h"

#include "database/UDBObjectFactory.h"
#include "engine/io/UDBConvertObjectFactory.h"
#include "foundation/UException.h"

namespace {
// Returns the object, or raises "The <name> is not set", for example "The target writer factory is
// not set".
template <typename T> T &Required(T *object, const char *name)
{
    if (object == nullptr)
        throw Exception(QStringLiteral("The %1 is not set").arg(QLatin1String(name)));
    return *object;
}
} // namespace

TDBObjectFactory &UPartObjects::SourceDB()
{
    return Required(SourceDBObject, "source database object");
}

TDBObjectFactory &UPartObjects::TargetDB()
{
    return Required(TargetDBObject, "target database object");
}

TDBConvertObjectFactory &UPartObjects::SourceConvertFactory()
{
    return Required(SourceConvertObjectFactory, "source reader factory");
}

TDBConvertObjectFactory &UPartObjects::TargetConvertFactory()
{
    return Required(TargetConvertObjectFactory, "target writer factory");
}
