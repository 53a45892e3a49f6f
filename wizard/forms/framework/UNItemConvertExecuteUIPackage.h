#pragma once
// The run page of sets: the per-item output goes into the page's item-map grid when it has
// one, else into its second bar.

#include "wizard/forms/framework/UConvertExecuteUIPackage.h"

#include <memory>

class TGridBatchOutputUIPackage;
class TProgressBatchOutputUIPackage;

class TNItemConvertExecuteUIPackage final : public TConvertExecuteUIPackage
{
    QM_OBJECT(UNItemConvertExecuteUIPackage, TNItemConvertExecuteUIPackage)
public:
    TNItemConvertExecuteUIPackage();
    ~TNItemConvertExecuteUIPackage() override;
    void Bind(QWidget *form) override;
    void SetItemMapColumnConfig(TItemMapColumnConfig *columnConfig) override;
    TGridBatchOutputUIPackage *GridOutput() const { return m_gridOutput.get(); }
    TProgressBatchOutputUIPackage *ProgressOutput() const { return m_progressOutput.get(); }
    bool HasGrid = false;

private:
    std::unique_ptr<TGridBatchOutputUIPackage> m_gridOutput;
    std::unique_ptr<TProgressBatchOutputUIPackage> m_progressOutput;
};
