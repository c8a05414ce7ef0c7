/*
 * Fills and opens the item cost dialog and carries its answer back to the request it was shown
 * for. ShowRequest fills the panel for a start or a revoke, remembers the request and hands the
 * dialog to the HUD; requests that arrive meanwhile wait in a list. Close moves the current
 * request to closedRequest, so an answer that arrives after closing still finds it, and then shows
 * the next one waiting. The other Show methods fill the same labels without a request, and they
 * share ShowCommon, which resets the optional lines.
 */
#include "Game/UI/Items/ItemCostPanel.h"

#include <algorithm>
#include <string>

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/BudgetModule.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Modules/ScoreModule.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"
#include "Game/Rules/Items/ItemRequest.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Hud/GameHud.h"
#include "Game/UI/Items/ActionEffectRowPool.h"
#include "Game/UI/Projects/ActionEffectRow.h"
#include "Packages/WidgetKit/KitGrid.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "Packages/WidgetKit/KitTools.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Controls/Button.h"

namespace Game
{
namespace
{
void CostSetText(WidgetKit::KitLabel* label, int64_t value)
{
    if (VantoEngine::IsAlive(label))
        label->set_text(ScreenText::Number(value));
}

void CostSetNegative(WidgetKit::KitLabel* label, int64_t value)
{
    // Zero skips the negative format, so it reads as a plain 0.
    if (VantoEngine::IsAlive(label))
        label->set_text(
            value != 0 ? ScreenText::Fill(ItemCostPanel::kNegativeFormat, ScreenText::Chars(ScreenText::Number(value)))
                       : ScreenText::Number(0));
}

void CostSetActive(VantoEngine::GameObject* object, bool active)
{
    // Compares the object's own flag, not its parents', and leaves an object alone that is already
    // in the wanted state.
    if (VantoEngine::IsAlive(object) && object->get_activeSelf() != active)
        object->SetActive(active);
}

// The first number is held between 0 and the need: 12 of 5 shows 5 and 5, -3 of 5 shows 0 and 5.
// The inner max keeps the upper bound from dropping below 0, which std::clamp does not allow.
scriptrt::String* CostPair(int32_t have, int32_t need)
{
    return ScreenText::Fill(ItemCostPanel::kPairFormat,
                            ScreenText::Chars(ScreenText::Number(std::clamp(have, 0, std::max(need, 0)))),
                            ScreenText::Chars(ScreenText::Number(need)));
}

int32_t CostValueOf(NationModule* module)
{
    IntValueModule* value = IntValueModule::Of(module);
    // A module without an int value counts as 0.
    return value != nullptr ? value->GetValue() : 0;
}

scriptrt::String* CostDescription(ItemRegistryEntry* entry)
{
    // A nation item supplies its own description; for other entries the field is used, with an
    // empty text in place of null.
    if (auto* item = VantoEngine::TryCast<NationItemEntry>(entry))
        return item->GetDescription();
    return entry->description != nullptr ? entry->description : scriptrt::StringNew("");
}

// The kit label's text, which the HUD's have-and-need pairs write.
VantoEngine::UI::Text* CostText(WidgetKit::KitLabel* label)
{
    return VantoEngine::IsAlive(label) ? label->GetText() : nullptr;
}

// A free function with the panel as its argument, the form ShowRequest binds into a dialog action.
void CostConfirmAnswered(ItemCostPanel* panel)
{
    panel->ConfirmRequest();
}
} // namespace

void ItemCostPanel::Construct()
{
    kind = 1;
    notifyOnClose = true;
    effectRows = scriptrt::List<ActionEffectRow*>::New();
    ints = scriptrt::NewArray<int32_t>(2);
    (*ints)[0] = 2;
    (*ints)[1] = 7;
}

// Fills what all the views share and resets the rest: new heading on, existing heading off, budget
// and requirement lines hidden. Callers that want it otherwise must change it after this call, not
// before.
void ItemCostPanel::ShowCommon(Nation* source, Nation* target, ItemRegistryEntry* entry)
{
    GameHud::ShowRequirementPair(source, CostText(resourceCostLabel), CostText(primaryCostLabel),
                                 entry->GetResourceCost(source, target), entry->GetPrimaryCost(source, target));
    if (VantoEngine::IsAlive(daysLabel))
    {
        // The label's parent is the whole days line. It is switched on here because ShowPlainCosts
        // may have hidden it for an earlier item.
        CostSetActive(daysLabel->get_transform()->get_parent()->get_gameObject(), true);
        const NationItemModule* items = source != nullptr ? NationItemModule::Of(source->GetItemModule()) : nullptr;
        // Without a source nation or its item module the line shows 0 days.
        CostSetText(daysLabel, items != nullptr ? items->GetPreparationDays(entry) : 0);
    }
    if (VantoEngine::IsAlive(descriptionLabel))
        descriptionLabel->set_text(CostDescription(entry));
    CostSetActive(newEntryElement, true);
    CostSetActive(existingEntryElement, false);
    SetBudgetVisible(false);
    SetRequirementVisible(false);
    // Comes after the lines have been switched, so the grid places the set that is now visible. A
    // caller that switches lines afterwards has to reposition again.
    Reposition();
}

void ItemCostPanel::ShowEffects(scriptrt::List<NationActionDefinition*>* list, bool fixed)
{
    ActionEffectRowPool::Show(effectGrid, effectRowPrefab, effectRows, list, nullptr, fixed);
}

void ItemCostPanel::AddEffectRows(int32_t count)
{
    // A count of 0 or less adds nothing.
    for (int32_t i = 0; i < count; ++i)
        AddEffectRow();
}

void ItemCostPanel::AddEffectRow()
{
    ActionEffectRowPool::Add(effectGrid, effectRowPrefab, effectRows);
}

void ItemCostPanel::ShowAction(Nation* source, Nation* target, ItemRegistryEntry* entry)
{
    // Forgets the request shown before, so that confirming this view does not carry it out.
    request = nullptr;
    SetRequirementVisible(false);
    SetBudgetVisible(false);
    ShowCommon(source, target, entry);
    ShowEffects(entry->GetEffects(), false);
}

void ItemCostPanel::ShowSecondary(Nation* source, Nation* target, ItemRegistryEntry* entry)
{
    request = nullptr;
    SetRequirementVisible(false);
    SetBudgetVisible(false);
    ShowCommon(source, target, entry);
    const int32_t cost = entry->GetResourceCost(source, target);
    // A source that is null or has no state set counts as an empty treasury.
    const int32_t have =
        source != nullptr && source->GetStateSet() != nullptr ? CostValueOf(source->GetStateSet()->GetTreasury()) : 0;
    // The cost first, then what of it the source has.
    if (VantoEngine::IsAlive(resourceCostLabel))
        resourceCostLabel->set_text(ScreenText::Fill(kPairFormat, ScreenText::Chars(ScreenText::Number(cost)),
                                                     ScreenText::Chars(ScreenText::Number(std::min(have, cost)))));
    ShowEffects(entry->GetEffects(), false);
}

void ItemCostPanel::ShowItemStart(Nation* nation, NationItemEntry* item)
{
    ShowCommon(nation, nullptr, item);
    // These two calls set colour and text. Where the need is not 0 the text is replaced below by
    // the bare need, and the colour stays to tell whether the nation can meet it: need 5 with 3 at
    // hand shows 5 in the unmet colour.
    ShowRequirement(item, nation);
    ShowBudget(item, nation);
    CostSetText(resourceUpkeepLabel, item->GetItemResourceUpkeep(nation));
    CostSetText(primaryUpkeepLabel, item->GetItemPrimaryUpkeep(nation));
    const int32_t budget = item->GetBudgetCost(nation);
    SetBudgetVisible(budget != 0);
    if (budget != 0)
        CostSetText(budgetLabel, budget);
    const int32_t requirement = item->GetRequirement();
    SetRequirementVisible(requirement != 0);
    if (requirement != 0)
        CostSetText(requirementLabel, requirement);
    // ShowCommon placed the grid with both optional lines hidden, so it is placed again now that
    // they may be visible.
    Reposition();
    ShowEffects(item->GetEffects(), false);
}

// Replaces the have-and-need pairs of ShowCommon with the bare costs and hides the days line,
// caption included. It has to run after ShowCommon, which writes the pairs and shows that line.
void ItemCostPanel::ShowPlainCosts(Nation* nation, NationItemEntry* item)
{
    CostSetText(primaryCostLabel, item->GetPrimaryCost(nation, nullptr));
    CostSetText(resourceCostLabel, item->GetResourceCost(nation, nullptr));
    if (VantoEngine::IsAlive(daysLabel))
        CostSetActive(daysLabel->get_transform()->get_parent()->get_gameObject(), false);
}

void ItemCostPanel::ShowOperation(Nation* nation, NationItemEntry* item)
{
    SetRequirementVisible(false);
    SetBudgetVisible(false);
    ShowCommon(nation, nullptr, item);
    ShowPlainCosts(nation, item);
    ShowEffects(item->GetEffects(), true);
    // Swapped at the end, as ShowCommon has just set the headings the other way round.
    CostSetActive(newEntryElement, false);
    CostSetActive(existingEntryElement, true);
}

void ItemCostPanel::ShowItemRevoke(Nation* nation, NationItemEntry* item)
{
    SetRequirementVisible(false);
    SetBudgetVisible(true);
    ShowCommon(nation, nullptr, item);
    ShowPlainCosts(nation, item);
    if (VantoEngine::IsAlive(descriptionLabel))
        descriptionLabel->set_text(item->GetDescription());
    // What revoking gives back: the upkeeps and the budget no longer paid.
    CostSetNegative(resourceUpkeepLabel, item->GetItemResourceUpkeep(nation));
    CostSetNegative(primaryUpkeepLabel, item->GetItemPrimaryUpkeep(nation));
    ShowEffects(item->GetEffects(), true);
    CostSetActive(newEntryElement, false);
    CostSetActive(existingEntryElement, true);
    // The budget line is decided here, because ShowCommon has hidden it; an item without a budget
    // cost keeps it hidden.
    const int32_t budget = item->GetBudgetCost(nation);
    SetBudgetVisible(budget != 0);
    if (budget != 0)
        CostSetNegative(budgetLabel, budget);
    SetRequirementVisible(false);
    Reposition();
}

void ItemCostPanel::ShowRequirement(NationItemEntry* item, Nation* nation)
{
    // The line's visibility is settled before the label is tested, so it is right even when the
    // panel has no label.
    const int32_t need = item->GetRequirement();
    SetRequirementVisible(need != 0);
    const int32_t have = nation != nullptr ? CostValueOf(nation->GetKind1Module()) : 0;
    if (!VantoEngine::IsAlive(requirementLabel))
        return;
    // The colour uses the unclamped value and the text the clamped one. Without a nation the value
    // is 0.
    requirementLabel->set_color(GetPairColour(have, need));
    requirementLabel->set_text(CostPair(have, need));
}

void ItemCostPanel::ShowBudget(NationItemEntry* item, Nation* nation)
{
    const int32_t need = item->GetBudgetCost(nation);
    SetBudgetVisible(need != 0);
    const int32_t have = BudgetModule::FreeOf(nation);
    if (!VantoEngine::IsAlive(budgetLabel))
        return;
    budgetLabel->set_color(GetPairColour(have, need));
    budgetLabel->set_text(CostPair(have, need));
}

VantoEngine::Color ItemCostPanel::GetPairColour(int32_t have, int32_t need)
{
    // Having exactly the need is enough: 5 of 5 counts as met, 4 of 5 does not.
    return GameHud::RequirementColour(have >= need);
}

void ItemCostPanel::SetElements(bool first, bool second, bool third)
{
    CostSetActive(firstElement, first);
    CostSetActive(secondElement, second);
    CostSetActive(thirdElement, third);
}

// Leaves the confirm button's enabled state as it is, so a caller that depends on it sets it
// afterwards, as ShowRequest does.
void ItemCostPanel::OpenConfirmCancel(DialogAction* first, DialogAction* second, scriptrt::String* text)
{
    SetElements(true, false, true);
    DialogBase::Show(first, second, text);
}

void ItemCostPanel::OpenAll(DialogAction* first, DialogAction* second, scriptrt::String* text)
{
    SetElements(true, true, true);
    DialogBase::Show(first, second, text);
}

void ItemCostPanel::OpenConfirmOnly(DialogAction* first, DialogAction* second, scriptrt::String* text)
{
    SetElements(true, false, false);
    // An earlier request that was not allowed may have left the button disabled; here it is the
    // sole answer, so it is enabled again.
    SetButtonEnabled(true);
    DialogBase::Show(first, second, text);
}

void ItemCostPanel::OpenSecondOnly(DialogAction* first, DialogAction* second, scriptrt::String* text)
{
    SetElements(false, true, true);
    // Acts on the first button even though it is hidden here, which keeps a disabled state from
    // lasting into a later opening.
    SetButtonEnabled(true);
    DialogBase::Show(first, second, text);
}

void ItemCostPanel::SetRequirementVisible(bool value)
{
    CostSetActive(requirementLine, value);
}

void ItemCostPanel::SetBudgetVisible(bool value)
{
    CostSetActive(budgetLine, value);
}

void ItemCostPanel::SetButtonEnabled(bool value)
{
    // The Button component is looked up on the first button's object; without one nothing changes.
    auto* button = VantoEngine::IsAlive(firstButton) ? firstButton->GetComponent<VantoEngine::UI::Button>() : nullptr;
    if (button == nullptr)
        return;
    // Set at once, without the colour fade.
    button->set_interactable(value);
    button->ApplyStateTransition(
        value ? VantoEngine::UI::InteractionState::Normal : VantoEngine::UI::InteractionState::Disabled, true);
}

void ItemCostPanel::SetTitleLabel(WidgetKit::KitLabel* label, TitledDialog* dialog)
{
    if (dialog != nullptr)
        dialog->titleLabel = label;
}

void ItemCostPanel::Reposition()
{
    if (VantoEngine::IsAlive(layoutGrid))
        layoutGrid->Reposition();
}

// True when the request was shown or queued. False when its entry is no nation item, there is no
// HUD, or the action is neither a start nor a revoke. These tests come before the queue, so a
// request of the wrong kind never waits in it.
bool ItemCostPanel::ShowRequest(ItemRequest* value)
{
    auto* item = value != nullptr ? VantoEngine::TryCast<NationItemEntry>(value->GetEntry()) : nullptr;
    GameHud* hud = GameHud::GetInstance();
    if (item == nullptr || hud == nullptr)
        return false;
    const bool revoke = value->GetAction() == ItemRequest::Action::RevokeItem;
    if (!revoke && value->GetAction() != ItemRequest::Action::StartItem)
        return false;
    // One request is held at a time. If A, B and C arrive together, A is shown and B and C wait;
    // closing A shows B, and C waits on.
    if (request != nullptr)
    {
        if (waitingRequests == nullptr)
            waitingRequests = scriptrt::List<ItemRequest*>::New();
        waitingRequests->Add(value);
        return true;
    }
    Nation* nation = value->GetSource();
    if (revoke)
        ShowItemRevoke(nation, item);
    else
        ShowItemStart(nation, item);
    request = value;
    OpenConfirmCancel(Action<&CostConfirmAnswered>(this), nullptr, item->GetDisplayName());
    // A request that may not be carried out now is shown, not confirmed.
    SetButtonEnabled(value->IsAllowed());
    hud->EnqueueDialog(this);
    return true;
}

// The closed request goes first, since the dialog may already hold the next one: with A closed and
// B shown, the answer confirms A and B stays. Both fields are settled before Confirm runs, so a
// call back into the panel does not find the confirmed request still held.
void ItemCostPanel::ConfirmRequest()
{
    ItemRequest* confirmed = closedRequest != nullptr ? closedRequest : request;
    if (confirmed == request)
        request = nullptr;
    closedRequest = nullptr;
    if (confirmed != nullptr)
        confirmed->Confirm();
}

void ItemCostPanel::Close()
{
    // A second Close changes nothing; otherwise it would overwrite closedRequest with null and the
    // answer would lose its request.
    if (!IsOpenOrOpening())
        return;
    DialogBase::Hide();
    closedRequest = request;
    request = nullptr;
    // A false flag silences one close only: it is set back to true here, and the callback is kept
    // for a later close.
    if (!notifyOnClose)
        notifyOnClose = true;
    // Cleared before the call: a callback that opens the dialog again keeps the new one.
    else if (DialogAction* callback = closeCallback)
    {
        closeCallback = nullptr;
        scriptrt::DelegateCall(callback);
    }
    // Queued behind the answer being given: the answer confirms the closed request, not this one.
    while (waitingRequests != nullptr && waitingRequests->Count() > 0 && request == nullptr)
    {
        // Taken off the list before it is shown. A request that ShowRequest refuses is dropped and
        // the loop tries the next; it ends with the first one shown. If the callback above has
        // already brought up a request, the loop does not start.
        ItemRequest* next = (*waitingRequests)[0];
        waitingRequests->RemoveAt(0);
        ShowRequest(next);
    }
}

void ItemCostPanel::DropRequests()
{
    // Emptied before Close, which would otherwise show the next waiting request.
    if (waitingRequests != nullptr)
        waitingRequests->Clear();
    // Asked for but not up yet: the HUD would open it over the loaded game.
    if (GameHud* hud = GameHud::GetInstance())
        hud->RemoveWaitingDialog(this);
    Close();
    // Close returns early when the dialog is not open, and otherwise leaves the request in
    // closedRequest, so both fields are cleared here in either case.
    request = nullptr;
    closedRequest = nullptr;
}

SCRIPTRT_CLASS(ItemCostPanel, "Game.dll", "Game", "ItemCostPanel", DialogBase)
{
    using Self = ItemCostPanel;
    c.AddField("primaryCostLabel", &Self::primaryCostLabel);
    // This field and the next are registered as not serialized: they hold requests of the running
    // game, unlike the labels and elements around them, which are scene data.
    c.AddField("closedRequest", &Self::closedRequest, scriptrt::kFieldPublicNotSerialized);
    c.AddField("waitingRequests", &Self::waitingRequests, scriptrt::kFieldPublicNotSerialized);
    c.AddField("resourceCostLabel", &Self::resourceCostLabel);
    c.AddField("daysLabel", &Self::daysLabel);
    c.AddField("resourceUpkeepLabel", &Self::resourceUpkeepLabel);
    c.AddField("primaryUpkeepLabel", &Self::primaryUpkeepLabel);
    c.AddField("descriptionLabel", &Self::descriptionLabel);
    c.AddField("requirementLabel", &Self::requirementLabel);
    c.AddField("budgetLabel", &Self::budgetLabel);
    c.AddField("firstElement", &Self::firstElement);
    c.AddField("secondElement", &Self::secondElement);
    c.AddField("thirdElement", &Self::thirdElement);
    c.AddField("layoutGrid", &Self::layoutGrid);
    c.AddField("requirementLine", &Self::requirementLine);
    c.AddField("budgetLine", &Self::budgetLine);
    c.AddField("effectGrid", &Self::effectGrid);
    c.AddField("effectRowPrefab", &Self::effectRowPrefab);
    c.AddField("newEntryElement", &Self::newEntryElement);
    c.AddField("existingEntryElement", &Self::existingEntryElement);
    c.AddField("effectRows", &Self::effectRows);
    c.AddField("ints", &Self::ints);
    c.AddMethod<&Self::Construct>(".ctor");
}
} // namespace Game
