/*
 * Drives two parts of the summary page: the rows selection and the misc options. The rows view
 * wraps the combo and spin boxes of its UI package, shows the window edits only when the combo is
 * off its first entry, and reports changes through registered events. Each controller casts its
 * model to its own options type in SetModel, takes its widgets in BindUIPackage, and copies
 * between widgets and options in DoSaveSessionOptions and DoLoadSessionOptions, so SetModel and
 * BindUIPackage must run first. The misc controller proposes a dated log file and checks any
 * chosen log file.
 */
#include "wizard/forms/pages/UConvertRowsSelectController.h"

#include "engine/model/UConvertMiscOptions.h"
#include "engine/model/UConvertRowsSelectOptions.h"
#include "foundation/UFileUtil.h"
#include "foundation/URttiUtil.h"
#include "foundation/USystemUtil.h"
#include "foundation/UUserDialogs.h"
#include "wizard/forms/framework/UConvertMiscUIPackage.h"
#include "wizard/forms/framework/UConvertRowsSelectUIPackage.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace {
// The combo text that means no window; the save compares against it with case.
const QString AllRows = QStringLiteral("All");
} // namespace

TConvertRowsSelectView::TConvertRowsSelectView(const TConvertRowsSelectUIPackage &package)
    : RowsTypeCombo(package.cbbConvertRows), RowsEdit(package.edtConvertRows),
      SkipRowsEdit(package.edtSkipRows), SkipRowsLabel(package.lblSkipRows)
{
    // Index 0 is taken as "All": any other entry shows the rows and skip-rows edits.
    RegisterEvent(RowsTypeCombo, QStringLiteral("OnChange"), &QComboBox::currentIndexChanged, [this] {
        ShowWindowEdits(RowsTypeCombo->currentIndex() != 0);
        DoChange(RowsTypeCombo);
    });
    RegisterEvent(RowsEdit, QStringLiteral("OnChange"), &QSpinBox::valueChanged);
    // Not registered: it reports while the others are detached.
    if (SkipRowsEdit != nullptr)
        QObject::connect(SkipRowsEdit, &QSpinBox::valueChanged, SkipRowsEdit,
                         [this] { DoChange(SkipRowsEdit); });
    // While detached, selecting the first entry and hiding the edits raise no registered change
    // events.
    const TEventGate::TDetached detached(Gate());
    if (RowsTypeCombo != nullptr)
        RowsTypeCombo->setCurrentIndex(0);
    ShowWindowEdits(false);
}

void TConvertRowsSelectView::ShowWindowEdits(bool visible)
{
    for (QWidget *widget : {static_cast<QWidget *>(RowsEdit), static_cast<QWidget *>(SkipRowsEdit),
                            static_cast<QWidget *>(SkipRowsLabel)})
        if (widget != nullptr)
            widget->setVisible(visible);
}

void TConvertRowsSelectController::SetModel(TDataConvertModel *model)
{
    TDataConvertController::SetModel(model);
    // Kept typed so save and load reach the rows fields without casting again.
    Options = TRttiUtil::Cast<TConvertRowsSelectOptions>(model);
}

void TConvertRowsSelectController::BindUIPackage()
{
    const TConvertRowsSelectUIPackage *package = PackageAs<TConvertRowsSelectUIPackage>();
    RowsView = SetView(std::make_unique<TConvertRowsSelectView>(*package));
}

void TConvertRowsSelectController::DoSaveSessionOptions()
{
    Options->LoadRowsType = RowsView->RowsTypeCombo->currentText();
    // A window type with the edit at 500 saves 500; "All" saves 0 whatever the edit holds.
    Options->LoadRows = Options->LoadRowsType != AllRows ? RowsView->RowsEdit->value() : 0;
    Options->SkipRows = RowsView->SkipRowsEdit->value();
}

void TConvertRowsSelectController::DoLoadSessionOptions()
{
    // Detached so writing the stored values raises no registered events; the skip-rows edit is
    // connected directly and still reports.
    const TEventGate::TDetached detached(RowsView->Gate());
    QComboBox *combo = RowsView->RowsTypeCombo;
    // MatchFixedString matches without case, so a stored "all" selects "All"; a type not in the
    // combo leaves both the selection and the edits' visibility as they were.
    const int index = combo->findText(Options->LoadRowsType, Qt::MatchFixedString);
    if (index >= 0) {
        combo->setCurrentIndex(index);
        // Also back to "All": edits of an earlier window would show beside it otherwise.
        RowsView->ShowWindowEdits(index != 0);
    }
    RowsView->RowsEdit->setValue(Options->LoadRows);
    RowsView->SkipRowsEdit->setValue(Options->SkipRows);
}

void TConvertMiscController::SetModel(TDataConvertModel *model)
{
    TDataConvertController::SetModel(model);
    Options = TRttiUtil::Cast<TConvertMiscOptions>(model);
}

QString TConvertMiscController::DefaultLogFile()
{
    // The name is today's date in yyyyMMdd form plus ".log", joined to the folder path with no
    // separator added here.
    return USystemUtil::GetAppDataDir(QStringLiteral("Quillmere")) +
           QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".log");
}

void TConvertMiscController::BindUIPackage()
{
    const TConvertMiscUIPackage *package = PackageAs<TConvertMiscUIPackage>();
    ErrorsEdit = package->edtErrorsToAllow;
    LogFileEdit = package->edtLogFile;
    // Chosen through the browse button beside it only.
    LogFileEdit->setReadOnly(true);
    // Each text change, including the default set next and any loaded name, is checked at once.
    QObject::connect(LogFileEdit, &QLineEdit::textChanged, LogFileEdit, [this] { CheckLogFile(); });
    // Set after connecting, so the default name is checked too.
    LogFileEdit->setText(DefaultLogFile());
}

void TConvertMiscController::CheckLogFile()
{
    const QString fileName = LogFileEdit->text();
    // An empty name is accepted without a check; it is also what a failed check leaves behind.
    if (fileName.isEmpty())
        return;
    const QString failure = UFileUtil::CheckFileAppendable(fileName);
    if (failure.isEmpty())
        return;
    UUserDialogs::ShowMessage(QStringLiteral("Can not create log file \"") + fileName +
                                  QStringLiteral("\": ") + failure +
                                  QStringLiteral(", please select another file."),
                              mtWarning);
    // Clearing fires textChanged again, but the empty name returns at once, so the check does not
    // repeat.
    LogFileEdit->clear();
}

void TConvertMiscController::DoSaveSessionOptions()
{
    Options->ErrorsToAllow = ErrorsEdit->value();
    Options->LogFile = LogFileEdit->text();
}

void TConvertMiscController::DoLoadSessionOptions()
{
    ErrorsEdit->setValue(Options->ErrorsToAllow);
    // The check runs for the loaded name even when the edit already shows it.
    if (LogFileEdit->text() == Options->LogFile)
        CheckLogFile();
    else
        LogFileEdit->setText(Options->LogFile);
}
