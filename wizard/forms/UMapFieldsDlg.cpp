/*
 * A fixed-size modal dialog with a field grid. The grid's first column is 52 pixels wide, its last
 * column stretches, and its fifth column (index 4) is hidden. Execute runs the dialog and returns
 * Accepted, which the OK button sets true and the Cancel button sets false before closing.
 */
#include "UMapFieldsDlg.h"

#include "UWizardPages.h"
#include "ui_UMapFieldsDlg.h"

#include <QHeaderView>

TMapFieldsDlg::TMapFieldsDlg(QWidget *parent) : QDialog(parent), m_form(std::make_unique<Ui::MapFieldsDlg>())
{
    m_form->setupUi(this);
    setObjectName(QStringLiteral("MapFieldsDlg"));
    // Fixed to the size setupUi gave the form.
    setFixedSize(size());
    UWizardPages::SetUpGrid(m_form->grdFields);
    m_form->grdFields->setColumnWidth(0, 52);
    m_form->grdFields->horizontalHeader()->setStretchLastSection(true);
    // A map of a whole table carries no NULLIF text: the column stays out of sight.
    m_form->grdFields->setColumnHidden(4, true);
    connect(m_form->OKBtn, &QPushButton::clicked, this, &TMapFieldsDlg::OKBtnClick);
    connect(m_form->CancelBtn, &QPushButton::clicked, this, &TMapFieldsDlg::CancelBtnClick);
}

TMapFieldsDlg::~TMapFieldsDlg() = default;

bool TMapFieldsDlg::Execute()
{
    exec();
    // The flag comes from the buttons, not from exec's result; closing the window another way
    // leaves it as it was before.
    return Accepted;
}

void TMapFieldsDlg::OKBtnClick()
{
    Accepted = true;
    close();
}

void TMapFieldsDlg::CancelBtnClick()
{
    Accepted = false;
    close();
}
