#pragma once
// Sessions with one target item have no item-map page: nothing to bind.

#include "wizard/forms/framework/UItemMapUIPackage.h"

class TNullItemMapUIPackage final : public TItemMapUIPackage
{
    QM_OBJECT(UNullItemMapUIPackage, TNullItemMapUIPackage)
public:
    void Bind(QWidget *form) override {}
};
