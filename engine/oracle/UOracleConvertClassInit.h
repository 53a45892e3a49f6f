#pragma once
// Registers the engine's Oracle classes (writer, date parser) with the class registry, so
// the per-kind rule finds them. Called once at start-up: a static library cannot register
// itself.

namespace UOracleConvertClassInit {
// Registering twice is harmless.
void RegisterClasses();
} // namespace UOracleConvertClassInit
