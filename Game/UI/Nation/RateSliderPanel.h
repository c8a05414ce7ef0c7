#pragma once

// The Budget screen's rate slider: the player sets the shown nation's policy rate with it and reads the
// rate as a percentage, its permitted minimum and maximum, the revenue it yields and its two effects
// (the stability term and the yield curve of the tier settings at that rate). Every frame writes the
// module's rate into the slider, so the slider always shows the clamped rate; the slider's writes of the
// first frame are not player input and change nothing. Missing labels and displays are skipped.
// Main thread only.

#include "Game/UI/Foundation/NationComponent.h"

namespace VantoEngine::UI
{
class Slider;
} // namespace VantoEngine::UI

namespace Game
{
class PolicyRateModule;

class RateSliderPanel : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(RateSliderPanel)
public:
    // Text keys of the number formats: the rate's and the effects'.
    static constexpr const char* kRateFormatKey = "budget.format.rate";
    static constexpr const char* kEffectFormatKey = "budget.format.effect";

    // Scene data.
    VantoEngine::UI::Slider* rateSlider = nullptr;
    VantoEngine::UI::Text* revenueLabel = nullptr;
    VantoEngine::UI::Text* firstEffectLabel = nullptr;
    VantoEngine::UI::Text* secondEffectLabel = nullptr;
    VantoEngine::UI::Slider* minimumDisplay = nullptr;
    VantoEngine::UI::Slider* maximumDisplay = nullptr;
    // State: true until the first per-frame step has run.
    bool initialising = true;

    // The step, while the session shows a nation.
    void Update();
    // The per-frame step: the module's rate, bounds and details into the panel.
    void Step();
    // The slider's handler: the value through the module's clamping setter, the clamped rate shown back.
    void OnSliderChanged(float value);
    void RefreshDetails(float rate);

    // The shown nation's policy rate module (a nation without one is a caller error).
    PolicyRateModule& GetRateModule();
    // The tier settings' stability term and yield curve at the rate; 0 without settings or curve.
    static float GetFirstRateEffect(float rate);
    static float GetSecondRateEffect(float rate);

private:
    void ShowRate(float rate);
};
} // namespace Game
