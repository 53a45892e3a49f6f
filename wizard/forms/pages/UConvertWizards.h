#pragma once
// The wizard of each convert type, as the main window's wizard commands make it.

#include <QString>
#include <memory>

class TConvertSessionObjectFactory;
class TConvertTypeOptions;
class TConvertWizard;

namespace UConvertWizards {
// "TableToTable" and "QueryToTable": T1To1Wizard; "TableSetToTable": TNTo1Wizard;
// "TableSetToTableSet": TNToNWizard; any other type raises, naming it. The wizard is built
// (its pages, package, session and view configuration made); no factory means the
// process-wide one.
std::unique_ptr<TConvertWizard> NewWizard(std::unique_ptr<TConvertTypeOptions> typeOptions,
                                          TConvertSessionObjectFactory *factory = nullptr);
std::unique_ptr<TConvertWizard> NewWizard(const QString &convertType,
                                          TConvertSessionObjectFactory *factory = nullptr);
} // namespace UConvertWizards
