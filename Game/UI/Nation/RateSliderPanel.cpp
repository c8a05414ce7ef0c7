/*
 * Keeps the budget widgets and the shown nation's policy rate module in step. Each frame Update
 * runs Step, which copies the module's rate, bounds and details into the widgets; a slider change
 * goes the other way, through OnSliderChanged into the module, and the stored rate is then shown
 * back. The module holds the rate and the panel keeps no copy. Slider changes are ignored until
 * the first Step has finished.
 */
#include "Game/UI/Nation/RateSliderPanel.h"

#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/PolicyRateModule.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/ShownNationWidget.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
// Walks from the nation to its state set to the module on every call, so a change of the shown
// nation takes effect at the next call. Each link is checked under its own name.
PolicyRateModule& RateSliderPanel::GetRateModule()
{
    Nation& nation = Checked::Ref(GetNation(), "the shown nation");
    NationStateSet& set = Checked::Ref(nation.GetStateSet(), "the shown nation's state set");
    return Checked::Ref(PolicyRateModule::Of(set.GetPolicyRate()), "the shown nation's rate module");
}

float RateSliderPanel::GetFirstRateEffect(float rate)
{
    const WorldCycleManager* settings = WorldCycleManager::GetCurrent();
    return settings != nullptr ? settings->EvaluateStabilityCurve(rate) : 0.0f;
}

// Unlike the first effect, this one also tests that the curve itself is set.
float RateSliderPanel::GetSecondRateEffect(float rate)
{
    const WorldCycleManager* settings = WorldCycleManager::GetCurrent();
    return settings != nullptr && settings->curve1 != nullptr ? settings->EvaluateCurve1(rate) : 0.0f;
}

void RateSliderPanel::Update()
{
    // The tooltip timer runs even while no nation is shown. Step needs the test below, because
    // GetRateModule requires a nation.
    UpdateTooltipTimer();
    if (ShownNationWidget::ShowsNation(usePlayerNation))
        Step();
}

void RateSliderPanel::ShowRate(float rate)
{
    // Written without notifying: a rate outside the slider's range would otherwise come back clamped
    // to it through the handler and change the nation's rate.
    if (VantoEngine::IsAlive(rateSlider))
        rateSlider->Set(rate, false);
    // The percentage comes from the rate passed in, not from the slider, so a rate outside the
    // slider's range is still written in full.
    if (VantoEngine::IsAlive(label))
        label->set_text(FormatPercent(TextTable::LookUp(kRateFormatKey), rate));
}

void RateSliderPanel::Step()
{
    PolicyRateModule& module = GetRateModule();
    ShowRate(module.GetLevel());
    if (VantoEngine::IsAlive(minimumDisplay))
        minimumDisplay->set_value(module.GetMinimum());
    if (VantoEngine::IsAlive(maximumDisplay))
        maximumDisplay->set_value(module.GetMaximum());
    const float rate = module.GetLevel();
    // While initialising the rate is shown once more, as read after the bounds were written.
    if (initialising)
        ShowRate(rate);
    RefreshDetails(rate);
    // Cleared last, so that slider changes reported during the first step's writes are dropped by
    // OnSliderChanged.
    initialising = false;
}

void RateSliderPanel::OnSliderChanged(float value)
{
    if (initialising)
        return;
    PolicyRateModule& module = GetRateModule();
    module.SetLevel(value);
    // Read back because the setter clamps: with a maximum of 0.5, a slider value of 0.6 is stored,
    // and then shown, as 0.5.
    const float rate = module.GetLevel();
    ShowRate(rate);
    RefreshDetails(rate);
}

void RateSliderPanel::RefreshDetails(float rate)
{
    // The revenue comes from the module's current state and the effects from the rate argument, so
    // callers store a new rate in the module before calling this.
    if (VantoEngine::IsAlive(revenueLabel))
        revenueLabel->set_text(ScreenText::Number(GetRateModule().GetYield()));
    scriptrt::String* format = TextTable::LookUp(kEffectFormatKey);
    if (VantoEngine::IsAlive(firstEffectLabel))
        firstEffectLabel->set_text(FormatPercent(format, GetFirstRateEffect(rate)));
    if (VantoEngine::IsAlive(secondEffectLabel))
        secondEffectLabel->set_text(FormatPercent(format, GetSecondRateEffect(rate)));
}

SCRIPTRT_CLASS(RateSliderPanel, "Game.dll", "Game", "RateSliderPanel", NationComponent)
{
    using Self = RateSliderPanel;
    constexpr uint32_t kHook = scriptrt::kMethodPublic | scriptrt::kMethodVirtual;
    c.AddField("rateSlider", &Self::rateSlider);
    c.AddField("revenueLabel", &Self::revenueLabel);
    c.AddField("firstEffectLabel", &Self::firstEffectLabel);
    c.AddField("secondEffectLabel", &Self::secondEffectLabel);
    c.AddField("minimumDisplay", &Self::minimumDisplay);
    c.AddField("maximumDisplay", &Self::maximumDisplay);
    c.AddField("initialising", &Self::initialising);
    c.AddMethod<&Self::Update>("Update", kHook);
    c.AddMethod<&Self::OnSliderChanged>("OnSliderChanged");
}
} // namespace Game
