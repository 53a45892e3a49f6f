#pragma once
// Base of the source-area part packages, each made of the packages of its halves. A source
// set of several items gives its package another set type, and the package then disables
// the controls that pick the single item.

#include "wizard/forms/framework/UUIPackage.h"

class TSourceUIPackage : public TCompositeUIPackage
{
    QM_OBJECT(USourceUIPackage, TSourceUIPackage)
public:
    const QString &SetType() const { return m_setType; }
    virtual void SetSetType(const QString &setType) { m_setType = setType; }

private:
    QString m_setType = QStringLiteral("SetType1To1");
};
