/*
 * Two-phase setup for a destination set: the constructor keeps the type, and Init stores the
 * factory and asks it for the current destination options.
 */
#include "engine/model/UDestSetOptions.h"

#include "engine/model/UConvertSessionObjectFactory.h"
#include "engine/model/UDestOptions.h"
#include "foundation/UException.h"

TDestSetOptions::TDestSetOptions(const QString &destType) : m_destType(destType) {}

TDestSetOptions::~TDestSetOptions() = default;

void TDestSetOptions::Init(TConvertSessionObjectFactory &factory)
{
    m_factory = &factory;
    m_destOptions = factory.NewDestOptions(m_destType);
}

TConvertSessionObjectFactory &TDestSetOptions::Factory() const
{
    // A subclass that reaches the factory before Init gets an Exception naming its class.
    if (m_factory == nullptr)
        throw Exception(ClassName() + QStringLiteral(".Factory: Init was not called"));
    return *m_factory;
}
