#pragma once
// The window layer's registrations, one line a class. RegisterClasses: the part packages and
// controllers into the class registry under their unit-qualified names, which the names the
// product registers per type lead to ("TableDestController" is
// "UTableDestController.TTableDestController"), and the framework classes (set controllers
// and packages, the whole-wizard packages, previews, item maps, the view configuration) with
// a factory, which builds them by shape. RegisterPages: the page forms by their names, with
// the controllers only those pages use. The window path calls both on the process-wide
// factory; window tests with pages of their own call RegisterClasses alone, or register
// their own after these, since a later registration of a name replaces this one.

class TConvertSessionObjectFactory;

namespace UWizardFormsClassInit {
// Registering twice is harmless.
void RegisterClasses(TConvertSessionObjectFactory &factory);
void RegisterPages(TConvertSessionObjectFactory &factory);
} // namespace UWizardFormsClassInit
