#pragma once
// A stored job: its file name, its session kind's setting (most-recent list, file filter,
// default extension, section), the backup copy made before each save, and the comparison
// with its file that tells whether it changed.

#include "engine/model/UMostRecentList.h"
#include "engine/model/USessionFileSetting.h"
#include "foundation/UObject.h"

#include <QString>

#include <memory>

class TTaskSession : public TObject
{
    QM_OBJECT(UTaskSession, TTaskSession)
public:
    // A file of that name is first copied to the name plus ".bak" (a failed copy is not
    // reported); SaveModels then writes the file in one step, so a failed save leaves the
    // file as it was, out of the most-recent list and the session's file name unchanged.
    virtual void SaveToFile(const QString &fileName);
    // Names the file and lists it in the most-recent list; subclasses read their models.
    virtual void LoadFromFile(const QString &fileName);
    // other must be a session of this class (EInvalidCast otherwise).
    virtual bool SameAs(const TTaskSession &other) const = 0;
    // The models' keys only: no backup copy and no most-recent entry.
    virtual void SaveModels(const QString &fileName) = 0;
    // Nothing worth saving.
    virtual bool IsBlank() const = 0;
    // A new, empty session of the same kind.
    virtual std::unique_ptr<TTaskSession> NewComparisonSession() const = 0;
    virtual QString Description() const = 0;

    void SetSessionFileSetting(const TSessionFileSetting &setting);
    // True for a session never saved or loaded; else its file is loaded into a comparison
    // session (which lists the file in the most-recent list again) and compared.
    bool IsModified() const;
    // The file name, or the description for a session without file.
    QString GetFileName() const;

    const QString &FileName() const { return m_fileName; }
    const QString &Filter() const { return m_filter; }
    const QString &DefaultExt() const { return m_defaultExt; }
    const QString &Section() const { return m_section; }
    const TMostRecentList &MostRecentList() const { return m_mostRecentList; }

protected:
    // The section of the models; a kind without one uses "Convert".
    const QString &ModelSection();
    void AddToMostRecentList();

private:
    static void BackupFile(const QString &fileName);

    TMostRecentList m_mostRecentList;
    QString m_filter;
    QString m_defaultExt;
    QString m_section;
    QString m_fileName;
};
