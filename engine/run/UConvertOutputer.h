#pragma once
// An outputer that also follows the record loop's status through its five events.

#include "engine/model/UOutputer.h"

class TConvertStatus;

class TConvertOutputer : public TOutputer
{
    QM_OBJECT(UConvertOutputer, TConvertOutputer)
public:
    // Binds the status's events to the handlers; run again before every run.
    void Attach() override;
    virtual void HandleError() = 0;
    virtual void HandleMessage() = 0;
    virtual void HandleStart() = 0;
    virtual void HandleEnd() = 0;
    virtual void HandleProgress() = 0;

    void SetStatus(TConvertStatus *status) { Status = status; }

    // The run page's summary of an item: rows, elapsed time, source and destination, the
    // error count.
    static QString ProgressEndText(const TConvertStatus &status);
    // The run page's notice after an item: empty when there is nothing to notice.
    static QString EndNotice(const TConvertStatus &status);
    // The command line's summary line of an item.
    static QString LogEndText(const TConvertStatus &status);
    // The rows that are neither converted nor errors: unmatched updates, rows whose commit
    // failed; each after the separator. Empty when there are none.
    static QString ShortfallText(const TConvertStatus &status, const QString &separator);

    TConvertStatus *Status = nullptr; // not owned
};
