/*
 * Shows the ties level of the shown nation against its stage's threshold, and the value that
 * applies below it. Update drives Refresh each frame, Refresh gathers the numbers from the
 * nation's state set and stage, and the static functions turn them into text without touching the
 * panel.
 */
#include "Game/UI/Nation/ThresholdPanel.h"

#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/NationTiesModule.h"
#include "Game/Rules/Stages/NationStageTable.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/ShownNationWidget.h"
#include "Game/UI/Nation/RateSliderPanel.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
float ThresholdPanel::GetShortfallValue(float threshold, float value, float level)
{
    // The comparison is strict: with a threshold of 0.4, a level of 0.39 gives the value and
    // exactly 0.4 gives 0.
    return level < threshold ? value : 0.0f;
}

scriptrt::String* ThresholdPanel::FormatLevel(float level, float threshold)
{
    // One percent format serves both numbers. Only the level is clamped, so 1.2 is written as 1,
    // while the shortfall is worked out from the unclamped level.
    scriptrt::String* format = TextTable::LookUp(RateSliderPanel::kEffectFormatKey);
    return ScreenText::Fill(ScreenText::Chars(TextTable::LookUp(kThresholdFormatKey)),
                            ScreenText::Chars(FormatPercent(format, VantoEngine::Mathf::Clamp01(level))),
                            ScreenText::Chars(FormatPercent(format, threshold)));
}

scriptrt::String* ThresholdPanel::FormatShortfall(float threshold, float value, float level)
{
    return FormatPercent(TextTable::LookUp(RateSliderPanel::kEffectFormatKey),
                         GetShortfallValue(threshold, value, level));
}

void ThresholdPanel::Update()
{
    // The tooltip timer runs even with no nation shown. Refresh must wait for one, because its
    // Checked::Ref calls require the nation, its state set, ties and stage.
    UpdateTooltipTimer();
    if (ShownNationWidget::ShowsNation(usePlayerNation))
        Refresh();
}

void ThresholdPanel::Refresh()
{
    Nation& nation = Checked::Ref(GetNation(), "the shown nation");
    NationStateSet& set = Checked::Ref(nation.GetStateSet(), "the shown nation's state set");
    const float level = Checked::Ref(set.GetTiesModule(), "the shown nation's ties").GetTotal();
    const NationStage& stage = Checked::Ref(nation.GetIndexedRecord(), "the shown nation's stage");
    if (VantoEngine::IsAlive(label))
        label->set_text(FormatLevel(level, stage.threshold));
    if (VantoEngine::IsAlive(shortfallLabel))
        shortfallLabel->set_text(FormatShortfall(stage.threshold, stage.relationValue, level));
}

SCRIPTRT_CLASS(ThresholdPanel, "Game.dll", "Game", "ThresholdPanel", NationComponent)
{
    constexpr uint32_t kHook = scriptrt::kMethodPublic | scriptrt::kMethodVirtual;
    c.AddField("shortfallLabel", &ThresholdPanel::shortfallLabel);
    c.AddMethod<&ThresholdPanel::Update>("Update", kHook);
}
} // namespace Game
