/*
 * Accessors that fail loudly: each throws an Exception named after the class when the session set
 * no source set or Init was not called.
 */
#include "engine/model/UItemMapOptions.h"

#include "engine/model/USourceSetOptions.h"
#include "foundation/UException.h"

int TItemMapOptions::ItemCount() const
{
    if (m_sourceSet == nullptr)
        throw Exception(ClassName() + QStringLiteral(".ItemCount: no source set"));
    return m_sourceSet->ItemCount();
}

TConvertSessionObjectFactory &TItemMapOptions::Factory() const
{
    if (m_factory == nullptr)
        throw Exception(ClassName() + QStringLiteral(".Factory: Init was not called"));
    return *m_factory;
}
