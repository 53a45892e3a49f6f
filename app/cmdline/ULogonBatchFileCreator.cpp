/*
 * Makes the batch-file dialog by its registered class name and checks that it is a
 * TBatchFileCreateDlg. It then gives the dialog's options the creator's two logons and sets the
 * creator's kind on the dialog.
 */
#include "app/cmdline/ULogonBatchFileCreator.h"

#include "app/cmdline/UBatchOptions.h"
#include "foundation/UException.h"
#include "foundation/URttiUtil.h"

std::unique_ptr<TBatchFileCreateDlg> TLogonBatchFileCreator::NewDialog()
{
    QObject *component = TRttiUtil::CreateComponent(DialogClassName(), nullptr);
    auto *dialog = dynamic_cast<TBatchFileCreateDlg *>(component);
    // A component of another class is freed before the cast error is raised, and the error names
    // the class that was made.
    if (dialog == nullptr) {
        const QString actual = QString::fromLatin1(component->metaObject()->className());
        delete component;
        throw EInvalidCast(TRttiUtil::CastErrorText(QStringLiteral("TComponent"),
                                                    QStringLiteral("TBatchFileCreateDlg"), actual));
    }
    // Ownership is taken before the options are touched, so an exception from here on still frees
    // the dialog.
    std::unique_ptr<TBatchFileCreateDlg> result(dialog);
    auto &options = *TRttiUtil::Cast<TLogonBatchOptions>(&result->Options());
    options.SourceLogonOption = m_sourceLogonOption;
    options.TargetLogonOption = m_targetLogonOption;
    result->SetBatchKind(Kind);
    return result;
}
