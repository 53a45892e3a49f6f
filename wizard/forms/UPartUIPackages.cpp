/*
 * Each package's Bind looks up named child controls of a form with FindControl and keeps the
 * pointers in its fields. The execute package binds its owned output package to the same form
 * before finding btnView. SetViewLastCaption relabels that button. The item-map package owns a
 * column configuration made in its constructor, and its Bind finds the tables grid and the two
 * selection buttons.
 */
#include "UPartUIPackages.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSpinBox>
#include <QTableWidget>

using UUIPackage::FindControl;

void TConvertRowsSelectUIPackage::Bind(QWidget *form)
{
    cbbConvertRows = FindControl<QComboBox>(form, QStringLiteral("cbbConvertRows"));
    edtConvertRows = FindControl<QSpinBox>(form, QStringLiteral("edtConvertRows"));
    edtSkipRows = FindControl<QSpinBox>(form, QStringLiteral("edtSkipRows"));
    lblSkipRows = FindControl<QLabel>(form, QStringLiteral("lblSkipRows"));
}

void TConvertMiscUIPackage::Bind(QWidget *form)
{
    edtErrorsToAllow = FindControl<QSpinBox>(form, QStringLiteral("edtErrorsToAllow"));
    edtLogFile = FindControl<QLineEdit>(form, QStringLiteral("edtLogFile"));
}

void TOutputUIPackage::Bind(QWidget *form)
{
    pbConvert = FindControl<QProgressBar>(form, QStringLiteral("pbConvert"));
    lblMessage = FindControl<QLabel>(form, QStringLiteral("lblMessage"));
    lblNotify = FindControl<QLabel>(form, QStringLiteral("lblNotify"));
    lblPercent = FindControl<QLabel>(form, QStringLiteral("lblPercent"));
    memOutput = FindControl<QPlainTextEdit>(form, QStringLiteral("memOutput"));
}

TConvertExecuteUIPackage::TConvertExecuteUIPackage() : m_output(std::make_unique<TOutputUIPackage>()) {}

TConvertExecuteUIPackage::~TConvertExecuteUIPackage() = default;

void TConvertExecuteUIPackage::Bind(QWidget *form)
{
    // The output package reads from the same form, so the execute form must contain the progress,
    // message and output controls too.
    m_output->Bind(form);
    btnView = FindControl<QAbstractButton>(form, QStringLiteral("btnView"));
}

void TConvertExecuteUIPackage::SetViewLastCaption()
{
    // Does nothing when Bind left btnView null.
    if (btnView != nullptr)
        btnView->setText(QStringLiteral("View Last"));
}

TItemMapUIPackage::TItemMapUIPackage() : m_columnConfig(std::make_unique<TItemMapColumnConfig>()) {}

TItemMapUIPackage::~TItemMapUIPackage() = default;

void TItemMapUIPackage::Bind(QWidget *form)
{
    grdTables = FindControl<QTableWidget>(form, QStringLiteral("grdTables"));
    btnSelectAll = FindControl<QAbstractButton>(form, QStringLiteral("btnSelectAll"));
    btnSelectNone = FindControl<QAbstractButton>(form, QStringLiteral("btnSelectNone"));
}
