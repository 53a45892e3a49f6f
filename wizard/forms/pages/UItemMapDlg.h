#pragma once
// Which source item goes into which target item, and, during a run, how each one went.

#include "wizard/forms/framework/UWizardDlg.h"

#include <memory>

namespace Ui {
class ItemMapDlg;
}

class TItemMapDlg final : public TWizardDlg
{
    Q_OBJECT
public:
    explicit TItemMapDlg(QWidget *parent = nullptr);
    ~TItemMapDlg() override;

private:
    std::unique_ptr<Ui::ItemMapDlg> m_form;
};
