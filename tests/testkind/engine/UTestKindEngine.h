#pragma once
// Registration of the engine's classes of the test kind "Sqlite".

namespace UTestKind {
// Registers the database classes of the kind as well; harmless to repeat.
void RegisterEngineClasses();
} // namespace UTestKind
