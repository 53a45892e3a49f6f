#pragma once
// Every message box and question goes through here. The GUI installs its dialogs; tests
// install a scripted answerer; with nothing installed (the command line) messages go to the
// log and questions are answered "no", so an unattended run never waits for a person.

#include <QString>

#include <functional>

enum TMsgDlgType
{
    mtWarning,
    mtError,
    mtInformation,
    mtConfirmation
};

class IUserDialogs
{
public:
    virtual ~IUserDialogs() = default;
    virtual void ShowMessage(const QString &text, TMsgDlgType type) = 0;
    // Yes/no question; true for yes.
    virtual bool Confirm(const QString &text) = 0;
    // A question whose yes carries out what the text names (a drop): OK and Cancel, true for
    // OK. An answerer without such a box answers it as a yes/no question.
    virtual bool ConfirmOkCancel(const QString &text) { return Confirm(text); }
};

namespace UUserDialogs {
// Not owned; nullptr restores the unattended behaviour.
void Install(IUserDialogs *dialogs);
IUserDialogs *Installed();
void ShowMessage(const QString &text, TMsgDlgType type = mtInformation);
bool Confirm(const QString &text);
bool ConfirmOkCancel(const QString &text);
// Runs what a person's click or choice asks for inside a signal, which no failure may leave
// into Qt's event loop: a failure (a lost connection, a table that cannot be read) is logged
// at error level and shown as an error message.
void Guarded(const std::function<void()> &work);
} // namespace UUserDialogs
