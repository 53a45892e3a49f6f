#pragma once
// The "Log" window: what the debug capture kept of this run's log.

#include <QDialog>
#include <memory>

class QPlainTextEdit;

namespace Ui {
class TLogViewerForm;
}

class TLogViewerForm final : public QDialog
{
    Q_OBJECT

public:
    explicit TLogViewerForm(QWidget *parent = nullptr);
    ~TLogViewerForm() override;

    void LoadLog();
    QPlainTextEdit *memLog() const;

private:
    std::unique_ptr<Ui::TLogViewerForm> m_ui;
};
