/*
 * Binds the load-type radio group of the schema target page to TDestBatchDBOptions::LoadType. The
 * package finds the group by name, and the view reads and sets the choice by the radio buttons'
 * captions. The controller copies LoadType into the view on load and copies it back on save.
 */
#include "wizard/forms/parts/UDestBatchDBController.h"

#include "wizard/parts/UDestBatchDBOptions.h"

#include <QGroupBox>
#include <QRadioButton>

void TDestBatchDBUIPackage::Bind(QWidget *form)
{
    rgConvertType = UUIPackage::GetControl<QGroupBox>(form, QStringLiteral("rgConvertType"));
}

TDestBatchDBView::TDestBatchDBView(TDestBatchDBUIPackage &package) : m_package(package)
{
    // The buttons are found once, here, so a button added to the group later raises no change
    // event. Each click reports the group, not the button, as the sender.
    for (QRadioButton *item : Items())
        RegisterEvent(item, QStringLiteral("OnClick"), &QRadioButton::clicked,
                      [this] { DoChange(m_package.rgConvertType); });
}

QList<QRadioButton *> TDestBatchDBView::Items() const
{
    return m_package.rgConvertType->findChildren<QRadioButton *>();
}

QString TDestBatchDBView::GetLoadType() const
{
    // The first checked button wins. Matching is by the visible caption, so a saved LoadType must
    // equal a caption exactly.
    for (const QRadioButton *item : Items())
        if (item->isChecked())
            return item->text();
    return QString();
}

void TDestBatchDBView::SetLoadType(const QString &loadType)
{
    TEventGate::TDetached detached(Gate());
    for (QRadioButton *item : Items()) {
        // An exclusive radio button cannot be unchecked, and no item may stay chosen for a
        // text none of them has.
        item->setAutoExclusive(false);
        // Checks only the button whose caption equals the text. Toggling auto-exclusivity lets the
        // others be cleared even when the text matches none of them.
        item->setChecked(item->text() == loadType);
        item->setAutoExclusive(true);
    }
}

void TDestBatchDBController::SetModel(TDataConvertModel *model)
{
    TDataConvertController::SetModel(model);
    m_options = TRttiUtil::Cast<TDestBatchDBOptions>(model);
}

void TDestBatchDBController::BindUIPackage()
{
    m_view = SetView(std::make_unique<TDestBatchDBView>(*PackageAs<TDestBatchDBUIPackage>()));
    TDataConvertController::BindUIPackage();
}

void TDestBatchDBController::DoLoadSessionOptions()
{
    m_view->SetLoadType(m_options->LoadType);
}

void TDestBatchDBController::DoSaveSessionOptions()
{
    m_options->LoadType = m_view->GetLoadType();
}
