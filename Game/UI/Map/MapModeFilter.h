#pragma once

// Whether the object it sits on takes part in a map mode: in the base, the HUD's six modes 1 to 6.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class MapModeFilter : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(MapModeFilter)
public:
    // The current mode of the world index's map-mode controller; false without one.
    bool IsActiveInCurrentMode();
    virtual bool IsActiveInMode(int32_t mode) { return mode >= 1 && mode <= 6; }
};
} // namespace Game
