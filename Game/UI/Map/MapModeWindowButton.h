#pragma once

// A button that opens the map-mode window while the map is in an ordinary mode; while a screen holds
// the map for a pick it opens nothing. Main thread only.

#include "Game/UI/Map/MapModeShortcut.h"

namespace Game
{
class MapModeWindowButton : public MapModeShortcut
{
    SCRIPTRT_MANAGED_CLASS(MapModeWindowButton)
public:
    // The registry's map-mode window shown; nothing without one.
    void OnClick();
};
} // namespace Game
