#pragma once

// One step of the war notice's preset button: a named share of every unit type's range that the
// deployment panel commits at once.

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class AllocationPreset : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(AllocationPreset)
public:
    static AllocationPreset* New(const char* nameKey, float fraction);

    scriptrt::String* name = nullptr;
    scriptrt::String* nameKey = nullptr;
    float fraction = 0.0f;
};
} // namespace Game
