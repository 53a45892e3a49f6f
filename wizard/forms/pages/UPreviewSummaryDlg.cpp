/*
 * Shows the summary page of a one-table copy with a read-only preview grid. The constructor lays
 * out the form, keeps the summary memo to six text lines, hides the rows field and wires the
 * log-file browse button. ShowSummary writes the session's description into the memo.
 */
#include "wizard/forms/pages/UPreviewSummaryDlg.h"

#include "engine/model/UConvertSession.h"
#include "ui_UPreviewSummaryDlg.h"
#include "wizard/forms/framework/UGridCells.h"
#include "wizard/forms/pages/UWizardPages.h"

TPreviewSummaryDlg::TPreviewSummaryDlg(QWidget *parent)
    : TSummaryDlg(parent), m_form(std::make_unique<Ui::PreviewSummaryDlg>())
{
    UWizardPages::SetUpWorkForm(this, *m_form);
    UGridCells::SetUp(*m_form->grdPreview);
    m_form->grdPreview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The preview takes the room the summary has on the page without one.
    m_form->memSummary->setMaximumHeight(m_form->memSummary->fontMetrics().height() * 6);
    m_form->edtConvertRows->hide();
    UWizardPages::WireLogFileBrowse(m_form->btnLogFile, m_form->edtLogFile);
}

TPreviewSummaryDlg::~TPreviewSummaryDlg() = default;

void TPreviewSummaryDlg::ShowSummary(TConvertSession &session)
{
    m_form->memSummary->setPlainText(session.Description());
}
