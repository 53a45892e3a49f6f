#include "app/cmdline/UBatchFileCreator.h"

bool TBatchFileCreator::Execute()
{
    std::unique_ptr<TBatchFileCreateDlg> dialog = NewDialog();
    return dialog->Execute();
}

bool TBatchFileCreator::CreateForSession(const QString &sessionFile)
{
    std::unique_ptr<TBatchFileCreateDlg> dialog = NewDialog();
    dialog->SetSessionFile(sessionFile);
    return dialog->Execute();
}
