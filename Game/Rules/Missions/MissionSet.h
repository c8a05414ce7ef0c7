#pragma once

// A shared list of mission templates that slots and the mission manager copy from; nothing plays a
// template itself. Designer data; main thread only.

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class ScenarioObjective;

class MissionSet : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(MissionSet)
public:
    // An empty list.
    static MissionSet* New();
    // A new set holding a fresh copy of each template (MissionSlot::CopyMission).
    static MissionSet* Clone(const MissionSet& from);

    scriptrt::List<ScenarioObjective*>* missions = nullptr;
};
} // namespace Game
