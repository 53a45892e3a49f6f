#pragma once
// The run page's per-item output in the item-map grid; the column numbers are the item-map
// package's, set by the whole-wizard package and again by the view configuration.

#include "wizard/forms/framework/UUIPackage.h"

class QTableWidget;
class TItemMapColumnConfig;

class TGridBatchOutputUIPackage final : public TPartUIPackage
{
    QM_OBJECT(UGridBatchOutputUIPackage, TGridBatchOutputUIPackage)
public:
    void Bind(QWidget *form) override;
    QTableWidget *grdTables = nullptr;
    TItemMapColumnConfig *ColumnConfig = nullptr; // not owned
};
