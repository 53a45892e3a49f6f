#pragma once
// The choices of the "Destination Item" column of an all-tables item map: the target
// schema's tables, then "To Be Created"; and which choice each source item gets. The
// item-map page shows them; kept apart from the grid so that the matching rules are one
// piece of code.

#include "foundation/UObject.h"
#include "foundation/UStringList.h"
#include "wizard/framework/UItemMapItem.h"

#include <memory>

class TTableCreator;

class TItemMapDestChoices final : public TObject
{
    QM_OBJECT(UItemMapDestChoices, TItemMapDestChoices)
public:
    // targetKindName: the target database kind, whose table-name rules a source name is
    // also tried in.
    explicit TItemMapDestChoices(const QString &targetKindName);
    ~TItemMapDestChoices() override;

    // The names, then "To Be Created".
    void SetDestChoices(const TStringList &names);
    const TStringList &Choices() const { return m_choices; }
    int ToBeCreatedIndex() const;

    // The choice for a source item: its name without folder and extension, else that name
    // in the target's name rules (both without case), else "To Be Created".
    int MatchIndex(const QString &sourceItemName) const;
    // The choice for a stored item: its destination; a "To Be Created" item whose table the
    // target now holds under the source's name gets that table; a destination that is no
    // choice becomes "To Be Created".
    int LoadedIndex(const TItemMapItem &item) const;
    // The choice of that name, added first when it is none.
    int SetDestName(const QString &name);
    // Empty for an index outside the choices.
    QString GetDestName(int index) const;

private:
    TStringList m_choices;
    std::unique_ptr<TTableCreator> m_tableCreator;
};
