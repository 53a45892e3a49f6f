/*
 * Sets up the query source page: a read-only data grid and a wrap button kept in step with the SQL
 * editor's word wrap.
 */
#include "wizard/forms/pages/UOpenQueryDlg.h"

#include "ui_UOpenQueryDlg.h"
#include "wizard/forms/framework/UGridCells.h"
#include "wizard/forms/pages/UWizardPages.h"

TOpenQueryDlg::TOpenQueryDlg(QWidget *parent)
    : TWizardDlg(parent), m_form(std::make_unique<Ui::OpenQueryDlg>())
{
    UWizardPages::SetUpWorkForm(this, *m_form);
    UGridCells::SetUp(*m_form->grdData);
    m_form->grdData->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The button starts from the editor's current wrap state, and each toggle then sets the
    // editor's wrap.
    m_form->tbWrap->setChecked(m_form->edtSql->WordWrap());
    connect(m_form->tbWrap, &QToolButton::toggled, m_form->edtSql, &TSqlEditor::SetWordWrap);
}

TOpenQueryDlg::~TOpenQueryDlg() = default;
