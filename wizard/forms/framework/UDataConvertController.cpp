#include "wizard/forms/framework/UDataConvertController.h"

#include "engine/model/UDataConvertModel.h"
#include "foundation/UException.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "wizard/forms/framework/UUIPackage.h"

TDataConvertController::TDataConvertController() = default;

TDataConvertController::~TDataConvertController() = default;

void TDataConvertController::InitUIForSubControllers()
{
    if (!m_subControllers.empty())
        throw Exception(QStringLiteral("Should inherited InitUIForSubControllers for ") + ClassName());
}

void TDataConvertController::ApplyPendingEdits()
{
    for (TDataConvertController *controller : m_subControllers)
        controller->ApplyPendingEdits();
}

void TDataConvertController::SetModel(TDataConvertModel *model)
{
    m_model = model;
}

void TDataConvertController::AddSubController(TDataConvertController *controller)
{
    m_subControllers.push_back(controller);
}

void TDataConvertController::BindSubControllers(std::initializer_list<TSubModel> parts)
{
    for (const TSubModel &part : parts)
        if (part.Controller != nullptr)
            part.Controller->SetModel(part.Model);
}

void TDataConvertController::BindSubControllers(std::initializer_list<TSubPackage> parts)
{
    for (const TSubPackage &part : parts)
        if (part.Controller != nullptr)
            part.Controller->SetUIPackage(part.Package);
}

void TDataConvertController::SetUIPackage(TPartUIPackage *package)
{
    m_uiPackage = package;
    BindUIPackage();
    if (m_view != nullptr)
        m_view->OnChange = [this](QObject *sender) { ViewChanged(sender); };
    InitUIForSubControllers();
}

void TDataConvertController::ViewChanged(QObject *sender)
{
    DoSaveSessionOptions();
    NotifyChange(sender);
}

void TDataConvertController::NotifyChange(QObject *sender)
{
    if (!OnChange)
        return;
    if (m_model != nullptr)
        m_model->AfterLoad();
    OnChange(sender);
}

void TDataConvertController::LoadSessionOptions()
{
    try {
        DoLoadSessionOptions();
        for (TDataConvertController *controller : m_subControllers)
            controller->LoadSessionOptions();
    } catch (const Exception &error) {
        TLog::Global()->Error(QStringLiteral("Class: ") + ClassName() +
                              QStringLiteral(".LoadSessionOptions, ") + error.Message());
        throw Exception(QStringLiteral("Can not load session"));
    }
}

void TDataConvertController::SaveSessionOptions()
{
    try {
        for (TDataConvertController *controller : m_subControllers)
            controller->SaveSessionOptions();
        DoSaveSessionOptions();
    } catch (const Exception &error) {
        TLog::Global()->Error(QStringLiteral("Class: ") + ClassName() +
                              QStringLiteral(".SaveSessionOptions, ") + error.Message());
        throw Exception(QStringLiteral("Can not save session"));
    }
}

bool TDataConvertController::ValidateSessionOptions()
{
    if (m_view != nullptr && !m_view->Validate())
        return false;
    if (!DoValidate())
        return false;
    for (TDataConvertController *controller : m_subControllers)
        if (!controller->ValidateSessionOptions())
            return false;
    return true;
}

void TDataConvertController::SaveAndNotify()
{
    SaveSessionOptions();
    NotifyChange(nullptr);
}
