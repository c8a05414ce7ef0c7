#pragma once

// What the nation modules read of the running session: its stage table (the component settings), its
// world cycle manager (the tier settings) and a nation found by the name a scenario action gives.
// Each answers null when there is no session or the session has none.

namespace scriptrt
{
class String;
}

namespace Game
{
class Nation;
class NationStageTable;
class WorldCycleManager;

NationStageTable* GetSessionStageTable();
WorldCycleManager* GetSessionTierSettings();
// The registry's nation whose definition key is the name without its surrounding white space.
Nation* FindNationNamed(const scriptrt::String* name);
} // namespace Game
