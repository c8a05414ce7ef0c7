#pragma once

// A record of the war screens: two lists of wars and two collections of wars by nation index, all
// empty when made. It holds data only; no screen holds or fills one yet, and its element types are ours.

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
