#include "app/forms/ULogViewerForm.h"

#include "app/UDebugHelper.h"
#include "ui_ULogViewerForm.h"

#include <QScrollBar>

TLogViewerForm::TLogViewerForm(QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TLogViewerForm>())
{
    m_ui->setupUi(this);
}

TLogViewerForm::~TLogViewerForm() = default;

QPlainTextEdit *TLogViewerForm::memLog() const
{
    return m_ui->memLog;
}

void TLogViewerForm::LoadLog()
{
    m_ui->memLog->setPlainText(TDebugHelper::GetText());
    // The newest lines are the ones looked for.
    m_ui->memLog->verticalScrollBar()->setValue(m_ui->memLog->verticalScrollBar()->maximum());
}
