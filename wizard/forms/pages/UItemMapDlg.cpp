/*
 * Sets up the item map page's form and its table grid, with the run-only columns hidden until a
 * run shows them.
 */
#include "wizard/forms/pages/UItemMapDlg.h"

#include "ui_UItemMapDlg.h"
#include "wizard/forms/framework/UGridCells.h"
#include "wizard/forms/pages/UWizardPages.h"

#include <QHeaderView>

TItemMapDlg::TItemMapDlg(QWidget *parent) : TWizardDlg(parent), m_form(std::make_unique<Ui::ItemMapDlg>())
{
    UWizardPages::SetUpWorkForm(this, *m_form);
    QTableWidget *grid = m_form->grdTables;
    UGridCells::SetUp(*grid);
    grid->setColumnWidth(0, 52);
    // "Result" and "Rows" show only while and after a run.
    grid->setColumnHidden(4, true);
    grid->setColumnHidden(5, true);
    // The last visible column stretches to fill the rest of the grid's width.
    grid->horizontalHeader()->setStretchLastSection(true);
}

TItemMapDlg::~TItemMapDlg() = default;
