#pragma once
// The summary of a copy into one table, with a preview of the rows as they will arrive.

#include "wizard/forms/framework/UWizardDlg.h"

#include <memory>

class TConvertSession;

namespace Ui {
class PreviewSummaryDlg;
}

class TPreviewSummaryDlg final : public TSummaryDlg
{
    Q_OBJECT
public:
    explicit TPreviewSummaryDlg(QWidget *parent = nullptr);
    ~TPreviewSummaryDlg() override;
    void ShowSummary(TConvertSession &session) override;

private:
    std::unique_ptr<Ui::PreviewSummaryDlg> m_form;
};
