#pragma once
// The first page of the set wizards: the schema and the tables to include. Always first,
// so it has no Back.

#include "wizard/forms/framework/UWizardDlg.h"

#include <memory>

namespace Ui {
class SelectSourceDBSchemaDlg;
}

class TSelectSourceDBSchemaDlg final : public TWizardDlg
{
    Q_OBJECT
public:
    explicit TSelectSourceDBSchemaDlg(QWidget *parent = nullptr);
    ~TSelectSourceDBSchemaDlg() override;

private:
    std::unique_ptr<Ui::SelectSourceDBSchemaDlg> m_form;
};
