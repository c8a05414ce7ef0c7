#pragma once

// A kit label that shows its base number scaled by a factor, rounded up to a whole number. Main thread
// only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace WidgetKit
{
class KitLabel;
} // namespace WidgetKit

namespace Game
{
class ScaledNumberLabel : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ScaledNumberLabel)
public:
    // Scene data.
    WidgetKit::KitLabel* label = nullptr;
    int32_t baseValue = 100;
    // State.
    int32_t shownValue = 0;

    // Shown value = base × factor rounded up (0 for a factor that is not finite), written in decimal.
    void SetFactor(float factor);
    static int32_t Scaled(int32_t base, float factor);
};
} // namespace Game
