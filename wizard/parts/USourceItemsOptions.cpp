/*
 * Keeps the ordered list of chosen source item names and stores it under one key as comma text.
 * Loading tries the current key and then two older keys in turn, and it stops at the first key
 * that yields names. When none of them does, it falls back to the checked entries of an older item
 * map. Two objects compare equal only when their lists are exactly equal.
 */
#include "wizard/parts/USourceItemsOptions.h"

#include "foundation/UException.h"
#include "foundation/UMyIniFile.h"
#include "foundation/URttiUtil.h"
#include "foundation/UStringList.h"
#include "foundation/UStringUtil.h"
#include "wizard/framework/UListValueText.h"

#include <QStringList>

TSourceItemsOptions::TSourceItemsOptions() : m_selectedItems(std::make_unique<TStringList>()) {}

TSourceItemsOptions::~TSourceItemsOptions() = default;

void TSourceItemsOptions::SaveToIni(TMyIniFile &ini, const QString &section) const
{
    ini.WriteString(section, QStringLiteral("SelectedItems"),
                    UListValueText::CommaTextValue(*m_selectedItems));
}

void TSourceItemsOptions::LoadFromIni(const TMyIniFile &ini, const QString &section)
{
    // The loop returns at the first key that leaves the list non-empty, so the later keys are not
    // read.
    for (const QString &key :
         {QStringLiteral("SelectedItems"), QStringLiteral("Tables"), QStringLiteral("Collections")}) {
        UListValueText::ReadCommaTextValue(ini.ReadString(section, key, QString()), *m_selectedItems, false);
        if (!m_selectedItems->IsEmpty())
            return;
    }
    const QString tableMaps = ini.ReadString(section, QStringLiteral("TableMaps"), QString());
    if (!tableMaps.isEmpty())
        ReadTableMaps(tableMaps);
}

// Older files kept the choice only in the item map: "-1;source;destination" entries
// joined by "|", or with "#" for ";" in still older ones.
void TSourceItemsOptions::ReadTableMaps(const QString &text)
{
    m_selectedItems->Clear();
    for (const QStringList &parts :
         UListValueText::CheckedTableMapEntries(text, 2, QStringLiteral("no source item")))
        m_selectedItems->Add(parts[1]);
}

bool TSourceItemsOptions::SameAs(const TDataConvertModel &other) const
{
    const auto *options = TRttiUtil::Cast<const TSourceItemsOptions>(&other);
    return m_selectedItems->ToQStringList() == options->m_selectedItems->ToQStringList();
}
