/*
 * Sets up the table source page's form and a data grid that only shows rows and cannot be edited.
 */
#include "wizard/forms/pages/UOpenTableDlg.h"

#include "ui_UOpenTableDlg.h"
#include "wizard/forms/framework/UGridCells.h"
#include "wizard/forms/pages/UWizardPages.h"

TOpenTableDlg::TOpenTableDlg(QWidget *parent)
    : TWizardDlg(parent), m_form(std::make_unique<Ui::OpenTableDlg>())
{
    UWizardPages::SetUpWorkForm(this, *m_form);
    UGridCells::SetUp(*m_form->grdData);
    m_form->grdData->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

TOpenTableDlg::~TOpenTableDlg() = default;
