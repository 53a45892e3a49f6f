#pragma once
// Qt's message boxes and file dialogs behind UUserDialogs and UFileDialogs; the window path
// installs both, so code below the GUI asks a person without knowing about widgets.

#include "foundation/UFileDialogs.h"
#include "foundation/UUserDialogs.h"

class QWidget;

class TWidgetUserDialogs final : public IUserDialogs
{
public:
    void ShowMessage(const QString &text, TMsgDlgType type) override;
    bool Confirm(const QString &text) override;
    bool ConfirmOkCancel(const QString &text) override;
};

class TWidgetFileDialogs final : public IFileDialogs
{
public:
    QString OpenFileName(const QString &caption, const QString &dir, const QString &filter) override;
    QString SaveFileName(const QString &caption, const QString &dir, const QString &filter) override;
    QString ExistingDirectory(const QString &caption, const QString &dir) override;
};

namespace UWidgetDialogs {
// The window a message or choice belongs to: the active modal dialog or window, so the box
// stays in front of what the person is working in.
QWidget *ParentWindow();
// Installs process-wide instances of both; the window path calls it once.
void InstallAll();
} // namespace UWidgetDialogs
