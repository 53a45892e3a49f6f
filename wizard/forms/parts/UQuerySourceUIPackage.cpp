/*
 * Binds the query source part's controls by object name. The editor is fetched with GetControl and
 * the two buttons with FindControl, so the buttons can stay null.
 */
#include "wizard/forms/parts/UQuerySourceUIPackage.h"

#include "foundation/forms/USqlEditor.h"

#include <QAbstractButton>

using UUIPackage::FindControl;
using UUIPackage::GetControl;

void TSourceQueryUIPackage::Bind(QWidget *form)
{
    edtSql = GetControl<TSqlEditor>(form, QStringLiteral("edtSql"));
    btnGetFields = FindControl<QAbstractButton>(form, QStringLiteral("btnGetFields"));
    btnRun = FindControl<QAbstractButton>(form, QStringLiteral("btnRun"));
}

// AddPart takes ownership of the query part, and only a raw pointer to it is kept.
TQuerySourceUIPackage::TQuerySourceUIPackage()
    : m_queryPackage(AddPart(std::make_unique<TSourceQueryUIPackage>()))
{}
