#pragma once
// The dialog that asks for a session file's name. Its file check runs before it closes, so a
// name that cannot be written keeps the dialog open with the reason.

#include <QDialog>
#include <memory>

namespace Ui {
class SessionSaveDlg;
}

class TSessionSaveDlg final : public QDialog
{
    Q_OBJECT
public:
    explicit TSessionSaveDlg(QWidget *parent = nullptr);
    ~TSessionSaveDlg() override;

    // Modal; true when the person chose a file that passed the check.
    bool Execute();
    void SetSessionDesc(const QString &text);
    void SetFileName(const QString &fileName);
    QString FileName() const;
    void SetFilter(const QString &filter) { m_filter = filter; }
    void SetDefaultExt(const QString &defaultExt) { m_defaultExt = defaultExt; }

    bool Saved() const { return m_saved; }
    bool MakeBatch() const { return m_makeBatch; }

    // The check of the typed name; a passing name is put back into the edit in its full form.
    bool CheckFile();

private:
    void btnSaveClick();
    void btnBatchClick();
    void btnCancelClick();
    void BrowseFile();

    std::unique_ptr<Ui::SessionSaveDlg> m_ui;
    QString m_filter;
    QString m_defaultExt;
    bool m_saved = false;
    bool m_makeBatch = false;
};
