/*
 * Binds the table source part's controls to the form by object name. GetControl is used for the
 * controls every page has, and FindControl for the show-data button and the error line, which a
 * page may lack. The part's package creates its two halves in its constructor and registers them
 * with AddPart. Its Bind then locks the schema and table choices when the set type is not
 * one-to-one.
 */
#include "wizard/forms/parts/UTableSourceUIPackage.h"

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
    : m_schemaPackage(AddPart(std::make_unique<TSourceSchemaUIPackage>())),
      m_tablePackage(AddPart(std::make_unique<TSourceTableUIPackage>()))
{}

void TTableSourceUIPackage::Bind(QWidget *form)
{
    TSourceUIPackage::Bind(form);
    // Any set type other than "SetType1To1" disables both combos and hides the show-views box,
    // while the show-data button stays as it is.
    if (SetType() != QLatin1String("SetType1To1")) {
        m_schemaPackage->cbbSourceSchema->setEnabled(false);
        m_tablePackage->cbbSourceTable->setEnabled(false);
        m_schemaPackage->chkShowViews->setVisible(false);
    }
}
