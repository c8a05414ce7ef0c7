#pragma once

// A map object whose tooltip lists what a province's region adds to each unit type fighting there:
// the region's name, then one line per unit type and bonus kind with a value other than 0 (an empty
// line when there is none).

#include "Game/UI/Map/MapTooltipTrigger.h"

namespace Game
{
class Province;
class UnitType;

class UnitBonusTooltipTrigger : public MapTooltipTrigger
{
    SCRIPTRT_MANAGED_CLASS(UnitBonusTooltipTrigger)
public:
    // Scene data.
    scriptrt::String* firstKindKey = nullptr;
    scriptrt::String* secondKindKey = nullptr;
    // State.
    Province* province = nullptr;

    void Construct();
    Province* GetProvince() const { return province; }
    void SetProvince(Province* value) { province = value; }
    bool HasTooltip() override { return province != nullptr; }
    // The lines for the session's unit types.
    void FillTooltip() override;
    // The lines for the given unit types, in their order.
    void FillTooltipFor(scriptrt::List<UnitType*>* types);
};
} // namespace Game
