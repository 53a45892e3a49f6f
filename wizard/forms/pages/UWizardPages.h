#pragma once
// What every page form of the copy wizards does to set itself up. Each page is the wizard
// frame (step list, Back, Next, Cancel) with its own Designer form in the frame's work panel;
// the part packages find the form's controls by name, and the parts that bind them fill and
// read them.

#include "foundation/forms/UAccessibleNames.h"
#include "wizard/forms/framework/UWizardDlg.h"

#include <QLayout>

class QLineEdit;
class QToolButton;

namespace UWizardPages {
// Sets the form up in the page's work panel.
template <typename TForm> void SetUpWorkForm(TWizardDlg *page, TForm &form)
{
    auto *work = new QWidget(page->WorkPanel());
    form.setupUi(work);
    page->WorkPanel()->layout()->addWidget(work);
    UAccessibleNames::NameFromLabels(work);
}
// The log file is chosen, never typed: the browse button fills the read-only edit.
void WireLogFileBrowse(QToolButton *browse, QLineEdit *edit);
} // namespace UWizardPages
