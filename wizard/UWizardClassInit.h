#pragma once
// The wizard library's registrations, one line a class. RegisterClasses puts the option
// models of the parts, sets and table item-map columns into the class registry under their
// unit-qualified names ("UTableSourceOptions.TTableSourceOptions"), which the session object
// factory creates the names its product registers by ("TableSourceOptions"); it needs no
// factory, so the part tests call it alone. RegisterFrameworkClasses gives a factory the set
// and item-map options it builds by session shape. The product's factory calls both; a static
// library cannot register itself.

class TConvertSessionObjectFactory;

namespace UWizardClassInit {
// Registering twice is harmless.
void RegisterClasses();
void RegisterFrameworkClasses(TConvertSessionObjectFactory &factory);
} // namespace UWizardClassInit
