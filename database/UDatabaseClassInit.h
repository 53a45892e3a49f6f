#pragma once
// The database library's registrations, one line a class: the Oracle kind's classes go into
// the class registry, where the per-kind rule (UDBUtil::GetDBClassName) finds them, and its
// provider into the data-access layer. The program's main calls it once at start-up, before
// the application creates its database objects: a static library cannot register itself.

namespace UDatabaseClassInit {
// Registering twice is harmless.
void RegisterClasses();
} // namespace UDatabaseClassInit
