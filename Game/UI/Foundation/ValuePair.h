#pragma once

// An object with a number beside it (a list entry with its sort or display value).

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class ValuePair : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ValuePair)
public:
    scriptrt::ManagedObject* object = nullptr;
    float value = 0.0f;

    static ValuePair* New(scriptrt::ManagedObject* object, float value);
};
} // namespace Game
