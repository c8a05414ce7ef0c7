#pragma once

// The Budget screen's threshold panel: the shown nation's ties level against the threshold of its stage,
// and the stage's relation value that applies while the level stays below that threshold (0 once it is
// reached). It refreshes itself every frame while the session shows a nation. Main thread only.

#include "Game/UI/Foundation/NationComponent.h"

namespace Game
{
class ThresholdPanel : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(ThresholdPanel)
public:
    // Text key of the two-argument format "level against threshold".
    static constexpr const char* kThresholdFormatKey = "budget.threshold";

    // Scene data.
    VantoEngine::UI::Text* shortfallLabel = nullptr;

    // The stage's value while the level is below the threshold, else 0.
    static float GetShortfallValue(float threshold, float value, float level);
    // The two texts for a level, a threshold and the stage's value.
    static scriptrt::String* FormatLevel(float level, float threshold);
    static scriptrt::String* FormatShortfall(float threshold, float value, float level);

    // Refreshed every frame while the session shows a nation.
    void Update();
    void Refresh() override;
};
} // namespace Game
