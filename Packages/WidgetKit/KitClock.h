#pragma once

// The kit's real-time clock: seconds since the player started and the last frame's real length,
// neither scaled by the game's time scale nor stopped by a pause.

#include "Shims/ScriptRuntime/ManagedObject.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace WidgetKit
{
class KitClock final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(KitClock)
public:
    static float GetTime();
    static float GetDeltaTime();
};
} // namespace WidgetKit
