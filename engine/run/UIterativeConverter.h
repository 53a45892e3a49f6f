#pragma once
// The generic record loop: start, one record after another until the rows end, a stop is
// asked for or the errors pass the allowed count, then end. Subclasses supply the rows.

#include "foundation/UObject.h"

#include <QString>
#include <memory>

class Exception;
class TConvertStatus;

class TIterativeConverter : public TObject
{
    QM_OBJECT(UIterativeConverter, TIterativeConverter)
public:
    TIterativeConverter();
    ~TIterativeConverter() override;

    virtual void Init() {}
    virtual void StartConvert();
    virtual void EndConvert();
    virtual void Finish() {}
    virtual bool HasNext() = 0;
    virtual void Next() = 0;
    virtual void ConvertOneRecord() = 0;
    virtual bool IsTotalUnknown() { return false; }
    // Only a reader that delivers a window ends at the counted total: a count and a read
    // may see different rows, and rows beyond the count must not be dropped.
    virtual bool HasRowLimit() { return false; }
    virtual void CalcTotalRows() = 0;
    virtual int CurrentIndex() = 0;
    // The index of the last row whose outcome is counted: the current row, unless rows are
    // settled later than they are read.
    virtual int ProcessedIndex() { return CurrentIndex(); }

    // Init, StartConvert, the loop, EndConvert; Finish also when a step fails, after which
    // the failure goes on to the caller.
    bool Execute();
    void Stop() { Stopped = true; }
    bool IsStopped() const { return Stopped; }
    bool ShouldStop();
    void DoAfterConvertOneRecord();
    void ReportException(const QString &message);
    void ReportError(const QString &text, const QString &message);
    TConvertStatus *GetStatus() const { return Status.get(); }
    int RecordCount() const { return m_recordCount; }

    bool Stopped = false;
    // 0: no limit.
    int MaxErrorCount = 0;
    std::unique_ptr<TConvertStatus> Status;
    QString StepName;

protected:
    void Loop();
    // Converted: the rows processed so far less those that failed, matched nothing or were lost.
    void CountConverted();

    int m_errorLogCount = 0;
    int m_recordCount = 0;
    // The error-limit message went out in this run.
    bool m_limitReported = false;

private:
    static constexpr int LoggedErrors = 5;
};
