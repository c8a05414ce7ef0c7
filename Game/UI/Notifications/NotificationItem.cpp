/*
 * Binds one notification to a list or bar entry and keeps the icon and hover tooltip in step with
 * it. SetNotification stores the pointer and calls Refresh, which rebuilds the tooltip from that
 * field. Clicks and RefreshNotification go to the same pointer and do nothing while it is null.
 * Styles are reached through GetNotificationManager, so an item with neither its own manager nor a
 * session still shows the detail line.
 */
#include "Game/UI/Notifications/NotificationItem.h"

#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/Rules/Notifications/NotificationStyleCatalogue.h"
#include "Game/UI/Foundation/HoverTooltip.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Notifications/NotificationList.h"
#include "Packages/WidgetKit/KitTween.h"
#include "UILibrary/EventSystem/EventReceivers.h"
#include "UILibrary/EventSystem/PointerEventData.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
void NotificationItem::SetUp()
{
    NationComponent::SetUp();
    hoverTip = GetComponent<HoverTooltip>();
    gameSession = GameSession::GetCurrent();
    // Read once here: with no current session this stays null until SetUp runs again.
    playerNation = gameSession != nullptr ? gameSession->GetPlayerNation() : nullptr;
    textTable = TextTable::GetInstance();
}

void NotificationItem::Refresh()
{
    // A bar's items wait asleep under its closed strip: the tooltip is found before the item first wakes.
    if (!VantoEngine::IsAlive(hoverTip))
        hoverTip = GetComponent<HoverTooltip>();
    // Without a tooltip the refresh ends here, so the icon and titleKey are left unchanged too.
    if (!VantoEngine::IsAlive(hoverTip))
        return;
    // Cleared before the null test, so an item set to null does not keep the old notification's
    // text.
    hoverTip->Clear();
    if (notification == nullptr)
        return;
    if (notification->GetTypeId() == DatedNotification::kTypeId)
    {
        hoverTip->SetText(notification->GetTitle());
    }
    else
    {
        NotificationManager* manager = GetNotificationManager();
        NotificationStyleCatalogue* catalogue = manager != nullptr ? manager->GetStyleCatalogue() : nullptr;
        // A null at any step of this chain skips the icon and header; the detail below is still
        // added.
        NotificationStyle* style = catalogue != nullptr ? catalogue->GetStyle(notification->GetTypeId()) : nullptr;
        if (style != nullptr)
        {
            SetIcon(style->icon);
            titleKey = style->tooltipKey;
            hoverTip->SetHeader(TextTable::LookUp(titleKey));
        }
    }
    if (notification->GetDetail() != nullptr)
        hoverTip->AppendLine(notification->GetDetail(), false);
}

void NotificationItem::SetIcon(VantoEngine::Sprite* icon)
{
    if (!VantoEngine::IsAlive(iconImage))
        return;
    iconImage->set_sprite(icon);
    // No icon draws nothing, not a blank square.
    iconImage->set_enabled(icon != nullptr);
}

void NotificationItem::RefreshNotification()
{
    if (notification != nullptr)
        notification->Update();
}

void NotificationItem::SetNotification(Notification* shown)
{
    // Must be stored before Refresh, which takes no argument and reads the field.
    notification = shown;
    Refresh();
    // A reused item appears like a new one.
    if (VantoEngine::IsAlive(appearTween))
        appearTween->PlayFromStart();
}

void NotificationItem::OnClick()
{
    if (notification != nullptr)
        notification->Activate();
}

void NotificationItem::AddTooltipLines(scriptrt::TypedArray<scriptrt::String*>* lines)
{
    // Static, so the lines go to the shared panel and not to an item's hoverTip; they are appended
    // in array order and nothing is cleared first.
    TooltipPanel* panel = GetTooltipPanel();
    if (lines == nullptr || !VantoEngine::IsAlive(panel))
        return;
    for (size_t i = 0; i < lines->Length(); ++i)
        panel->AddLine((*lines)[i], nullptr, false);
}

NotificationList* NotificationItem::GetList()
{
    return GetComponentInParent<NotificationList>();
}

NotificationManager* NotificationItem::GetNotificationManager() const
{
    // A live manager set on the item wins. Otherwise the current session is asked at each call,
    // not the cached gameSession, so this also works before SetUp has run.
    if (VantoEngine::IsAlive(notificationManager))
        return notificationManager;
    const GameSession* session = GameSession::GetCurrent();
    return session != nullptr ? session->GetNotifications() : nullptr;
}

SCRIPTRT_CLASS(NotificationItem, "Game.dll", "Game", "NotificationItem", NationComponent)
{
    using Self = NotificationItem;
    c.AddField("iconImage", &Self::iconImage);
    c.AddField("titleLabel", &Self::titleLabel);
    c.AddField("appearTween", &Self::appearTween);
    c.AddField("notificationManager", &Self::notificationManager);
    // The handler forwards to the virtual OnClick, so a variant changes its click by overriding
    // that.
    c.AddMethod<&Self::OnPointerClick>("OnPointerClick", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
}
} // namespace Game
