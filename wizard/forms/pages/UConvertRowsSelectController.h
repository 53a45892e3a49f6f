#pragma once
// The rows selection of the summary page: all rows, or a window of rows after rows that
// are skipped, and the misc options beside it: the errors a run tolerates and its log file.

#include "wizard/forms/framework/UDataConvertController.h"
#include "wizard/forms/framework/UDataConvertView.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class TConvertMiscOptions;
class TConvertRowsSelectOptions;
class TConvertRowsSelectUIPackage;

class TConvertRowsSelectView final : public TDataConvertView
{
    QM_OBJECT(UConvertRowsSelectController, TConvertRowsSelectView)
public:
    explicit TConvertRowsSelectView(const TConvertRowsSelectUIPackage &package);
    // The rows and skip-rows edits show only for a window of rows.
    void ShowWindowEdits(bool visible);

    QComboBox *RowsTypeCombo;
    QSpinBox *RowsEdit;
    QSpinBox *SkipRowsEdit;
    QLabel *SkipRowsLabel;
};

class TConvertRowsSelectController final : public TDataConvertController
{
    QM_OBJECT(UConvertRowsSelectController, TConvertRowsSelectController)
public:
    void SetModel(TDataConvertModel *model) override;
    void BindUIPackage() override;
    // LoadRows only for a window ("All" saves 0); SkipRows whatever the type.
    void DoSaveSessionOptions() override;
    // A stored type is matched without case; the window edits show for any but "All".
    void DoLoadSessionOptions() override;

    TConvertRowsSelectOptions *Options = nullptr;
    TConvertRowsSelectView *RowsView = nullptr;
};

class TConvertMiscController final : public TDataConvertController
{
    QM_OBJECT(UConvertRowsSelectController, TConvertMiscController)
public:
    void SetModel(TDataConvertModel *model) override;
    // Proposes the log file of the day in the per-user Quillmere folder.
    void BindUIPackage() override;
    void DoSaveSessionOptions() override;
    void DoLoadSessionOptions() override;
    // A log file that can be neither created nor appended to is named in a message and
    // emptied; an existing file keeps its content.
    void CheckLogFile();
    // <per-user Quillmere folder>/yyyymmdd.log of today.
    static QString DefaultLogFile();

    QSpinBox *ErrorsEdit = nullptr;
    QLineEdit *LogFileEdit = nullptr;
    TConvertMiscOptions *Options = nullptr;
};
