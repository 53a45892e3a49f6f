#pragma once
// The target page of a schema copy: the target schema and how its tables are written.

#include "wizard/forms/framework/UWizardDlg.h"

#include <memory>

namespace Ui {
class SelectDestDBSchemaDlg;
}

class TSelectDestDBSchemaDlg final : public TWizardDlg
{
    Q_OBJECT
public:
    explicit TSelectDestDBSchemaDlg(QWidget *parent = nullptr);
    ~TSelectDestDBSchemaDlg() override;

private:
    std::unique_ptr<Ui::SelectDestDBSchemaDlg> m_form;
};
