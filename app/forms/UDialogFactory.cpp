#include "UDialogFactory.h"

#include "UAboutBox.h"
#include "UApp.h"
#include "UAppSettings.h"
#include "UNotifyUpdateDlg.h"
#include "UStartTaskDlg.h"

void TDialogFactory::ShowStartDialog()
{
    TStartTaskDlg dialog(m_host, m_parent);
    dialog.exec();
}

void TDialogFactory::ShowStartDialogOnce()
{
    if (!TAppSettings::ShowLaunch() || m_startShown)
        return;
    // Marked first: a wizard started from the dialog must not bring it back when the main
    // window shows again.
    m_startShown = true;
    ShowStartDialog();
}

void TDialogFactory::ShowAbout()
{
    TAboutBoxDialog about;
    about.ProductName = TApp::ProductName();
    about.Copyright = QStringLiteral("Copyright (C) Larkspan");
    about.Comments = QStringLiteral("Copies tables, query results and whole schemas from one Oracle "
                                    "database into another.");
    about.Execute(m_parent);
}

void TDialogFactory::CheckUpdate()
{
    TNotifyUpdateDlg::CheckUpdate();
}
