#pragma once
// The window path registers the database layer's forms here, so a logon asks the class
// registry for its kind's form only when a window needs one.

namespace UDatabaseFormsClassInit {
// Registers TOracleLogonForm as the Oracle kind's "LogonForm" component; harmless to repeat.
void RegisterClasses();
} // namespace UDatabaseFormsClassInit
