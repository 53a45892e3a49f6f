#pragma once
// The target page of one table: schema, table, load type and the column map.

#include "wizard/forms/framework/UWizardDlg.h"

#include <memory>

namespace Ui {
class SetTableDlg;
}

class TSetTableDlg final : public TWizardDlg
{
    Q_OBJECT
public:
    explicit TSetTableDlg(QWidget *parent = nullptr);
    ~TSetTableDlg() override;

private:
    std::unique_ptr<Ui::SetTableDlg> m_form;
};
