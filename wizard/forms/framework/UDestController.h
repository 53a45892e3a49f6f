#pragma once
// The destination side's controller bases: the controller of one destination part and the
// root controller of the destination area. The destination follows the source (a table
// destination proposes the source item's name), so both hear of source changes.

#include "wizard/forms/framework/UDataConvertController.h"

class TDestSetOptions;
class TSourceOptions;
class TSourceSetOptions;

class TDestController : public TDataConvertController
{
    QM_OBJECT(UDestController, TDestController)
public:
    // A part that hands them on (to a table creator) overrides it.
    virtual void SetSourceOptions(TSourceOptions *sourceOptions) { m_sourceOptions = sourceOptions; }
    // The source item changed; nothing in the base.
    virtual void SourceChanged() {}
    // Shows the written result (the run page's View button).
    virtual void View() = 0;
    TSourceOptions *SourceOptions() const { return m_sourceOptions; }

private:
    TSourceOptions *m_sourceOptions = nullptr;
};

class TDestSetController : public TDataConvertController
{
    QM_OBJECT(UDestController, TDestSetController)
public:
    explicit TDestSetController(const QString &destType) : m_destType(destType) {}
    // A model that is no TDestSetOptions raises EInvalidCast.
    void SetModel(TDataConvertModel *model) override;
    virtual void SetSourceSetOptions(TSourceSetOptions *sourceSetOptions)
    {
        m_sourceSetOptions = sourceSetOptions;
    }
    virtual void SourceChanged() = 0;
    virtual void View() = 0;

    const QString &DestType() const { return m_destType; }
    TSourceSetOptions *SourceSetOptions() const { return m_sourceSetOptions; }
    TDestSetOptions *DestSetOptions() const { return m_destSetOptions; }
    TDataConvertController *DestController() const { return m_destController; }

protected:
    void SetDestController(TDataConvertController *controller) { m_destController = controller; }

private:
    QString m_destType;
    TSourceSetOptions *m_sourceSetOptions = nullptr;
    TDestSetOptions *m_destSetOptions = nullptr;
    TDataConvertController *m_destController = nullptr; // owned by the subclass
};
