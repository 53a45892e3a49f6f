#include "database/forms/UDBLogonForm.h"

#include "database/UDBLogon.h"
#include "database/UDBLogonOption.h"
#include "database/UDBObjectFactory.h"
#include "database/USSHConnection.h"
#include "foundation/UException.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "foundation/UStringList.h"
#include "foundation/UUIUtil.h"
#include "foundation/UUserDialogs.h"
#include "foundation/forms/UWaitCursor.h"
#include "platform/dac/UDacConnection.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QUrl>

namespace {
template <typename T> T *Control(const QObject *owner, const char *name)
{
    QObject *component = UUIUtil::GetComponentByName(owner, QString::fromLatin1(name));
    T *control = qobject_cast<T *>(component);
    if (control == nullptr)
        throw EInvalidCast(QStringLiteral("Cast Error: '") + QString::fromLatin1(name) +
                           QStringLiteral("' is a ") +
                           QString::fromLatin1(component->metaObject()->className()) +
                           QStringLiteral(", not a ") + QString::fromLatin1(T::staticMetaObject.className()));
    return control;
}

void DisconnectQuietly(TDacConnection &connection)
{
    try {
        connection.Disconnect();
    } catch (const Exception &error) {
        TLog::Global()->Debug(QStringLiteral("TDBLogonForm: disconnect failed: ") + error.Message());
    }
}
} // namespace

TDBLogonForm::TDBLogonForm(QWidget *parent) : QDialog(parent) {}

TDBLogonForm::~TDBLogonForm() = default;

void TDBLogonForm::FindControls()
{
    m_lblConnect = Control<QLabel>(this, "lblConnect");
    m_btnConnect = Control<QPushButton>(this, "btnConnect");
    m_btnHelp = Control<QPushButton>(this, "btnHelp");
    m_cbbRecentDatabases = Control<QComboBox>(this, "cbbRecentDatabases");
}

void TDBLogonForm::BindControls()
{
    FindControls();
    connect(m_btnConnect, &QPushButton::clicked, this, &TDBLogonForm::btnConnectClick, Qt::UniqueConnection);
    connect(m_btnHelp, &QPushButton::clicked, this, &TDBLogonForm::btnHelpClick, Qt::UniqueConnection);
}

void TDBLogonForm::SetFormUseMode(TFormUseMode mode)
{
    BindControls();
    m_formUseMode = mode;
    switch (mode) {
    case fumConfig:
        m_btnConnect->setMinimumWidth(m_btnConnect->sizeHint().width() + 16);
        break;
    case fumSingleLogon:
        setWindowTitle(QStringLiteral("Logon - Quillmere"));
        break;
    case fumSwitchLogon:
        m_btnConnect->hide();
        m_btnHelp->hide();
        m_lblConnect->hide();
        break;
    case fumMultiLogon:
        break;
    }
    ShowStatus(stNotConnected);
    m_btnConnect->setText(mode == fumConfig ? QStringLiteral("Test Connection") : QStringLiteral("Connect"));
}

void TDBLogonForm::SetConnection(TDacConnection *connection)
{
    m_connection = connection;
    // A logon hands over its connection before any use mode is set; the buttons work from here.
    BindControls();
    ConnectionChanged();
}

void TDBLogonForm::ShowStatus(TStatus status)
{
    if (m_lblConnect == nullptr)
        FindControls();
    QString text;
    QColor colour = palette().color(QPalette::WindowText);
    switch (status) {
    case stNotConnected:
        text = m_formUseMode == fumConfig ? QString() : QStringLiteral("Not Connected.");
        break;
    case stConnecting:
        text = QStringLiteral("Connecting ...");
        break;
    case stConnected:
        text = m_formUseMode == fumConfig ? QStringLiteral("Successful!") : QStringLiteral("Connected.");
        colour = Qt::darkGreen;
        break;
    case stFailed:
        text = QStringLiteral("Cannot Connect.");
        colour = Qt::red;
        break;
    }
    QPalette labelPalette = m_lblConnect->palette();
    labelPalette.setColor(QPalette::WindowText, colour);
    m_lblConnect->setPalette(labelPalette);
    m_lblConnect->setText(text);
    if (status == stConnecting)
        m_lblConnect->repaint();
}

void TDBLogonForm::RefreshStatus()
{
    ShowStatus(m_connection != nullptr && m_connection->Connected() ? stConnected : stNotConnected);
}

QString TDBLogonForm::Side() const
{
    if (SourceDBObject == nullptr || TargetDBObject == nullptr || SourceDBObject == TargetDBObject)
        return QString();
    return SourceDBObject->GetConnection() == m_connection ? QStringLiteral("Source")
                                                           : QStringLiteral("Dest");
}

void TDBLogonForm::Connect()
{
    // A second logon on the same form replaces the first: what is open is closed first.
    DisconnectQuietly(*m_connection);
    if (m_sshConnection != nullptr)
        m_sshConnection->Close();
    auto closeTunnelOnFailure = qScopeGuard([this] {
        if (m_sshConnection != nullptr)
            m_sshConnection->Close();
    });
    if (m_dbLogonOption->UseSSH && m_sshConnection != nullptr)
        TDBLogon::OpenTunnel(*m_dbLogonOption, *m_connection, *m_sshConnection);
    m_connection->Connect();
    closeTunnelOnFailure.dismiss();
}

void TDBLogonForm::btnConnectClick()
{
    try {
        if (m_connection == nullptr || m_dbLogonOption == nullptr)
            throw Exception(
                QStringLiteral("TDBLogonForm.btnConnectClick: the form has no connection or option"));
        if (!ValidateInput())
            return;
        ShowStatus(stConnecting);
        TWaitCursor waitCursor;
        BeforeConnect();
        SaveOption(*m_dbLogonOption);
        m_dbLogonOption->ApplyTo(*m_connection, m_sshConnection);
        // Named before a tunnel points the connection at the loopback port, so the saved
        // logon carries the database's own address.
        const QString name = m_dbLogonOption->GetConnectionText(*m_connection);
        try {
            Connect();
        } catch (const Exception &error) {
            // A wrong password or an unreachable database is the person's to fix, not a
            // fault of the program: it is told here, on the form.
            ShowStatus(stFailed);
            UUserDialogs::ShowMessage(error.Message() + GetConnectFailHint(), mtError);
            return;
        }
        if (!m_connection->Connected()) {
            ShowStatus(stFailed);
            return;
        }
        m_dbLogonOption->SaveToRegistry(name);
        m_dbLogonOption->SetLastServer(name, Side());
        TLog::Global()->Debug(m_dbLogonOption->GetDescription());
        ShowStatus(stConnected);
    } catch (const Exception &error) {
        // A fault of the program (the registry, a damaged option): logged at error level,
        // where the window's error capture collects it, and shown; never out of the slot.
        ShowStatus(stFailed);
        TLog::Global()->Error(QStringLiteral("TDBLogonForm.btnConnectClick: ") + error.Message());
        UUserDialogs::ShowMessage(error.Message(), mtError);
        return;
    }
    if (m_formUseMode == fumSingleLogon)
        accept();
}

QString TDBLogonForm::HelpTopicOf(const QString &providerName)
{
    QString name = providerName.toLower();
    if (name == QLatin1String("sql server"))
        name = QStringLiteral("mssql");
    return name + QStringLiteral("_logon.html");
}

void TDBLogonForm::OpenHelpTopic(const QString &providerName)
{
    const QString page = QDir(QCoreApplication::applicationDirPath())
                             .filePath(QStringLiteral("help/logon/") + HelpTopicOf(providerName));
    if (!QFileInfo::exists(page)) {
        UUserDialogs::ShowMessage(
            QStringLiteral("The help page ") + page + QStringLiteral(" is not installed."), mtWarning);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(page));
}

void TDBLogonForm::btnHelpClick()
{
    OpenHelpTopic(m_connection != nullptr ? m_connection->ProviderName : QString());
}

void TDBLogonForm::LoadRecentDatabases()
{
    if (m_cbbRecentDatabases == nullptr)
        FindControls();
    if (!m_recentDatabasesRegistered) {
        m_eventGate.Register(m_cbbRecentDatabases, &QComboBox::currentIndexChanged, this,
                             &TDBLogonForm::cbbRecentDatabasesChange);
        m_recentDatabasesRegistered = true;
    }
    if (m_dbLogonOption == nullptr)
        return;
    TStringList names;
    m_dbLogonOption->GetSavedLogonNames(names);
    QString chosen;
    {
        TEventGate::TDetached detached(m_eventGate);
        m_cbbRecentDatabases->clear();
        for (const QString &name : names)
            m_cbbRecentDatabases->addItem(name);
        if (names.Count() == 0)
            return;
        const QString last = m_dbLogonOption->GetLastServer(Side());
        const int index = m_cbbRecentDatabases->findText(last);
        m_cbbRecentDatabases->setCurrentIndex(index >= 0 ? index : 0);
        chosen = m_cbbRecentDatabases->currentText();
    }
    LoadSavedLogon(chosen);
}

void TDBLogonForm::cbbRecentDatabasesChange()
{
    LoadSavedLogon(m_cbbRecentDatabases->currentText());
}

void TDBLogonForm::LoadSavedLogon(const QString &name)
{
    if (name.isEmpty() || m_dbLogonOption == nullptr)
        return;
    try {
        m_dbLogonOption->LoadFromRegistry(name);
    } catch (const Exception &error) {
        // A damaged saved logon must not keep the form from opening; the person can type it.
        UUserDialogs::ShowMessage(QStringLiteral("Can not load the saved logon \"") + name +
                                      QStringLiteral("\": ") + error.Message(),
                                  mtWarning);
        return;
    }
    LoadOption(*m_dbLogonOption);
}
