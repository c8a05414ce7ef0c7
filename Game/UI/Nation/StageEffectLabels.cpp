/*
 * Turns the capability total of a nation into two percentage texts. Control runs from Refresh,
 * which walks from the nation to the total and reads it off two curves, to Format, which scales
 * each value and fills the text pattern. The text fields stay null until Construct or scene data
 * sets them, so that comes before the first Refresh.
 */
#include "Game/UI/Nation/StageEffectLabels.h"

#include <string>

#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/CapabilityModule.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Shims/ScriptRuntime/TextFormatting.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
void StageEffectLabels::Construct()
{
    numberFormat = scriptrt::StringNew(kDefaultNumberFormat);
    resultFormat = scriptrt::StringNew(kDefaultResultFormat);
    plusSign = scriptrt::StringNew(kDefaultPlusSign);
}

void StageEffectLabels::Refresh()
{
    const Nation* nation = GetNation();
    const NationStateSet* set = Nation::IsAlive(nation) ? nation->GetStateSet() : nullptr;
    const CapabilityModule* capability = set != nullptr ? CapabilityModule::Of(set->GetCapability()) : nullptr;
    // A gap anywhere in the chain of nation, state set and capability ends the refresh, and the
    // labels keep the text they had.
    if (capability == nullptr)
        return;
    const auto points = static_cast<float>(capability->GetTotal());
    ItemRegistry* registry = ItemRegistry::GetCurrent();
    const WarManager* wars = WarManager::Current();
    // With the default factor a fallback of 0 becomes 0 * -100 = -0, which Format turns into a
    // plain "0%".
    const float items = VantoEngine::IsAlive(registry) ? registry->GetDurationCurve()->Evaluate(points) : 0.0f;
    const float units = wars != nullptr ? wars->EvaluateBuildTimeCurve(points) : 0.0f;
    if (VantoEngine::IsAlive(firstLabel))
        firstLabel->set_text(Format(items));
    if (VantoEngine::IsAlive(secondLabel))
        secondLabel->set_text(Format(units));
}

scriptrt::String* StageEffectLabels::Format(float value) const
{
    // + 0.0f turns a negative zero into zero, which would otherwise show as "-0".
    const float v = factor * value + 0.0f;
    std::u16string number;
    scriptrt::AppendFormattedNumber(number, static_cast<double>(v), true, ScreenText::Chars(numberFormat));
    // The number brings its own minus, so just the plus is added here: -0.2 becomes 20 and reads
    // "+20%", while 0 gets neither sign.
    const std::u16string_view sign = v > 0.0f ? ScreenText::Chars(plusSign) : std::u16string_view();
    return ScreenText::Fill(ScreenText::Chars(resultFormat), sign, number);
}

SCRIPTRT_CLASS(StageEffectLabels, "Game.dll", "Game", "StageEffectLabels", NationComponent)
{
    using Self = StageEffectLabels;
    c.AddField("firstLabel", &Self::firstLabel);
    c.AddField("secondLabel", &Self::secondLabel);
    c.AddField("factor", &Self::factor);
    c.AddField("numberFormat", &Self::numberFormat);
    c.AddField("resultFormat", &Self::resultFormat);
    c.AddField("plusSign", &Self::plusSign);
    c.AddMethod<&Self::Construct>(".ctor");
}
} // namespace Game
