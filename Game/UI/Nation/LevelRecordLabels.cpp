/*
 * Fills two labels with figures worked out from a nation: a total from its capability module, and
 * a percentage that the ranking record derives from that same total. The static functions do the
 * lookups and yield 0 when a link is missing, while the Refresh methods do the drawing.
 */
#include "Game/UI/Nation/LevelRecordLabels.h"

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/CapabilityModule.h"
#include "Game/Modules/ModuleFormat.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// Compares the characters and not the string objects, so an equal text in a new string does not
// set the label again.
void SetIfChanged(VantoEngine::UI::Text* label, scriptrt::String* text)
{
    if (ScreenText::Chars(label->get_text()) != ScreenText::Chars(text))
        label->set_text(text);
}
} // namespace

int32_t StateCountLabel::CountOf(const Nation* nation)
{
    const NationStateSet* set = nation != nullptr ? nation->GetStateSet() : nullptr;
    const CapabilityModule* capability = set != nullptr ? CapabilityModule::Of(set->GetCapability()) : nullptr;
    return capability != nullptr ? capability->GetTotal() : 0;
}

void StateCountLabel::Refresh()
{
    Nation* nation = GetNation();
    if (!VantoEngine::IsAlive(label) || nation == nullptr)
        return;
    SetIfChanged(label, ScreenText::Number(CountOf(nation)));
}

float RankingPenaltyLabel::PenaltyOf(const Nation* nation)
{
    const WorldCycleManager* manager = WorldCycleManager::GetCurrent();
    const KeyedEntry* record = manager != nullptr ? manager->GetRecordOf(nation) : nullptr;
    // The penalty depends on the count that StateCountLabel shows, so a change to CountOf moves
    // both labels.
    return record != nullptr ? record->GetPenalty(static_cast<float>(StateCountLabel::CountOf(nation))) : 0.0f;
}

void RankingPenaltyLabel::Refresh()
{
    // Runs before the nation check, so the object is made active even when there is no nation to
    // show.
    SetActiveIfChanged(get_gameObject(), true);
    Nation* nation = GetNation();
    if (!VantoEngine::IsAlive(label) || nation == nullptr)
        return;
    // The penalty is a fraction: 0.125 with one decimal reads 12.5%.
    SetIfChanged(label, FormatPercent(NumberFormat(digits), PenaltyOf(nation)));
}

SCRIPTRT_CLASS(StateCountLabel, "Game.dll", "Game", "StateCountLabel", NationComponent) {}

SCRIPTRT_CLASS(RankingPenaltyLabel, "Game.dll", "Game", "RankingPenaltyLabel", NationComponent)
{
    c.AddField("digits", &RankingPenaltyLabel::digits);
}

SCRIPTRT_CLASS(NationTextLabel, "Game.dll", "Game", "NationTextLabel", NationComponent) {}
} // namespace Game
