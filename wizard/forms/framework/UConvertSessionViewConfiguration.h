#pragma once
// Connects one session's models to the wizard's pages: makes the root controllers, gives
// each its model and its part package, and passes a change of one part to the parts that
// depend on it (source -> destination, item map, field map, preview; destination -> item
// map, field map; field map -> preview). The order of the root controllers is the order of
// every load, save and validation: source set, destination set, item map, field map,
// preview, rows selection, run page, misc.
//
// The rows-selection and misc controllers come from the factory's framework classes under
// their class names ("TConvertRowsSelectController", "TConvertMiscController"), so the pages
// that define them register them and a test factory can stand in for them.

#include "foundation/UObject.h"

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class TConvertSession;
class TConvertSessionExecuteController;
class TConvertSessionObjectFactory;
class TConvertUIPackage;
class TDataConvertController;
class TDestSetController;
class TFieldMapController;
class TItemMapController;
class TPreviewController;
class TSessionManager;
class TSourceSetController;

// The registered root controllers, in registration order; not owned.
class TConvertSessionFormMapper final : public TObject
{
    QM_OBJECT(UConvertSessionViewConfiguration, TConvertSessionFormMapper)
public:
    void Add(TDataConvertController *controller);
    void LoadAll();
    void SaveAll();
    // False at the first controller that fails; the later ones are not checked.
    bool ValidateAll();
    int Count() const { return static_cast<int>(m_controllers.size()); }

private:
    std::vector<TDataConvertController *> m_controllers;
};

// Loading a session file into the pages, and saving the pages into a session file with the
// person's consent, through the session manager.
class TConvertSessionSaveLoadAgent final : public TObject
{
    QM_OBJECT(UConvertSessionViewConfiguration, TConvertSessionSaveLoadAgent)
public:
    void Load(const QString &fileName);
    // False without the save dialog when a page is not valid; else whether the file exists.
    bool Save();
    // True when the wizard may close. A page that cannot be saved is shown with the question
    // whether to close without saving, so no edit is lost without a word.
    bool QuerySave();

    TConvertSession *Session = nullptr;
    TConvertSessionFormMapper *FormMapper = nullptr;
    // The application's manager unless a test gives another.
    TSessionManager *Manager() const;
    void SetManager(TSessionManager *manager) { m_manager = manager; }

private:
    TSessionManager *m_manager = nullptr;
};

class TConvertSessionViewConfiguration final : public TObject
{
    QM_OBJECT(UConvertSessionViewConfiguration, TConvertSessionViewConfiguration)
public:
    TConvertSessionViewConfiguration(TConvertSession *session, TConvertUIPackage *package);
    ~TConvertSessionViewConfiguration() override;
    // The whole set-up; models and packages are wired here, after the pages hold their
    // controls.
    void Init(TConvertSessionObjectFactory &factory);

    void ViewResult();
    bool CloseQuery();
    bool Save();
    void LoadSessionFile(const QString &fileName);
    void SaveAll();
    bool Run();
    void Stop();

    TSourceSetController *SourceSetController() const { return m_sourceSet; }
    TDestSetController *DestSetController() const { return m_destSet; }
    TItemMapController *ItemMapController() const { return m_itemMap; }
    TFieldMapController *FieldMapController() const { return m_fieldMap; }
    TPreviewController *PreviewController() const { return m_preview; }
    TDataConvertController *RowsSelectController() const { return m_rowsSelect; }
    TConvertSessionExecuteController *ExecuteController() const { return m_execute; }
    TDataConvertController *MiscController() const { return m_misc; }
    TConvertSessionFormMapper *FormMapper() const { return m_formMapper.get(); }
    TConvertSessionSaveLoadAgent *SaveLoadAgent() const { return m_saveLoadAgent.get(); }
    TConvertSession *Session() const { return m_session; }
    TConvertUIPackage *UIPackage() const { return m_uiPackage; }

private:
    void SourceSetChanged(QObject *sender);
    void DestSetChanged(QObject *sender);
    void FieldMapChanged(QObject *sender);
    template <typename T> T *Keep(std::unique_ptr<T> controller);

    TConvertSession *m_session;
    TConvertUIPackage *m_uiPackage;
    std::unique_ptr<TConvertSessionFormMapper> m_formMapper;
    std::unique_ptr<TConvertSessionSaveLoadAgent> m_saveLoadAgent;
    // Every root controller, in creation order; the typed pointers below view into it.
    std::vector<std::unique_ptr<TDataConvertController>> m_controllers;
    TSourceSetController *m_sourceSet = nullptr;
    TDestSetController *m_destSet = nullptr;
    TItemMapController *m_itemMap = nullptr;
    TFieldMapController *m_fieldMap = nullptr;
    TPreviewController *m_preview = nullptr;
    TDataConvertController *m_rowsSelect = nullptr;
    TConvertSessionExecuteController *m_execute = nullptr;
    TDataConvertController *m_misc = nullptr;
};
