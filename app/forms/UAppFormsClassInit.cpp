/*
 * Adds the logon batch-file dialog and the main window to the form class registry.
 */
#include "app/forms/UAppFormsClassInit.h"

#include "app/forms/ULogonBatchFileCreateDlg.h"
#include "app/forms/UMainForm.h"
#include "foundation/forms/UFormClasses.h"

void UAppFormsClassInit::RegisterClasses()
{
    UFormClasses::Register<TLogonBatchFileCreateDlg>();
    UFormClasses::Register<TMainForm>();
}
