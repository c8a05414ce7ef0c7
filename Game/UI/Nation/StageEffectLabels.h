#pragma once

// What the shown nation's stage points do, as two signed percentages: the change of its items'
// preparation days and of its units' build days (a curve value of 0.05, five percent shorter, shows
// "-5%"; a value of -0.05 shows "+5%"). Main thread only.

#include "Game/UI/Foundation/NationComponent.h"

namespace Game
{
class StageEffectLabels : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(StageEffectLabels)
public:
    static constexpr float kDefaultFactor = -100.0f;
    static constexpr const char* kDefaultNumberFormat = "F0";
    // Sign, then number.
    static constexpr const char* kDefaultResultFormat = "{0}{1}%";
    static constexpr const char* kDefaultPlusSign = "+";

    // Scene data.
    VantoEngine::UI::Text* firstLabel = nullptr;
    VantoEngine::UI::Text* secondLabel = nullptr;
    float factor = kDefaultFactor;
    scriptrt::String* numberFormat = nullptr;
    scriptrt::String* resultFormat = nullptr;
    scriptrt::String* plusSign = nullptr;

    void Construct();
    // The item registry's duration curve and the war manager's build-time curve, each at the nation's
    // stage points (its capability total); a missing registry, manager or curve reads 0.
    void Refresh() override;
    // factor x value in the number format, the plus sign before it when it is above 0.
    scriptrt::String* Format(float value) const;
};
} // namespace Game
