/*
 * Shows the player's wars as a list of cards, and swaps that list for an indicator while the army
 * has an action running or is in cooldown. Subscribe reads the player nation and war manager from
 * the current session, attaches the handlers and sends the nation's existing wars through
 * OnWarStarted. A war whose front is fighting goes on to AddWarCard, and one that isn't yet waits
 * in pendingWars until Refresh finds it showable. cards keeps the display order and cardsByWar
 * allows one card per war, so the two have to change together. Army events reach OnCooldown and
 * OnActionProgress, which swap the indicators with the card list through SwapShown.
 */
#include "Game/UI/War/WarOverviewPanel.h"

#include <algorithm>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Diplomacy/Wars/Actions/WarAction.h"
#include "Game/Diplomacy/Wars/Actions/WarActionState.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationName.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/ArmyModule.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/War/WarSideCard.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// Accepts a null nation, so callers can pass playerNation before Subscribe has set it and need
// only test the result.
ArmyModule* PanelArmy(const Nation* nation)
{
    return nation != nullptr ? ArmyModule::Of(nation->GetKind24Module()) : nullptr;
}

// A war without a link matches no state. It therefore counts neither as fighting nor as closed,
// and OnWarStarted puts it among the pending wars.
bool LinkIn(const War* war, FrontState state)
{
    const WarFront* link = war != nullptr ? war->GetLink() : nullptr;
    return link != nullptr && link->GetState() == state;
}

// The events take a plain function and a listener, so each handler has a small forwarder like this
// one. The cast is unchecked, so these may only be registered with a WarOverviewPanel as listener,
// and Remove must be given the same pair as Add.
void PanelWarStarted(scriptrt::ManagedObject* listener, War* war)
{
    static_cast<WarOverviewPanel*>(listener)->OnWarStarted(war);
}

void PanelWarEnded(scriptrt::ManagedObject* listener, War* war)
{
    static_cast<WarOverviewPanel*>(listener)->RemoveWarCard(war);
}

void PanelCooldown(scriptrt::ManagedObject* listener, int32_t days, float fraction)
{
    static_cast<WarOverviewPanel*>(listener)->OnCooldown(days, fraction);
}

void PanelActionProgress(scriptrt::ManagedObject* listener, WarAction* action, float fraction)
{
    static_cast<WarOverviewPanel*>(listener)->OnActionProgress(action, fraction);
}

void PanelNationChanged(scriptrt::ManagedObject* listener, int32_t index)
{
    static_cast<WarOverviewPanel*>(listener)->OnNationChanged(index);
}

void PanelBlocChanged(scriptrt::ManagedObject* listener, Nation* nation, Bloc* bloc)
{
    static_cast<WarOverviewPanel*>(listener)->OnBlocChanged(nation, bloc);
}

void SetBar(VantoEngine::UI::Slider* bar, float value)
{
    if (VantoEngine::IsAlive(bar))
        bar->set_value(value);
}
} // namespace

void WarOverviewPanel::Construct()
{
    cooldownTextKey = scriptrt::StringNew(Keys::kWarOverviewCooldownKey);
    actionTextKey = scriptrt::StringNew(Keys::kWarOverviewActionKey);
}

void WarOverviewPanel::Init()
{
    // Both texts have to be known before ShowArmyState, because the events it raises fill the
    // labels from them.
    cooldownText = TextTable::LookUp(cooldownTextKey);
    actionText = TextTable::LookUp(actionTextKey);
    // Enabled before the start: the indicators are brought up to date with the texts now known.
    ShowArmyState();
}

void WarOverviewPanel::OnEnable()
{
    // Subscribe comes first because it sets playerNation, which ShowArmyState reads, and attaches
    // the handlers that receive the events raised there.
    Subscribe();
    // The army's action and cooldown ran on while the window was closed and their events went unheard
    // (before the start, Init does it with the texts).
    if (initialised)
        ShowArmyState();
}

void WarOverviewPanel::ShowArmyState()
{
    ArmyModule* army = PanelArmy(playerNation);
    if (army == nullptr)
        return;
    // The handlers step from one state to the next, so a step missed (an action that resolved and a
    // cooldown that ran out unheard) would leave the cards hidden: the army's events are raised again
    // over the card list alone.
    SwapShown(false, actionIndicator, CardList(), true);
    // Each of these calls brings the list back only if its indicator was on. If an action or
    // cooldown is still running, the events raised below hide the list again.
    SwapShown(false, cooldownIndicator, CardList(), true);
    // A loaded game's action is taken up by the army when first asked for (its war is read after the
    // army), not by the events: asked now, it shows before the clock has run a day.
    army->GetPendingAction();
    army->RaiseProgressEvents();
}

void WarOverviewPanel::OnDisable()
{
    Unsubscribe();
}

void WarOverviewPanel::OnDestroy()
{
    Unsubscribe();
}

void WarOverviewPanel::Subscribe()
{
    // Dropping the old handlers first keeps a repeated call from registering them twice, and moves
    // the panel over to the new session's objects if the session has changed.
    Unsubscribe();
    GameSession* session = GameSession::GetCurrent();
    Nation* player = session != nullptr ? session->GetPlayerNation() : nullptr;
    playerNation = player;
    warManager = session != nullptr ? session->GetWarManager() : nullptr;
    if (VantoEngine::IsAlive(warManager))
    {
        // The bound pointers record exactly which objects hold this panel's handlers. Unsubscribe
        // works from them and not from the current session, which may by then have another player
        // or manager.
        boundWars = warManager;
        warManager->FrontOpened.Add(this, &PanelWarStarted);
        warManager->WarEnded.Add(this, &PanelWarEnded);
    }
    if (player != nullptr)
    {
        boundArmy = PanelArmy(player);
        if (boundArmy != nullptr)
        {
            boundArmy->cooldownChanged.Add(this, &PanelCooldown);
            boundArmy->actionProgress.Add(this, &PanelActionProgress);
        }
        boundNation = player;
        player->TierChanged.Add(this, &PanelNationChanged);
    }
    if (BlocManager* blocs = session != nullptr ? session->GetBlocManager() : nullptr; VantoEngine::IsAlive(blocs))
    {
        boundBlocs = blocs;
        blocs->MembershipChanged.Add(this, &PanelBlocChanged);
    }
    // Wars that started while the panel was away: the same road as their announcement.
    if (player != nullptr)
    {
        // This runs after playerNation is set and the handlers are attached: AddWarCard finds the
        // army through playerNation, and OnWarStarted makes the army raise events this panel must
        // hear. Wars that already have a card are turned away there, so enabling again makes no
        // duplicates.
        const GameList<War*> wars = player->GetWars();
        for (War* war : wars)
            OnWarStarted(war);
    }
}

void WarOverviewPanel::Unsubscribe()
{
    if (boundWars != nullptr)
    {
        boundWars->FrontOpened.Remove(this, &PanelWarStarted);
        boundWars->WarEnded.Remove(this, &PanelWarEnded);
    }
    if (boundArmy != nullptr)
    {
        boundArmy->cooldownChanged.Remove(this, &PanelCooldown);
        boundArmy->actionProgress.Remove(this, &PanelActionProgress);
    }
    if (boundNation != nullptr)
        boundNation->TierChanged.Remove(this, &PanelNationChanged);
    if (boundBlocs != nullptr)
        boundBlocs->MembershipChanged.Remove(this, &PanelBlocChanged);
    // Clearing the pointers makes a second call do nothing, which matters because Subscribe,
    // OnDisable and OnDestroy each call this.
    boundWars = nullptr;
    boundArmy = nullptr;
    boundNation = nullptr;
    boundBlocs = nullptr;
}

// Stricter than the test in OnWarStarted: the front must be fighting and both nations present.
// Refresh uses it to decide when a pending war is ready, AddWarCard to refuse one that isn't.
bool WarOverviewPanel::IsShowable(const War* war)
{
    return war != nullptr && LinkIn(war, FrontState::Fighting) && !war->IsSecessionWar() && !war->IsRebellionWar() &&
           war->GetAttacker() != nullptr && war->GetDefender() != nullptr;
}

bool WarOverviewPanel::InvolvesPlayer(const War* war)
{
    return war != nullptr && war->IsPlayerInvolved();
}

WarSideCard* WarOverviewPanel::FindCard(War* war) const
{
    WarSideCard* const* found = cardsByWar.Find(war);
    return found != nullptr ? *found : nullptr;
}

VantoEngine::GameObject* WarOverviewPanel::CardList() const
{
    return VantoEngine::IsAlive(cardContainer) ? cardContainer->get_gameObject() : nullptr;
}

// Does nothing if the war already has a card, so callers needn't check. The army must also supply
// a state for the war with both a target and a record, and a decided war gets no card.
void WarOverviewPanel::AddWarCard(War* war)
{
    if (war == nullptr || FindCard(war) != nullptr || !VantoEngine::IsAlive(cardPrefab) ||
        !VantoEngine::IsAlive(cardContainer))
        return;
    ArmyModule* army = PanelArmy(playerNation);
    WarActionState* side = army != nullptr && IsShowable(war) && !war->IsDecided() ? army->GetWarState(war) : nullptr;
    if (side == nullptr || side->GetTarget() == nullptr || side->GetRecord() == nullptr)
        return;
    WarSideCard* card = VantoEngine::Object::Instantiate<WarSideCard>(cardPrefab);
    card->get_transform()->SetParent(cardContainer);
    card->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
    card->get_gameObject()->SetActive(true);
    // The map is filled before SetSide and the list after it, so FindCard already knows the card
    // while SetSide runs, but walks over cards don't meet it until its side is set.
    cardsByWar.Set(war, card);
    card->SetSide(side);
    cards.push_back(card);
}

// Clears the war from the card list, the map and the pending list, so it serves wars with or
// without a card. The card leaves both collections before its object is destroyed.
void WarOverviewPanel::RemoveWarCard(War* war)
{
    if (!InvolvesPlayer(war))
        return;
    if (WarSideCard* card = FindCard(war))
    {
        cards.erase(std::remove(cards.begin(), cards.end(), card), cards.end());
        cardsByWar.Remove(war);
        if (VantoEngine::IsAlive(card))
        {
            card->get_transform()->SetParent(nullptr);
            VantoEngine::Object::Destroy(card->get_gameObject());
        }
    }
    pendingWars.erase(std::remove(pendingWars.begin(), pendingWars.end(), war), pendingWars.end());
}

void WarOverviewPanel::OnWarStarted(War* war)
{
    if (!InvolvesPlayer(war) || war->IsSecessionWar() || war->IsRebellionWar() || !war->HasBothSides() ||
        FindCard(war) != nullptr)
        return;
    // An ended war would wait in the pending list for good.
    if (war->GetLink() != nullptr && war->GetLink()->IsEnded())
        return;
    // A fighting war gets its card now; any other waits. The search keeps a war announced twice
    // from being queued twice.
    if (LinkIn(war, FrontState::Fighting))
        AddWarCard(war);
    else if (std::find(pendingWars.begin(), pendingWars.end(), war) == pendingWars.end())
        pendingWars.push_back(war);
    // Has the army report its state again, so the indicators and the card list agree after the
    // change.
    if (ArmyModule* army = PanelArmy(playerNation))
        army->RaiseProgressEvents();
}

void WarOverviewPanel::Refresh()
{
    // The index moves on only when nothing is erased. With A, B, C pending and only B showable, B
    // is erased at index 1, C slides into its place and is looked at next.
    for (size_t i = 0; i < pendingWars.size();)
    {
        War* war = pendingWars[i];
        if (IsShowable(war))
        {
            AddWarCard(war);
            pendingWars.erase(pendingWars.begin() + static_cast<std::ptrdiff_t>(i));
        }
        else
            ++i;
    }
    if (playerNation != nullptr)
    {
        // A copy: a removal may end the war's entry in the list.
        const GameList<War*> wars = playerNation->GetWars();
        for (War* war : wars)
        {
            if (war == nullptr)
            {
                GameLog::Error(kNullWarMessage);
                continue;
            }
            if (LinkIn(war, FrontState::Closed) || LinkIn(war, FrontState::Concluded))
                RemoveWarCard(war);
        }
    }
    // A war that ended while the panel was away from the events, or left the nation's list, loses its
    // card all the same.
    const GameList<WarSideCard*> shown = cards;
    for (WarSideCard* card : shown)
        if (VantoEngine::IsAlive(card) && !card->IsLive() && card->warSide != nullptr)
            RemoveWarCard(card->warSide->GetWar());
    for (WarSideCard* card : cards)
        if (VantoEngine::IsAlive(card))
            card->RefreshIfVisible();
}

// The war is read before the removal, since the card is destroyed by it. The new card is made only
// if OnWarStarted still accepts the war: one not fighting now goes to the pending list, and an
// ended one gets nothing. A card without a side has no war, so both calls return at once and it
// stays.
void WarOverviewPanel::Rebuild(WarSideCard* card)
{
    War* war = card->warSide != nullptr ? card->warSide->GetWar() : nullptr;
    if (card->warSide != nullptr)
        card->warSide->Refresh();
    RemoveWarCard(war);
    OnWarStarted(war);
}

// The leader's showable wars may gain cards first; those already shown are refused by AddWarCard.
// Then the last card controlled by the changed nation is rebuilt, and the walk stops there because
// Rebuild has altered the list.
void WarOverviewPanel::OnBlocChanged(Nation* nation, Bloc* bloc)
{
    if (bloc == nullptr)
        return;
    if (Nation* leader = bloc->GetLeader())
    {
        const GameList<War*> wars = leader->GetWars();
        for (War* war : wars)
            if (IsShowable(war))
                AddWarCard(war);
    }
    for (size_t i = cards.size(); i-- > 0;)
    {
        WarSideCard* card = cards[i];
        if (!VantoEngine::IsAlive(card) || card->sideController != nation)
            continue;
        Rebuild(card);
        return;
    }
}

// The index passed with the event isn't used: whatever changed, the cards are refreshed in place
// and then rebuilt.
void WarOverviewPanel::OnNationChanged(int32_t)
{
    for (size_t i = cards.size(); i-- > 0;)
    {
        WarSideCard* card = cards[i];
        if (!VantoEngine::IsAlive(card) || card->warSide == nullptr)
            continue;
        card->warSide->Refresh();
        card->BuildConditions();
        card->RefreshRows();
    }
    // Every card is made again: the rebuilt ones go to the end of the list, behind the ones to come.
    const GameList<WarSideCard*> walked = cards;
    for (size_t i = walked.size(); i-- > 0;)
        if (VantoEngine::IsAlive(walked[i]))
            Rebuild(walked[i]);
}

// Acts only when the state of a changes, so the repeated progress events leave both objects alone.
// Showing a always hides b, but hiding a brings b back only if restoreB is set.
void WarOverviewPanel::SwapShown(bool show, VantoEngine::GameObject* a, VantoEngine::GameObject* b, bool restoreB)
{
    if (!VantoEngine::IsAlive(a))
        return;
    if (show && !a->get_activeSelf())
    {
        a->SetActive(true);
        a->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
        NationComponent::SetActiveIfChanged(b, false);
    }
    else if (!show && a->get_activeSelf())
    {
        a->SetActive(false);
        if (restoreB && VantoEngine::IsAlive(b))
        {
            b->SetActive(true);
            b->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
        }
    }
}

void WarOverviewPanel::OnCooldown(int32_t daysLeft, float fractionLeft)
{
    // With 3 days left and a fraction of 0.25, the indicator replaces the list and the bar stands
    // at 0.75. At 0 days the indicator goes, the list returns, and label and bar are left as they
    // were.
    SwapShown(daysLeft > 0, cooldownIndicator, CardList(), true);
    if (daysLeft <= 0)
        return;
    if (VantoEngine::IsAlive(cooldownLabel))
        cooldownLabel->set_text(
            ScreenText::Fill(ScreenText::Chars(cooldownText), ScreenText::Chars(ScreenText::Number(daysLeft))));
    SetBar(cooldownBar, 1.0f - fractionLeft);
}

void WarOverviewPanel::OnActionProgress(WarAction* action, float fractionLeft)
{
    // A null action means none is running. The list isn't restored here, so it doesn't appear
    // between an action and the cooldown after it; OnCooldown brings it back when the cooldown
    // runs out.
    SwapShown(action != nullptr, actionIndicator, CardList(), false);
    if (action == nullptr)
        return;
    ShowRunningAction(action);
    SetBar(actionBar, 1.0f - fractionLeft);
}

void WarOverviewPanel::ShowRunningAction(WarAction* action)
{
    if (!VantoEngine::IsAlive(actionLabel))
        return;
    Nation* target = action->GetTarget();
    // The days are passed first and the target's name second, in the order Fill receives them.
    actionLabel->set_text(ScreenText::Fill(ScreenText::Chars(actionText),
                                           ScreenText::Chars(ScreenText::Number(action->GetDaysUntilResolution())),
                                           ScreenText::Chars(NationName(target))));
}

SCRIPTRT_CLASS(WarOverviewPanel, "Game.dll", "Game", "WarOverviewPanel", PlayerPanelBase)
{
    using Self = WarOverviewPanel;
    // The listed fields are the prefab, the container, the widgets and the text keys. The card
    // collections, bound pointers and looked-up texts aren't listed; the panel fills those itself
    // while running.
    c.AddField("cardPrefab", &Self::cardPrefab);
    c.AddField("cooldownIndicator", &Self::cooldownIndicator);
    c.AddField("cooldownBar", &Self::cooldownBar);
    c.AddField("cooldownLabel", &Self::cooldownLabel);
    c.AddField("cooldownTextKey", &Self::cooldownTextKey);
    c.AddField("actionIndicator", &Self::actionIndicator);
    c.AddField("actionBar", &Self::actionBar);
    c.AddField("actionLabel", &Self::actionLabel);
    c.AddField("actionTextKey", &Self::actionTextKey);
    c.AddField("cardContainer", &Self::cardContainer);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::OnEnable>("OnEnable");
    c.AddMethod<&Self::OnDisable>("OnDisable");
    c.AddMethod<&Self::OnDestroy>("OnDestroy");
}
} // namespace Game
