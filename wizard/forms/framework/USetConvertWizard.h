#pragma once
// What the two wizards of source sets share: the source-set page (the choice of items), for
// file sets a page that shows the first chosen file, and the Next checks of both. The
// wizards differ in their target page and in the item-map page of a set target.

#include "wizard/forms/framework/UConvertWizard.h"

class TNItemSourceSetController;
class TNItemSourceSetUIPackage;

class TSetConvertWizard : public TConvertWizard
{
    QM_OBJECT(USetConvertWizard, TSetConvertWizard)
public:
    using TConvertWizard::TConvertWizard;

    // True when the set's items are files: the first of them is shown on a page of its own.
    bool HasSourceFirst() const { return m_hasSourceFirst; }
    TWizardDlg *SourceSetDialog() const { return m_sourceSetDialog; }
    // Only when HasSourceFirst.
    TWizardDlg *SourceFirstDialog() const { return m_sourceFirstDialog; }

protected:
    void CreateSourceDialogs() override;
    // The source area's choice package on the source-set page, its source package on the
    // first-source page; the source area must be an N-item set's package.
    void BindSourceDialogs();
    TNItemSourceSetUIPackage *SourceSetPackage() const;
    TNItemSourceSetController *SourceSetController() const;

private:
    void SourceSetNext(TWizardDlg *page);
    void SourceFirstNext(TWizardDlg *page);

    bool m_hasSourceFirst = false;
    TWizardDlg *m_sourceSetDialog = nullptr;
    TWizardDlg *m_sourceFirstDialog = nullptr;
};
