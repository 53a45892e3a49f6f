#pragma once
// The "Database Information" dialog: kind and server version of both logged-on databases,
// with a button that copies the text.

#include <QDialog>
#include <memory>

namespace Ui {
class TDBInfoDlg;
}

class TDBInfoDlg final : public QDialog
{
    Q_OBJECT

public:
    explicit TDBInfoDlg(QWidget *parent = nullptr);
    ~TDBInfoDlg() override;

    // Fills the text from the application object; showing the dialog does it too.
    void LoadInfo();
    void btnCopyClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::TDBInfoDlg> m_ui;
};
