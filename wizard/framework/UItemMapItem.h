#pragma once
// One row of an item map: whether the pair is copied, the source item and the destination
// item ("To Be Created" for a target table the run makes).

#include <QString>
#include <vector>

struct TItemMapItem
{
    bool Checked = false;
    QString SourceItemName;
    QString DestItemName;

    // Names compared with case.
    bool operator==(const TItemMapItem &other) const = default;
};

using TItemMapItemList = std::vector<TItemMapItem>;

namespace UItemMapItem {
// The destination name of a row whose target the run creates.
inline const QString ToBeCreated = QStringLiteral("To Be Created");
bool IsToBeCreated(const QString &destItemName);
} // namespace UItemMapItem
