#pragma once
// Counters, times and texts of one item's run, announced through five events that the
// outputers attach to.

#include "foundation/UObject.h"

#include <QString>
#include <functional>

class TConvertStatus final : public TObject
{
    QM_OBJECT(UConvertStatus, TConvertStatus)
public:
    using THandler = std::function<void(TConvertStatus *status)>;

    // The system's millisecond tick counter.
    static double Tick();

    void Start();
    void End();
    double Elapsed() const { return Tick() - StartTick; }
    // A run without errors processed exactly the rows there were.
    void FixTotal();
    void FireError() { Fire(OnError); }
    void FireMessage() { Fire(OnMessage); }
    void FireProgress() { Fire(OnProgress); }
    // -1 for a total that could not be counted.
    bool IsTotalKnown() const { return Total >= 0; }

    THandler OnStart;
    THandler OnEnd;
    THandler OnError;
    THandler OnMessage;
    THandler OnProgress;
    int Total = 0;
    // Rows written and stored: rows processed minus errors, unmatched and unstored rows.
    int Converted = 0;
    int ErrorCount = 0;
    // Rows an update wrote that matched no target row: neither converted nor errors.
    int Unmatched = 0;
    // Rows written whose commit failed: they are not stored.
    int NotWritten = 0;
    double StartTick = 0;
    double EndTick = 0;
    QString Message;
    QString ErrorText;
    QString SourceText;
    QString DestText;

private:
    void Fire(const THandler &handler);
};
