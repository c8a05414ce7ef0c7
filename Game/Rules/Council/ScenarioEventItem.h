#pragma once

// The resolution effect of kind 5 (also called ScenarioEventItem, the rule list's scenario-event item):
// a passed resolution starts the scenario event of its name, aimed at the player's nation. The base's
// Applied flag is what disables the item: it is set once the resolution has applied its effects, so
// nations joining the resolution later start the event no second time.

#include <cstdint>

#include "Game/Rules/Council/ResolutionEffects.h"

namespace Game
{
class ScenarioEventItem final : public ResolutionEffect
{
    SCRIPTRT_MANAGED_CLASS(ScenarioEventItem)
public:
    static constexpr int32_t kKind = 5;

    static ScenarioEventItem* New();

    // (also called Execute) Unless applied, the current scenario-event manager triggers the event now,
    // for no named nation; the nations are not asked. Nothing without a manager.
    void ApplyTo(GameList<Nation*>& nations) override;
    // Nothing: an event once started is not taken back.
    void RevertFrom(GameList<Nation*>& nations) override;

    scriptrt::String* GetEventName() const { return eventName; }
    void SetEventName(scriptrt::String* value) { eventName = value; }

    scriptrt::String* eventName = nullptr;
};
} // namespace Game
