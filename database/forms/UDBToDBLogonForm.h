#pragma once
// The "Quillmere Logon" window: the source and the target logon forms side by side in two
// tabs, closed with Ok only when both sides are connected. The embedded forms belong to
// their logons and go back to them when the window closes.

#include <QDialog>
#include <memory>

class TDBLogonForm;
class TDBObjectFactory;

namespace Ui {
class TDBToDBLogonForm;
}

class TDBToDBLogonForm final : public QDialog
{
    Q_OBJECT

public:
    // Embeds the logon forms of the process-wide source and target database objects.
    explicit TDBToDBLogonForm(QWidget *parent = nullptr);
    ~TDBToDBLogonForm() override;

    // Shows the window modally; true when afterwards both sides are connected.
    bool Execute();

    TDBLogonForm *SourceForm() const { return m_sourceForm; }
    TDBLogonForm *TargetForm() const { return m_targetForm; }

public slots:
    void btConnectClick();
    void btnHelpClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    TDBLogonForm *Embed(TDBObjectFactory *database, QWidget *tab, const QString &sideCaption);
    static bool IsConnected(const TDBObjectFactory *database);
    static QString ProviderName(const TDBObjectFactory *database);
    void Release(TDBLogonForm *form);

    std::unique_ptr<Ui::TDBToDBLogonForm> m_ui;
    TDBLogonForm *m_sourceForm = nullptr;
    TDBLogonForm *m_targetForm = nullptr;
};
