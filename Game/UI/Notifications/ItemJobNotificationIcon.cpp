/*
 * Follows one item order through the notice that carries it. Setup casts the notice, looks up the
 * caption and calls Refresh, which asks the notice for its order again each time and brings the
 * icon, badge, bar position and progress into line with it. With no order, Refresh changes nothing
 * and ShowTooltip hands over to the base.
 */
#include "Game/UI/Notifications/ItemJobNotificationIcon.h"

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Rules/Items/ItemOrder.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"
#include "Game/Rules/Notifications/ItemOperationNotification.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/RawImage.h"

namespace Game
{
bool ItemJobNotificationIcon::Shows(Notification* notice)
{
    return dynamic_cast<ItemOperationNotification*>(notice) != nullptr;
}

void ItemJobNotificationIcon::Setup(Notification* bound)
{
    NotificationIcon::Setup(bound);
    // A failed cast stores null, so binding a notice of another class also drops the job held
    // before.
    jobNotice = dynamic_cast<ItemOperationNotification*>(bound);
    // Looked up once per icon and kept across later bindings; lineKey comes from the scene.
    if (lineText == nullptr)
        lineText = TextTable::LookUp(lineKey);
    Refresh();
}

void ItemJobNotificationIcon::Refresh()
{
    ItemOrder* order = jobNotice != nullptr ? jobNotice->GetOperation() : nullptr;
    if (order == nullptr)
        return;
    auto* icon = VantoEngine::TryCast<VantoEngine::Sprite>(jobNotice->GetIcon());
    if (icon != nullptr && VantoEngine::IsAlive(iconImage) && iconImage->get_overrideSprite() != icon)
        iconImage->set_overrideSprite(icon);
    auto* badge = VantoEngine::TryCast<VantoEngine::Texture>(jobNotice->GetFlagImage());
    // This one flag decides both whether the badge shows and which height the bar takes below, so
    // the two cannot disagree.
    const bool withBadge = VantoEngine::IsAlive(badge);
    SetActiveIfChanged(badgeObject, withBadge);
    if (withBadge && VantoEngine::IsAlive(badgeImage) && badgeImage->get_texture() != badge)
        badgeImage->set_texture(badge);
    if (progressImage != nullptr)
    {
        VantoEngine::Transform* bar = progressImage->get_transform();
        VantoEngine::Vector3 at = bar->get_localPosition();
        // Only y is replaced; x and z go back as they were read. With yWithBadge 12 and
        // yWithoutBadge 4, losing the badge moves the bar from 12 to 4 once, and later refreshes
        // find it there and write nothing.
        if (const float y = withBadge ? yWithBadge : yWithoutBadge; at.y != y)
        {
            at.y = y;
            bar->set_localPosition(at);
        }
    }
    // The order reports the share still to run, so it is turned round for a bar that fills up:
    // 0.25 left gives 0.75.
    SetProgress(1.0f - order->GetProgress());
    RefreshOwnTooltip();
}

bool ItemJobNotificationIcon::ShowTooltip()
{
    ItemOrder* order = jobNotice != nullptr ? jobNotice->GetOperation() : nullptr;
    TooltipPanel* panel = GetTooltipPanel();
    if (order == nullptr || !VantoEngine::IsAlive(panel))
        return NotificationIcon::ShowTooltip();
    const int32_t daysLeft = order->GetDaysLeft();
    // Tested before the panel is cleared, so a refused tooltip leaves the panel untouched. 0 days
    // still shows a line; -1 does not.
    if (daysLeft < 0)
        return false;
    panel->Clear();
    panel->ShowText(scriptrt::StringNew(""));
    const ItemRegistryEntry* entry = order->entry;
    scriptrt::String* name = entry != nullptr ? entry->GetDisplayName() : nullptr;
    // The entry's description stands in when the display name is null or empty.
    if (ScreenText::IsNullOrEmpty(name) && entry != nullptr)
        name = entry->description;
    panel->AddLine(name != nullptr ? name : scriptrt::StringNew(""), nullptr, false);
    panel->AddLine(ScreenText::Fill(Keys::kItemJobIconDaysFormat, ScreenText::Chars(ScreenText::Number(daysLeft)),
                                    ScreenText::Chars(lineText)),
                   nullptr, false);
    return true;
}

SCRIPTRT_CLASS(ItemJobNotificationIcon, "Game.dll", "Game", "ItemJobNotificationIcon", NotificationIcon)
{
    using Self = ItemJobNotificationIcon;
    c.AddField("yWithBadge", &Self::yWithBadge);
    c.AddField("yWithoutBadge", &Self::yWithoutBadge);
    c.AddField("badgeObject", &Self::badgeObject);
    c.AddField("badgeImage", &Self::badgeImage);
    c.AddField("lineKey", &Self::lineKey);
}
} // namespace Game
