#pragma once
// The test database kind "Sqlite": the per-kind classes built on the base classes with
// what SQLite needs, so engine tests run end to end on real database files.

namespace UTestKind {
// Registers every class of the test kind with the class registry; harmless to repeat.
void RegisterDatabaseClasses();
} // namespace UTestKind
