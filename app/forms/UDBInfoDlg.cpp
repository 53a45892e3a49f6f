/*
 * Builds a fixed-size dialog that describes the source and target databases, taking the text from
 * the application object. showEvent calls LoadInfo before the base class shows the dialog, so the
 * text is rebuilt on every opening rather than once at construction. Copying goes through a
 * second, hidden memo.
 */
#include "app/forms/UDBInfoDlg.h"

#include "app/UDBConvertApp.h"
#include "ui_UDBInfoDlg.h"

#include <QStyle>

TDBInfoDlg::TDBInfoDlg(QWidget *parent) : QDialog(parent), m_ui(std::make_unique<Ui::TDBInfoDlg>())
{
    m_ui->setupUi(this);
    // A fixed dialog border: the size the form gives, no resizing.
    setFixedSize(size());
    m_ui->memHide->hide();
    connect(m_ui->btnCopy, &QPushButton::clicked, this, &TDBInfoDlg::btnCopyClick);
    connect(m_ui->btnClose, &QPushButton::clicked, this, &QDialog::accept);
}

TDBInfoDlg::~TDBInfoDlg() = default;

void TDBInfoDlg::LoadInfo()
{
    m_ui->memInfo->clear();
    const TDBConvertApp *app = TDBConvertApp::GetDBConvertApp();
    // A section whose info is empty adds nothing: no title and no trailing blank line. CRLF pairs
    // become single newlines before the text is appended.
    const auto addSection = [this](const QString &title, const QString &info) {
        if (info.isEmpty())
            return;
        m_ui->memInfo->appendPlainText(title);
        m_ui->memInfo->appendPlainText(QString(info).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        m_ui->memInfo->appendPlainText(QString());
    };
    addSection(QStringLiteral("[Source DB]"), app->GetSourceDBInfo());
    addSection(QStringLiteral("[Target DB]"), app->GetDestDBInfo());
}

void TDBInfoDlg::btnCopyClick()
{
    // Through the hidden memo, so the shown text keeps the person's own selection.
    m_ui->memHide->setPlainText(m_ui->memInfo->toPlainText());
    // Selecting all in the hidden memo puts the whole text on the clipboard, even when the visible
    // memo has only part of it selected.
    m_ui->memHide->selectAll();
    m_ui->memHide->copy();
}

void TDBInfoDlg::showEvent(QShowEvent *event)
{
    LoadInfo();
    QDialog::showEvent(event);
}
