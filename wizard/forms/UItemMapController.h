#pragma once
// The item-map controller base: the three hooks the view configuration and the wizard call.
// Sessions of one target item have the null controller, which ignores them all.

#include "UDataConvertController.h"

class TItemMapController : public TDataConvertController
{
    QM_OBJECT(UItemMapController, TItemMapController)
public:
    virtual void SourceChanged() = 0;
    virtual void DestChanged(QObject *sender) = 0;
    // After every run, whatever its outcome.
    virtual void AfterConvert() = 0;
};

class TNullItemMapController : public TItemMapController
{
    QM_OBJECT(UItemMapController, TNullItemMapController)
public:
    void SourceChanged() override {}
    void DestChanged(QObject *sender) override {}
    void AfterConvert() override {}
};
