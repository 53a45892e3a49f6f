#pragma once
// Creates logon batch files through the "Create Batch File" dialog. The dialog is a window
// and lives in the forms library, which registers its class with the class registry; this
// part knows it only through TBatchFileCreateDlg, so the command line never links a widget.

#include "foundation/UObject.h"

#include <QString>
#include <memory>

class TBatchOptions;

// What the creator knows of its dialog.
class TBatchFileCreateDlg
{
public:
    virtual ~TBatchFileCreateDlg() = default;
    // Fills and shows the dialog modally; true when a file was made.
    virtual bool Execute() = 0;
    virtual TBatchOptions &Options() = 0;
    // "task" in any case makes the label read "Task File" and the options' kind "task";
    // any other kind changes nothing.
    virtual void SetBatchKind(const QString &kind) = 0;
    // Proposes the log file (extension ".log") and the launcher (".bat" or ".sh") beside it.
    virtual void SetSessionFile(const QString &fileName) = 0;
};

class TBatchFileCreator : public TObject
{
    QM_OBJECT(UBatchFileCreator, TBatchFileCreator)

public:
    // NewDialog, show it, free it.
    bool Execute();
    // The same with the session file proposed.
    bool CreateForSession(const QString &sessionFile);

    // Empty in this product.
    QString Kind;

protected:
    virtual std::unique_ptr<TBatchFileCreateDlg> NewDialog() = 0;
};
