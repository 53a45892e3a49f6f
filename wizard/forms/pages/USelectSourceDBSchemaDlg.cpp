/*
 * Lays out the first page of the set wizards. The form goes into the work panel, the table grid
 * gets the shared cell setup with a stretched last column, and Back is hidden.
 */
#include "wizard/forms/pages/USelectSourceDBSchemaDlg.h"

#include "ui_USelectSourceDBSchemaDlg.h"
#include "wizard/forms/framework/UGridCells.h"
#include "wizard/forms/pages/UWizardPages.h"

#include <QHeaderView>

TSelectSourceDBSchemaDlg::TSelectSourceDBSchemaDlg(QWidget *parent)
    : TWizardDlg(parent), m_form(std::make_unique<Ui::SelectSourceDBSchemaDlg>())
{
    UWizardPages::SetUpWorkForm(this, *m_form);
    UGridCells::SetUp(*m_form->grdTableList);
    m_form->grdTableList->horizontalHeader()->setStretchLastSection(true);
    BackButton()->hide();
}

TSelectSourceDBSchemaDlg::~TSelectSourceDBSchemaDlg() = default;
