/*
 * Shows the level figures of a nation's state set and sends the player's level requests back to
 * it. Refresh is the centre: it fetches the set anew, writes the bar and labels, then decides
 * whether the raise button is visible, whether it can be pressed and whether the requirements tip
 * shows. LevelUp and LevelDown pass a signed step to the set and refresh again, so the panel holds
 * no level of its own. The set judges what is affordable or allowed, while BuildRequirements
 * compares the item's costs itself.
 */
#include "Game/UI/Nation/NationLevelPanel.h"

#include <string>

#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/BudgetModule.h"
#include "Game/Modules/CapabilityModule.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/TreasuryModule.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "Game/UI/Foundation/HoverTooltip.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Shims/ScriptRuntime/TextFormatting.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
std::u16string FloatText(float value)
{
    std::u16string text;
    scriptrt::AppendFormattedNumber(text, static_cast<double>(value), true, u"");
    return text;
}

scriptrt::String* Pair(const char* format, float first, float second)
{
    return ScreenText::Fill(format, FloatText(first), FloatText(second));
}

scriptrt::String* Percent(float ratio)
{
    // The ratio is scaled here, so 0.25 is written as 25 before the percent sign.
    return ScreenText::Fill(NationLevelPanel::kPercentFormat, FloatText(ratio * 100.0f));
}

int32_t ValueOf(NationModule* module)
{
    // A module that is absent, or that IntValueModule::Of doesn't accept, counts as 0 and is
    // therefore short of any positive cost.
    IntValueModule* value = IntValueModule::Of(module);
    return value != nullptr ? value->GetValue() : 0;
}

// A shortfall line: the key's text with the held amount and the cost.
scriptrt::String* ShortLine(scriptrt::String* key, int32_t held, int32_t cost)
{
    // The looked-up text is itself the format: {0} takes the held amount and {1} the cost. The
    // local string owns the characters that the view passed to Fill points at.
    std::u16string format(ScreenText::Chars(TextTable::LookUp(key)));
    return ScreenText::Fill(std::u16string_view(format), ScreenText::Chars(ScreenText::Number(held)),
                            ScreenText::Chars(ScreenText::Number(cost)));
}
} // namespace

NationLevelPanel::NationLevelPanel()
{
    // Default text keys. Both fields are registered below as scene data.
    resourceShortKey = scriptrt::StringNew("level.panel.short.resource");
    secondShortKey = scriptrt::StringNew("level.panel.short.second");
}

NationStateSet* NationLevelPanel::GetStateSet()
{
    // ShowsNation must agree before GetNation is consulted. Callers treat null as nothing to show,
    // whether the gate refused, the nation is dead or it has no set.
    if (!ShowsNation(usePlayerNation))
        return nullptr;
    Nation* nation = GetNation();
    return Nation::IsAlive(nation) ? nation->GetStateSet() : nullptr;
}

void NationLevelPanel::Refresh()
{
    NationStateSet* set = GetStateSet();
    // With no set the panel stays exactly as last drawn, buttons included.
    if (set == nullptr)
        return;
    ShowLevelBar(levelBar);
    ShowBudget(budgetLabel, *set);
    ShowScore(scoreLabel, *set);
    ShowRatio(ratioLabel, *set);
    // This relies on a state set having an owner; the pointer is dereferenced directly.
    ShowNationRatio(nationRatioLabel, *set->GetOwner());
    const bool canLevel = set->CanRaiseLevel();
    if (VantoEngine::IsAlive(levelUpButton))
        SetActiveIfChanged(levelUpButton->get_gameObject(), canLevel);
    // Stays false when the level can't be raised, so the button is then both hidden and not
    // interactable.
    bool enabled = false;
    if (canLevel)
    {
        if (VantoEngine::IsAlive(requirementsTip))
            requirementsTip->get_gameObject()->SetActive(true);
        // BuildRequirements has the last word on the tip. It hides the tip first and shows it
        // again only for a shortfall, so activating it above doesn't leave an empty tip on screen.
        enabled = BuildRequirements();
    }
    else if (VantoEngine::IsAlive(requirementsTip))
    {
        requirementsTip->Clear();
        requirementsTip->get_gameObject()->SetActive(false);
    }
    if (VantoEngine::IsAlive(levelUpButton))
        levelUpButton->set_interactable(enabled);
    if (VantoEngine::IsAlive(levelDownButton))
        levelDownButton->set_interactable(set->CanLowerLevel());
}

void NationLevelPanel::ShowLevelBar(VantoEngine::UI::Slider* bar)
{
    const NationStateSet* set = GetStateSet();
    const KeyedEntry* entry = set != nullptr ? set->GetRegistryEntry() : nullptr;
    // An absent entry gives -1, which matches no marker, so all of them go dark while the bar
    // keeps its value. With id 2, the bar takes the third value and the third marker lights up.
    const int32_t index = entry != nullptr ? entry->id : -1;
    if (VantoEngine::IsAlive(bar) && levelBarValues != nullptr && index >= 0 &&
        static_cast<size_t>(index) < levelBarValues->Length())
        bar->set_value((*levelBarValues)[static_cast<size_t>(index)]);
    if (levelMarkers == nullptr)
        return;
    // The markers don't depend on the bar: they are updated even when the bar or its value for
    // this level is missing.
    for (int32_t i = 0; i < levelMarkers->Count(); ++i)
        SetActiveIfChanged((*levelMarkers)[i], i == index);
}

void NationLevelPanel::ShowBudget(VantoEngine::UI::Text* text, NationStateSet& set)
{
    if (!VantoEngine::IsAlive(text))
        return;
    const BudgetModule* budget = BudgetModule::Of(set.GetBudget());
    const KeyedEntry* entry = set.GetRegistryEntry();
    const float free = static_cast<float>(budget != nullptr ? budget->GetFree() : 0);
    const float cost = entry != nullptr ? entry->GetCost(set.GetOwner()) : 0.0f;
    text->set_text(Pair(kBudgetFormat, free, cost));
    // The colour comes from the set's own verdict, not from comparing the two numbers printed
    // here. A missing budget module or entry prints as 0.
    ColourLabel(text, set.GetAffordsCurrentEntry());
}

void NationLevelPanel::ShowScore(VantoEngine::UI::Text* text, NationStateSet& set)
{
    if (!VantoEngine::IsAlive(text))
        return;
    const CapabilityModule* capability = CapabilityModule::Of(set.GetCapability());
    const KeyedEntry* entry = set.GetRegistryEntry();
    const float score = static_cast<float>(capability != nullptr ? capability->GetTotal() : 0);
    const float requirement = static_cast<float>(entry != nullptr ? entry->requirement : 0);
    text->set_text(Pair(kScoreFormat, score, requirement));
    // As with the budget, the set decides whether the requirement is met; the printed pair is for
    // reading only.
    ColourLabel(text, set.GetMeetsCurrentEntry());
}

void NationLevelPanel::ShowRatio(VantoEngine::UI::Text* text, const NationStateSet& set)
{
    if (VantoEngine::IsAlive(text))
        text->set_text(Percent(set.GetLastRatio()));
}

void NationLevelPanel::ShowNationRatio(VantoEngine::UI::Text* text, const Nation& nation)
{
    if (VantoEngine::IsAlive(text))
        text->set_text(Percent(nation.GetEconomicRatio()));
}

bool NationLevelPanel::BuildRequirements()
{
    NationStateSet* set = GetStateSet();
    ItemRegistryEntry* item = set != nullptr ? set->GetNextLevelItem() : nullptr;
    const bool tip = VantoEngine::IsAlive(requirementsTip);
    // The tip is emptied and hidden before any return, so lines from an earlier refresh can't stay
    // behind once the costs are covered.
    if (tip)
    {
        requirementsTip->Clear();
        requirementsTip->get_gameObject()->SetActive(false);
    }
    // No item means nothing to pay for, hence true. A null set also ends here, because item is
    // then null, so set can be used below without another test.
    if (item == nullptr)
        return true;
    Nation* owner = set->GetOwner();
    const int32_t resource = ValueOf(set->GetTreasury());
    const int32_t resourceCost = item->GetResourceCost(owner, nullptr);
    Nation* player = GameSession::GetPlayerNationStatic();
    // The two amounts have different holders: the first comes from the shown set's treasury, the
    // second from the player nation's primary module, or 0 without a live player.
    const int32_t primary = Nation::IsAlive(player) ? ValueOf(player->GetPrimaryModule()) : 0;
    const int32_t primaryCost = item->GetPrimaryCost(owner, nullptr);
    // Holding exactly the cost is enough: 100 against 100 is covered, 99 is short.
    const bool resourceShort = resource < resourceCost;
    const bool primaryShort = primary < primaryCost;
    if (!resourceShort && !primaryShort)
        return true;
    // Without a tip the result still has to be false, since Refresh uses it to grey the raise
    // button.
    if (!tip)
        return false;
    requirementsTip->get_gameObject()->SetActive(true);
    // The two tests are independent, so the tip can carry one line or both.
    if (resourceShort)
        requirementsTip->AppendLine(ShortLine(resourceShortKey, resource, resourceCost), false);
    if (primaryShort)
        requirementsTip->AppendLine(ShortLine(secondShortKey, primary, primaryCost), false);
    return false;
}

void NationLevelPanel::LevelUp()
{
    // The set receives a relative step, +1 by default. The refresh follows even without a set, in
    // which case it returns at once.
    if (NationStateSet* set = GetStateSet())
        set->RequestLevelChange(upStep);
    Refresh();
}

void NationLevelPanel::LevelDown()
{
    // The same request as LevelUp with the other field; its default of -1 is what makes it go
    // down.
    if (NationStateSet* set = GetStateSet())
        set->RequestLevelChange(downStep);
    Refresh();
}

void NationLevelPanel::ColourLabel(VantoEngine::UI::Text* text, bool ok) const
{
    if (VantoEngine::IsAlive(text))
        text->set_color(ok ? okColour : lackColour);
}

SCRIPTRT_CLASS(NationLevelPanel, "Game.dll", "Game", "NationLevelPanel", ShownNationWidget)
{
    using Self = NationLevelPanel;
    c.AddField("okColour", &Self::okColour);
    c.AddField("lackColour", &Self::lackColour);
    c.AddField("budgetLabel", &Self::budgetLabel);
    c.AddField("scoreLabel", &Self::scoreLabel);
    c.AddField("ratioLabel", &Self::ratioLabel);
    c.AddField("nationRatioLabel", &Self::nationRatioLabel);
    c.AddField("levelBar", &Self::levelBar);
    c.AddField("levelBarValues", &Self::levelBarValues);
    c.AddField("levelUpButton", &Self::levelUpButton);
    c.AddField("requirementsTip", &Self::requirementsTip);
    c.AddField("levelDownButton", &Self::levelDownButton);
    c.AddField("levelMarkers", &Self::levelMarkers);
    c.AddField("resourceShortKey", &Self::resourceShortKey);
    c.AddField("secondShortKey", &Self::secondShortKey);
    c.AddField("upStep", &Self::upStep);
    c.AddField("downStep", &Self::downStep);
    c.AddMethod<&Self::LevelUp>("LevelUp");
    c.AddMethod<&Self::LevelDown>("LevelDown");
}
} // namespace Game
