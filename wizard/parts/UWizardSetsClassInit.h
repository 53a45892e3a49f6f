#pragma once
// Registers the set and item-map classes: the schema choice, the schema container and the
// table item-map columns with the class registry under their unit-qualified names
// ("USchemaChoiceOptions.TSchemaChoiceOptions"), and the sets and item maps, which the
// session object factory builds by session shape, with the factory. The product's factory
// calls it from its RegisterClasses.

class TConvertSessionObjectFactory;

namespace UWizardSetsClassInit {
// Registering twice is harmless.
void RegisterClasses(TConvertSessionObjectFactory &factory);
} // namespace UWizardSetsClassInit
