#pragma once
// The wizard of a set of source items into a set of targets (a schema into a schema): the
// source-set page, the target-set page, the item map (which source item goes where, and
// during the run how each went), the summary, and the run, whose View shows the last
// written item.

#include "wizard/forms/framework/USetConvertWizard.h"

class TItemMapDlg;

class TNToNWizard final : public TSetConvertWizard
{
    QM_OBJECT(UNToNWizard, TNToNWizard)
public:
    using TSetConvertWizard::TSetConvertWizard;
    TItemMapDlg *ItemMapDialog() const { return m_itemMapDialog; }

protected:
    void CreateItemMapDialog() override;
    void FillSteps() override;
    void BindDialogs() override;
    void AfterCreateUIPackage() override;
    void DestNext(TWizardDlg *page) override;

private:
    void ItemMapNext(TWizardDlg *page);

    TItemMapDlg *m_itemMapDialog = nullptr;
};
