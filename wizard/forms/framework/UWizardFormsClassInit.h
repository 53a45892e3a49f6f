#pragma once
// Registers the window layer's framework classes (set controllers and packages, the
// whole-wizard package, the simple part packages, the null parts, the view configuration)
// with a session object factory, which builds them by shape. The window path calls it on
// the process-wide factory; window tests call it on theirs.

class TConvertSessionObjectFactory;

namespace UWizardFormsClassInit {
void RegisterClasses(TConvertSessionObjectFactory &factory);
} // namespace UWizardFormsClassInit
