/*
 * Keeps the unread count with its text and badge; set-up, opening and closing redraw them through
 * AddUnread with a count of 0.
 */
#include "Game/UI/Notifications/NotificationList.h"

#include <algorithm>
#include <string>

#include "Game/Rules/Notifications/Notification.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
void NotificationList::SetUp()
{
    NationComponent::SetUp();
    if (flaggedTypeIds == nullptr)
        flaggedTypeIds = scriptrt::List<int32_t>::New();
    AddUnread(0, nullptr);
}

void NotificationList::SetOpen(bool value)
{
    open = value;
    AddUnread(0, nullptr);
}

void NotificationList::AddUnread(int32_t count, Notification* notification)
{
    // Opening drops the count, so closing starts from 0. A negative count lowers it: 2 with -5
    // gives 0, not -3.
    unread = open ? 0 : std::max(0, unread + count);
    if (VantoEngine::IsAlive(countText))
        countText->set_text(scriptrt::StringNew(std::to_string(unread).c_str()));
    SetActiveIfChanged(badge, !open && unread > 0);
    if (notification == nullptr || open || flaggedTypeIds == nullptr)
        return;
    for (int32_t i = 0; i < flaggedTypeIds->Count(); ++i)
        if ((*flaggedTypeIds)[i] == notification->GetTypeId())
        {
            // SetUp calls AddUnread again, but with a null notification, which returns before this
            // loop; the recursion ends there and the count is kept.
            SetUp();
            return;
        }
}

SCRIPTRT_CLASS(NotificationList, "Game.dll", "Game", "NotificationList", NationComponent)
{
    using Self = NotificationList;
    c.AddField("countText", &Self::countText);
    c.AddField("badge", &Self::badge);
    c.AddField("flaggedTypeIds", &Self::flaggedTypeIds);
}
} // namespace Game
