/*
 * Runs the two save conversations for a session. ShouldSave asks the person only about a
 * non-blank, modified session. SaveSession shows the save dialog, writes the file, and then, if a
 * batch file was asked for, hands the saved name to the batch-file creator. Each manager call
 * makes a fresh saver, so no answer carries over from one call to the next.
 */
#include "wizard/forms/framework/USessionManager.h"

#include "engine/model/UTaskSession.h"
#include "foundation/UUserDialogs.h"
#include "foundation/forms/UWidgetDialogs.h"
#include "wizard/forms/framework/USessionSaveDlg.h"

#include <QFileInfo>

TSessionManager *SessionManager = nullptr;

bool TSessionSaver::ShouldSave()
{
    if (m_session.IsBlank() || !m_session.IsModified())
        return false;
    return UUserDialogs::Confirm(QStringLiteral("Save changed session now?\r\n") + m_session.GetFileName());
}

bool TSessionSaver::ShowSaveDialog()
{
    TSessionSaveDlg dialog(UWidgetDialogs::ParentWindow());
    dialog.SetFileName(m_session.FileName());
    dialog.SetFilter(m_session.Filter());
    dialog.SetDefaultExt(m_session.DefaultExt());
    QString description = m_session.GetFileName();
    // The description's line breaks become two spaces so it reads on the caption's single line.
    description.replace(QStringLiteral("\r\n"), QStringLiteral("  "));
    dialog.SetSessionDesc(QStringLiteral("Save Session (") + description + QLatin1Char(')'));
    if (!dialog.Execute())
        return false;
    m_session.SaveToFile(dialog.FileName());
    m_makeBatch = dialog.MakeBatch();
    return true;
}

bool TSessionManager::ShouldSave(TTaskSession &session)
{
    return TSessionSaver(session).ShouldSave();
}

bool TSessionManager::SaveSession(TTaskSession &session)
{
    TSessionSaver saver(session);
    const bool written = saver.ShowSaveDialog();
    // A save that leaves no file under the session's file name counts as not saved.
    if (!written || !QFileInfo::exists(session.FileName()))
        return false;
    // An unset creator skips the batch step, and the creator's result is not used here.
    if (saver.MakeBatch() && BatchFileCreator)
        BatchFileCreator(session.FileName());
    return true;
}
