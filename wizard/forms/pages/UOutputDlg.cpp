/*
 * Runs the copy's page. The constructor puts a form in the work panel and passes its Stop, Close,
 * Save Session and View buttons, output memo and button panel to WireRunControls. WireRunControls
 * keeps them in m_controls, moves the panel into the frame's button row and connects the clicks to
 * StopClick, CloseClick and the OnSaveSession and OnView hooks. BeginRun and EndRun then switch
 * those buttons for the length of a run, and Note appends to the memo.
 */
#include "wizard/forms/pages/UOutputDlg.h"

#include "wizard/forms/pages/UWizardPages.h"
#include "ui_UOutputDlg.h"

#include <QBoxLayout>

TOutputDlg::TOutputDlg(QWidget *parent) : TConvertDlg(parent), m_form(std::make_unique<Ui::OutputDlg>())
{
    UWizardPages::SetUpWorkForm(this, *m_form);
    WireRunControls({m_form->btnStop, m_form->btnClose, m_form->btnSaveConfig, m_form->btnView,
                     m_form->memOutput, m_form->pnlRunButtons});
}

// Leaves m_form null and m_controls zeroed. The subclass must call WireRunControls before Note,
// BeginRun, EndRun or a click handler runs, because they all read m_controls.
TOutputDlg::TOutputDlg(QWidget *parent, TOtherForm) : TConvertDlg(parent) {}

TOutputDlg::~TOutputDlg() = default;

void TOutputDlg::WireRunControls(const TRunControls &controls)
{
    m_controls = controls;
    NextButton()->hide();
    CancelButton()->hide();
    // The run's buttons take the place of Next and Cancel in the frame's button row.
    auto *row = qobject_cast<QBoxLayout *>(BackButton()->parentWidget()->layout());
    // The panel keeps no margins of its own inside the frame's row.
    controls.ButtonPanel->layout()->setContentsMargins(0, 0, 0, 0);
    row->addWidget(controls.ButtonPanel);
    // There is nothing to stop or view until a run starts, so both buttons start disabled and
    // BeginRun and EndRun switch them.
    controls.Stop->setEnabled(false);
    controls.View->setEnabled(false);
    connect(controls.Stop, &QPushButton::clicked, this, &TOutputDlg::StopClick);
    connect(controls.Close, &QPushButton::clicked, this, &TOutputDlg::CloseClick);
    connect(controls.SaveConfig, &QPushButton::clicked, this, [this] {
        if (OnSaveSession)
            OnSaveSession(this);
    });
    connect(controls.View, &QPushButton::clicked, this, [this] {
        if (OnView)
            OnView(this);
    });
}

void TOutputDlg::Note(const QString &text)
{
    m_controls.Output->appendPlainText(text);
}

void TOutputDlg::StopClick()
{
    if (OnStop)
        OnStop(this);
    // Also after a run that has just ended: the user sees the click was taken.
    m_controls.Output->appendPlainText(QStringLiteral("Stopped"));
    m_controls.Close->setEnabled(true);
}

void TOutputDlg::CloseClick()
{
    // The window closes only when CloseQuery agrees, so a refused query leaves the page open.
    if (CloseQuery())
        CloseAfterQuery();
}

void TOutputDlg::BeginRun()
{
    // Locks navigation and leaves only Stop enabled while the run goes. EndRun sets each of the
    // same five controls back to the opposite state.
    BackButton()->setEnabled(false);
    m_controls.Close->setEnabled(false);
    m_controls.SaveConfig->setEnabled(false);
    m_controls.View->setEnabled(false);
    m_controls.Stop->setEnabled(true);
}

void TOutputDlg::EndRun()
{
    BackButton()->setEnabled(true);
    m_controls.Close->setEnabled(true);
    m_controls.SaveConfig->setEnabled(true);
    m_controls.View->setEnabled(true);
    m_controls.Stop->setEnabled(false);
}
