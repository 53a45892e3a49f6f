/*
 * Logon form for the Sqlite test kind: one database path field, which the browse button can fill
 * from a file dialog. LoadOption and SaveOption copy the path between that field and a
 * TSqliteDBLogonOption, trimming it on save, and ValidateInput refuses a blank path.
 */
#include "tests/testkind/forms/USqliteLogonForm.h"

#include "foundation/UFileDialogs.h"
#include "foundation/URttiUtil.h"
#include "foundation/UUserDialogs.h"
#include "foundation/forms/UFormClasses.h"
#include "tests/testkind/USqliteDBLogonOption.h"
#include "ui_USqliteLogonForm.h"

#include <QFileInfo>

TSqliteLogonForm::TSqliteLogonForm(QWidget *parent)
    : TDBLogonForm(parent), m_ui(std::make_unique<Ui::TSqliteLogonForm>())
{
    m_ui->setupUi(this);
    connect(m_ui->btnBrowse, &QToolButton::clicked, this, &TSqliteLogonForm::btnBrowseClick);
}

TSqliteLogonForm::~TSqliteLogonForm() = default;

void TSqliteLogonForm::Register()
{
    UFormClasses::Register<TSqliteLogonForm>();
}

void TSqliteLogonForm::btnBrowseClick()
{
    // The dialog opens in the folder of the path already typed, so browsing starts near the
    // current database.
    const QString file = UFileDialogs::OpenFileName(
        QStringLiteral("Database File"), QFileInfo(m_ui->edtDatabase->text()).path(),
        QStringLiteral("SQLite database (*.db *.sqlite);;All files (*)"));
    // An empty result leaves the typed path as it was.
    if (!file.isEmpty())
        m_ui->edtDatabase->setText(file);
}

void TSqliteLogonForm::ConnectionChanged()
{
    LoadRecentDatabases();
}

void TSqliteLogonForm::LoadOption(TDBLogonOption &option)
{
    m_ui->edtDatabase->setText(TRttiUtil::Cast<TSqliteDBLogonOption>(&option)->Database);
}

void TSqliteLogonForm::SaveOption(TDBLogonOption &option)
{
    TRttiUtil::Cast<TSqliteDBLogonOption>(&option)->Database = m_ui->edtDatabase->text().trimmed();
}

bool TSqliteLogonForm::ValidateInput()
{
    // A field holding only spaces counts as empty, matching the trim that SaveOption applies.
    if (!m_ui->edtDatabase->text().trimmed().isEmpty())
        return true;
    UUserDialogs::ShowMessage(QStringLiteral("Please input Database"), mtWarning);
    m_ui->edtDatabase->setFocus();
    return false;
}
