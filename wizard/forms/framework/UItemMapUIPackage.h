#pragma once
// The part package of the item-map area: its grid, the select-all and select-none buttons and
// the grid's column numbers.

#include "wizard/forms/framework/UItemMapColumnConfig.h"
#include "wizard/forms/framework/UUIPackage.h"

#include <memory>

class QAbstractButton;
class QTableWidget;

class TItemMapUIPackage : public TPartUIPackage
{
    QM_OBJECT(UItemMapUIPackage, TItemMapUIPackage)
public:
    TItemMapUIPackage();
    ~TItemMapUIPackage() override;
    void Bind(QWidget *form) override;
    TItemMapColumnConfig *ColumnConfig() const { return m_columnConfig.get(); }
    QTableWidget *grdTables = nullptr;
    QAbstractButton *btnSelectAll = nullptr;
    QAbstractButton *btnSelectNone = nullptr;

private:
    std::unique_ptr<TItemMapColumnConfig> m_columnConfig;
};
