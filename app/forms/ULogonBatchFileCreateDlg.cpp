#include "app/forms/ULogonBatchFileCreateDlg.h"

#include "app/forms/UFileFilter.h"
#include "app/forms/UUrlOpener.h"
#include "app/tasks/USystemdTaskScheduler.h"
#include "app/tasks/forms/TaskList.h"
#include "database/UDBLogonOption.h"
#include "foundation/UException.h"
#include "foundation/UFileDialogs.h"
#include "foundation/UUserDialogs.h"
#include "ui_ULogonBatchFileCreateDlg.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace {
ITaskScheduler *g_scheduler = nullptr;

// Shows where the written launcher is, so that it is never run by being shown: the desktop's
// handler of an executable script may run it when the script itself is opened. On Windows
// the shell's "open" would run a batch file, so it goes to Notepad by name; elsewhere the
// desktop opens the launcher's folder.
void ShowLauncher(const QString &fileName)
{
#ifdef Q_OS_WIN
    QProcess::startDetached(QStringLiteral("notepad"), {fileName});
#else
    UUrlOpener::OpenOrTell(QUrl::fromLocalFile(QFileInfo(fileName).absolutePath()),
                           QStringLiteral("The launcher's folder"));
#endif
}
} // namespace

void TLogonBatchFileCreateDlg::SetScheduler(ITaskScheduler *scheduler)
{
    g_scheduler = scheduler;
}

TLogonBatchFileCreateDlg::TLogonBatchFileCreateDlg(QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TLogonBatchFileCreateDlg>()),
      m_options(std::make_unique<TLogonBatchOptions>())
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_fileLabel = m_ui->lblSessionFile;
    connect(m_ui->btnOK, &QPushButton::clicked, this, &TLogonBatchFileCreateDlg::btnOKClick);
    connect(m_ui->btnScheduleTask, &QPushButton::clicked, this,
            &TLogonBatchFileCreateDlg::btnScheduleTaskClick);
    connect(m_ui->btnCancel, &QPushButton::clicked, this, &TLogonBatchFileCreateDlg::btnCancelClick);
    const QString extension = TBatchOptions::BatchFileExtension();
    connect(m_ui->btnSessionFile, &QToolButton::clicked, this, [this] {
        Browse(m_ui->edtSessionFile, false, QStringLiteral("Session File"),
               QStringLiteral("Session files (*.uld *.ulq *.uls *.ula)|*.uld;*.ulq;*.uls;*.ula"));
    });
    connect(m_ui->btnLogFile, &QToolButton::clicked, this, [this] {
        Browse(m_ui->edtLogFile, true, QStringLiteral("Log File"), QStringLiteral("Log files (*.log)|*.log"));
    });
    connect(m_ui->btnBatchFile, &QToolButton::clicked, this, [this, extension] {
        Browse(m_ui->edtBatchFile, true, QStringLiteral("Batch File"),
               QStringLiteral("Batch files (*%1)|*%1").arg(extension));
    });
}

TLogonBatchFileCreateDlg::~TLogonBatchFileCreateDlg() = default;

void TLogonBatchFileCreateDlg::SetBatchKind(const QString &kind)
{
    if (kind.toLower() != QLatin1String("task"))
        return;
    m_fileLabel->setText(QStringLiteral("Task File"));
    m_options->Kind = QStringLiteral("task");
}

void TLogonBatchFileCreateDlg::SetSessionFile(const QString &fileName)
{
    m_ui->edtSessionFile->setText(fileName);
    m_ui->edtLogFile->setText(TBatchOptions::ReplaceExtension(fileName, QStringLiteral(".log")));
    m_ui->edtBatchFile->setText(
        TBatchOptions::ReplaceExtension(fileName, TBatchOptions::BatchFileExtension()));
}

void TLogonBatchFileCreateDlg::ShowLogon(const TDBLogonOption *option, const QString &side, QLabel *typeLabel,
                                         QLabel *optionLabel)
{
    const QString typeName = option != nullptr ? option->GetTypeName() : QString();
    typeLabel->setText(typeName.isEmpty() ? QString() : typeName + side);
    optionLabel->setText(option != nullptr ? option->GetCmdLineParams().trimmed() : QString());
}

void TLogonBatchFileCreateDlg::ShowLogons()
{
    ShowLogon(m_options->SourceLogonOption, QStringLiteral(" (Source DB)"), m_ui->lblSourceDBType,
              m_ui->lblSourceDBOptionString);
    ShowLogon(m_options->TargetLogonOption, QStringLiteral(" (Target DB)"), m_ui->lblDestDBType,
              m_ui->lblDestDBOptionString);
}

bool TLogonBatchFileCreateDlg::Execute()
{
    ShowLogons();
    m_result = false;
    exec();
    return m_result;
}

void TLogonBatchFileCreateDlg::Browse(QLineEdit *edit, bool save, const QString &caption,
                                      const QString &filter)
{
    const QString qtFilter = UFileFilter::ToQtFilter(filter);
    const QString chosen = save ? UFileDialogs::SaveFileName(caption, edit->text(), qtFilter)
                                : UFileDialogs::OpenFileName(caption, edit->text(), qtFilter);
    if (chosen.isEmpty())
        return;
    edit->setText(QDir::toNativeSeparators(chosen));
    if (edit == m_ui->edtSessionFile)
        SetSessionFile(edit->text());
}

bool TLogonBatchFileCreateDlg::CreateStep()
{
    m_options->SessionFile = m_ui->edtSessionFile->text().trimmed();
    m_options->LogFile = m_ui->edtLogFile->text().trimmed();
    m_options->BatchFile = m_ui->edtBatchFile->text().trimmed();
    if (!m_options->Validate()) {
        UUserDialogs::ShowMessage(m_options->Message, mtWarning);
        return false;
    }
    try {
        m_options->CreateBatchFile();
    } catch (const Exception &error) {
        // Nothing half-made is claimed: the dialog stays open for another name.
        UUserDialogs::ShowMessage(error.Message(), mtError);
        return false;
    }
    return true;
}

void TLogonBatchFileCreateDlg::btnOKClick()
{
    if (!CreateStep())
        return;
    UUserDialogs::ShowMessage(QStringLiteral("File ") + m_options->BatchFile + QStringLiteral(" Created."),
                              mtInformation);
    m_result = true;
    ShowLauncher(m_options->BatchFile);
    accept();
}

void TLogonBatchFileCreateDlg::btnScheduleTaskClick()
{
    if (!CreateStep())
        return;
    std::unique_ptr<ITaskScheduler> systemd;
    if (g_scheduler == nullptr)
        systemd = std::make_unique<TSystemdTaskScheduler>();
    {
        TTaskListForm taskList(g_scheduler != nullptr ? *g_scheduler : *systemd, this);
        taskList.NewTaskForApplication(QFileInfo(m_options->BatchFile).absoluteFilePath());
        taskList.exec();
    }
    m_result = true;
    accept();
}

void TLogonBatchFileCreateDlg::btnCancelClick()
{
    m_result = false;
    reject();
}
