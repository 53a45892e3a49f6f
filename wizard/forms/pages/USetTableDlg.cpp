#include "wizard/forms/pages/USetTableDlg.h"

#include "ui_USetTableDlg.h"
#include "wizard/forms/framework/UGridCells.h"
#include "wizard/forms/pages/UWizardPages.h"

#include <QHeaderView>
#include <QStyle>

#include <array>

namespace {

// A caption wider in the desktop's font than its column widens the column, so that it reads
// whole; the two name columns give that width back, down to their own captions, so that the
// grid needs no scrolling where the design's widths fit.
void FitColumns(QTableWidget &grid, const std::array<int, 5> &design)
{
    const QHeaderView *header = grid.horizontalHeader();
    std::array<int, 5> widths{};
    int over = 0;
    for (int column = 0; column < static_cast<int>(widths.size()); ++column) {
        widths[column] = qMax(design[column], header->sectionSizeHint(column));
        over += widths[column] - design[column];
    }
    for (const int column : {1, 2}) {
        const int share = column == 1 ? (over + 1) / 2 : over;
        const int given = qBound(0, share, widths[column] - header->sectionSizeHint(column));
        widths[column] -= given;
        over -= given;
    }
    for (int column = 0; column < static_cast<int>(widths.size()); ++column)
        grid.setColumnWidth(column, widths[column]);
}

} // namespace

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
    // Room for the NULLIF column, which the field map gives to the name columns when the
    // product does not offer it.
    FitColumns(*m_form->grdFields, {52, 100, 100, 110, 60});
    m_form->grdFields->horizontalHeader()->setStretchLastSection(true);
}

TSetTableDlg::~TSetTableDlg() = default;
