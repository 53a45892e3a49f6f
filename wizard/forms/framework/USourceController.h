#pragma once
// The source side's controller bases: the controller of one source part (a table, a query)
// and the root controller of the source area, which owns the part controller (or, for a set,
// the choice controller) as its sub-controller and passes changes to it.

#include "wizard/forms/framework/UDataConvertController.h"

class TSourceSetOptions;

class TSourceController : public TDataConvertController
{
    QM_OBJECT(USourceController, TSourceController)
public:
    virtual void SetSetType(const QString &setType) { m_setType = setType; }
    // Makes the named item (a table name) the part's current source item.
    virtual void SetSourceItem(const QString &itemName) = 0;
    const QString &SetType() const { return m_setType; }

private:
    QString m_setType = QStringLiteral("SetType1To1");
};

class TSourceSetController : public TDataConvertController
{
    QM_OBJECT(USourceController, TSourceSetController)
public:
    explicit TSourceSetController(const QString &sourceType) : m_sourceType(sourceType) {}
    // A model that is no TSourceSetOptions raises EInvalidCast and leaves the set options
    // as they were.
    void SetModel(TDataConvertModel *model) override;
    void SetSourceItem(const QString &itemName);

    const QString &SourceType() const { return m_sourceType; }
    TSourceSetOptions *SourceSetOptions() const { return m_sourceSetOptions; }
    TSourceController *SourceController() const { return m_sourceController; }

protected:
    void SetSourceController(TSourceController *controller) { m_sourceController = controller; }

private:
    QString m_sourceType;
    TSourceSetOptions *m_sourceSetOptions = nullptr;
    TSourceController *m_sourceController = nullptr; // owned by the subclass
};
