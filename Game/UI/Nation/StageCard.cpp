/*
 * Computes what a level card shows and carries its click through to a started order. SetStage ties
 * the card to a level and to the order that reaches it; Refresh then compares that level with the
 * player's current one and ends in one of the Show methods, which set the mode and fill the rows.
 * The mode is what TryAdvance and derived cards act on, so it is only as fresh as the last
 * refresh. FollowJobs keeps it fresh by refreshing on job changes, and OnDestroy ends that
 * subscription. A click leads through TryAdvance to a question, and its answer to StartTransition.
 */
#include "Game/UI/Nation/StageCard.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/BudgetModule.h"
#include "Game/Modules/CapabilityModule.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Rules/Items/ItemOrder.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TooltipText.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// The level orders: kinds 10, 11 and 12 reach the levels 0, 1 and 2.
constexpr int32_t kStageHighestTransitionLevel = ItemRegistryEntry::kLastLevelKind - ItemRegistryEntry::kFirstLevelKind;

void StageShowRow(const StageCardRow* row, bool shown)
{
    if (row != nullptr)
        NationComponent::SetActiveIfChanged(row->object, shown);
}

int32_t StageValueOf(NationModule* module)
{
    // A module that gives no int value counts as 0, so a missing treasury or primary module reads
    // as having nothing.
    IntValueModule* value = IntValueModule::Of(module);
    return value != nullptr ? value->GetValue() : 0;
}

// x in the rates' number format: whole numbers bare, others to one decimal.
std::u16string StageRateNumber(float x)
{
    char text[32];
    if (x == std::floor(x))
        std::snprintf(text, sizeof text, "%.0f", static_cast<double>(x));
    else
        std::snprintf(text, sizeof text, "%.1f", static_cast<double>(x));
    return ScreenText::Utf16(text);
}

void CardStartAnswered(StageCard* card)
{
    card->StartTransition();
}

NationItemModule* StagePlayerItems(const Nation* player)
{
    return player != nullptr ? NationItemModule::Of(player->GetItemModule()) : nullptr;
}

bool StageOrderRunning(const ItemOrder* order)
{
    // Only an order in preparation counts as running; one in another state does not put its card
    // in progress.
    return order != nullptr && order->GetState() == ItemOrderState::Preparing;
}
} // namespace

StageCardRow* StageCardRow::New(VantoEngine::UI::Text* label, VantoEngine::GameObject* object)
{
    auto* row = static_cast<StageCardRow*>(scriptrt::ObjectNew(StaticClass()));
    row->label = label;
    row->object = object;
    return row;
}

void StageCard::SetStage(KeyedEntry* value)
{
    stage = value;
    // Level ids map to order kinds by adding the first level kind: id 2 gives kind 12. Ids outside
    // 0 to 2 skip the lookup, while an id in range with no live registry clears the order to null.
    if (value != nullptr && value->id >= 0 && value->id <= kStageHighestTransitionLevel)
    {
        ItemRegistry* registry = ItemRegistry::GetCurrent();
        transition = VantoEngine::IsAlive(registry)
                         ? registry->FindByKind(ItemRegistryEntry::kFirstLevelKind + value->id)
                         : nullptr;
    }
    // A provisional mode: nothing has been compared with the player yet, and the next Refresh
    // decides it.
    mode = kAvailable;
    if (nameLabel != nullptr && value != nullptr)
        nameLabel->set_text(TextTable::LookUp(value->key));
    // Without an order or an icon the image keeps the sprite it already had.
    if (iconImage != nullptr && transition != nullptr && transition->GetIcon() != nullptr)
        iconImage->set_sprite(transition->GetIcon());
    RefreshDescription();
}

void StageCard::RefreshDescription()
{
    if (stage == nullptr || stage->key == nullptr)
        return;
    // A stage key "a.b" is looked up as "a.b.text". The full key is kept, as the test below
    // compares the answer with it.
    std::u16string key(ScreenText::Chars(stage->key));
    key += ScreenText::Utf16(kDescriptionSuffix);
    scriptrt::String* text = TextTable::LookUp(scriptrt::StringNewUTF16(key.data(), key.size()));
    // The table answers an unknown key with the key itself: that is no description.
    const bool shown = text != nullptr && text->Length() > 0 && ScreenText::Chars(text) != key;
    SetActiveIfChanged(descriptionObject, shown);
    if (shown && descriptionLabel != nullptr)
        descriptionLabel->set_text(text);
}

void StageCard::Refresh()
{
    Nation* player = GetSessionPlayerNation();
    NationStateSet* set = player != nullptr ? player->GetStateSet() : nullptr;
    if (stage == nullptr || set == nullptr)
        return;
    // The needs are written before the mode is decided because they show in all modes, the current
    // level included, which returns early below.
    const int32_t poolNeed = ShowPoolRequirement();
    const CapabilityModule* capability = CapabilityModule::Of(set->GetCapability());
    ShowHaveNeed(pointsRow, capability != nullptr ? capability->GetTotal() : 0, stage->requirement);
    // The group goes only when both needs are zero; with one of them set, the other's row is
    // hidden on its own.
    SetActiveIfChanged(requirementsObject, poolNeed != 0 || stage->requirement != 0);
    const KeyedEntry* current = set->GetRegistryEntry();
    // Entries are compared by address, so the card's stage must be the same object the state set
    // holds, not an equal copy.
    if (current == stage)
    {
        ShowCurrent();
        return;
    }
    // A first pass with the plain rates and no tooltip key. The available, in progress and current
    // modes write the rows again through RefreshRates, with penalty and tooltips; an unavailable
    // card keeps these plain values.
    WriteRate(rateARow, nullptr, stage->incomeRate * kPercentFactor);
    WriteRate(rateBRow, nullptr, stage->growth * kPercentFactor);
    // Without a current entry the bare level number takes its place. Only a distance of one is
    // adjacent, upward or downward: at level 0 the card of level 1 qualifies and that of level 2
    // does not; at level 2 the card of level 1 does.
    const int32_t currentIndex = current != nullptr ? current->id : set->GetLevel();
    if (std::abs(stage->id - currentIndex) == 1)
        DecideAdjacentMode();
    else
        ShowUnavailable();
}

int32_t StageCard::ShowPoolRequirement()
{
    // Player and state set are used unchecked: Refresh has tested both before it calls this.
    Nation* player = GetSessionPlayerNation();
    const BudgetModule* budget = BudgetModule::Of(player->GetStateSet()->GetBudget());
    const int32_t need = static_cast<int32_t>(stage->GetCost(player));
    if (need == 0 || budget == nullptr)
    {
        // With no need, or no budget module to compare with, the row is hidden. The need is still
        // returned, and Refresh uses it to decide whether the group shows.
        StageShowRow(poolRow, false);
        return need;
    }
    StageShowRow(poolRow, true);
    if (poolRow != nullptr && poolRow->label != nullptr)
    {
        // The shown amount stays between 0 and the need: with a need of 100, a free budget of -30
        // reads 0 and one of 250 reads 100. The colour below asks the budget itself and not this
        // clamped figure.
        const int32_t have = std::clamp(budget->GetFree(), 0, need);
        poolRow->label->set_text(ScreenText::Fill(Keys::kHaveNeedFormat, ScreenText::Chars(ScreenText::Number(have)),
                                                  ScreenText::Chars(ScreenText::Number(need))));
        poolRow->label->set_color(budget->CanAfford(stage) ? normalColour : shortColour);
    }
    return need;
}

void StageCard::ShowHaveNeed(StageCardRow* row, int32_t have, int32_t need)
{
    // A need of 0 hides the row, so a call with 0 and 0 is how other methods switch a row off.
    StageShowRow(row, need != 0);
    if (row == nullptr || row->label == nullptr)
        return;
    // Having 7 of 5 shows 5 and 5; having 3 shows 3 and 5 in the short colour. The inner max keeps
    // the clamp's upper bound from falling below its lower one when the need is negative.
    row->label->set_text(ScreenText::Fill(Keys::kHaveNeedFormat,
                                          ScreenText::Chars(ScreenText::Number(std::clamp(have, 0, std::max(need, 0)))),
                                          ScreenText::Chars(ScreenText::Number(need))));
    row->label->set_color(have < need ? shortColour : normalColour);
}

// Picks the mode for a level one step away. The tests run in order: no module or order, own order
// running, another level order present, then the primary cost.
void StageCard::DecideAdjacentMode()
{
    Nation* player = GetSessionPlayerNation();
    NationItemModule* items = StagePlayerItems(player);
    if (items == nullptr || transition == nullptr)
    {
        ShowUnavailable();
        return;
    }
    // This card's own order must be looked for before the loop below. It is a level change too, so
    // the loop would find it and mark the card unavailable.
    if (ItemOrder* job = items->FindOrderById(transition->GetIdentifier()); StageOrderRunning(job))
    {
        ShowInProgress();
        StageShowRow(daysRow, true);
        // ShowInProgress leaves the days row alone, so the days left are filled in here, where the
        // order is at hand.
        if (daysRow != nullptr && daysRow->label != nullptr)
            daysRow->label->set_text(ScreenText::Number(job->GetDaysLeft()));
        return;
    }
    // One level order at a time: while another runs, no other level can be reached.
    for (const ItemOrder* job : items->orders)
        if (job != nullptr && job->entry != nullptr && job->entry->IsLevelChange())
        {
            ShowUnavailable();
            return;
        }
    // The primary value alone decides here. A shortage of money colours its row in ShowCosts but
    // leaves the card available.
    if (StageValueOf(player->GetPrimaryModule()) >= transition->GetPrimaryCost(player, nullptr))
        ShowAvailable();
    else
        ShowUnavailable();
}

void StageCard::ShowCurrent()
{
    mode = kCurrent;
    ShowHaveNeed(moneyRow, 0, 0);
    ShowHaveNeed(actionPointRow, 0, 0);
    SetActiveIfChanged(actionObject, false);
    StageShowRow(daysRow, false);
    // The true argument selects the stricter penalty rule, which applies to the level the player
    // is on.
    RefreshRates(true);
}

void StageCard::ShowInProgress()
{
    // The mode is set before the order is tested, here and in the two methods below, so that it is
    // right even when there are no costs to show.
    mode = kInProgress;
    if (transition == nullptr)
        return;
    ShowHaveNeed(moneyRow, 0, 0);
    ShowHaveNeed(actionPointRow, 0, 0);
    SetActiveIfChanged(actionObject, false);
    RefreshRates(false);
}

void StageCard::ShowCosts()
{
    // The order must not be null; both callers return before this point when it is.
    Nation* player = GetSessionPlayerNation();
    const int32_t money = transition->GetResourceCost(player, nullptr);
    const int32_t points = transition->GetPrimaryCost(player, nullptr);
    ShowHaveNeed(moneyRow, StageValueOf(player->GetStateSet()->GetTreasury()), money);
    ShowHaveNeed(actionPointRow, StageValueOf(player->GetPrimaryModule()), points);
    SetActiveIfChanged(actionObject, money != 0 || points != 0);
}

void StageCard::ShowAvailable()
{
    mode = kAvailable;
    if (transition == nullptr)
        return;
    ShowCosts();
    const NationItemModule* items = StagePlayerItems(GetSessionPlayerNation());
    StageShowRow(daysRow, true);
    // These are the full preparation days of an order not yet started, unlike the days left that a
    // running one shows.
    if (daysRow != nullptr && daysRow->label != nullptr && items != nullptr)
        daysRow->label->set_text(ScreenText::Number(items->GetPreparationDays(transition)));
    RefreshRates(false);
}

void StageCard::ShowUnavailable()
{
    mode = kUnavailable;
    if (transition == nullptr)
        return;
    // The costs stay visible on an unavailable card, with what the player lacks in the short
    // colour.
    ShowCosts();
    // A level order waits for its slot: its days are not promised.
    if (transition->IsLevelChange())
        StageShowRow(daysRow, false);
    else
    {
        const NationItemModule* items = StagePlayerItems(GetSessionPlayerNation());
        StageShowRow(daysRow, true);
        if (daysRow != nullptr && daysRow->label != nullptr && items != nullptr)
            daysRow->label->set_text(ScreenText::Number(items->GetPreparationDays(transition)));
        // Overrides ShowCosts, which hides the group when both costs are 0: for an order that is
        // not a level change the group shows either way.
        SetActiveIfChanged(actionObject, true);
    }
}

void StageCard::RefreshRates(bool currentRule)
{
    Nation* player = GetSessionPlayerNation();
    NationStateSet* set = player->GetStateSet();
    // The label is written only when its text differs, so repeated refreshes leave an unchanged
    // name alone.
    if (nameLabel != nullptr)
        if (scriptrt::String* name = TextTable::LookUp(stage->key);
            !scriptrt::StringEquals(nameLabel->get_text(), name))
            nameLabel->set_text(name);
    const BudgetModule* budget = BudgetModule::Of(set->GetBudget());
    const CapabilityModule* capability = CapabilityModule::Of(set->GetCapability());
    const bool affords = budget != nullptr && budget->CanAfford(stage);
    const bool meets = capability != nullptr && capability->MeetsEntry(stage);
    // On the current level, failing either the budget or the capability test brings the penalty;
    // on other levels only the budget counts. A player who affords a level but does not meet its
    // capability sees the penalty on the current card and not on an available one. A missing
    // module counts as a failed test.
    const bool penalty = currentRule ? (!meets || !affords) : !affords;
    const float rateA = stage->incomeRate;
    const float rateB = stage->growth;
    // A scene's unset key reads back empty: the default key then.
    ShowRate(rateARow, ScreenText::IsNullOrEmpty(rateAKey) ? scriptrt::StringNew(Keys::kStageRateAKey) : rateAKey,
             rateA, rateA + (penalty ? stage->secondIncomeRate : 0.0f));
    ShowRate(rateBRow, ScreenText::IsNullOrEmpty(rateBKey) ? scriptrt::StringNew(Keys::kStageRateBKey) : rateBKey,
             rateB, rateB + (penalty ? stage->secondGrowth : 0.0f));
}

void StageCard::ShowRate(StageCardRow* row, scriptrt::String* key, float base, float effective)
{
    // WriteRate sets the normal colour, so the colour has to be chosen after it. With a base of
    // 0.25 and a second rate of -0.125, the effective rate is 0.125: the row reads +12.5 in the
    // short colour, as the base is higher.
    WriteRate(row, key, effective * kPercentFactor);
    if (row != nullptr && row->label != nullptr)
        row->label->set_color(base > effective ? shortColour : normalColour);
}

void StageCard::WriteRate(StageCardRow* row, scriptrt::String* key, float x)
{
    // Rounded down: -0.5 is -1 and shows, 0.9 is 0 and hides the line.
    const auto n = static_cast<int32_t>(std::floor(x));
    StageShowRow(row, n != 0);
    if (row == nullptr)
        return;
    // A negative number brings its own minus from the formatting, so only the others get the sign:
    // 12.5 becomes "+12.5" and -0.5 stays "-0.5".
    std::u16string text = n >= 0 ? ScreenText::Utf16(kSignText) : std::u16string();
    text += StageRateNumber(x);
    scriptrt::String* written = scriptrt::StringNewUTF16(text.data(), text.size());
    if (n != 0 && row->label != nullptr)
    {
        row->label->set_text(written);
        row->label->set_color(normalColour);
    }
    // An unbound card stops here, before GetRowTooltip could add a tooltip component to its row.
    if (!managed)
        return;
    TooltipText* tooltip = GetRowTooltip(row);
    if (tooltip == nullptr)
        return;
    // A hidden line or a call without a key empties the tooltip, so no text from an earlier mode
    // lingers.
    if (n != 0 && key != nullptr && key->Length() > 0)
        tooltip->text = ScreenText::Fill(Keys::kLabelValueFormat, ScreenText::Chars(TextTable::LookUp(key)),
                                         ScreenText::Chars(written));
    else
        tooltip->text = scriptrt::StringNew("");
}

TooltipText* StageCard::GetRowTooltip(StageCardRow* row)
{
    // The tooltip is kept on the row after the first search, and an existing component is
    // preferred to a new one. The result stays null for a row without an object.
    if (row->tooltip == nullptr && row->object != nullptr)
    {
        row->tooltip = row->object->GetComponent<TooltipText>();
        if (row->tooltip == nullptr)
            row->tooltip = row->object->AddComponent<TooltipText>();
    }
    return row->tooltip;
}

NationItemModule* StageCard::GetPlayerItems()
{
    return StagePlayerItems(GetSessionPlayerNation());
}

bool StageCard::HasFreeSlot()
{
    const NationItemModule* items = GetPlayerItems();
    return items != nullptr && items->GetFreeSlots() >= 1;
}

void StageCard::OnEnable()
{
    // A card no list has bound does nothing on being enabled, and a bound one waits until the
    // session has a player nation.
    if (managed && GetSessionPlayerNation() != nullptr)
        Refresh();
}

void StageCard::OnDestroy()
{
    // The module holds this card's address as its handler context, so the subscription has to end
    // with the card.
    FollowJobs(nullptr);
}

void StageCard::FollowJobs(NationItemModule* items)
{
    // The old subscription goes first, even when the same module is passed again, which leaves
    // exactly one. Passing null only unsubscribes.
    if (followedItems != nullptr)
        followedItems->RemoveJobsChangedHandler(&OnJobsChanged, this);
    followedItems = items;
    if (items != nullptr)
        items->AddJobsChangedHandler(&OnJobsChanged, this);
}

void StageCard::OnJobsChanged(ItemRegistryEntry*, void* context)
{
    auto* card = static_cast<StageCard*>(context);
    // The context is a bare pointer, hence the check before use. Refresh is virtual, so derived
    // cards redraw their own parts as well.
    if (VantoEngine::IsAlive(card))
        card->Refresh();
}

void StageCard::OnClick()
{
    TryAdvance();
}

// Reached from the click here and from derived cards. It starts nothing itself: it either puts the
// question or reports the slots, and acts only in the available mode.
void StageCard::TryAdvance()
{
    Nation* player = GetSessionPlayerNation();
    NationStateSet* set = player != nullptr ? player->GetStateSet() : nullptr;
    NationItemModule* items = StagePlayerItems(player);
    if (mode != kAvailable || stage == nullptr || set == nullptr || items == nullptr ||
        set->GetRegistryEntry() == stage)
        return;
    const int32_t free = items->GetFreeSlots();
    if (transition != nullptr && free >= 1)
    {
        // An order that may not start brings up no question, yet the listeners below are told of
        // the choice all the same.
        if (items->CanStart(nullptr, transition) && transition->IsAllowed(player, nullptr, transition->GetKind()))
            PopupWindow::ShowChoice(static_cast<PopupAction*>(scriptrt::DelegateFromFunction<&CardStartAnswered>(
                                        PopupAction::StaticClass(), this)),
                                    nullptr, TextTable::LookUp(stage->key),
                                    TextTable::LookUp(scriptrt::StringNew(Keys::kStageConfirmKey)), 0, true, nullptr);
        // Told at once, without waiting for the answer: being selected does not mean that the
        // order was started.
        RaiseSelected();
        return;
    }
    scriptrt::String* title = TextTable::LookUp(scriptrt::StringNew(Keys::kStageSlotsFullTitleKey));
    scriptrt::String* format = TextTable::LookUp(scriptrt::StringNew(Keys::kStageSlotsFullFormatKey));
    // A negative count of free slots is shown as 0 beside the total.
    PopupWindow::ShowMessage(nullptr, title,
                             ScreenText::Fill(ScreenText::Chars(format),
                                              ScreenText::Chars(ScreenText::Number(std::max(free, 0))),
                                              ScreenText::Chars(ScreenText::Number(items->GetTotalSlots()))),
                             0, true, nullptr, nullptr);
    if (free >= 1)
        RaiseSelected();
}

void StageCard::StartTransition()
{
    // Runs from the question's answer, some time after the click, so player and module are fetched
    // anew; if either the module or the order is missing, nothing starts.
    Nation* player = GetSessionPlayerNation();
    NationItemModule* items = StagePlayerItems(player);
    if (items != nullptr && transition != nullptr)
        items->StartOrder(transition, nullptr, nullptr, false, -1);
}

void StageCard::AddSelected(SelectedHandler handler, void* context)
{
    // Handler and context together identify a listener: one handler with two contexts stays twice.
    // Adding a known pair again moves it to the end of the calling order.
    RemoveSelected(handler, context);
    selected.push_back({handler, context});
}

void StageCard::RemoveSelected(SelectedHandler handler, void* context)
{
    std::erase_if(selected,
                  [&](const Listener& listener) { return listener.handler == handler && listener.context == context; });
}

void StageCard::RaiseSelected()
{
    // Works on a copy, so a handler may add or remove listeners while it is being called. One
    // removed during the round is still called in that round.
    const GameList<Listener> listeners = selected;
    for (const Listener& listener : listeners)
        listener.handler(stage, listener.context);
}

SCRIPTRT_CLASS(StageCardRow, "Game.dll", "Game", "StageCardRow", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("label", &StageCardRow::label);
    c.AddField("object", &StageCardRow::object);
    c.AddField("tooltip", &StageCardRow::tooltip);
}

SCRIPTRT_CLASS(StageCard, "Game.dll", "Game", "StageCard", NationComponent)
{
    using Self = StageCard;
    c.AddField("iconImage", &Self::iconImage);
    c.AddField("nameLabel", &Self::nameLabel);
    c.AddField("actionObject", &Self::actionObject);
    c.AddField("requirementsObject", &Self::requirementsObject);
    c.AddField("rateARow", &Self::rateARow);
    c.AddField("rateBRow", &Self::rateBRow);
    c.AddField("poolRow", &Self::poolRow);
    c.AddField("pointsRow", &Self::pointsRow);
    c.AddField("moneyRow", &Self::moneyRow);
    c.AddField("actionPointRow", &Self::actionPointRow);
    c.AddField("daysRow", &Self::daysRow);
    c.AddField("normalColour", &Self::normalColour);
    c.AddField("shortColour", &Self::shortColour);
    c.AddField("index", &Self::index);
    c.AddField("descriptionObject", &Self::descriptionObject);
    c.AddField("descriptionLabel", &Self::descriptionLabel);
    c.AddField("rateAKey", &Self::rateAKey);
    c.AddField("rateBKey", &Self::rateBKey);
    // OnEnable and OnClick are virtual, so a call through these member pointers reaches a derived
    // card's override. OnDestroy is not virtual and runs as written here.
    c.AddMethod<&Self::OnEnable>("OnEnable");
    c.AddMethod<&Self::OnDestroy>("OnDestroy");
    c.AddMethod<&Self::OnClick>("OnClick");
}
} // namespace Game
