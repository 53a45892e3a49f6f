#pragma once
// One job of a session: one source into one target. The session fills it before each item
// of its item map runs; the record loop then prepares and runs it.

#include "UObject.h"

class TConvertMiscOptions;
class TConvertRowsSelectOptions;
class TDestOptions;
class TSourceOptions;

class TConvertItem : public TObject
{
    QM_OBJECT(UConvertItem, TConvertItem)
public:
    // None of the options is owned: the session's models are.
    TSourceOptions *SourceOptions = nullptr;
    TDestOptions *DestOptions = nullptr;
    TConvertRowsSelectOptions *RowsSelectOptions = nullptr;
    TConvertMiscOptions *MiscOptions = nullptr;
    // The session has more than one item: the writer may then learn from the source sample.
    bool NeedsSample = false;
};
