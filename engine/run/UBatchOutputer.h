#pragma once
// Receives the result of each item of a set run: its state, its rows and its destination.

#include "foundation/UObject.h"

#include <QString>
#include <QStringList>

class TBatchOutputer : public TObject
{
    QM_OBJECT(UBatchOutputer, TBatchOutputer)
public:
    enum TStateColour
    {
        scRed,
        scPurple,
        scGreen,
        scOlive
    };

    virtual void SetCurrentItem(const QString &name) = 0;
    // "Success", "Partly" or "Failed".
    virtual void SetState(const QString &state) = 0;
    virtual void SetRows(int rows) = 0;
    virtual void SetDest(const QString &name) = 0;
    virtual void Start() = 0;
    virtual void SetItemCount(int count) = 0;
    virtual void Finish(int totalRows) = 0;
    virtual void Notify(const QString &text) = 0;

    // The row of the first name equal to name, else of the first equal ignoring case,
    // else currentRow.
    static int FindItemRow(const QStringList &names, const QString &name, int currentRow);
    static TStateColour StateColour(const QString &state);
};
