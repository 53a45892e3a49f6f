/*
 * Builds numbered names that fit a length limit, and searches or unquotes the items of a
 * TStringList in place.
 */
#include "foundation/UDataStructUtil.h"

#include "foundation/UStringList.h"
#include "foundation/UStringUtil.h"

// Example with maximumLength 10 and suffixWidth 3: "CUSTOMER_ORDERS" keeps "CUSTOME" and, as its
// tail "R_ORDERS" does not start with "_", gets counter 1, "CUSTOME_01"; given "CUSTOME_01" again,
// the tail "_01" reads as 1 and the result is "CUSTOME_02".
QString UDataStructUtil::MakeUniqueName(const QString &name, int maximumLength, int suffixWidth)
{
    const int keep = qMax(maximumLength - suffixWidth, 0);
    const QString head = name.left(keep);
    qint64 counter = 1;
    if (name.size() > keep) {
        const QString tail = name.mid(keep);
        if (tail.startsWith(QLatin1Char('_'))) {
            bool isNumber = false;
            const qint64 number = tail.mid(1).toLongLong(&isNumber);
            if (isNumber)
                counter = number + 1;
        }
    }
    return head + QLatin1Char('_')
           + UStringUtil::PadLeft(QString::number(counter), suffixWidth - 1, QLatin1Char('0'));
}

int UDataStructUtil::IndexOfText(const QString &text, const TStringList &list)
{
    // Scans from the end, so the last equal item is the one found.
    for (int i = list.Count() - 1; i >= 0; --i)
        if (list[i] == text)
            return i;
    return -1;
}

void UDataStructUtil::DequoteAll(TStringList &list, QChar quote)
{
    for (int i = 0; i < list.Count(); ++i)
        list.SetStrings(i, UStringUtil::Dequote(list[i], quote));
}
