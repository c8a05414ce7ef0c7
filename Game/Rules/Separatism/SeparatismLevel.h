#pragma once

// One level of separatism in a province (designer data of the separatism manager's ordered list): how
// long the province stays in it and what it adds to the province's stability while it is there.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class SeparatismLevel : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(SeparatismLevel)
public:
    static SeparatismLevel* New();

    int32_t daysToNextLevel = 30;
    float provinceModifier = 0.0f; // added to the province's stability terms while in this level
};
} // namespace Game
