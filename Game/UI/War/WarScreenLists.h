#pragma once

// The war screens' record of what they list, kept with the screens' other saved state: two lists of
// wars and two collections of wars by nation index, all empty when made. No screen fills it yet.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ManagedObject.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace Game
{
class War;

class WarScreenLists final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(WarScreenLists)
public:
    scriptrt::List<War*>* firstWars = nullptr;
    scriptrt::List<War*>* secondWars = nullptr;
    scriptrt::Dictionary<int32_t, War*>* firstByNation = nullptr;
    scriptrt::Dictionary<int32_t, War*>* secondByNation = nullptr;

    static WarScreenLists* New();
};
} // namespace Game
