#pragma once
// The application forms library's registrations, one line a class: the main window and the
// batch-file dialog as components of the class registry, which the window path and the
// batch-file creator make by their qualified names ("UMainForm.TMainForm").

namespace UAppFormsClassInit {
// Registering twice is harmless.
void RegisterClasses();
} // namespace UAppFormsClassInit
