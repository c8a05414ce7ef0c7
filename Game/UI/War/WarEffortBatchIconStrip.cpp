/*
 * Keeps a row of icons in step with the session's alert list, once per Update. Refresh first drops
 * the icons whose notice has ended or left the list, then adds one for a player's batch notice
 * that has none. Both passes ask StripKeeps, so a notice dropped by the first isn't added again by
 * the second. The icons list is the record of what is shown, and IsShown searches it.
 */
#include "Game/UI/War/WarEffortBatchIconStrip.h"

#include <algorithm>

#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/Rules/Notifications/WarEffortBatchNotice.h"
#include "Game/UI/War/WarEffortBatchIcon.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"

namespace Game
{
namespace
{
bool StripKeeps(const Notification* notice, NotificationRecordList& alerts)
{
    return notice != nullptr && !notice->IsExpired() && !notice->IsDismissed() &&
           std::find(alerts.begin(), alerts.end(), notice) != alerts.end();
}
} // namespace

void WarEffortBatchIconStrip::Refresh()
{
    const GameSession* session = GameSession::GetCurrent();
    NotificationManager* manager = session != nullptr ? session->GetNotifications() : nullptr;
    if (!VantoEngine::IsAlive(manager))
        return;
    NotificationRecordList& alerts = manager->GetList(kNotificationAlert);
    // Walking from the back keeps the indices still to visit valid when an entry is erased.
    for (size_t i = icons.size(); i-- > 0;)
    {
        WarEffortBatchIcon* icon = icons[i];
        if (VantoEngine::IsAlive(icon) && StripKeeps(icon->GetNotification(), alerts))
            continue;
        // An icon destroyed elsewhere loses its entry too, but its object is left alone.
        icons.erase(icons.begin() + static_cast<std::ptrdiff_t>(i));
        if (VantoEngine::IsAlive(icon))
        {
            // Detached before the destruction, so the container no longer counts the icon among
            // its children.
            icon->get_transform()->SetParent(nullptr, false);
            VantoEngine::Object::Destroy(icon->get_gameObject());
        }
    }
    const Nation* player = session->GetPlayerNation();
    // The list is newest first: walked from its end, the icons stand in filing order.
    for (auto it = alerts.rbegin(); it != alerts.rend(); ++it)
    {
        Notification* notice = WarEffortBatchNotice::Of(*it);
        if (notice != nullptr && player != nullptr && notice->GetNation() == player && StripKeeps(notice, alerts) &&
            !IsShown(notice))
            Add(notice);
    }
}

bool WarEffortBatchIconStrip::IsShown(const Notification* notice) const
{
    return std::any_of(icons.begin(), icons.end(),
                       [notice](WarEffortBatchIcon* icon)
                       { return VantoEngine::IsAlive(icon) && icon->GetNotification() == notice; });
}

void WarEffortBatchIconStrip::Add(Notification* notice)
{
    if (!VantoEngine::IsAlive(iconPrefab) || container == nullptr)
        return;
    auto* icon = VantoEngine::Object::Instantiate(iconPrefab, container, false);
    icon->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
    icon->get_gameObject()->SetActive(true);
    icon->Setup(notice);
    icon->Update();
    // Recorded after its setup; from here IsShown finds it, so the next Refresh makes no second
    // icon for this notice.
    icons.push_back(icon);
}

SCRIPTRT_CLASS(WarEffortBatchIconStrip, "Game.dll", "Game", "WarEffortBatchIconStrip", VantoEngine::NovaBehaviour)
{
    using Self = WarEffortBatchIconStrip;
    c.AddField("iconPrefab", &Self::iconPrefab);
    c.AddField("container", &Self::container);
    c.AddMethod<&Self::Update>("Update");
}
} // namespace Game
