/*
 * Moves the gauge on by one step a frame, with WarFrontProgress::NextStep choosing the step from
 * the item's own fields. Each step sets the field that lets the next one apply: link, side, ready,
 * then finished, so a new item needs three updates before one can draw a balance. Nothing here
 * clears these fields again. Until SetNotification has brought a war alert whose war has a front,
 * the first step finds nothing and is tried again on the next frame.
 */
#include "Game/UI/Notifications/WarNotificationItem.h"

#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Rules/Notifications/WarNotification.h"
#include "Game/UI/Notifications/WarFrontProgress.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Graphics/Image.h"

namespace Game
{
namespace
{
void WarItemFill(VantoEngine::UI::Image* bar, float value)
{
    // A progress bar holds its value within 0 … 1.
    if (VantoEngine::IsAlive(bar))
        bar->set_fillAmount(value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value));
}

void WarItemShow(VantoEngine::GameObject* gameObject, bool shown)
{
    if (VantoEngine::IsAlive(gameObject))
        gameObject->SetActive(shown);
}

// Without a session or clock the day is 0; against a later start and end day that keeps the
// preparation running with an empty bar.
int32_t WarItemToday()
{
    const GameSession* session = GameSession::GetCurrent();
    const GameClock* clock = session != nullptr ? session->GetClock() : nullptr;
    return clock != nullptr ? clock->GetDay() : 0;
}
} // namespace

void WarNotificationItem::SetNotification(Notification* shown)
{
    NotificationItem::SetNotification(shown);
    if (auto* war = dynamic_cast<WarNotification*>(shown))
        warNotification = war;
}

void WarNotificationItem::Update()
{
    UpdateTooltipTimer();
    using WarFrontProgress::Step;
    // Created only fills the argument while there is no link: NextStep answers FindLink before it
    // looks at the state.
    switch (WarFrontProgress::NextStep(link != nullptr, side != nullptr, ready, finished,
                                       link != nullptr ? link->GetState() : FrontState::Created))
    {
    case Step::FindLink:
    {
        War* war = warNotification != nullptr ? warNotification->GetWar() : nullptr;
        link = war != nullptr ? war->GetLink() : nullptr;
        break;
    }
    case Step::FindSide:
        // If neither lookup gives a side, side stays null and the next frame tries again, so
        // UpdateBalance is not reached without one.
        side = link->GetSideOf(GetPlayerNation());
        if (side == nullptr && link->GetSecondSide() != nullptr && link->GetSecondSide()->IsActionEnabled())
            side = link->GetSecondSide();
        break;
    case Step::Preparation:
        UpdatePreparation();
        break;
    case Step::End:
        SetAllActive(finishedObjects, true);
        SetAllActive(runningObjects, false);
        finished = true;
        break;
    case Step::Balance:
        UpdateBalance();
        break;
    case Step::None:
        break;
    }
}

void WarNotificationItem::UpdatePreparation()
{
    const int32_t day = WarItemToday();
    ready = WarFrontProgress::IsPreparationOver(day, link->GetMobilisationEndDay());
    if (!ready)
    {
        // The fill counts the transfer delay alone, while ready follows the end day. Started on
        // day 100 with a delay of 10 and an end day of 115, the bar is full on day 110 and stays
        // up until day 115.
        WarItemFill(preparationBar,
                    WarFrontProgress::PreparationFill(day, link->GetStartDay(), link->GetTransferDelay()));
        return;
    }
    // Reached once, since ready is now set and NextStep no longer picks the preparation.
    WarItemShow(preparationObject, false);
    if (VantoEngine::IsAlive(preparationBar))
        WarItemShow(preparationBar->get_gameObject(), false);
    SetAllActive(runningObjects, true);
}

void WarNotificationItem::UpdateBalance()
{
    const WarFrontProgress::BalanceFills fills = WarFrontProgress::FillsFor(link->GetBalanceFor(side));
    WarItemShow(gainMarker, fills.gainShown);
    WarItemShow(lossMarker, !fills.gainShown);
    if (fills.gainShown)
    {
        // The other bar is emptied because the sign can change between frames: from 37 to -20, the
        // gain bar drops from 0.37 to 0 and the loss bar rises to 0.2.
        WarItemFill(lossBar, 0.0f);
        WarItemFill(gainBar, fills.gain);
    }
    else
    {
        WarItemFill(gainBar, 0.0f);
        WarItemFill(lossBar, fills.loss);
    }
}

void WarNotificationItem::SetAllActive(scriptrt::List<VantoEngine::GameObject*>* objects, bool active)
{
    if (objects != nullptr)
        for (int32_t i = 0; i < objects->Count(); ++i)
            WarItemShow((*objects)[i], active);
}

SCRIPTRT_CLASS(WarNotificationItem, "Game.dll", "Game", "WarNotificationItem", NotificationItem)
{
    using Self = WarNotificationItem;
    c.AddField("gainBar", &Self::gainBar);
    c.AddField("lossBar", &Self::lossBar);
    c.AddField("preparationBar", &Self::preparationBar);
    c.AddField("lossMarker", &Self::lossMarker);
    c.AddField("gainMarker", &Self::gainMarker);
    c.AddField("preparationObject", &Self::preparationObject);
    c.AddField("runningObjects", &Self::runningObjects);
    c.AddField("finishedObjects", &Self::finishedObjects);
    c.AddMethod<&Self::Update>("Update", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
}
} // namespace Game
