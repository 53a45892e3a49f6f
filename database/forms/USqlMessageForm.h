#pragma once
// The "Sql Message" window: an outcome line above the statements it is about, as the
// create-table dialog shows it after a run.

#include <QDialog>
#include <memory>

namespace Ui {
class TSqlMessageForm;
}

class TSqlMessageForm final : public QDialog
{
    Q_OBJECT

public:
    explicit TSqlMessageForm(QWidget *parent = nullptr);
    ~TSqlMessageForm() override;

    void SetSql(const QString &text);
    // Red for an error, else the normal text colour.
    void SetMessage(const QString &text, bool isError);
    QString Message() const;
    bool IsErrorMessage() const { return m_isError; }
    QString Sql() const;

private:
    std::unique_ptr<Ui::TSqlMessageForm> m_ui;
    bool m_isError = false;
};
