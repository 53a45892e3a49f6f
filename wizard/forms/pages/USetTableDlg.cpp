#include "wizard/forms/pages/USetTableDlg.h"

#include "ui_USetTableDlg.h"
#include "wizard/forms/framework/UGridCells.h"
#include "wizard/forms/pages/UWizardPages.h"

#include <QHeaderView>
#include <QStyle>

TSetTableDlg::TSetTableDlg(QWidget *parent) : TWizardDlg(parent), m_form(std::make_unique<Ui::SetTableDlg>())
{
    UWizardPages::SetUpWorkForm(this, *m_form);
    UGridCells::SetUp(*m_form->grdFields);
    m_form->btnNewTable->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    m_form->btnRefreshTables->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    m_form->btnNewTable->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_form->btnRefreshTables->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_form->cbbLoadType->setCurrentIndex(0);
    // The update key matters only for the load types that update.
    m_form->lblUpdateKey->hide();
    m_form->cbbUpdateKey->hide();
    m_form->grdFields->setColumnWidth(0, 52);
    // Room for the NULLIF column, which the field map gives to the name columns when the
    // product does not offer it.
    m_form->grdFields->setColumnWidth(1, 100);
    m_form->grdFields->setColumnWidth(2, 100);
    m_form->grdFields->setColumnWidth(3, 110);
    m_form->grdFields->setColumnWidth(4, 60);
    m_form->grdFields->horizontalHeader()->setStretchLastSection(true);
}

TSetTableDlg::~TSetTableDlg() = default;
