/*
 * Keeps the list of choices for each source item's destination, always ending in or holding "To Be
 * Created". It matches source names and stored item-map entries to an index in that list. The
 * target kind's table creator supplies the name rules used for a second match attempt.
 */
#include "wizard/parts/UItemMapDestChoices.h"

#include "database/UDBObjectFactory.h"
#include "database/UTableCreator.h"
#include "foundation/UFileUtil.h"

TItemMapDestChoices::TItemMapDestChoices(const QString &targetKindName)
    : m_tableCreator(TDBObjectFactory::CreateTableCreator(targetKindName))
{
    // Lookups ignore case, so "ORDERS" matches a choice "Orders".
    m_choices.CaseSensitive = false;
    m_choices.Add(UItemMapItem::ToBeCreated);
}

TItemMapDestChoices::~TItemMapDestChoices() = default;

void TItemMapDestChoices::SetDestChoices(const TStringList &names)
{
    m_choices.Clear();
    m_choices.AddStrings(names);
    m_choices.Add(UItemMapItem::ToBeCreated);
}

int TItemMapDestChoices::ToBeCreatedIndex() const
{
    return m_choices.IndexOf(UItemMapItem::ToBeCreated);
}

int TItemMapDestChoices::MatchIndex(const QString &sourceItemName) const
{
    const QString name = UFileUtil::ExtractFileNameNoExt(sourceItemName);
    // "C:/data/Orders.csv" is looked up as "Orders". When that misses, the name is tried again as
    // the target's rules would write it.
    int index = m_choices.IndexOf(name);
    if (index < 0)
        index = m_choices.IndexOf(m_tableCreator->NormalizeTableName(name));
    return index >= 0 ? index : ToBeCreatedIndex();
}

int TItemMapDestChoices::LoadedIndex(const TItemMapItem &item) const
{
    QString destName = item.DestItemName;
    // An entry stored as to-be-created, whose source "Customers" is now a choice, is given the
    // existing "Customers" table.
    if (UItemMapItem::IsToBeCreated(destName) && m_choices.IndexOf(item.SourceItemName) >= 0)
        destName = item.SourceItemName;
    const int index = m_choices.IndexOf(destName);
    return index >= 0 ? index : ToBeCreatedIndex();
}

int TItemMapDestChoices::SetDestName(const QString &name)
{
    const int index = m_choices.IndexOf(name);
    // A new name is added after "To Be Created", so that entry is not always last.
    // ToBeCreatedIndex therefore searches for it instead of assuming its position.
    return index >= 0 ? index : m_choices.Add(name);
}

QString TItemMapDestChoices::GetDestName(int index) const
{
    return index >= 0 && index < m_choices.Count() ? m_choices[index] : QString();
}
