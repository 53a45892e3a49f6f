/*
 * Holds the installed dialog implementation in one atomic pointer and forwards each request to it.
 * When none is installed, it answers an empty string, as for a cancelled choice.
 */
#include "foundation/UFileDialogs.h"

#include <atomic>

namespace {
std::atomic<IFileDialogs *> g_fileDialogs{nullptr};
}

void UFileDialogs::Install(IFileDialogs *dialogs)
{
    g_fileDialogs.store(dialogs);
}

IFileDialogs *UFileDialogs::Installed()
{
    return g_fileDialogs.load();
}

QString UFileDialogs::OpenFileName(const QString &caption, const QString &dir, const QString &filter)
{
    // The pointer is loaded once into a local, so an Install running between the test and the call
    // cannot leave a null pointer to call through.
    IFileDialogs *dialogs = g_fileDialogs.load();
    return dialogs != nullptr ? dialogs->OpenFileName(caption, dir, filter) : QString();
}

QString UFileDialogs::SaveFileName(const QString &caption, const QString &dir, const QString &filter)
{
    IFileDialogs *dialogs = g_fileDialogs.load();
    return dialogs != nullptr ? dialogs->SaveFileName(caption, dir, filter) : QString();
}

QString UFileDialogs::ExistingDirectory(const QString &caption, const QString &dir)
{
    IFileDialogs *dialogs = g_fileDialogs.load();
    return dialogs != nullptr ? dialogs->ExistingDirectory(caption, dir) : QString();
}
