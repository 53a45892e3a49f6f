#include "app/forms/UStartTaskDlg.h"

#include "app/forms/UAppSettings.h"
#include "engine/model/UMostRecentList.h"
#include "foundation/UStringList.h"
#include "ui_UStartTaskDlg.h"

#include <QMenu>
#include <QStyle>
#include <utility>

TStartTaskDlg::TStartTaskDlg(IStartTaskHost &host, QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TStartTaskDlg>()), m_host(host)
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    FormCreate();
}

TStartTaskDlg::~TStartTaskDlg() = default;

void TStartTaskDlg::FormCreate()
{
    setWindowTitle(QStringLiteral("Start a task - Quillmere"));
    setFixedSize(634, 452);
    // Cream, as the program's start page always looked.
    QPalette colors = palette();
    colors.setColor(QPalette::Window, QColor(0xFF, 0xFB, 0xF0));
    setPalette(colors);
    setAutoFillBackground(true);

    auto menu = [this](const char *name) {
        auto *result = new QMenu(this);
        result->setObjectName(QLatin1String(name));
        return result;
    };
    m_kinds = {
        {QStringLiteral("TableToTable"), QStringLiteral("TableSessions"), m_ui->lblWizardTable,
         m_ui->imgWizardTable, m_ui->lblSessionTable, m_ui->imgSessionTable, m_ui->btnTableSessions,
         menu("pmTableSessions")},
        {QStringLiteral("QueryToTable"), QStringLiteral("QuerySessions"), m_ui->lblWizardQuery,
         m_ui->imgWizardQuery, m_ui->lblSessionQuery, m_ui->imgSessionQuery, m_ui->btnQuerySessions,
         menu("pmQuerySessions")},
        {QStringLiteral("TableSetToTableSet"), QStringLiteral("AllSessions"), m_ui->lblWizardAllTables,
         m_ui->imgWizardAllTables, m_ui->lblSessionAll, m_ui->imgSessionAll, m_ui->btnAllSessions,
         menu("pmAllSessions")},
        {QStringLiteral("TableSetToTable"), QStringLiteral("SimilarTablesSessions"), m_ui->lblWizardSimilar,
         m_ui->imgWizardSimilar, m_ui->lblSessionSimilar, m_ui->imgSessionSimilar, m_ui->JvArrowButton1,
         menu("pmSimilarSessions")},
    };
    const QIcon wizardIcon = style()->standardIcon(QStyle::SP_FileDialogDetailedView);
    const QIcon sessionIcon = style()->standardIcon(QStyle::SP_DialogOpenButton);
    QFont linkFont = m_ui->lblWizardTable->font();
    linkFont.setPointSize(11);
    for (const TKind &kind : m_kinds) {
        const QString convertType = kind.ConvertType;
        for (THyperLink *link : {kind.WizardLink, kind.SessionLink})
            link->setFont(linkFont);
        kind.WizardImage->setIcon(wizardIcon);
        kind.SessionImage->setIcon(sessionIcon);
        // A picture says nothing to a screen reader: each button is named after its link,
        // as the main window's menu names the same command.
        for (const auto &[button, name] :
             {std::pair{kind.WizardImage, kind.WizardLink->text() + QStringLiteral(" Copy")},
              std::pair{kind.SessionImage, kind.SessionLink->text() + QStringLiteral(" Session")},
              std::pair{kind.ArrowButton, QStringLiteral("Recent ") + kind.SessionLink->text() +
                                              QStringLiteral(" Sessions")}}) {
            button->setAccessibleName(name);
            button->setToolTip(name);
        }
        connect(kind.WizardLink, &THyperLink::Clicked, this,
                [this, convertType] { WizardClick(convertType); });
        connect(kind.WizardImage, &QToolButton::clicked, this,
                [this, convertType] { WizardClick(convertType); });
        connect(kind.SessionLink, &THyperLink::Clicked, this,
                [this, convertType] { SessionClick(convertType); });
        connect(kind.SessionImage, &QToolButton::clicked, this,
                [this, convertType] { SessionClick(convertType); });
        connect(kind.ArrowButton, &QToolButton::clicked, this,
                [this, convertType] { SessionClick(convertType); });
        kind.ArrowButton->setMenu(kind.Menu);
        FillRecentFiles(kind);
    }
    m_ui->chkNotShow->setChecked(!TAppSettings::ShowLaunch());
    connect(m_ui->chkNotShow, &QCheckBox::clicked, this, &TStartTaskDlg::chkNotShowClick);
    connect(m_ui->btnClose, &QPushButton::clicked, this, &QDialog::accept);
}

void TStartTaskDlg::FillRecentFiles(const TKind &kind)
{
    TMostRecentList list;
    list.SetKeyPath(TMostRecentList::ProductKey() + kind.SubKey);
    TStringList files;
    list.GetItems(files);
    const QString convertType = kind.ConvertType;
    for (int index = 0; index < files.Count(); ++index) {
        const QString fileName = files[index];
        // A file name is shown as it is: "&" in it is no accelerator.
        QString caption = fileName;
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction *item = kind.Menu->addAction(caption);
        item->setData(fileName);
        connect(item, &QAction::triggered, this,
                [this, convertType, fileName] { RecentFileClick(convertType, fileName); });
    }
}

QMenu *TStartTaskDlg::SessionsMenu(const QString &convertType) const
{
    for (const TKind &kind : m_kinds)
        if (kind.ConvertType == convertType)
            return kind.Menu;
    return nullptr;
}

void TStartTaskDlg::WizardClick(const QString &convertType)
{
    m_host.RunWizard(convertType);
    accept();
}

void TStartTaskDlg::SessionClick(const QString &convertType)
{
    m_host.RunOpenSession(convertType);
    accept();
}

void TStartTaskDlg::RecentFileClick(const QString &convertType, const QString &fileName)
{
    m_host.OpenSession(convertType, fileName);
    accept();
}

void TStartTaskDlg::chkNotShowClick()
{
    TAppSettings::SetShowLaunch(!m_ui->chkNotShow->isChecked());
    TAppSettings::Save();
}
