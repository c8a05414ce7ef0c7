#pragma once

// The base of the components that open something from the HUD or a key: they act only while the map
// is in one of its ordinary modes 1 to 6, never while it picks a province for an action.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class MapModeShortcut : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(MapModeShortcut)
public:
    virtual bool IsAllowedInMode(int32_t mode) { return mode >= 1 && mode <= 6; }
    // The current mode of the session's world's map-mode controller (the last one made without a world);
    // mode 0, refused, without any.
    bool CanUse();
};
} // namespace Game
