/*
 * Builds the run page of sets on the OutputAllDlg form instead of the base form. The TOtherForm
 * tag skips the base form, and then the same run controls are wired from this form.
 */
#include "wizard/forms/pages/UOutputAllDlg.h"

#include "ui_UOutputAllDlg.h"
#include "wizard/forms/pages/UWizardPages.h"

TOutputAllDlg::TOutputAllDlg(QWidget *parent)
    : TOutputDlg(parent, TOtherForm{}), m_allForm(std::make_unique<Ui::OutputAllDlg>())
{
    UWizardPages::SetUpWorkForm(this, *m_allForm);
    WireRunControls({m_allForm->btnStop, m_allForm->btnClose, m_allForm->btnSaveConfig, m_allForm->btnView,
                     m_allForm->memOutput, m_allForm->pnlRunButtons});
}

TOutputAllDlg::~TOutputAllDlg() = default;
