#pragma once
// The factory answers with TObject for classes that live in the window layer; this takes
// such an answer as the class the caller needs ("Cast Error: ..." for another class).

#include "foundation/URttiUtil.h"

#include <memory>

namespace UFormsObjects {
template <typename T> std::unique_ptr<T> Take(std::unique_ptr<TObject> object)
{
    T *typed = TRttiUtil::Cast<T>(object.get());
    object.release();
    return std::unique_ptr<T>(typed);
}
} // namespace UFormsObjects
