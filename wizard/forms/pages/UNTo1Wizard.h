#pragma once
// The wizard of similar source items into one target: the source-set page, the target page
// with the column map of the first item, the summary with the preview, and the run. Every
// item writes into the same target, prepared once before the first and finished once after
// the last.

#include "wizard/forms/framework/USetConvertWizard.h"

class TNTo1Wizard final : public TSetConvertWizard
{
    QM_OBJECT(UNTo1Wizard, TNTo1Wizard)
public:
    using TSetConvertWizard::TSetConvertWizard;

protected:
    void CreateItemMapDialog() override {}
    void FillSteps() override;
    void BindDialogs() override;
    void AfterCreateSession() override;
    void DestNext(TWizardDlg *page) override;
};
