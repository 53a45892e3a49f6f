#include "database/forms/UOracleLogonForm.h"

#include "database/oracle/UGetOCIAliases.h"
#include "database/oracle/UOraUtil.h"
#include "database/oracle/UOracleDBLogonOption.h"
#include "foundation/UException.h"
#include "foundation/URttiUtil.h"
#include "foundation/UStringList.h"
#include "foundation/UUserDialogs.h"
#include "ui_UOracleLogonForm.h"

#include <QButtonGroup>
#include <QIntValidator>

namespace {
TOracleDBLogonOption &OracleOption(TDBLogonOption &option)
{
    return *TRttiUtil::Cast<TOracleDBLogonOption>(&option);
}
} // namespace

TOracleLogonForm::TOracleLogonForm(QWidget *parent)
    : TDBLogonForm(parent), m_ui(std::make_unique<Ui::TOracleLogonForm>())
{
    m_ui->setupUi(this);
    auto *protocols = new QButtonGroup(this);
    protocols->addButton(m_ui->rbOciConnect);
    protocols->addButton(m_ui->rbTcpIpConnect);
    // Only a person's click: the program's own choice in LoadOption shows the controls itself.
    connect(protocols, &QButtonGroup::buttonClicked, this, &TOracleLogonForm::rgProtocolClick);
    m_ui->edtPort->setValidator(new QIntValidator(0, 65535, m_ui->edtPort));
    // One fixed size for both protocols, so switching does not resize the dialog.
    m_ui->rbTcpIpConnect->setChecked(true);
    ShowProtocolControls();
    QSize size = sizeHint();
    m_ui->rbOciConnect->setChecked(true);
    ShowProtocolControls();
    setFixedSize(size.expandedTo(sizeHint()));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
}

TOracleLogonForm::~TOracleLogonForm() = default;

QString TOracleLogonForm::Protocol() const
{
    if (m_ui->rbOciConnect->isChecked())
        return m_ui->rbOciConnect->text();
    if (m_ui->rbTcpIpConnect->isChecked())
        return m_ui->rbTcpIpConnect->text();
    return QString();
}

void TOracleLogonForm::ShowProtocolControls()
{
    const bool direct = m_ui->rbTcpIpConnect->isChecked();
    m_ui->lblServer->setVisible(direct);
    m_ui->edtServer->setVisible(direct);
    m_ui->lblPort->setVisible(direct);
    m_ui->edtPort->setVisible(direct);
    m_ui->edtDatabase->setVisible(direct);
    m_ui->cbbAliases->setVisible(!direct);
    m_ui->lblDatabase->setBuddy(direct ? static_cast<QWidget *>(m_ui->edtDatabase) : m_ui->cbbAliases);
}

void TOracleLogonForm::rgProtocolClick()
{
    ShowProtocolControls();
    if (!m_ui->rbTcpIpConnect->isChecked())
        LoadAliases();
}

void TOracleLogonForm::LoadAliases()
{
    TStringList aliases;
    UGetOCIAliases::GetOCIAliases(aliases);
    // A typed alias stays in the box when the list is read again.
    const QString typed = m_ui->cbbAliases->currentText();
    m_ui->cbbAliases->clear();
    for (const QString &alias : aliases)
        m_ui->cbbAliases->addItem(alias);
    m_ui->cbbAliases->setEditText(typed);
}

void TOracleLogonForm::ConnectionChanged()
{
    LoadAliases();
    LoadRecentDatabases();
    update();
}

void TOracleLogonForm::LoadOption(TDBLogonOption &option)
{
    const TOracleDBLogonOption &oracle = OracleOption(option);
    m_ui->edtUsername->setText(oracle.Username);
    if (oracle.Protocol == m_ui->rbOciConnect->text())
        m_ui->rbOciConnect->setChecked(true);
    else if (oracle.Protocol == m_ui->rbTcpIpConnect->text())
        m_ui->rbTcpIpConnect->setChecked(true);
    ShowProtocolControls();
    m_ui->edtServer->setText(oracle.Server);
    bool isNumber = false;
    const int port = oracle.Port.trimmed().toInt(&isNumber);
    m_ui->edtPort->setText(QString::number(isNumber ? port : 1521));
    m_ui->edtPassword->setText(oracle.Password);
    m_ui->chkSavePassword->setChecked(oracle.SavePassword);
    if (oracle.Protocol == TOracleDBLogonOption::OCIConnect()) {
        const int index = m_ui->cbbAliases->findText(oracle.Database);
        m_ui->cbbAliases->setCurrentIndex(index);
        if (index < 0)
            m_ui->cbbAliases->setEditText(QString());
    } else {
        m_ui->edtDatabase->setText(oracle.Database);
    }
    const int mode = m_ui->cbbConnectAs->findText(oracle.Mode, Qt::MatchFixedString);
    if (mode >= 0)
        m_ui->cbbConnectAs->setCurrentIndex(mode);
    try {
        m_ui->chkUseUnicode->setChecked(oracle.UseUnicodeValue());
    } catch (const EConvertError &) {
        // A hand-edited value that is no boolean leaves the box as it is.
    }
}

void TOracleLogonForm::SaveOption(TDBLogonOption &option)
{
    TOracleDBLogonOption &oracle = OracleOption(option);
    oracle.Username = m_ui->edtUsername->text().trimmed();
    oracle.Password = m_ui->edtPassword->text().trimmed();
    oracle.SavePassword = m_ui->chkSavePassword->isChecked();
    oracle.Protocol = Protocol();
    oracle.Server = m_ui->edtServer->text().trimmed();
    oracle.Port = m_ui->edtPort->text();
    oracle.Database = oracle.Protocol != TOracleDBLogonOption::OCIConnect()
                          ? m_ui->edtDatabase->text().trimmed()
                          : m_ui->cbbAliases->currentText();
    oracle.Mode = m_ui->cbbConnectAs->currentText();
    oracle.UseUnicode = m_ui->chkUseUnicode->isChecked() ? QStringLiteral("True") : QStringLiteral("False");
}

bool TOracleLogonForm::Fails(QWidget *control, const QString &message)
{
    UUserDialogs::ShowMessage(message, mtWarning);
    control->setFocus();
    return true;
}

bool TOracleLogonForm::ValidateInput()
{
    if (m_ui->edtUsername->text().isEmpty() &&
        Fails(m_ui->edtUsername, QStringLiteral("Please input Username")))
        return false;
    if (m_ui->edtPassword->text().isEmpty() &&
        Fails(m_ui->edtPassword, QStringLiteral("Please input Password")))
        return false;
    if (m_ui->rbTcpIpConnect->isChecked()) {
        if (m_ui->edtServer->text().isEmpty() &&
            Fails(m_ui->edtServer, QStringLiteral("Please input Server IP")))
            return false;
        if (m_ui->edtPort->text().isEmpty() && Fails(m_ui->edtPort, QStringLiteral("Please input Port")))
            return false;
        if (m_ui->edtDatabase->text().isEmpty() &&
            Fails(m_ui->edtDatabase, QStringLiteral("Please input Database")))
            return false;
    }
    if (m_ui->rbOciConnect->isChecked() && m_ui->cbbAliases->currentText().isEmpty() &&
        Fails(m_ui->cbbAliases, QStringLiteral("Please select or input Database")))
        return false;
    return true;
}

QString TOracleLogonForm::GetConnectFailHint()
{
    if (m_ui->rbOciConnect->isChecked() && UOraUtil::GetOracleHome().isEmpty())
        return QStringLiteral("\r\nCan not connect with protocol \"OCI Connect\", please try with protocol "
                              "\"TCP/IP Connect\".");
    return QString();
}
