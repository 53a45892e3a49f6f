#pragma once
// The part package of the rows-selection area: which rows of each source a run copies.

#include "wizard/forms/framework/UUIPackage.h"

class QComboBox;
class QLabel;
class QSpinBox;

class TConvertRowsSelectUIPackage final : public TPartUIPackage
{
    QM_OBJECT(UConvertRowsSelectUIPackage, TConvertRowsSelectUIPackage)
public:
    void Bind(QWidget *form) override;
    QComboBox *cbbConvertRows = nullptr;
    QSpinBox *edtConvertRows = nullptr;
    QSpinBox *edtSkipRows = nullptr;
    QLabel *lblSkipRows = nullptr;
};
