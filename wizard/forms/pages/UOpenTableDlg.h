#pragma once
// The source page of a table: schema, table and up to ten of its rows.

#include "wizard/forms/framework/UWizardDlg.h"

#include <memory>

namespace Ui {
class OpenTableDlg;
}

class TOpenTableDlg final : public TWizardDlg
{
    Q_OBJECT
public:
    explicit TOpenTableDlg(QWidget *parent = nullptr);
    ~TOpenTableDlg() override;

private:
    std::unique_ptr<Ui::OpenTableDlg> m_form;
};
