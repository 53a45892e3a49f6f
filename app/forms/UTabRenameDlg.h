#pragma once
// The dialog that gives a tab of the MDI frame a new name.

#include <QDialog>
#include <memory>

class QLabel;
class QLineEdit;

namespace Ui {
class TTabRenameDlg;
}

class TTabRenameDlg final : public QDialog
{
    Q_OBJECT

public:
    explicit TTabRenameDlg(QWidget *parent = nullptr);
    ~TTabRenameDlg() override;

    QLabel *lblCurrentName() const;
    QLineEdit *edtNewName() const;

    bool Accepted = false;

private:
    void OKBtnClick();
    void CancelBtnClick();

    std::unique_ptr<Ui::TTabRenameDlg> m_ui;
};
