#pragma once
// The "Create Batch File" dialog: the session file, the log file and the launcher, with both
// logons shown as the launcher's run will use them. OK writes the logons into the session
// file and the launcher beside it; "Create && Schedule Task" then hands the launcher to the
// task list's new-task wizard.

#include "app/cmdline/UBatchFileCreator.h"
#include "app/cmdline/UBatchOptions.h"

#include <QDialog>
#include <memory>

namespace Ui {
class TLogonBatchFileCreateDlg;
}
class ITaskScheduler;
class QLabel;
class QLineEdit;

class TLogonBatchFileCreateDlg final : public QDialog, public TBatchFileCreateDlg
{
    Q_OBJECT

public:
    static QString staticQualifiedName()
    {
        return QStringLiteral("ULogonBatchFileCreateDlg.TLogonBatchFileCreateDlg");
    }

    // The scheduler that "Create && Schedule Task" works on (not owned); nullptr, the
    // default, is the user's systemd.
    static void SetScheduler(ITaskScheduler *scheduler);

    explicit TLogonBatchFileCreateDlg(QWidget *parent = nullptr);
    ~TLogonBatchFileCreateDlg() override;

    bool Execute() override;
    TBatchOptions &Options() override { return *m_options; }
    void SetBatchKind(const QString &kind) override;
    void SetSessionFile(const QString &fileName) override;

    // Shows both logons in their panels (Execute does it before it shows the dialog).
    void ShowLogons();
    bool Result() const { return m_result; }

public slots:
    void btnOKClick();
    void btnScheduleTaskClick();
    void btnCancelClick();

private:
    // Copies the edits into the options, checks and writes; a failure has been shown.
    bool CreateStep();
    void ShowLogon(const TDBLogonOption *option, const QString &side, QLabel *typeLabel, QLabel *optionLabel);
    void Browse(QLineEdit *edit, bool save, const QString &caption, const QString &filter);

    std::unique_ptr<Ui::TLogonBatchFileCreateDlg> m_ui;
    std::unique_ptr<TLogonBatchOptions> m_options;
    QLabel *m_fileLabel = nullptr;
    bool m_result = false;
};
