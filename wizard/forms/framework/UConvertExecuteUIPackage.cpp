/*
 * Binds the run area's composite package, which holds an output part, and finds its View button.
 * The button's caption can be switched to "View Last" either before or after binding.
 */
#include "wizard/forms/framework/UConvertExecuteUIPackage.h"

#include "wizard/forms/framework/UOutputUIPackage.h"

#include <QAbstractButton>

using UUIPackage::FindControl;

TConvertExecuteUIPackage::TConvertExecuteUIPackage() : m_output(AddPart(std::make_unique<TOutputUIPackage>()))
{}

void TConvertExecuteUIPackage::Bind(QWidget *form)
{
    TCompositeUIPackage::Bind(form);
    btnView = FindControl<QAbstractButton>(form, QStringLiteral("btnView"));
    // The flag records a request made before this Bind.
    if (m_viewLast)
        SetViewLastCaption();
}

void TConvertExecuteUIPackage::SetViewLastCaption()
{
    m_viewLast = true;
    if (btnView != nullptr)
        btnView->setText(QStringLiteral("View Last"));
}
