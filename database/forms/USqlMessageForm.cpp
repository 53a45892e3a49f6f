/*
 * Fills and reads back a dialog that shows a message label above a plain-text box of SQL.
 * SetMessage colours the label and records whether the message was an error for IsErrorMessage.
 * Close only accepts the dialog.
 */
#include "database/forms/USqlMessageForm.h"

#include "ui_USqlMessageForm.h"

TSqlMessageForm::TSqlMessageForm(QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TSqlMessageForm>())
{
    m_ui->setupUi(this);
    connect(m_ui->btnClose, &QPushButton::clicked, this, &QDialog::accept);
}

TSqlMessageForm::~TSqlMessageForm() = default;

void TSqlMessageForm::SetSql(const QString &text)
{
    m_ui->edtSql->setPlainText(text);
}

void TSqlMessageForm::SetMessage(const QString &text, bool isError)
{
    m_isError = isError;
    // The label's own palette is copied so only its text colour changes; a non-error takes the
    // dialog's text colour, which undoes an earlier red.
    QPalette palette = m_ui->txtMessage->palette();
    palette.setColor(QPalette::WindowText,
                     isError ? QColor(Qt::red) : this->palette().color(QPalette::WindowText));
    m_ui->txtMessage->setPalette(palette);
    m_ui->txtMessage->setText(text);
}

QString TSqlMessageForm::Message() const
{
    return m_ui->txtMessage->text();
}

QString TSqlMessageForm::Sql() const
{
    return m_ui->edtSql->toPlainText();
}
