#pragma once

// The base of the components that open something from the HUD or a key: they act only while the map
// is in one of its ordinary modes 1 to 6, never while it picks a province for an action. A subclass's
// click asks CanUse first; a subclass that serves other modes widens or narrows IsAllowedInMode. The
// map's action ring is gated by the same range.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class MapModeShortcut : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(MapModeShortcut)
public:
    static constexpr int32_t kFirstOrdinaryMode = 1;
    static constexpr int32_t kLastOrdinaryMode = 6;

    virtual bool IsAllowedInMode(int32_t mode) { return IsOrdinaryMode(mode); }
    // The current mode of the session's world's map-mode controller (the last one made without a world);
    // mode 0, refused, without any.
    bool CanUse();

    static bool IsOrdinaryMode(int32_t mode) { return mode >= kFirstOrdinaryMode && mode <= kLastOrdinaryMode; }
    // The mode CanUse asks about.
    static int32_t CurrentMode();
};
} // namespace Game
