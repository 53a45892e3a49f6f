#pragma once
// A read-only window for one long text: a memo or binary cell of the SQL window's grid.

#include <QDialog>
#include <memory>

class QPlainTextEdit;

namespace Ui {
class TTextViewerForm;
}

class TTextViewerForm final : public QDialog
{
    Q_OBJECT

public:
    explicit TTextViewerForm(QWidget *parent = nullptr);
    ~TTextViewerForm() override;

    // Shows the text and the window modally.
    void ShowText(const QString &text);
    QPlainTextEdit *memLog() const;

private:
    std::unique_ptr<Ui::TTextViewerForm> m_ui;
};
