#pragma once
// A display of work done against a total: a bar and its lines of text. The texts and
// the update step are worked out here, so every display shows the same.

#include "foundation/UObject.h"

#include <QString>

class TProgressMonitor : public TObject
{
    QM_OBJECT(UProgressMonitor, TProgressMonitor)
public:
    virtual void SetTotal(int total) = 0;
    virtual void Progress(int done) = 0;
    virtual void Done(int done) = 0;
    virtual void Reset() = 0;
    virtual void Notify(const QString &text) = 0;
    virtual void ShowMessage(const QString &text) = 0;

    // 0 becomes 1.
    void SetStep(int step) { Step = step < 1 ? 1 : step; }

    // Every row below 100, about a hundred updates up to 10,000, every 100th row above.
    static int StepForTotal(int total);
    // "n unit / total unit    Elapsed: hh:mm:ss    Remaining: hh:mm:ss"; a total of 0 or
    // less is shown as "> n" and leaves nothing to estimate.
    static QString ProgressLine(int done, int total, const QString &unitWord, double elapsed);
    // "%.0f %%" of done against total.
    static QString PercentText(int done, int total);

    double StartTick = 0;
    int Step = 1;
    QString UnitWord;
};
