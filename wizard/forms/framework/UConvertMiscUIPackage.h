#pragma once
// The part package of the misc area: the errors a run allows and its log file.

#include "wizard/forms/framework/UUIPackage.h"

class QLineEdit;
class QSpinBox;

class TConvertMiscUIPackage final : public TPartUIPackage
{
    QM_OBJECT(UConvertMiscUIPackage, TConvertMiscUIPackage)
public:
    void Bind(QWidget *form) override;
    QSpinBox *edtErrorsToAllow = nullptr;
    // The file-name edit; its browse button sits beside it on the page.
    QLineEdit *edtLogFile = nullptr;
};
