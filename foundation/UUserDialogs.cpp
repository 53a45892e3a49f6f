#include "foundation/UUserDialogs.h"

#include "foundation/UAppServices.h"
#include "foundation/UException.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"

#include <atomic>

namespace {
std::atomic<IUserDialogs *> g_dialogs{nullptr};
}

void UUserDialogs::Install(IUserDialogs *dialogs) { g_dialogs.store(dialogs); }

IUserDialogs *UUserDialogs::Installed() { return g_dialogs.load(); }

void UUserDialogs::ShowMessage(const QString &text, TMsgDlgType type)
{
    if (IUserDialogs *dialogs = g_dialogs.load()) {
        dialogs->ShowMessage(text, type);
        // The person has seen the error and goes on: it was handled, and the report after
        // the next run is for that run's own failures.
        if (type == mtError)
            UAppServices::ForgetCapturedErrors();
        return;
    }
    if (type == mtError)
        TLog::Global()->Error(text);
    else
        TLog::Global()->Info(text);
}

namespace {
bool Unanswered(const QString &text)
{
    TLog::Global()->Error(QStringLiteral("No one to answer, taken as No: ") + text);
    return false;
}
} // namespace

bool UUserDialogs::Confirm(const QString &text)
{
    if (IUserDialogs *dialogs = g_dialogs.load())
        return dialogs->Confirm(text);
    return Unanswered(text);
}

bool UUserDialogs::ConfirmOkCancel(const QString &text)
{
    if (IUserDialogs *dialogs = g_dialogs.load())
        return dialogs->ConfirmOkCancel(text);
    return Unanswered(text);
}

void UUserDialogs::Guarded(const std::function<void()> &work)
{
    try {
        work();
    } catch (const Exception &error) {
        TLog::Global()->Error(error.Message());
        ShowMessage(error.Message(), mtError);
    }
}
