#include "Game/UI/Notifications/WarNotificationItem.h"

#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Rules/Notifications/WarNotification.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Graphics/Image.h"

namespace Game
{
namespace
{
constexpr float kWarItemBalanceScale = 100.0f;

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
    if (link == nullptr)
    {
        War* war = warNotification != nullptr ? warNotification->GetWar() : nullptr;
        link = war != nullptr ? war->GetLink() : nullptr;
        return;
    }
    if (side == nullptr)
    {
        side = link->GetSideOf(GetPlayerNation());
        if (side == nullptr && link->GetSecondSide() != nullptr && link->GetSecondSide()->IsActionEnabled())
            side = link->GetSecondSide();
        return;
    }
    if (!ready)
    {
        UpdatePreparation();
        return;
    }
    const FrontState state = link->GetState();
    if ((!finished && state == FrontState::Closed) || state == FrontState::Concluded)
    {
        SetAllActive(finishedObjects, true);
        SetAllActive(runningObjects, false);
        finished = true;
    }
    else if (!finished)
    {
        UpdateBalance();
    }
}

void WarNotificationItem::UpdatePreparation()
{
    const int32_t day = WarItemToday();
    ready = day >= link->GetMobilisationEndDay();
    if (!ready)
    {
        const int32_t duration = link->GetTransferDelay();
        WarItemFill(preparationBar,
                    duration > 0 ? static_cast<float>(day - link->GetStartDay()) / static_cast<float>(duration) : 1.0f);
        return;
    }
    WarItemShow(preparationObject, false);
    if (VantoEngine::IsAlive(preparationBar))
        WarItemShow(preparationBar->get_gameObject(), false);
    SetAllActive(runningObjects, true);
}

void WarNotificationItem::UpdateBalance()
{
    const float balance = static_cast<float>(link->GetBalanceFor(side)) / kWarItemBalanceScale;
    WarItemShow(gainMarker, balance >= 0.0f);
    WarItemShow(lossMarker, balance < 0.0f);
    if (balance >= 0.0f)
    {
        WarItemFill(lossBar, 0.0f);
        WarItemFill(gainBar, balance);
    }
    else
    {
        WarItemFill(gainBar, 0.0f);
        WarItemFill(lossBar, -balance);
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
