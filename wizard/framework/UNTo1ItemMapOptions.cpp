/*
 * Prepares each item of an N-to-1 copy: the source set takes the item, and the shared destination
 * learns where the item stands in the run.
 */
#include "wizard/framework/UNTo1ItemMapOptions.h"

#include "engine/model/UDestOptions.h"
#include "engine/model/UDestSetOptions.h"
#include "engine/model/USourceSetOptions.h"
#include "foundation/UException.h"

void TNTo1ItemMapOptions::ConfigItem(int index)
{
    if (SourceSet() == nullptr || DestSet() == nullptr)
        throw Exception(QStringLiteral("TNTo1ItemMapOptions.ConfigItem: the sets are not set"));
    SourceSet()->ConfigItem(index);
    TDestOptions *dest = DestSet()->DestOptions();
    dest->IsSharedTarget = true;
    dest->IsFirstItem = index == 0;
    // With ItemCount() 3, index 0 is the first item and index 2 is the last, since 2 + 1 == 3.
    dest->IsLastItem = index + 1 == ItemCount();
}
