/*
 * Builds and drives the wizard's view configuration. Init asks the factory for each root
 * controller, keeps them all in one owning vector, and registers each one with a form mapper. It
 * then gives each controller its model from the session and its part package from the UI package.
 * The form mapper fans load, save and validate out to the controllers in order. The save/load
 * agent uses the mapper around the session manager. The change callbacks on the source set,
 * destination set and field map forward to the controllers that depend on them. Init must run
 * before any other member, since the rest dereference what it creates.
 */
#include "wizard/forms/framework/UConvertSessionViewConfiguration.h"

#include "engine/model/UConvertMiscOptions.h"
#include "engine/model/UConvertRowsSelectOptions.h"
#include "engine/model/UConvertSession.h"
#include "engine/model/UConvertSessionObjectFactory.h"
#include "engine/model/UDestOptions.h"
#include "engine/model/UDestSetOptions.h"
#include "engine/model/UItemMapOptions.h"
#include "engine/model/USourceOptions.h"
#include "engine/model/USourceSetOptions.h"
#include "foundation/UException.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "foundation/UUserDialogs.h"
#include "wizard/forms/framework/UConvertExecuteUIPackage.h"
#include "wizard/forms/framework/UConvertMiscUIPackage.h"
#include "wizard/forms/framework/UConvertRowsSelectUIPackage.h"
#include "wizard/forms/framework/UConvertSessionExecuteController.h"
#include "wizard/forms/framework/UConvertUIPackage.h"
#include "wizard/forms/framework/UDestController.h"
#include "wizard/forms/framework/UFieldMapController.h"
#include "wizard/forms/framework/UFormsObjects.h"
#include "wizard/forms/framework/UItemMapController.h"
#include "wizard/forms/framework/UItemMapUIPackage.h"
#include "wizard/forms/framework/UPreviewController.h"
#include "wizard/forms/framework/USessionManager.h"
#include "wizard/forms/framework/USourceController.h"

using UFormsObjects::Take;

// Form mapper

void TConvertSessionFormMapper::Add(TDataConvertController *controller)
{
    m_controllers.push_back(controller);
}

void TConvertSessionFormMapper::LoadAll()
{
    // Controllers load in the order they were added; with none added, this does nothing.
    for (TDataConvertController *controller : m_controllers)
        controller->LoadSessionOptions();
}

void TConvertSessionFormMapper::SaveAll()
{
    for (TDataConvertController *controller : m_controllers)
        controller->SaveSessionOptions();
}

bool TConvertSessionFormMapper::ValidateAll()
{
    for (TDataConvertController *controller : m_controllers)
        if (!controller->ValidateSessionOptions())
            return false;
    return true;
}

// Save and load agent

TSessionManager *TConvertSessionSaveLoadAgent::Manager() const
{
    // A manager set for a test wins; otherwise the global SessionManager is used. Either can be
    // null.
    return m_manager != nullptr ? m_manager : SessionManager;
}

void TConvertSessionSaveLoadAgent::Load(const QString &fileName)
{
    // The file goes into the session model first, so the controllers then load the new values.
    Session->LoadFromFile(fileName);
    FormMapper->LoadAll();
}

bool TConvertSessionSaveLoadAgent::Save()
{
    if (!FormMapper->ValidateAll())
        return false;
    FormMapper->SaveAll();
    TSessionManager *manager = Manager();
    // SaveAll runs before the manager is asked, so the session written holds the pages' current
    // values. With no manager, the result is false even though the model was updated.
    return manager != nullptr && manager->SaveSession(*Session);
}

bool TConvertSessionSaveLoadAgent::QuerySave()
{
    try {
        // The pages are saved into the model before ShouldSave, so it sees the current edits.
        // Validation runs only when a save will happen, so closing with nothing to save never
        // fails on an invalid page.
        FormMapper->SaveAll();
        TSessionManager *manager = Manager();
        // With no manager, or nothing to save, the wizard may close.
        if (manager == nullptr || !manager->ShouldSave(*Session))
            return true;
        if (!FormMapper->ValidateAll())
            return false;
        manager->SaveSession(*Session);
        return true;
    } catch (const Exception &error) {
        // The failing controller has logged where; the person decides whether the edits
        // that could not be kept may go.
        TLog::Global()->Error(QStringLiteral("Session not saved: ") + error.Message());
        // A true answer from Confirm lets the wizard close with the edits unsaved. A false one
        // keeps it open.
        return UUserDialogs::Confirm(error.Message() + QStringLiteral("\r\nClose without saving?"));
    }
}

// View configuration

TConvertSessionViewConfiguration::TConvertSessionViewConfiguration(TConvertSession *session,
                                                                   TConvertUIPackage *package)
    : m_session(session), m_uiPackage(package)
{}

// The agent and the mapper hold plain pointers into the controllers: they go first.
TConvertSessionViewConfiguration::~TConvertSessionViewConfiguration()
{
    m_formMapper.reset();
    m_saveLoadAgent.reset();
    // Popping from the back frees the controllers in reverse creation order: misc first, source
    // set last.
    while (!m_controllers.empty())
        m_controllers.pop_back();
}

template <typename T> T *TConvertSessionViewConfiguration::Keep(std::unique_ptr<T> controller)
{
    T *typed = controller.get();
    // A null controller is not stored and comes back as null. A factory without an item map
    // controller therefore leaves m_itemMap null, which the later null checks expect.
    if (typed != nullptr)
        m_controllers.push_back(std::move(controller));
    return typed;
}

void TConvertSessionViewConfiguration::Init(TConvertSessionObjectFactory &factory)
{
    // The mapper and agent exist before any controller, and the agent points at the mapper it
    // drives.
    m_formMapper = std::make_unique<TConvertSessionFormMapper>();
    m_saveLoadAgent = std::make_unique<TConvertSessionSaveLoadAgent>();
    m_saveLoadAgent->FormMapper = m_formMapper.get();

    // m_session must not be null; its type options pick every controller kind below.
    const TConvertTypeOptions &typeOptions = *m_session->ConvertTypeOptions();
    m_sourceSet = Keep(Take<TSourceSetController>(factory.NewSourceSetController(typeOptions)));
    // The callbacks capture this. The controllers that hold them are owned by this configuration
    // and destroyed with it.
    m_sourceSet->OnChange = [this](QObject *sender) { SourceSetChanged(sender); };
    m_destSet = Keep(Take<TDestSetController>(factory.NewDestSetController(typeOptions)));
    m_destSet->OnChange = [this](QObject *sender) { DestSetChanged(sender); };
    m_itemMap = Keep(Take<TItemMapController>(factory.NewItemMapController(typeOptions)));
    m_fieldMap = Keep(Take<TFieldMapController>(factory.NewFieldMapController(typeOptions)));
    m_fieldMap->OnChange = [this](QObject *sender) { FieldMapChanged(sender); };
    m_preview = Keep(Take<TPreviewController>(factory.NewPreviewController(typeOptions)));
    TFrameworkClassArgs args;
    args.TypeOptions = &typeOptions;
    args.Session = m_session;
    m_rowsSelect = Keep(factory.NewFrameworkObject<TDataConvertController>(
        QStringLiteral("TConvertRowsSelectController"), args));
    m_execute = Keep(Take<TConvertSessionExecuteController>(factory.NewExcuteController(typeOptions)));
    m_misc = Keep(
        factory.NewFrameworkObject<TDataConvertController>(QStringLiteral("TConvertMiscController"), args));

    // Registration follows m_controllers, so the mapper's order is the creation order above. A
    // missing item map is simply absent from it.
    for (const auto &controller : m_controllers)
        m_formMapper->Add(controller.get());

    m_saveLoadAgent->Session = m_session;
    TSourceSetOptions *sourceSet = m_session->SourceSetOptions();
    TDestSetOptions *destSet = m_session->DestSetOptions();
    // Every model is set before the first package, so no controller gets its package while another
    // still lacks its model.
    m_sourceSet->SetModel(sourceSet);
    m_destSet->SetModel(destSet);
    m_destSet->SetSourceSetOptions(sourceSet);
    if (m_itemMap != nullptr)
        m_itemMap->SetModel(m_session->ItemMapOptions());
    // The field map and preview take the source and destination options straight from the set
    // models.
    m_fieldMap->SetSourceOptions(sourceSet->SourceOptions());
    m_fieldMap->SetDestOptions(destSet->DestOptions());
    m_preview->SetSourceOptions(sourceSet->SourceOptions());
    m_preview->SetDestOptions(destSet->DestOptions());
    m_rowsSelect->SetModel(m_session->RowsSelectOptions());
    m_execute->SetSession(m_session);
    m_misc->SetModel(m_session->MiscOptions());

    m_sourceSet->SetUIPackage(m_uiPackage->SourceArea());
    m_destSet->SetUIPackage(m_uiPackage->DestArea());
    if (m_itemMap != nullptr)
        m_itemMap->SetUIPackage(m_uiPackage->ItemMap());
    m_fieldMap->SetUIPackage(m_uiPackage->FieldMap());
    m_preview->SetUIPackage(m_uiPackage->Preview());
    m_rowsSelect->SetUIPackage(m_uiPackage->RowsSelect());
    // This precedes the execute controller's SetUIPackage below, so the grid's column config is in
    // place for that binding. Any other item-map package kind sets nothing.
    if (auto *itemMapPackage = dynamic_cast<TItemMapUIPackage *>(m_uiPackage->ItemMap()))
        m_uiPackage->Execute()->SetItemMapColumnConfig(itemMapPackage->ColumnConfig());
    m_execute->SetUIPackage(m_uiPackage->Execute());
    m_misc->SetUIPackage(m_uiPackage->Misc());
}

void TConvertSessionViewConfiguration::SourceSetChanged(QObject *)
{
    // The destination set reacts first, then the item map, field map and preview.
    m_destSet->SourceChanged();
    if (m_itemMap != nullptr)
        m_itemMap->SourceChanged();
    m_fieldMap->SourceChanged();
    m_preview->SourceChanged();
}

void TConvertSessionViewConfiguration::DestSetChanged(QObject *sender)
{
    // Only the item map receives the sender; the field map is told without it.
    if (m_itemMap != nullptr)
        m_itemMap->DestChanged(sender);
    m_fieldMap->DestChanged();
}

void TConvertSessionViewConfiguration::FieldMapChanged(QObject *sender)
{
    m_preview->FieldMapChanged(sender);
}

void TConvertSessionViewConfiguration::ViewResult()
{
    m_destSet->View();
}

bool TConvertSessionViewConfiguration::CloseQuery()
{
    return m_saveLoadAgent->QuerySave();
}

bool TConvertSessionViewConfiguration::Save()
{
    return m_saveLoadAgent->Save();
}

void TConvertSessionViewConfiguration::LoadSessionFile(const QString &fileName)
{
    m_saveLoadAgent->Load(fileName);
}

void TConvertSessionViewConfiguration::SaveAll()
{
    m_formMapper->SaveAll();
}

// Run goes straight to the execute controller; the pages are not saved into the session first.
bool TConvertSessionViewConfiguration::Run()
{
    return m_execute->Run();
}

void TConvertSessionViewConfiguration::Stop()
{
    m_execute->Stop();
}
