#pragma once
// The run page: the progress of the copy, its output, and the buttons of a run (Stop,
// Close, Save Session, View) in place of Next and Cancel.

#include "wizard/forms/framework/UWizardDlg.h"

#include <memory>

class QPlainTextEdit;
class QPushButton;

namespace Ui {
class OutputDlg;
}

class TOutputDlg : public TConvertDlg
{
    Q_OBJECT
public:
    explicit TOutputDlg(QWidget *parent = nullptr);
    ~TOutputDlg() override;

    void BeginRun() override;
    void EndRun() override;
    void Note(const QString &text) override;

    // Fires OnStop, then notes "Stopped" in the output and lets the page close.
    void StopClick();
    // Asks OnCloseQuery; closes the wizard when it may.
    void CloseClick();

protected:
    // For the subclass with another form: the buttons and memo it holds.
    struct TRunControls
    {
        QPushButton *Stop;
        QPushButton *Close;
        QPushButton *SaveConfig;
        QPushButton *View;
        QPlainTextEdit *Output;
        QWidget *ButtonPanel;
    };
    struct TOtherForm
    {
    };
    TOutputDlg(QWidget *parent, TOtherForm);
    void WireRunControls(const TRunControls &controls);

private:
    std::unique_ptr<Ui::OutputDlg> m_form;
    TRunControls m_controls{};
};
