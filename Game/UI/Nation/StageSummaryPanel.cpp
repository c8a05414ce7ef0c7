/*
 * Writes the nation's stage figures into labels and a slider. StageSummaryPanel::Refresh gathers
 * nation, state set, stage and ladder first and gives up before touching a widget if the stage or
 * the ladder is missing; after that each widget is optional and skipped when null. StageValueLabel
 * shows the capability total alone, through the same SummaryCapability helper, so both places work
 * from the same number.
 */
#include "Game/UI/Nation/StageSummaryPanel.h"

#include <cstdio>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/BudgetModule.h"
#include "Game/Modules/CapabilityModule.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// The percentages' number format: one decimal, halves away from zero (the number formatter's rule).
constexpr const char* kSummaryNumberFormat = "F1";

// Whole numbers bare, others to one decimal, halves to even.
std::u16string SummaryFloat(float value)
{
    char text[32];
    // A value that survives the trip through int64_t has no fraction: 12.0 gives "12", while 2.25
    // gives "2.2" and 0.04 gives "0.0". The value has to be finite and within the range of int64_t
    // for the cast to be defined.
    if (value == static_cast<float>(static_cast<int64_t>(value)))
        std::snprintf(text, sizeof text, "%.0f", static_cast<double>(value));
    else
        std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
    return ScreenText::Utf16(text);
}

int32_t SummaryCapability(const NationStateSet* set)
{
    // set has to be non-null, which both callers make sure of first; a missing capability module
    // counts as 0.
    const CapabilityModule* capability = CapabilityModule::Of(set->GetCapability());
    return capability != nullptr ? capability->GetTotal() : 0;
}
} // namespace

void StageSummaryPanel::Refresh()
{
    Nation* nation = GetNation();
    NationStateSet* set = nation != nullptr ? nation->GetStateSet() : nullptr;
    GameSession* session = GameSession::GetCurrent();
    WorldCycleManager* ladder = session != nullptr ? session->GetWorldCycle() : nullptr;
    const KeyedEntry* stage = set != nullptr ? set->GetRegistryEntry() : nullptr;
    // stage comes from set and set from nation, so a non-null stage also proves the other two for
    // the code below.
    if (stage == nullptr || !VantoEngine::IsAlive(ladder))
        return;
    if (label != nullptr)
        label->set_text(TextTable::LookUp(stage->key));
    if (poolLabel != nullptr)
    {
        const BudgetModule* budget = BudgetModule::Of(set->GetBudget());
        const float free = budget != nullptr ? static_cast<float>(budget->GetFree()) : 0.0f;
        // The free budget goes first, then the cost for this nation: 12 free against a cost of
        // 30.5 passes "12" and "30.5".
        poolLabel->set_text(
            ScreenText::Fill(Keys::kHaveNeedFormat, SummaryFloat(free), SummaryFloat(stage->GetCost(nation))));
    }
    if (pointsLabel != nullptr)
        pointsLabel->set_text(ScreenText::Fill(Keys::kHaveNeedFormat,
                                               ScreenText::Chars(ScreenText::Number(SummaryCapability(set))),
                                               SummaryFloat(static_cast<float>(stage->requirement))));
    scriptrt::String* format = scriptrt::StringNew(kSummaryNumberFormat);
    if (stateSetPercentLabel != nullptr)
        stateSetPercentLabel->set_text(FormatPercent(format, set->GetLastRatio()));
    if (nationPercentLabel != nullptr)
        nationPercentLabel->set_text(FormatPercent(format, nation->GetEconomicRatio()));
    const int32_t count = ladder->entries != nullptr ? ladder->entries->Count() : 0;
    // The count check prevents a division by zero. In a ladder of 4, id 0 gives 1/4 = 0.25 and id
    // 3 gives 1, so the first stage already shows some progress.
    if (progressSlider != nullptr && count > 0)
        progressSlider->set_value(static_cast<float>(stage->id + 1) / static_cast<float>(count));
}

void StageValueLabel::Refresh()
{
    Nation* nation = GetNation();
    if (nation != nullptr && nation->GetStateSet() != nullptr && label != nullptr)
        label->set_text(ScreenText::Number(SummaryCapability(nation->GetStateSet())));
}

SCRIPTRT_CLASS(StageSummaryPanel, "Game.dll", "Game", "StageSummaryPanel", NationComponent)
{
    using Self = StageSummaryPanel;
    c.AddField("poolLabel", &Self::poolLabel);
    c.AddField("pointsLabel", &Self::pointsLabel);
    c.AddField("stateSetPercentLabel", &Self::stateSetPercentLabel);
    c.AddField("nationPercentLabel", &Self::nationPercentLabel);
    c.AddField("progressSlider", &Self::progressSlider);
}

// The class declares no fields to register; the label it writes is inherited.
SCRIPTRT_CLASS(StageValueLabel, "Game.dll", "Game", "StageValueLabel", NationComponent) {}
} // namespace Game
