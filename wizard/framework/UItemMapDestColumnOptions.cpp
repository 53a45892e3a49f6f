/*
 * Hands out the shared item list, raising an exception when none was set.
 */
#include "wizard/framework/UItemMapDestColumnOptions.h"

#include "foundation/UException.h"

TItemMapItemList &TItemMapDestColumnOptions::Items() const
{
    if (m_items == nullptr)
        throw Exception(ClassName() + QStringLiteral(": no item list"));
    return *m_items;
}
