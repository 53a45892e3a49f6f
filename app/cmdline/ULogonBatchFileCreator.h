#pragma once
// The batch-file creator with the two logons that the application object gives it.

#include "app/cmdline/UBatchFileCreator.h"

class TDBLogonOption;

class TLogonBatchFileCreator final : public TBatchFileCreator
{
    QM_OBJECT(ULogonBatchFileCreator, TLogonBatchFileCreator)

public:
    // The qualified class name under which the forms library registers the dialog.
    static QString DialogClassName()
    {
        return QStringLiteral("ULogonBatchFileCreateDlg.TLogonBatchFileCreateDlg");
    }

    // Not owned; either may be nullptr.
    void SetSourceLogonOption(TDBLogonOption *option) { m_sourceLogonOption = option; }
    void SetTargetLogonOption(TDBLogonOption *option) { m_targetLogonOption = option; }
    TDBLogonOption *SourceLogonOption() const { return m_sourceLogonOption; }
    TDBLogonOption *TargetLogonOption() const { return m_targetLogonOption; }

protected:
    // A new dialog without owner, its options given both logons and the creator's kind.
    // Raises the class registry's error when no forms library registered the dialog.
    std::unique_ptr<TBatchFileCreateDlg> NewDialog() override;

private:
    TDBLogonOption *m_sourceLogonOption = nullptr;
    TDBLogonOption *m_targetLogonOption = nullptr;
};
