#pragma once
// The "Map Fields" dialog of the all-tables item map: the column map of one source table and
// its destination table, on the grid of the table field map. Made once and shown for every
// row whose "Fields" cell is clicked.

#include <QDialog>
#include <memory>

namespace Ui {
class MapFieldsDlg;
}

class TMapFieldsDlg final : public QDialog
{
    Q_OBJECT
public:
    explicit TMapFieldsDlg(QWidget *parent = nullptr);
    ~TMapFieldsDlg() override;
    // Shows the dialog modally; true when it was closed with OK.
    bool Execute();
    void OKBtnClick();
    void CancelBtnClick();
    // Set only by the two buttons: the close box answers what the last button left.
    bool Accepted = false;

private:
    std::unique_ptr<Ui::MapFieldsDlg> m_form;
};
