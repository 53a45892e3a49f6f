#pragma once
// The summary with the rows selection, errors to allow and log file.

#include "wizard/forms/framework/UWizardDlg.h"

#include <memory>

class TConvertSession;

namespace Ui {
class SimpleSummaryDlg;
}

class TSimpleSummaryDlg final : public TSummaryDlg
{
    Q_OBJECT
public:
    explicit TSimpleSummaryDlg(QWidget *parent = nullptr);
    ~TSimpleSummaryDlg() override;
    void ShowSummary(TConvertSession &session) override;

private:
    std::unique_ptr<Ui::SimpleSummaryDlg> m_form;
};
