/*
 * Binds a tray entry to one notification and fills the shared tooltip panel with its text. Init
 * stores the notification, then picks the icon by type id and the background by style, both
 * through the notification manager, which may be missing. Update calls RefreshView every frame,
 * after the tooltip timer except on mobile. FillTooltip reads the bound notification when asked
 * and keeps no text of its own.
 */
#include "Game/UI/Notifications/NotificationEntry.h"

#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/Rules/Notifications/NotificationIconSet.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/Rules/Notifications/NotificationStyleCatalogue.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "UILibrary/EventSystem/EventReceivers.h"
#include "UILibrary/Graphics/Image.h"

namespace Game
{
void NotificationEntry::Update()
{
    if (!GameSession::IsMobilePlatform())
        UpdateTooltipTimer();
    RefreshView();
}

void NotificationEntry::Init(Notification* shown)
{
    SetNotification(shown);
    const NotificationManager* manager = GetNotificationManager();
    const NotificationIconSet* icons = manager != nullptr ? manager->iconSet : nullptr;
    VantoEngine::Sprite* icon = icons != nullptr && shown != nullptr ? icons->Get(shown->GetTypeId()) : nullptr;
    if (VantoEngine::IsAlive(icon) && VantoEngine::IsAlive(iconImage))
        iconImage->set_sprite(icon);
    // UpdateBackground looks the style up only while it is null, so the old one is dropped here;
    // otherwise a second Init would keep the background of the previous notification.
    style = nullptr;
    UpdateBackground();
}

void NotificationEntry::UpdateBackground()
{
    // A failed lookup stays null and is tried again on the next call; until then the normal
    // background is shown.
    if (style == nullptr && notification != nullptr)
    {
        NotificationManager* manager = GetNotificationManager();
        NotificationStyleCatalogue* catalogue = manager != nullptr ? manager->GetStyleCatalogue() : nullptr;
        style = catalogue != nullptr ? catalogue->GetStyle(notification->GetTypeId()) : nullptr;
    }
    if (VantoEngine::IsAlive(background))
        background->set_sprite(style != nullptr && style->highlight ? highlightBackground : normalBackground);
}

scriptrt::String* NotificationEntry::TitleText() const
{
    // The notification is read without a check, so callers test it first, as FillTooltip does.
    scriptrt::String* title = notification->GetTitle();
    if (title == nullptr || notification->IsTitleText())
        return title;
    return TextTable::LookUp(title);
}

bool NotificationEntry::FillTooltip()
{
    TooltipPanel* panel = GetTooltipPanel();
    if (notification == nullptr || !VantoEngine::IsAlive(panel))
        return false;
    panel->Clear();
    // Dated reports leave the method in this branch, so a tooltip key set on their entry is not
    // used.
    if (notification->GetTypeId() == kDatedTypeId)
    {
        panel->ShowText(TitleText());
        panel->AddLine(notification->GetDetail(), nullptr, false);
        return true;
    }
    const bool ownKey = tooltipKey != nullptr && tooltipKey->Length() > 0;
    scriptrt::String* text = ownKey ? TextTable::LookUp(tooltipKey) : TitleText();
    panel->ShowText(scriptrt::StringNew(""));
    AddTooltipLines(text != nullptr ? SplitLines(text) : nullptr);
    if (notification->GetDetail() != nullptr)
        panel->AddLine(notification->GetDetail(), nullptr, false);
    return true;
}

SCRIPTRT_CLASS(NotificationEntry, "Game.dll", "Game", "NotificationEntry", NotificationItem)
{
    using Self = NotificationEntry;
    c.AddField("background", &Self::background);
    c.AddField("normalBackground", &Self::normalBackground);
    c.AddField("highlightBackground", &Self::highlightBackground);
    c.AddMethod<&Self::Update>("Update");
}
} // namespace Game
