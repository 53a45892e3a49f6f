#include "wizard/forms/parts/UMapFieldsDlg.h"

#include "ui_UMapFieldsDlg.h"
#include "wizard/forms/framework/UGridCells.h"

#include <QHeaderView>
#include <utility>

TMapFieldsDlg::TMapFieldsDlg(QWidget *parent) : QDialog(parent), m_form(std::make_unique<Ui::MapFieldsDlg>())
{
    m_form->setupUi(this);
    setObjectName(QStringLiteral("MapFieldsDlg"));
    setFixedSize(size());
    UGridCells::SetUp(*m_form->grdFields);
    // Widths that show every header whole in the dialog's width once the hidden NULLIF
    // column has given its room to the source, destination and format columns.
    for (const auto &[column, width] : {std::pair{0, 52}, {1, 90}, {2, 110}, {3, 84}, {4, 60}})
        m_form->grdFields->setColumnWidth(column, width);
    m_form->grdFields->horizontalHeader()->setStretchLastSection(true);
    connect(m_form->OKBtn, &QPushButton::clicked, this, &TMapFieldsDlg::OKBtnClick);
    connect(m_form->CancelBtn, &QPushButton::clicked, this, &TMapFieldsDlg::CancelBtnClick);
}

TMapFieldsDlg::~TMapFieldsDlg() = default;

bool TMapFieldsDlg::Execute()
{
    exec();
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
