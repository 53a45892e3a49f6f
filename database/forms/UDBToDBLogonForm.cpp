#include "database/forms/UDBToDBLogonForm.h"

#include "database/UDBLogon.h"
#include "database/UDBObjectFactory.h"
#include "database/forms/UDBLogonForm.h"
#include "foundation/UException.h"
#include "foundation/UUserDialogs.h"
#include "platform/dac/UDacConnection.h"
#include "ui_UDBToDBLogonForm.h"

#include <QLayout>

TDBToDBLogonForm::TDBToDBLogonForm(QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TDBToDBLogonForm>())
{
    m_ui->setupUi(this);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    connect(m_ui->btConnect, &QPushButton::clicked, this, &TDBToDBLogonForm::btConnectClick);
    connect(m_ui->btCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->btnHelp, &QPushButton::clicked, this, &TDBToDBLogonForm::btnHelpClick);
    FormCreate();
}

TDBToDBLogonForm::~TDBToDBLogonForm()
{
    Release(m_sourceForm);
    Release(m_targetForm);
}

void TDBToDBLogonForm::Release(TDBLogonForm *form)
{
    if (form == nullptr)
        return;
    form->hide();
    // Back to a dialog of its own, as its logon may show it alone later.
    form->setParent(nullptr, Qt::Dialog);
}

TDBLogonForm *TDBToDBLogonForm::Embed(TDBObjectFactory *database, QWidget *tab, const QString &sideCaption)
{
    if (database == nullptr)
        throw Exception(QStringLiteral("TDBToDBLogonForm.FormCreate: no ") + sideCaption.toLower() +
                        QStringLiteral(" database object"));
    auto *form = dynamic_cast<TDBLogonForm *>(database->GetDBLogon()->GetLogonForm());
    if (form == nullptr)
        throw EInvalidCast(QStringLiteral("TDBToDBLogonForm.FormCreate: the logon form of ") +
                           ProviderName(database) + QStringLiteral(" is not a window"));
    form->setParent(tab, Qt::Widget);
    form->SetFormUseMode(fumMultiLogon);
    tab->layout()->addWidget(form);
    form->show();
    m_ui->pgcDB->setTabText(m_ui->pgcDB->indexOf(tab),
                            ProviderName(database) + QStringLiteral(" (") + sideCaption + QLatin1Char(')'));
    return form;
}

void TDBToDBLogonForm::FormCreate()
{
    m_sourceForm = Embed(SourceDBObject, m_ui->tsSource, QStringLiteral("Source"));
    m_targetForm = Embed(TargetDBObject, m_ui->tsDest, QStringLiteral("Target"));
    setWindowTitle(QStringLiteral("Quillmere Logon"));
}

void TDBToDBLogonForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The window lives as long as the main window: a logon saved since it was made (the
    // first of this run) is offered from the second opening on, not only after a restart.
    // A connected side keeps what it connected with (its option holds the typed password).
    for (TDBLogonForm *form : {m_sourceForm, m_targetForm})
        if (form->Connection() != nullptr && !form->Connection()->Connected())
            form->LoadRecentDatabases();
    m_sourceForm->RefreshStatus();
    m_targetForm->RefreshStatus();
}

bool TDBToDBLogonForm::IsConnected(const TDBObjectFactory *database)
{
    return database != nullptr && database->GetDBLogon()->IsConnected();
}

QString TDBToDBLogonForm::ProviderName(const TDBObjectFactory *database)
{
    return database != nullptr ? database->GetConnection()->ProviderName : QString();
}

bool TDBToDBLogonForm::Execute()
{
    exec();
    return IsConnected(SourceDBObject) && IsConnected(TargetDBObject);
}

void TDBToDBLogonForm::btConnectClick()
{
    if (!IsConnected(SourceDBObject)) {
        m_ui->pgcDB->setCurrentIndex(0);
        UUserDialogs::ShowMessage(QStringLiteral("Please log on to source ") + ProviderName(SourceDBObject),
                                  mtWarning);
        return;
    }
    if (!IsConnected(TargetDBObject)) {
        m_ui->pgcDB->setCurrentIndex(1);
        UUserDialogs::ShowMessage(QStringLiteral("Please log on to target ") + ProviderName(TargetDBObject),
                                  mtWarning);
        return;
    }
    accept();
}

void TDBToDBLogonForm::btnHelpClick()
{
    const TDBObjectFactory *database = m_ui->pgcDB->currentIndex() == 0 ? SourceDBObject : TargetDBObject;
    TDBLogonForm::OpenHelpTopic(ProviderName(database));
}
