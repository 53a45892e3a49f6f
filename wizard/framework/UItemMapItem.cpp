/*
 * Tells whether a destination name is the to-be-created marker, ignoring case.
 */
#include "wizard/framework/UItemMapItem.h"

bool UItemMapItem::IsToBeCreated(const QString &destItemName)
{
    return destItemName.compare(ToBeCreated, Qt::CaseInsensitive) == 0;
}
