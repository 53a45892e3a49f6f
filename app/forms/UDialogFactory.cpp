#include "app/forms/UDialogFactory.h"

#include "app/UApp.h"
#include "app/forms/UAboutBox.h"
#include "app/forms/UAppSettings.h"
#include "app/forms/UNotifyUpdateDlg.h"
#include "app/forms/UStartTaskDlg.h"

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
