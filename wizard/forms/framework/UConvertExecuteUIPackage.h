#pragma once
// The part package of the run area: the output and the View button.

#include "wizard/forms/framework/UUIPackage.h"

class QAbstractButton;
class TItemMapColumnConfig;
class TOutputUIPackage;

class TConvertExecuteUIPackage : public TCompositeUIPackage
{
    QM_OBJECT(UConvertExecuteUIPackage, TConvertExecuteUIPackage)
public:
    TConvertExecuteUIPackage();
    // Output first, then the View button.
    void Bind(QWidget *form) override;
    // The wizard of sets shows the last written item; asked before the page is bound, the
    // caption is set when it is.
    void SetViewLastCaption();
    // The run page of sets writes each item's state into the item-map grid; a run page of
    // one item has no grid and ignores it.
    virtual void SetItemMapColumnConfig(TItemMapColumnConfig *columnConfig) {}
    TOutputUIPackage *Output() const { return m_output; }
    QAbstractButton *btnView = nullptr;

private:
    TOutputUIPackage *m_output = nullptr;
    bool m_viewLast = false;
};
