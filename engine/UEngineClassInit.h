#pragma once
// The engine library's registrations, one line a class. RegisterClasses puts the Oracle
// writer and date-format parser into the class registry, where the per-kind rule finds them;
// the program's main calls it before anything runs. RegisterFrameworkClasses gives a session
// object factory the run's executor and the command line's outputer, which it builds by
// class name; the product's factory calls it. A static library cannot register itself.

class TConvertSessionObjectFactory;

namespace UEngineClassInit {
// Registering twice is harmless.
void RegisterClasses();
void RegisterFrameworkClasses(TConvertSessionObjectFactory &factory);
} // namespace UEngineClassInit
