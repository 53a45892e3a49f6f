#pragma once
// Registers the Oracle classes of the database layer with the class registry, so the
// per-kind rule (UDBUtil::GetDBClassName) finds them. Called once at start-up, before the
// application creates its database objects: a static library cannot register itself.

namespace UOracleDBClassInit {
// Registering twice is harmless.
void RegisterClasses();
} // namespace UOracleDBClassInit
