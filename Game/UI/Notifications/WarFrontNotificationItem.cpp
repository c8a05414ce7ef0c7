/*
 * Follows a war's front from mobilisation to its outcome in one notification item. Update runs
 * Refresh, which moves through stages: find the front, find the side to report on, count down to
 * the end of mobilisation, then show the balance until the front is closed or concluded. The stage
 * is held in the flags linkSought, sideSought, endReached and finished, which SetNotification
 * resets, so an item can be bound again. The flag image is brought up to date at nearly every
 * stage.
 */
#include "Game/UI/Notifications/WarFrontNotificationItem.h"

#include <algorithm>

#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Rules/Notifications/NotificationIconSet.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/Rules/Notifications/WarNotification.h"
#include "Game/UI/Map/MapModeFilter.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "UILibrary/Graphics/Image.h"

namespace Game
{
namespace
{
constexpr const char* kNotAWarNotification = "WarFrontNotificationItem: the item shows no war notification";
constexpr float kBalanceScale = 100.0f;

// Passes on to the shared helper, which keeps the per-frame refresh from setting an active state
// that already holds.
void ShowIfChanged(VantoEngine::GameObject* gameObject, bool shown)
{
    NationComponent::SetActiveIfChanged(gameObject, shown);
}

void ShowAll(scriptrt::List<VantoEngine::GameObject*>* objects, bool shown)
{
    if (objects != nullptr)
        for (int32_t i = 0; i < objects->Count(); ++i)
            ShowIfChanged((*objects)[i], shown);
}

void Fill(VantoEngine::UI::Image* bar, float amount)
{
    if (VantoEngine::IsAlive(bar))
        bar->set_fillAmount(amount);
}

// A spawned nation's side, which takes the war manager's action template: the front's extra record.
bool HasExtraRecord(const FrontSide* side)
{
    const Nation* owner = side != nullptr ? side->GetOwner() : nullptr;
    return owner != nullptr && owner->IsSpawned();
}

Nation* Player()
{
    const GameSession* session = GameSession::GetCurrent();
    return session != nullptr ? session->GetPlayerNation() : nullptr;
}
} // namespace

void WarFrontNotificationItem::Update()
{
    // The tooltip timer runs even while no notification is bound.
    UpdateTooltipTimer();
    if (notification != nullptr)
        Refresh();
}

void WarFrontNotificationItem::SetNotification(Notification* shown)
{
    NotificationItem::SetNotification(shown);
    // Casts the member, not the argument, so the base call has to come first.
    warNotification = dynamic_cast<WarNotification*>(notification);
    link = nullptr;
    sideRecord = nullptr;
    // Reset ahead of the early return below, so no stage of the previous war carries over even
    // when the icon is missing.
    linkSought = sideSought = endReached = finished = false;
    if (warNotification == nullptr || !VantoEngine::IsAlive(iconImage))
        return;
    const NotificationManager* manager = GetNotificationManager();
    const NotificationIconSet* icons = manager != nullptr ? manager->iconSet : nullptr;
    VantoEngine::Sprite* icon = icons != nullptr ? icons->Get(warNotification->GetTypeId()) : nullptr;
    // The default icon stands in when there is no manager, no icon set or no icon for this type.
    iconImage->set_sprite(icon != nullptr ? icon : defaultIcon);
}

void WarFrontNotificationItem::Refresh()
{
    if (warNotification == nullptr)
    {
        VantoEngine::Debug::LogError(scriptrt::StringNew(kNotAWarNotification), this);
        return;
    }
    War* war = warNotification->GetWar();
    // The front is looked up once per binding and a null result is kept. Returning here leaves the
    // side lookup to the next refresh, so the countdown is first drawn on the third.
    if (!linkSought)
    {
        linkSought = true;
        link = war != nullptr ? war->GetLink() : nullptr;
        ShowOpponentFlag();
        return;
    }
    // A war without a front has nothing to count down: the alert is over.
    if (link == nullptr)
    {
        // The finished flag keeps MarkDone from being called again on every later refresh.
        if (!finished)
        {
            finished = true;
            notification->MarkDone(true);
        }
        return;
    }
    Nation* player = Player();
    if (!sideSought)
    {
        sideSought = true;
        sideRecord = link->GetSideOf(player);
        // A player with no side in the front still follows it when the second side belongs to a
        // spawned nation; that side is then the one reported on.
        if (sideRecord == nullptr && HasExtraRecord(link->GetSecondSide()))
            sideRecord = link->GetSecondSide();
        ShowOpponentFlag();
        return;
    }
    // The side is gone when none was found, or when it is no longer the player's and its owner is
    // not a spawned nation. A spawned nation's side therefore stays valid though GetSideOf(player)
    // never returned it.
    const bool sideGone =
        sideRecord == nullptr || (link->GetSideOf(player) != sideRecord && !HasExtraRecord(sideRecord));
    // Rebellion wars are exempt: losing the side does not end their alert.
    if (!finished && sideGone && (war == nullptr || !war->IsRebellionWar()))
    {
        finished = true;
        notification->MarkDone(true);
        ShowOpponentFlag();
        return;
    }
    // Once set, endReached holds until the next SetNotification, because ShowCountdown is the only
    // method that updates it and is no longer called.
    if (endReached)
    {
        const FrontState state = link->GetState();
        // A closed front shows its result once, as ShowResult sets finished; a concluded one shows
        // it on each refresh, even if finished was already set. The balance is drawn only until
        // then.
        if ((!finished && state == FrontState::Closed) || state == FrontState::Concluded)
            ShowResult();
        else if (!finished)
            ShowBalance();
    }
    else
    {
        ShowCountdown();
    }
    ShowOpponentFlag();
}

void WarFrontNotificationItem::ShowCountdown()
{
    const GameClock* clock = GameSession::GetCurrent() != nullptr ? GameSession::GetCurrent()->GetClock() : nullptr;
    const int32_t day = clock != nullptr ? clock->GetDay() : 0;
    const int32_t end = link->GetMobilisationEndDay();
    // An end day of 0 means none is set: the countdown never ends and its bar stays empty.
    endReached = end != 0 && day >= end;
    VantoEngine::GameObject* barObject = VantoEngine::IsAlive(countdownBar) ? countdownBar->get_gameObject() : nullptr;
    if (endReached)
    {
        // The refresh that reaches the end day only swaps the objects; the balance or result
        // follows on the next one.
        ShowAll(endObjects, true);
        ShowIfChanged(progressObject, false);
        ShowIfChanged(barObject, false);
        return;
    }
    ShowIfChanged(progressObject, true);
    // The length is at least one day, so the division below cannot be by zero. With a start on day
    // 10, a delay of 20 and 10 days of extra preparation, day 25 gives 15 / 30, a bar half full;
    // Clamp01 holds it between empty and full.
    const int32_t count = std::max(1, link->GetTransferDelay() + link->GetExtraPreparation());
    Fill(countdownBar, end != 0 ? VantoEngine::Mathf::Clamp01(static_cast<float>(day - link->GetStartDay()) /
                                                              static_cast<float>(count))
                                : 0.0f);
}

// Splits one signed balance over two bars, of which at most one is filled. A balance of 40 gives
// 0.4 on barB and 0 on barA; -25 gives 0.25 on barA and 0 on barB. For a spawned nation's side the
// two bars change places.
void WarFrontNotificationItem::ShowBalance()
{
    const float value = static_cast<float>(link->GetBalanceFor(sideRecord)) / kBalanceScale;
    const bool extra = HasExtraRecord(sideRecord);
    VantoEngine::UI::Image* barA = extra ? firstBalanceBar : secondBalanceBar;
    VantoEngine::UI::Image* barB = extra ? secondBalanceBar : firstBalanceBar;
    Fill(barA, value >= 0.0f ? 0.0f : -value);
    Fill(barB, value >= 0.0f ? value : 0.0f);
}

void WarFrontNotificationItem::ShowResult()
{
    ShowAll(resultObjects, true);
    // Hiding comes second, so an object listed in both sets ends up hidden.
    ShowAll(endObjects, false);
    finished = true;
}

// Takes the effective controller of the front's first side, or the leader of that nation's bloc if
// it has one. Until the front is found, or when the side has no controller, the image's whole
// object is hidden.
void WarFrontNotificationItem::ShowOpponentFlag()
{
    if (!VantoEngine::IsAlive(flagImage))
        return;
    const FrontSide* first = link != nullptr ? link->GetFirstSide() : nullptr;
    Nation* controller = first != nullptr ? first->GetEffectiveController() : nullptr;
    if (controller == nullptr)
    {
        ShowIfChanged(flagImage->get_gameObject(), false);
        return;
    }
    ShowIfChanged(flagImage->get_gameObject(), true);
    const Bloc* bloc = controller->GetBloc();
    Nation* shown = bloc != nullptr && bloc->GetLeader() != nullptr ? bloc->GetLeader() : controller;
    const NationDefinition* definition = shown->GetDefinition();
    // Without a definition or a flag sprite the override is cleared and the image falls back to
    // its own sprite.
    flagImage->set_overrideSprite(definition != nullptr ? dynamic_cast<VantoEngine::Sprite*>(definition->flagSprite)
                                                        : nullptr);
}

void WarFrontNotificationItem::OnClick()
{
    MapModeFilter* filter = GetMapModeFilter();
    // The filter blocks the click only when it exists and is inactive in the current map mode; an
    // item without one can always be clicked.
    if (!VantoEngine::IsAlive(filter) || filter->IsActiveInCurrentMode())
        NotificationItem::OnClick();
}

void WarFrontNotificationItem::OnRemoved()
{
    // Cleared before the base call, so the notification no longer points to the war while the base
    // removal runs.
    if (warNotification != nullptr)
        warNotification->war = nullptr;
    NotificationItem::OnRemoved();
}

SCRIPTRT_CLASS(WarFrontNotificationItem, "Game.dll", "Game", "WarFrontNotificationItem", NotificationItem)
{
    using Self = WarFrontNotificationItem;
    // These names are the keys the scene's data is bound by, so renaming one here cuts the link to
    // values stored under the old name.
    c.AddField("flagImage", &Self::flagImage);
    c.AddField("countdownBar", &Self::countdownBar);
    c.AddField("firstBalanceBar", &Self::firstBalanceBar);
    c.AddField("secondBalanceBar", &Self::secondBalanceBar);
    c.AddField("progressObject", &Self::progressObject);
    c.AddField("endObjects", &Self::endObjects);
    c.AddField("resultObjects", &Self::resultObjects);
    c.AddField("defaultIcon", &Self::defaultIcon);
    c.AddMethod<&Self::Update>("Update", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
}
} // namespace Game
