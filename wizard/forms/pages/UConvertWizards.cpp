/*
 * Maps a convert type name to the wizard class that handles it and builds that class through
 * TConvertWizard::Create with the given factory. The string overload first turns the name into
 * type options.
 */
#include "wizard/forms/pages/UConvertWizards.h"

#include "engine/model/UConvertTypeOptions.h"
#include "foundation/UException.h"
#include "wizard/forms/pages/U1To1Wizard.h"
#include "wizard/forms/pages/UNTo1Wizard.h"
#include "wizard/forms/pages/UNToNWizard.h"

std::unique_ptr<TConvertWizard> UConvertWizards::NewWizard(std::unique_ptr<TConvertTypeOptions> typeOptions,
                                                           TConvertSessionObjectFactory *factory)
{
    // Null options give an empty type, which matches no branch and raises with an empty name.
    const QString convertType = typeOptions != nullptr ? typeOptions->ConvertType : QString();
    if (convertType == QLatin1String("TableToTable") || convertType == QLatin1String("QueryToTable"))
        return TConvertWizard::Create<T1To1Wizard>(std::move(typeOptions), factory);
    if (convertType == QLatin1String("TableSetToTable"))
        return TConvertWizard::Create<TNTo1Wizard>(std::move(typeOptions), factory);
    if (convertType == QLatin1String("TableSetToTableSet"))
        return TConvertWizard::Create<TNToNWizard>(std::move(typeOptions), factory);
    throw Exception(QStringLiteral("UConvertWizards.NewWizard Error ConvertType: ") + convertType);
}

std::unique_ptr<TConvertWizard> UConvertWizards::NewWizard(const QString &convertType,
                                                           TConvertSessionObjectFactory *factory)
{
    // The built options go through the same dispatch, where the names are compared exactly, with
    // case.
    return NewWizard(TConvertTypeOptions::NewFromConvertType(convertType), factory);
}
