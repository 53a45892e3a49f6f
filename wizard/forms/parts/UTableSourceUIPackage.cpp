#include "UTableSourceUIPackage.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

using UUIPackage::FindControl;
using UUIPackage::GetControl;

void TSourceSchemaUIPackage::Bind(QWidget *form)
{
    lblSourceSchema = GetControl<QLabel>(form, QStringLiteral("lblSourceSchema"));
    cbbSourceSchema = GetControl<QComboBox>(form, QStringLiteral("cbbSourceSchema"));
    chkShowViews = GetControl<QCheckBox>(form, QStringLiteral("chkShowViews"));
}

void TSourceTableUIPackage::Bind(QWidget *form)
{
    lblSourceTable = GetControl<QLabel>(form, QStringLiteral("lblSourceTable"));
    cbbSourceTable = GetControl<QComboBox>(form, QStringLiteral("cbbSourceTable"));
    btnShowSourceTableData = FindControl<QAbstractButton>(form, QStringLiteral("btnShowSourceTableData"));
    lblSourceTableError = FindControl<QLabel>(form, QStringLiteral("lblSourceTableError"));
}

TTableSourceUIPackage::TTableSourceUIPackage()
    : m_schemaPackage(std::make_unique<TSourceSchemaUIPackage>()),
      m_tablePackage(std::make_unique<TSourceTableUIPackage>())
{}

TTableSourceUIPackage::~TTableSourceUIPackage() = default;

void TTableSourceUIPackage::Bind(QWidget *form)
{
    m_schemaPackage->Bind(form);
    m_tablePackage->Bind(form);
    if (SetType() != QLatin1String("SetType1To1")) {
        m_schemaPackage->cbbSourceSchema->setEnabled(false);
        m_tablePackage->cbbSourceTable->setEnabled(false);
        m_schemaPackage->chkShowViews->setVisible(false);
    }
}
