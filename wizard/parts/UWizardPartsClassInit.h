#pragma once
// Registers the option models of the source and destination parts with the class registry
// under their unit-qualified names ("UTableSourceOptions.TTableSourceOptions"), which the
// session object factory creates them by. The product's factory calls it; a static library
// cannot register itself.

namespace UWizardPartsClassInit {
// Registering twice is harmless.
void RegisterClasses();
} // namespace UWizardPartsClassInit
