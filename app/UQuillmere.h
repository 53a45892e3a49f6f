#pragma once
// The program's concrete application class.

#include "app/UHarrowgate.h"

class TQuillmere final : public THarrowgate
{
    QM_OBJECT(UQuillmere, TQuillmere)

public:
    // The singleton, made (and initialised) on first use; it ends with its run.
    static TApp *Instance() { return InstanceOf<TQuillmere>(); }
};
