#pragma once

// The hover text of a province window's terrain icon: what the terrain of the province's info does to
// each unit type in war operations into the province, for the launching side and for the opposing side.
// The heading is the terrain's name; then, in the order of the definition database's unit types, up to two
// lines a type (launcher first) for each modifier other than 0, and one empty line when there is none.
// Every hover rebuilds the lines from the data as it is then. Main thread only.

#include "Game/UI/Foundation/NationComponent.h"

namespace Game
{
class Province;
class UnitType;

class ProvinceTerrainTooltip : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(ProvinceTerrainTooltip)
public:
    // Fixed texts: the captions after a launcher-side and an opposing-side modifier.
    scriptrt::String* launcherCaptionKey = nullptr;
    scriptrt::String* opponentCaptionKey = nullptr;
    // State.
    Province* province = nullptr;

    void Construct();
    Province* GetProvince() const { return province; }
    // Null turns the tooltip off: hovering then shows nothing and leaves the panel as it was.
    void SetProvince(Province* value) { province = value; }
    bool HasContent() const { return province != nullptr; }
    // The lines for the session's unit types.
    bool FillTooltip() override;
    // The lines for the given unit types, in their order (null: none).
    void FillFor(scriptrt::List<UnitType*>* types);
};
} // namespace Game
