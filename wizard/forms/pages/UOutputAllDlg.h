#pragma once
// The run page of sets: the run page with a second bar for the progress over the items.

#include "wizard/forms/pages/UOutputDlg.h"

#include <memory>

namespace Ui {
class OutputAllDlg;
}

class TOutputAllDlg : public TOutputDlg
{
    Q_OBJECT
public:
    explicit TOutputAllDlg(QWidget *parent = nullptr);
    ~TOutputAllDlg() override;

private:
    std::unique_ptr<Ui::OutputAllDlg> m_allForm;
};
