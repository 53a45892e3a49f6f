#include "app/forms/UTextViewerForm.h"

#include "foundation/forms/UFixedPitchFont.h"
#include "ui_UTextViewerForm.h"

TTextViewerForm::TTextViewerForm(QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TTextViewerForm>())
{
    m_ui->setupUi(this);
    m_ui->memLog->setFont(UFixedPitchFont::Font());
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
