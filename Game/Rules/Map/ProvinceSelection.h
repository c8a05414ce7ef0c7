#pragma once

// A nation choosing some of its own provinces on the map to release them together as new nations.
// While it runs the map shows the province-selection mode (the provinces the nation may choose and the
// ones it has chosen) and each tap on a province toggles it. Main thread only.
// also called ProvinceReleaseMode

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class MapCameraController;
class MapModeController;
class Nation;
class NationDefinition;
class NationRelations;
class Province;
class ProvinceView;

// What a release asks of the screens: the result panel listing the nations made. Unset, it is skipped.
struct ProvinceSelectionScreens
{
    void (*showReleaseResult)(scriptrt::List<NationDefinition*>* released) = nullptr;
};

class ProvinceSelection : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ProvinceSelection)
public:
    static ProvinceSelectionScreens Screens;

    // Over the map's controller, the current session's map camera and relations; the mode to return to
    // is the map's mode now.
    static ProvinceSelection* New(MapModeController* mapModes);

    GameList<Province*> selected;
    Nation* nation = nullptr;
    MapCameraController* camera = nullptr;
    MapModeController* mapModes = nullptr;
    int32_t previousMode = 2;
    NationRelations* relations = nullptr;

    // The map shows this selection for the nation and the camera's taps reach OnProvinceClicked.
    void Begin(Nation* choosing);
    // The choice dropped, the taps no longer heard and the map back in its earlier mode (then mode 2).
    void End();
    // Never a capital; own-only: a province of the nation. Otherwise a member of a bloc it does not
    // lead chooses among its own, a bloc leader among its members' (the player's own only unprotected).
    bool IsSelectable(const Province* province, bool ownOnly) const;
    const GameList<Province*>& GetSelected() const { return selected; }
    // The relations' release cost per province times the provinces chosen (0 without relations); the
    // screens charge it.
    int32_t GetCost() const;
    // A tap: a province the nation may choose is chosen, or dropped when it was; the map is repainted.
    void OnProvinceClicked(ProvinceView* view);
    // Each chosen province still the nation's to choose, in the order chosen, becomes a nation released
    // by the chooser; the result panel lists them and the selection ends. False, with nothing changed,
    // when no chosen province can be released (the screens tell the player).
    [[nodiscard]] bool Confirm();
};
} // namespace Game
