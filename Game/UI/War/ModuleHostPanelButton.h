#pragma once

// A small button on a unit type's row that opens the unit detail window on the player's stock of the
// type. Its marker covers it while the player's module host keeps no stock record of the type (a type
// the host was made without): a tap then does nothing, as the detail would have nothing to show. Main
// thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class UnitType;

class ModuleHostPanelButton : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ModuleHostPanelButton)
public:
    // Scene data.
    VantoEngine::GameObject* markerObject = nullptr;
    // State: the type the row shows.
    UnitType* key = nullptr;

    void SetKey(UnitType* value);
    // The marker up exactly when the player's module host keeps no stock record of the type.
    void RefreshMarker();
    // Nothing while the marker is up or without a type or a player.
    void OnClick();
};
} // namespace Game
