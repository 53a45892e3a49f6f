#pragma once
// The wizard of one source item into one target: the source page (after the open-URL page
// for a source fetched from the web first), the target page with the column map, the
// summary with the preview, and the run.

#include "wizard/forms/framework/UConvertWizard.h"

class TOpenUrlDlg;

class T1To1Wizard final : public TConvertWizard
{
    QM_OBJECT(U1To1Wizard, T1To1Wizard)
public:
    using TConvertWizard::TConvertWizard;

    // Only for a source whose store type is "Url".
    TOpenUrlDlg *UrlDialog() const { return m_urlDialog; }
    TWizardDlg *SourceDialog() const { return m_sourceDialog; }

protected:
    void CreateSourceDialogs() override;
    void CreateItemMapDialog() override {}
    void FillSteps() override;
    void BindDialogs() override;
    void DestNext(TWizardDlg *page) override;
    // A session of a downloaded source opens on its open-URL page.
    void ShowLoadedSession() override;

private:
    bool IsUrlSource() const;
    void UrlNext(TWizardDlg *page);
    void SourceNext(TWizardDlg *page);

    TOpenUrlDlg *m_urlDialog = nullptr;
    TWizardDlg *m_sourceDialog = nullptr;
};
