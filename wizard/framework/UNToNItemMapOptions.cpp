/*
 * Owns the item list of an N-to-N copy and the two column options that share it. It turns the n-th
 * checked item into a configured source and destination. Init must come first: it creates both
 * column options and points them at m_items, and every member that uses them raises an exception
 * until then. SetSourceSet and SetDestSet pass the sets on to the column options.
 */
#include "wizard/framework/UNToNItemMapOptions.h"

#include "engine/model/UConvertSessionObjectFactory.h"
#include "engine/model/UConvertTypeOptions.h"
#include "engine/model/UDestOptions.h"
#include "engine/model/UDestSetOptions.h"
#include "engine/model/USourceOptions.h"
#include "foundation/UException.h"
#include "foundation/URttiUtil.h"
#include "wizard/framework/UItemMapDestColumnOptions.h"
#include "wizard/framework/UItemMapSourceColumnOptions.h"
#include "wizard/framework/UNItemSourceSetOptions.h"

namespace {
// Takes over a factory-made model as type T; once the factory pointer is released, only the
// returned pointer owns it.
template <typename T> std::unique_ptr<T> Typed(std::unique_ptr<TDataConvertModel> model)
{
    T *typed = TRttiUtil::Cast<T>(model.get());
    model.release();
    return std::unique_ptr<T>(typed);
}
} // namespace

TNToNItemMapOptions::TNToNItemMapOptions(const TConvertTypeOptions &typeOptions)
    : m_sourceType(typeOptions.SourceType), m_destType(typeOptions.DestType)
{}

TNToNItemMapOptions::~TNToNItemMapOptions() = default;

void TNToNItemMapOptions::Init(TConvertSessionObjectFactory &factory)
{
    TItemMapOptions::Init(factory);
    m_sourceColumnOptions =
        Typed<TItemMapSourceColumnOptions>(factory.NewItemMapSourceColumnOptions(m_sourceType));
    m_destColumnOptions = Typed<TItemMapDestColumnOptions>(factory.NewItemMapDestColumnOptions(m_destType));
    // Both column options keep a raw pointer to m_items. m_items is declared before them, so it is
    // destroyed after them.
    m_sourceColumnOptions->SetItems(&m_items);
    m_destColumnOptions->SetItems(&m_items);
}

TItemMapSourceColumnOptions &TNToNItemMapOptions::SourceColumn() const
{
    if (m_sourceColumnOptions == nullptr)
        throw Exception(QStringLiteral("TNToNItemMapOptions: Init was not called"));
    return *m_sourceColumnOptions;
}

TItemMapDestColumnOptions &TNToNItemMapOptions::DestColumn() const
{
    if (m_destColumnOptions == nullptr)
        throw Exception(QStringLiteral("TNToNItemMapOptions: Init was not called"));
    return *m_destColumnOptions;
}

void TNToNItemMapOptions::SaveToIni(TMyIniFile &ini, const QString &section) const
{
    SourceColumn().SaveToIni(ini, section);
    DestColumn().SaveToIni(ini, section);
}

void TNToNItemMapOptions::LoadFromIni(const TMyIniFile &ini, const QString &section)
{
    SourceColumn().LoadFromIni(ini, section);
    DestColumn().LoadFromIni(ini, section);
}

bool TNToNItemMapOptions::SameAs(const TDataConvertModel &other) const
{
    const auto *map = TRttiUtil::Cast<const TNToNItemMapOptions>(&other);
    // Item equality compares Checked and both names with case, in list order.
    return m_items == map->m_items && DestColumn().SameAs(map->DestColumn());
}

void TNToNItemMapOptions::SetSourceSet(TSourceSetOptions *sourceSet)
{
    TItemMapOptions::SetSourceSet(sourceSet);
    SourceColumn().SetSourceSet(sourceSet);
    DestColumn().SetSourceSet(sourceSet);
}

void TNToNItemMapOptions::SetDestSet(TDestSetOptions *destSet)
{
    TItemMapOptions::SetDestSet(destSet);
    DestColumn().SetDestSet(destSet);
}

int TNToNItemMapOptions::ItemCount() const
{
    int count = 0;
    for (const TItemMapItem &item : m_items)
        if (item.Checked)
            ++count;
    return count;
}

int TNToNItemMapOptions::GetOriginIndex(int n) const
{
    int checked = -1;
    for (int i = 0; i < static_cast<int>(m_items.size()); ++i)
        if (m_items[i].Checked && ++checked == n)
            return i;
    // This is reached when n is negative or not below the number of checked items.
    throw Exception(QStringLiteral("TNToNItemMapOptions.GetOriginIndex(%1)").arg(n));
}

void TNToNItemMapOptions::ConfigItem(int n)
{
    const int index = GetOriginIndex(n);
    const QString sourceName = m_items[index].SourceItemName;
    QString destName = DestColumn().GetDestItemName(index);

    auto *sourceSet = TRttiUtil::Cast<TNItemSourceSetOptions>(SourceSet());
    // The source set is addressed by the source name's own position among the chosen items, which
    // can differ from the item-list index.
    const int position = sourceSet->IndexOfItem(sourceName);
    if (position < 0)
        throw Exception(QStringLiteral("TNToNItemMapOptions.ConfigItem(%1): the source item \"%2\" is not "
                                       "among the chosen source items")
                            .arg(n)
                            .arg(sourceName));
    sourceSet->ConfigItem(position);

    // A "To Be Created" row takes the choice's default name for the source item; the destination
    // column may then make that item or rename it.
    if (UItemMapItem::IsToBeCreated(destName))
        destName = sourceSet->GetDefaultDestItemName(sourceName);
    destName = DestColumn().ResolveDestItemName(destName);

    // The resolved name is written back to the row, so a created target replaces the marker.
    m_items[index].DestItemName = destName;
    DestSet()->ConfigItem({destName, sourceSet->SourceOptions()->SourceTitle()});
    // The flag is set only after the destination set has configured the options for this item.
    DestSet()->DestOptions()->IsMappedItem = true;
    DestColumn().SyncItemFieldMap(sourceName);
}

bool TNToNItemMapOptions::CreatesTargets() const
{
    return DestColumn().CreatesDestItems();
}

QString TNToNItemMapOptions::TakeCreatedTarget()
{
    return DestColumn().TakeCreatedDestItem();
}

void TNToNItemMapOptions::AfterConvertItem(int index)
{
    // index is not used: the destination column finishes whatever ResolveDestItemName made for the
    // item.
    DestColumn().CreateNewDestItems();
}
