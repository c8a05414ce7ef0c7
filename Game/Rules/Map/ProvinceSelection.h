#pragma once

// A nation choosing some of its own provinces on the map (to release them together as new nations).
// While it runs the map shows the province-selection mode: the provinces the nation may choose and the
// ones it has chosen. Main thread only.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class MapModeController;
class Nation;
class Province;

class ProvinceSelection : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ProvinceSelection)
public:
    // Over the map's controller; the mode to return to is the map's mode now.
    static ProvinceSelection* New(MapModeController* mapModes);

    GameList<Province*> selected;
    Nation* nation = nullptr;
    MapModeController* mapModes = nullptr;
    int32_t previousMode = 2;

    // The map shows this selection for the nation.
    void Begin(Nation* choosing);
    // The choice dropped and the map back in its earlier mode.
    void End();
    // Never a capital; own-only: a province of the nation. Otherwise a member of a bloc it does not
    // lead chooses among its own, a bloc leader among its members' (the player's own only unprotected).
    bool IsSelectable(const Province* province, bool ownOnly) const;
    const GameList<Province*>& GetSelected() const { return selected; }
};
} // namespace Game
