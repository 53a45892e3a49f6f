/*
 * Lays out the summary page without a preview. The form goes into the work panel, the rows field
 * is hidden and the log-file browse is wired. ShowSummary writes the session's description into
 * the memo.
 */
#include "wizard/forms/pages/USimpleSummaryDlg.h"

#include "engine/model/UConvertSession.h"
#include "ui_USimpleSummaryDlg.h"
#include "wizard/forms/pages/UWizardPages.h"

TSimpleSummaryDlg::TSimpleSummaryDlg(QWidget *parent)
    : TSummaryDlg(parent), m_form(std::make_unique<Ui::SimpleSummaryDlg>())
{
    UWizardPages::SetUpWorkForm(this, *m_form);
    m_form->edtConvertRows->hide();
    UWizardPages::WireLogFileBrowse(m_form->btnLogFile, m_form->edtLogFile);
}

TSimpleSummaryDlg::~TSimpleSummaryDlg() = default;

void TSimpleSummaryDlg::ShowSummary(TConvertSession &session)
{
    m_form->memSummary->setPlainText(session.Description());
}
