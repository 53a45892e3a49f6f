#pragma once
// The few dialogs the main window shows from its menus and tool bar: the start dialog (on
// request, and once at start-up when the setting asks for it), the about box and the
// manual update check.

class IStartTaskHost;
class QWidget;

class TDialogFactory
{
public:
    // The host starts what the start dialog's links ask for; the parent centres the dialogs.
    TDialogFactory(IStartTaskHost &host, QWidget *parent) : m_host(host), m_parent(parent) {}

    // Shows the start dialog modally whatever the setting says.
    void ShowStartDialog();
    // Shows it when ShowLaunch is on and this factory has not shown it at start-up yet.
    void ShowStartDialogOnce();
    bool StartShown() const { return m_startShown; }
    void ShowAbout();
    void CheckUpdate();

private:
    IStartTaskHost &m_host;
    QWidget *m_parent;
    bool m_startShown = false;
};
