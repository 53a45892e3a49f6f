/*
 * Shows a query's rows in a grid with a navigator. OpenData detaches the model, closes the
 * previous query, runs the new statement, sets the record-count line where the dictionary allows
 * it, hands the query back to the model and fetches a first block. The navigator buttons move the
 * current cell and fetch further blocks when they pass the rows already read. The model keeps a
 * pointer to the query the form owns, so it is detached before the query closes or is destroyed.
 */
#include "database/forms/UViewDataForm.h"

#include "database/UDBDictionary.h"
#include "database/UDBObjectFactory.h"
#include "foundation/UException.h"
#include "foundation/forms/UFittedColumns.h"
#include "foundation/forms/UNullCellDelegate.h"
#include "foundation/forms/UWaitCursor.h"
#include "platform/dac/UDacGridModel.h"
#include "platform/dac/UDacQuery.h"
#include "ui_UViewDataForm.h"

#include <QStyle>

namespace {
const int FetchRows = 50;
const int MaxColumnWidth = 200;
} // namespace

TViewDataForm::TViewDataForm(QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TViewDataForm>()), m_query(std::make_unique<TDacQuery>())
{
    m_ui->setupUi(this);
    // Each fetch reads FetchRows (50) rows; the same number is given to the model in OpenData.
    m_query->FetchRows = FetchRows;
    m_query->TrimFixedChar = false;
    m_query->QueryRecCount = true;
    m_model = new TDacGridModel(this);
    m_ui->grdData->setModel(m_model);
    m_ui->grdData->setItemDelegate(new TNullCellDelegate(m_ui->grdData));
    m_fittedColumns = new TFittedColumns(m_ui->grdData, MaxColumnWidth);

    m_ui->nbFirst->setIcon(style()->standardIcon(QStyle::SP_MediaSkipBackward));
    m_ui->nbPrior->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    m_ui->nbNext->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    m_ui->nbLast->setIcon(style()->standardIcon(QStyle::SP_MediaSkipForward));
    m_ui->nbRefresh->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    connect(m_ui->nbFirst, &QToolButton::clicked, this, [this] { MoveTo(0); });
    connect(m_ui->nbPrior, &QToolButton::clicked, this,
            [this] { MoveTo(m_ui->grdData->currentIndex().row() - 1); });
    connect(m_ui->nbNext, &QToolButton::clicked, this, [this] {
        const int next = m_ui->grdData->currentIndex().row() + 1;
        // Next, past the last row read, first asks the model for another block, so stepping
        // forward does not stop at a block boundary; if nothing arrives, MoveTo ignores the row.
        if (next >= m_model->rowCount() && m_model->canFetchMore())
            m_model->fetchMore();
        MoveTo(next);
    });
    connect(m_ui->nbLast, &QToolButton::clicked, this, [this] {
        // The last row is only known once every row is read.
        TWaitCursor waitCursor;
        while (m_model->canFetchMore())
            m_model->fetchMore();
        MoveTo(m_model->rowCount() - 1);
    });
    connect(m_ui->nbRefresh, &QToolButton::clicked, this, [this] {
        try {
            OpenData(m_sql);
        } catch (const Exception &error) {
            // A failing refresh puts the error text into the count field instead of letting the
            // exception leave the slot.
            m_ui->txtCount->setText(error.Message());
        }
    });
    connect(m_ui->btnClose, &QPushButton::clicked, this, &QDialog::accept);
}

TViewDataForm::~TViewDataForm()
{
    // The members, m_query among them, are destroyed before QDialog deletes its child model, so
    // the model must drop its pointer here.
    m_model->SetQuery(nullptr);
}

void TViewDataForm::SetDB(TDBObjectFactory *database)
{
    m_database = database;
    m_query->SetConnection(database != nullptr ? database->GetConnection() : nullptr);
    m_query->SpecificOptions.SetValues(QStringLiteral("FetchAll"), QStringLiteral("False"));
}

void TViewDataForm::OpenData(const QString &sql)
{
    TWaitCursor waitCursor;
    // Detached first so the model never reads from a query that is being closed and re-prepared.
    m_model->SetQuery(nullptr);
    m_query->Close();
    m_sql = sql;
    m_query->SetSQL(sql);
    TDBDictionary *dictionary = m_database != nullptr ? m_database->GetDBDictionary() : nullptr;
    // The count is asked for only when the dictionary says the statement allows it; with no
    // database set, it never is.
    m_query->QueryRecCount = dictionary != nullptr && dictionary->CanQueryRecCount(sql);
    m_query->Open();

    m_ui->txtCount->clear();
    if (m_query->QueryRecCount) {
        try {
            m_ui->txtCount->setText(QString::number(m_query->RecordCount()) + QStringLiteral(" Records"));
        } catch (const Exception &) {
            // A count the database refuses only hides the count.
            m_query->QueryRecCount = false;
        }
    }

    m_model->SetQuery(m_query.get(), FetchRows);
    if (m_model->canFetchMore())
        m_model->fetchMore();
    m_fittedColumns->FitAll();
    // A first cell is selected only when rows came back.
    if (m_model->rowCount() > 0)
        MoveTo(0);
}

bool TViewDataForm::ShowData(const QString &sql)
{
    OpenData(sql);
    exec();
    m_model->SetQuery(nullptr);
    m_query->Close();
    return true;
}

void TViewDataForm::MoveTo(int row)
{
    // Rows out of range are ignored, including -1 from Prior on the first row or with no current
    // cell.
    if (row < 0 || row >= m_model->rowCount())
        return;
    // Keeps the current column; with no current cell, the column is -1 and becomes 0.
    const int column = std::max(m_ui->grdData->currentIndex().column(), 0);
    m_ui->grdData->setCurrentIndex(m_model->index(row, column));
}
