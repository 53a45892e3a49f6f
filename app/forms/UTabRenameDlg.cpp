#include "app/forms/UTabRenameDlg.h"

#include "ui_UTabRenameDlg.h"

TTabRenameDlg::TTabRenameDlg(QWidget *parent) : QDialog(parent), m_ui(std::make_unique<Ui::TTabRenameDlg>())
{
    m_ui->setupUi(this);
    connect(m_ui->OKBtn, &QPushButton::clicked, this, &TTabRenameDlg::OKBtnClick);
    connect(m_ui->CancelBtn, &QPushButton::clicked, this, &TTabRenameDlg::CancelBtnClick);
}

TTabRenameDlg::~TTabRenameDlg() = default;

QLabel *TTabRenameDlg::lblCurrentName() const
{
    return m_ui->lblCurrentName;
}

QLineEdit *TTabRenameDlg::edtNewName() const
{
    return m_ui->edtNewName;
}

void TTabRenameDlg::OKBtnClick()
{
    Accepted = true;
    accept();
}

void TTabRenameDlg::CancelBtnClick()
{
    Accepted = false;
    reject();
}
