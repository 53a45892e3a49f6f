#pragma once
// The source page of a query: the SQL editor with its word-wrap switch and "Show Data".

#include "wizard/forms/framework/UWizardDlg.h"

#include <memory>

namespace Ui {
class OpenQueryDlg;
}

class TOpenQueryDlg final : public TWizardDlg
{
    Q_OBJECT
public:
    explicit TOpenQueryDlg(QWidget *parent = nullptr);
    ~TOpenQueryDlg() override;

private:
    std::unique_ptr<Ui::OpenQueryDlg> m_form;
};
