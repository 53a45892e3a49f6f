#pragma once
// Registers the wizard's page forms (summary and run pages by their class names, the source
// and target pages of tables, queries and schemas) and the rows-selection and misc
// controllers with a session object factory. The window path calls it after the framework's
// classes; a later registration of a name replaces this one.

class TConvertSessionObjectFactory;

namespace UWizardPagesClassInit {
void RegisterPages(TConvertSessionObjectFactory &factory);
} // namespace UWizardPagesClassInit
