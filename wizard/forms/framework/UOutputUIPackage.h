#pragma once
// The run page's output: the progress bar, its labels and the output memo.

#include "wizard/forms/framework/UUIPackage.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;

class TOutputUIPackage final : public TPartUIPackage
{
    QM_OBJECT(UOutputUIPackage, TOutputUIPackage)
public:
    void Bind(QWidget *form) override;
    QProgressBar *pbConvert = nullptr;
    QLabel *lblMessage = nullptr;
    QLabel *lblNotify = nullptr;
    QLabel *lblPercent = nullptr;
    QPlainTextEdit *memOutput = nullptr;
};
