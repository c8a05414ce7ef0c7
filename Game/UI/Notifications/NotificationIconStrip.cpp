/*
 * Keeps one icon per live alert of the session's notification manager. Each Refresh works in three
 * passes: icons whose notice has gone are destroyed, standing icons are shown or hidden, and
 * alerts still without an icon get one from the first prefab that accepts them. Without a manager
 * nothing changes, so icons already there stay.
 */
#include "Game/UI/Notifications/NotificationIconStrip.h"

#include <algorithm>

#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/UI/Notifications/NotificationIcon.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"

namespace Game
{
namespace
{
// Expiry and dismissal count at once, even while the notice is still in the list.
bool StripKeeps(const Notification* notice, NotificationRecordList& alerts)
{
    return notice != nullptr && !notice->IsExpired() && !notice->IsDismissed() &&
           std::find(alerts.begin(), alerts.end(), notice) != alerts.end();
}
} // namespace

void NotificationIconStrip::Refresh()
{
    const GameSession* session = GameSession::GetCurrent();
    NotificationManager* manager = session != nullptr ? session->GetNotifications() : nullptr;
    if (!VantoEngine::IsAlive(manager))
        return;
    NotificationRecordList& alerts = manager->GetList(kNotificationAlert);
    // Walked backwards because erasing shifts the later icons down: when index 1 of three goes,
    // the old index 2 moves to 1 and has already been checked.
    for (size_t i = icons.size(); i-- > 0;)
    {
        NotificationIcon* icon = icons[i];
        if (VantoEngine::IsAlive(icon) && StripKeeps(icon->GetNotification(), alerts))
            continue;
        icons.erase(icons.begin() + static_cast<std::ptrdiff_t>(i));
        if (VantoEngine::IsAlive(icon))
        {
            // Destroy takes effect only at the end of the frame; once detached, the icon takes up
            // no place in the container until then.
            icon->get_transform()->SetParent(nullptr, false);
            VantoEngine::Object::Destroy(icon->get_gameObject());
        }
    }
    if (standingIcons != nullptr)
        for (int32_t i = 0; i < standingIcons->Count(); ++i)
        {
            NotificationIcon* icon = (*standingIcons)[i];
            if (!VantoEngine::IsAlive(icon))
                continue;
            // Standing icons have no notice, so their Shows must cope with null and decide from
            // other state.
            const bool shown = icon->Shows(nullptr);
            if (shown == icon->get_gameObject()->get_activeSelf())
                continue;
            icon->get_gameObject()->SetActive(shown);
            // Bound as it appears: the session, its manager and texts may have changed while it was hidden.
            if (shown)
            {
                icon->Setup(nullptr);
                icon->Refresh();
            }
        }
    if (iconPrefabs == nullptr)
        return;
    // The list is newest first: walked from its end, the icons stand in filing order.
    for (auto it = alerts.rbegin(); it != alerts.rend(); ++it)
    {
        Notification* notice = *it;
        if (!StripKeeps(notice, alerts) || IsShown(notice))
            continue;
        // The order of the prefabs matters: the first that accepts wins, so one that accepts
        // broadly hides those behind it.
        for (int32_t i = 0; i < iconPrefabs->Count(); ++i)
            if (NotificationIcon* prefab = (*iconPrefabs)[i]; VantoEngine::IsAlive(prefab) && prefab->Shows(notice))
            {
                Add(prefab, notice);
                break;
            }
    }
}

bool NotificationIconStrip::IsShown(const Notification* notice) const
{
    return std::any_of(icons.begin(), icons.end(),
                       [notice](NotificationIcon* icon)
                       { return VantoEngine::IsAlive(icon) && icon->GetNotification() == notice; });
}

void NotificationIconStrip::Add(NotificationIcon* prefab, Notification* notice)
{
    // Nothing is recorded without a container, so the alert is tried again on the next refresh.
    if (container == nullptr)
        return;
    auto* icon = VantoEngine::Object::Instantiate(prefab, container, false);
    icon->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
    icon->get_gameObject()->SetActive(true);
    icon->Setup(notice);
    // Refreshed at once, after Setup has bound the notice, so the icon need not wait for its own
    // first Update.
    icon->Refresh();
    icons.push_back(icon);
}

SCRIPTRT_CLASS(NotificationIconStrip, "Game.dll", "Game", "NotificationIconStrip", VantoEngine::NovaBehaviour)
{
    using Self = NotificationIconStrip;
    c.AddField("iconPrefabs", &Self::iconPrefabs);
    c.AddField("standingIcons", &Self::standingIcons);
    c.AddField("container", &Self::container);
    c.AddMethod<&Self::Update>("Update");
}
} // namespace Game
