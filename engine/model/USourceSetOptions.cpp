#include "engine/model/USourceSetOptions.h"

#include "engine/model/UConvertSessionObjectFactory.h"
#include "engine/model/USourceOptions.h"
#include "foundation/UException.h"

TSourceSetOptions::TSourceSetOptions(const QString &sourceType) : m_sourceType(sourceType) {}

TSourceSetOptions::~TSourceSetOptions() = default;

void TSourceSetOptions::Init(TConvertSessionObjectFactory &factory)
{
    m_factory = &factory;
    m_sourceOptions = factory.NewSourceOptions(m_sourceType);
}

TConvertSessionObjectFactory &TSourceSetOptions::Factory() const
{
    if (m_factory == nullptr)
        throw Exception(ClassName() + QStringLiteral(".Factory: Init was not called"));
    return *m_factory;
}
