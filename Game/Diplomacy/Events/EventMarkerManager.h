#pragma once

// The markers that offer scenario events on other nations' capitals. The manager knows the map modes in
// which the markers show; the marker widgets read its visible flag. Held by the scenario event manager.
// Main thread only.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class EventMarkerManager : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(EventMarkerManager)
public:
    static EventMarkerManager* New();

    // Configured.
    scriptrt::List<int32_t>* modes = nullptr; // the map modes that show the markers

    // Visible exactly when the mode list holds the mode.
    void OnMapModeChanged(int32_t mode);
    bool IsVisible() const { return visible; }
    scriptrt::List<int32_t>* GetModes();

    bool visible = false;
};
} // namespace Game
