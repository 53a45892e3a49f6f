#include "wizard/forms/pages/UWizardPages.h"

#include "engine/model/UConvertSession.h"
#include "foundation/UFileDialogs.h"
#include "ui_UItemMapDlg.h"
#include "ui_UOpenQueryDlg.h"
#include "ui_UOpenTableDlg.h"
#include "ui_UPreviewSummaryDlg.h"
#include "ui_USelectDestDBSchemaDlg.h"
#include "ui_USelectSourceDBSchemaDlg.h"
#include "ui_USetTableDlg.h"
#include "ui_USimpleSummaryDlg.h"
#include "wizard/forms/framework/UGridCells.h"

#include <QHeaderView>
#include <QStyle>

namespace {
// The log file is chosen, never typed: the browse button fills the read-only edit.
void WireLogFileBrowse(QToolButton *browse, QLineEdit *edit)
{
    QObject::connect(browse, &QToolButton::clicked, edit, [edit] {
        const QString name = UFileDialogs::SaveFileName(QStringLiteral("Log File"), edit->text(),
                                                        QStringLiteral("Log files (*.log);;All files (*)"));
        if (!name.isEmpty())
            edit->setText(name);
    });
}
} // namespace

TOpenTableDlg::TOpenTableDlg(QWidget *parent)
    : TWizardDlg(parent), m_form(std::make_unique<Ui::OpenTableDlg>())
{
    UWizardPages::SetUpWorkForm(this, *m_form);
    UGridCells::SetUp(*m_form->grdData);
    m_form->grdData->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

TOpenTableDlg::~TOpenTableDlg() = default;

TOpenQueryDlg::TOpenQueryDlg(QWidget *parent)
    : TWizardDlg(parent), m_form(std::make_unique<Ui::OpenQueryDlg>())
{
    UWizardPages::SetUpWorkForm(this, *m_form);
    UGridCells::SetUp(*m_form->grdData);
    m_form->grdData->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_form->tbWrap->setChecked(m_form->edtSql->WordWrap());
    connect(m_form->tbWrap, &QToolButton::toggled, m_form->edtSql, &TSqlEditor::SetWordWrap);
}

TOpenQueryDlg::~TOpenQueryDlg() = default;

TSelectSourceDBSchemaDlg::TSelectSourceDBSchemaDlg(QWidget *parent)
    : TWizardDlg(parent), m_form(std::make_unique<Ui::SelectSourceDBSchemaDlg>())
{
    UWizardPages::SetUpWorkForm(this, *m_form);
    UGridCells::SetUp(*m_form->grdTableList);
    m_form->grdTableList->horizontalHeader()->setStretchLastSection(true);
    BackButton()->hide();
}

TSelectSourceDBSchemaDlg::~TSelectSourceDBSchemaDlg() = default;

TSetTableDlg::TSetTableDlg(QWidget *parent) : TWizardDlg(parent), m_form(std::make_unique<Ui::SetTableDlg>())
{
    UWizardPages::SetUpWorkForm(this, *m_form);
    UGridCells::SetUp(*m_form->grdFields);
    m_form->btnNewTable->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    m_form->btnRefreshTables->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    m_form->btnNewTable->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_form->btnRefreshTables->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_form->cbbLoadType->setCurrentIndex(0);
    // The update key matters only for the load types that update.
    m_form->lblUpdateKey->hide();
    m_form->cbbUpdateKey->hide();
    m_form->grdFields->setColumnWidth(0, 52);
    // Room for the NULLIF column, which the field map gives to the name columns when the
    // product does not offer it.
    m_form->grdFields->setColumnWidth(1, 100);
    m_form->grdFields->setColumnWidth(2, 100);
    m_form->grdFields->setColumnWidth(3, 110);
    m_form->grdFields->setColumnWidth(4, 60);
    m_form->grdFields->horizontalHeader()->setStretchLastSection(true);
}

TSetTableDlg::~TSetTableDlg() = default;

TSelectDestDBSchemaDlg::TSelectDestDBSchemaDlg(QWidget *parent)
    : TWizardDlg(parent), m_form(std::make_unique<Ui::SelectDestDBSchemaDlg>())
{
    UWizardPages::SetUpWorkForm(this, *m_form);
    UGridCells::SetUp(*m_form->grdTableList);
    m_form->grdTableList->horizontalHeader()->setStretchLastSection(true);
}

TSelectDestDBSchemaDlg::~TSelectDestDBSchemaDlg() = default;

TItemMapDlg::TItemMapDlg(QWidget *parent) : TWizardDlg(parent), m_form(std::make_unique<Ui::ItemMapDlg>())
{
    UWizardPages::SetUpWorkForm(this, *m_form);
    QTableWidget *grid = m_form->grdTables;
    UGridCells::SetUp(*grid);
    grid->setColumnWidth(0, 52);
    // "Result" and "Rows" show only while and after a run.
    grid->setColumnHidden(4, true);
    grid->setColumnHidden(5, true);
    grid->horizontalHeader()->setStretchLastSection(true);
}

TItemMapDlg::~TItemMapDlg() = default;

TSimpleSummaryDlg::TSimpleSummaryDlg(QWidget *parent)
    : TSummaryDlg(parent), m_form(std::make_unique<Ui::SimpleSummaryDlg>())
{
    UWizardPages::SetUpWorkForm(this, *m_form);
    m_form->edtConvertRows->hide();
    WireLogFileBrowse(m_form->btnLogFile, m_form->edtLogFile);
}

TSimpleSummaryDlg::~TSimpleSummaryDlg() = default;

void TSimpleSummaryDlg::ShowSummary(TConvertSession &session)
{
    m_form->memSummary->setPlainText(session.Description());
}

TPreviewSummaryDlg::TPreviewSummaryDlg(QWidget *parent)
    : TSummaryDlg(parent), m_form(std::make_unique<Ui::PreviewSummaryDlg>())
{
    UWizardPages::SetUpWorkForm(this, *m_form);
    UGridCells::SetUp(*m_form->grdPreview);
    m_form->grdPreview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The preview takes the room the summary has on the page without one.
    m_form->memSummary->setMaximumHeight(m_form->memSummary->fontMetrics().height() * 6);
    m_form->edtConvertRows->hide();
    WireLogFileBrowse(m_form->btnLogFile, m_form->edtLogFile);
}

TPreviewSummaryDlg::~TPreviewSummaryDlg() = default;

void TPreviewSummaryDlg::ShowSummary(TConvertSession &session)
{
    m_form->memSummary->setPlainText(session.Description());
}
