#pragma once
// The part packages of the rows-selection, misc, run and item-map areas, and the item-map
// grid's column numbers that the run page's grid output writes into.

#include "wizard/forms/framework/UUIPackage.h"

#include <memory>

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;

class TConvertRowsSelectUIPackage final : public TPartUIPackage
{
    QM_OBJECT(UPartUIPackages, TConvertRowsSelectUIPackage)
public:
    void Bind(QWidget *form) override;
    QComboBox *cbbConvertRows = nullptr;
    QSpinBox *edtConvertRows = nullptr;
    QSpinBox *edtSkipRows = nullptr;
    QLabel *lblSkipRows = nullptr;
};

class TConvertMiscUIPackage final : public TPartUIPackage
{
    QM_OBJECT(UPartUIPackages, TConvertMiscUIPackage)
public:
    void Bind(QWidget *form) override;
    QSpinBox *edtErrorsToAllow = nullptr;
    // The file-name edit; its browse button sits beside it on the page.
    QLineEdit *edtLogFile = nullptr;
};

class TOutputUIPackage final : public TPartUIPackage
{
    QM_OBJECT(UPartUIPackages, TOutputUIPackage)
public:
    void Bind(QWidget *form) override;
    QProgressBar *pbConvert = nullptr;
    QLabel *lblMessage = nullptr;
    QLabel *lblNotify = nullptr;
    QLabel *lblPercent = nullptr;
    QPlainTextEdit *memOutput = nullptr;
};

class TItemMapColumnConfig;

class TConvertExecuteUIPackage : public TCompositeUIPackage
{
    QM_OBJECT(UPartUIPackages, TConvertExecuteUIPackage)
public:
    TConvertExecuteUIPackage();
    // Output first, then the View button.
    void Bind(QWidget *form) override;
    // The wizard of sets shows the last written item; asked before the page is bound, the
    // caption is set when it is.
    void SetViewLastCaption();
    // The run page of sets writes each item's state into the item-map grid; a run page of
    // one item has no grid and ignores it.
    virtual void SetItemMapColumnConfig(TItemMapColumnConfig *columnConfig) {}
    TOutputUIPackage *Output() const { return m_output; }
    QAbstractButton *btnView = nullptr;

private:
    TOutputUIPackage *m_output = nullptr;
    bool m_viewLast = false;
};

// Column numbers of the item-map grid; a negative DestColumn means the grid has none.
class TItemMapColumnConfig final : public TObject
{
    QM_OBJECT(UPartUIPackages, TItemMapColumnConfig)
public:
    qint32 SourceColumn = 0;
    qint32 StateColumn = 0;
    qint32 RowsColumn = 0;
    qint32 DestColumn = -1;
};

class TItemMapUIPackage : public TPartUIPackage
{
    QM_OBJECT(UPartUIPackages, TItemMapUIPackage)
public:
    TItemMapUIPackage();
    ~TItemMapUIPackage() override;
    void Bind(QWidget *form) override;
    TItemMapColumnConfig *ColumnConfig() const { return m_columnConfig.get(); }
    QTableWidget *grdTables = nullptr;
    QAbstractButton *btnSelectAll = nullptr;
    QAbstractButton *btnSelectNone = nullptr;

private:
    std::unique_ptr<TItemMapColumnConfig> m_columnConfig;
};

// The run page's per-item output in the item-map grid; the column numbers are the item-map
// package's, set by the whole-wizard package and again by the view configuration.
class TGridBatchOutputUIPackage final : public TPartUIPackage
{
    QM_OBJECT(UPartUIPackages, TGridBatchOutputUIPackage)
public:
    void Bind(QWidget *form) override;
    QTableWidget *grdTables = nullptr;
    TItemMapColumnConfig *ColumnConfig = nullptr; // not owned
};

// The run page's per-item output in a second progress bar.
class TProgressBatchOutputUIPackage final : public TPartUIPackage
{
    QM_OBJECT(UPartUIPackages, TProgressBatchOutputUIPackage)
public:
    void Bind(QWidget *form) override;
    QProgressBar *pbBatch = nullptr;
    QLabel *lblBatchMessage = nullptr;
    QLabel *lblBatchNotify = nullptr;
    QLabel *lblBatchPercent = nullptr;
};

// The run page of sets: the per-item output goes into the page's item-map grid when it has
// one, else into its second bar.
class TNItemConvertExecuteUIPackage final : public TConvertExecuteUIPackage
{
    QM_OBJECT(UPartUIPackages, TNItemConvertExecuteUIPackage)
public:
    TNItemConvertExecuteUIPackage();
    ~TNItemConvertExecuteUIPackage() override;
    void Bind(QWidget *form) override;
    void SetItemMapColumnConfig(TItemMapColumnConfig *columnConfig) override;
    TGridBatchOutputUIPackage *GridOutput() const { return m_gridOutput.get(); }
    TProgressBatchOutputUIPackage *ProgressOutput() const { return m_progressOutput.get(); }
    bool HasGrid = false;

private:
    std::unique_ptr<TGridBatchOutputUIPackage> m_gridOutput;
    std::unique_ptr<TProgressBatchOutputUIPackage> m_progressOutput;
};

// Sessions with one target item have no item-map page: nothing to bind.
class TNullItemMapUIPackage final : public TItemMapUIPackage
{
    QM_OBJECT(UPartUIPackages, TNullItemMapUIPackage)
public:
    void Bind(QWidget *form) override {}
};
