#pragma once
// Makes the run layer's framework classes (the session executor and the command line's
// outputer) known to a session object factory, which builds them by class name.

class TConvertSessionObjectFactory;

namespace URunClassInit {
// Registering twice is harmless.
void RegisterFrameworkClasses(TConvertSessionObjectFactory &factory);
} // namespace URunClassInit
