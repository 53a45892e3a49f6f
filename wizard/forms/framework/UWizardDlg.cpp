#include "wizard/forms/framework/UWizardDlg.h"

#include "foundation/UException.h"
#include "foundation/ULog.h"
#include "foundation/ULogger.h"
#include "foundation/UUserDialogs.h"
#include "ui_UWizardDlg.h"

#include <QCloseEvent>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>


TWizardDlg::TWizardDlg(QWidget *parent) : QWidget(parent), m_ui(std::make_unique<Ui::WizardDlg>())
{
    m_ui->setupUi(this);
    connect(m_ui->btnNext, &QPushButton::clicked, this, [this] { UUserDialogs::Guarded([this] { DoNext(); }); });
    connect(m_ui->btnBack, &QPushButton::clicked, this, [this] { UUserDialogs::Guarded([this] { DoBack(); }); });
    connect(m_ui->btnCancel, &QPushButton::clicked, this, &TWizardDlg::ClosePage);
}

TWizardDlg::~TWizardDlg() = default;

void TWizardDlg::SetSteps(const TStringList &steps, int index)
{
    QListWidget *list = m_ui->wimg1;
    list->clear();
    for (int i = 0; i < steps.Count(); ++i) {
        auto *item = new QListWidgetItem(steps.Names(i), list);
        item->setToolTip(steps.ValueFromIndex(i));
        QFont font = list->font();
        font.setBold(i == index);
        item->setFont(font);
    }
    if (index >= 0 && index < steps.Count()) {
        list->setCurrentRow(index);
        setWindowTitle(steps.Names(index));
    }
}

void TWizardDlg::DoBack()
{
    if (OnBack)
        OnBack(this);
}

void TWizardDlg::DoNext()
{
    if (OnNext)
        OnNext(this);
}

void TWizardDlg::DoClose()
{
    if (OnClose)
        OnClose(this);
}

void TWizardDlg::ClosePage()
{
    if (QWidget *host = window(); host != this)
        host->close();
    else
        close();
}

QListWidget *TWizardDlg::WizardImage() const
{
    return m_ui->wimg1;
}
QWidget *TWizardDlg::WorkPanel() const
{
    return m_ui->pnlWork;
}
QPushButton *TWizardDlg::BackButton() const
{
    return m_ui->btnBack;
}
QPushButton *TWizardDlg::NextButton() const
{
    return m_ui->btnNext;
}
QPushButton *TWizardDlg::CancelButton() const
{
    return m_ui->btnCancel;
}

bool TConvertDlg::CloseQuery()
{
    bool canClose = true;
    if (OnCloseQuery) {
        canClose = false;
        OnCloseQuery(this, canClose);
    }
    return canClose;
}

void TConvertDlg::CloseAfterQuery()
{
    m_closeAllowed = true;
    ClosePage();
    m_closeAllowed = false;
}

void HideBackButton(TWizardDlg *page)
{
    if (auto *back = page->findChild<QPushButton *>(QStringLiteral("btnBack")))
        back->hide();
}

TWizardHost::TWizardHost(QWidget *parent) : QDialog(parent), m_stack(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("WizardHost"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);
    resize(624, 442);
}

void TWizardHost::AddPage(TWizardDlg *page)
{
    m_stack->addWidget(page);
    connect(page, &QWidget::windowTitleChanged, this, [this, page](const QString &title) {
        if (m_stack->currentWidget() == page)
            setWindowTitle(title);
    });
}

void TWizardHost::ShowPage(TWizardDlg *page)
{
    m_stack->setCurrentWidget(page);
    setWindowTitle(page->windowTitle());
    if (QPushButton *next = page->NextButton(); next->isVisible() && next->isEnabled())
        next->setFocus();
}

TWizardDlg *TWizardHost::CurrentPage() const
{
    return qobject_cast<TWizardDlg *>(m_stack->currentWidget());
}

void TWizardHost::reject()
{
    // Escape goes the way of the close box, so the same questions are asked.
    if (!m_closing) {
        close();
        return;
    }
    QDialog::reject();
}

void TWizardHost::closeEvent(QCloseEvent *event)
{
    TWizardDlg *page = CurrentPage();
    bool allowed = true;
    UUserDialogs::Guarded([&] { allowed = !CanClose || CanClose(page); });
    if (!allowed) {
        event->ignore();
        return;
    }
    m_closing = true;
    if (page != nullptr)
        UUserDialogs::Guarded([page] { page->DoClose(); });
    QDialog::closeEvent(event);
    m_closing = false;
}
