#pragma once
// The run page's per-item output in a second progress bar.

#include "wizard/forms/framework/UUIPackage.h"

class QLabel;
class QProgressBar;

class TProgressBatchOutputUIPackage final : public TPartUIPackage
{
    QM_OBJECT(UProgressBatchOutputUIPackage, TProgressBatchOutputUIPackage)
public:
    void Bind(QWidget *form) override;
    QProgressBar *pbBatch = nullptr;
    QLabel *lblBatchMessage = nullptr;
    QLabel *lblBatchNotify = nullptr;
    QLabel *lblBatchPercent = nullptr;
};
