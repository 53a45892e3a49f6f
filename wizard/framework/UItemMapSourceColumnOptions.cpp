/*
 * Reads and replaces the source side of the item list it shares with the destination column
 * options, raising an exception when no list was set.
 */
#include "wizard/framework/UItemMapSourceColumnOptions.h"

#include "foundation/UException.h"
#include "foundation/UStringList.h"

TItemMapItemList &TItemMapSourceColumnOptions::Items() const
{
    if (m_items == nullptr)
        throw Exception(ClassName() + QStringLiteral(": no item list"));
    return *m_items;
}

std::unique_ptr<TStringList> TItemMapSourceColumnOptions::GetSourceNames() const
{
    auto names = std::make_unique<TStringList>();
    for (const TItemMapItem &item : Items())
        names->Add(item.SourceItemName);
    return names;
}

void TItemMapSourceColumnOptions::SetSourceItems(const TStringList &names)
{
    TItemMapItemList &items = Items();
    // Clearing first drops every earlier row and its destination name, so the list then holds
    // exactly the given names.
    items.clear();
    for (const QString &name : names)
        items.push_back({true, name, QString()});
}
