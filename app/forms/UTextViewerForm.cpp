#include "UTextViewerForm.h"

#include "ui_UTextViewerForm.h"

#include <QFontDatabase>

TTextViewerForm::TTextViewerForm(QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TTextViewerForm>())
{
    m_ui->setupUi(this);
    m_ui->memLog->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

TTextViewerForm::~TTextViewerForm() = default;

QPlainTextEdit *TTextViewerForm::memLog() const
{
    return m_ui->memLog;
}

void TTextViewerForm::ShowText(const QString &text)
{
    m_ui->memLog->setPlainText(text);
    exec();
}
