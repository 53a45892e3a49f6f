/*
 * Lays out the target page of a schema copy. The form goes into the work panel, and the table-list
 * grid gets the shared cell setup, with its last column stretched to the grid's width.
 */
#include "wizard/forms/pages/USelectDestDBSchemaDlg.h"

#include "ui_USelectDestDBSchemaDlg.h"
#include "wizard/forms/framework/UGridCells.h"
#include "wizard/forms/pages/UWizardPages.h"

#include <QHeaderView>

TSelectDestDBSchemaDlg::TSelectDestDBSchemaDlg(QWidget *parent)
    : TWizardDlg(parent), m_form(std::make_unique<Ui::SelectDestDBSchemaDlg>())
{
    UWizardPages::SetUpWorkForm(this, *m_form);
    UGridCells::SetUp(*m_form->grdTableList);
    m_form->grdTableList->horizontalHeader()->setStretchLastSection(true);
}

TSelectDestDBSchemaDlg::~TSelectDestDBSchemaDlg() = default;
