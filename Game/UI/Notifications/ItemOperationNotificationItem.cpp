/*
 * Splits the work by how often it is needed: SetNotification and Refresh set the pictures and the
 * tooltip's title, while the engine's Update runs the tooltip timer and moves the bar. Both sides
 * read the kept order notice, and until one has been kept Refresh and UpdateProgress do nothing.
 */
#include "Game/UI/Notifications/ItemOperationNotificationItem.h"

#include "Game/Rules/Items/ItemOrder.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"
#include "Game/Rules/Notifications/ItemOperationNotification.h"
#include "Game/UI/Foundation/HoverTooltip.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/RawImage.h"

namespace Game
{
void ItemOperationNotificationItem::SetNotification(Notification* shown)
{
    NotificationItem::SetNotification(shown);
    if (auto* operation = dynamic_cast<ItemOperationNotification*>(shown))
        operationNotification = operation;
    Refresh();
}

void ItemOperationNotificationItem::Refresh()
{
    if (operationNotification == nullptr)
        return;
    auto* icon = dynamic_cast<VantoEngine::Sprite*>(operationNotification->GetIcon());
    auto* flag = dynamic_cast<VantoEngine::Texture*>(operationNotification->GetFlagImage());
    if (VantoEngine::IsAlive(flag))
    {
        // The entry's icon goes to entryIconWidget in this layout, so the item's own icon is
        // emptied to keep it from showing twice.
        SetIcon(nullptr);
        if (VantoEngine::IsAlive(flagWidget))
        {
            // Needed because the branch without a flag switches this object off.
            flagWidget->get_gameObject()->SetActive(true);
            flagWidget->set_texture(flag);
        }
        if (VantoEngine::IsAlive(entryIconWidget))
            entryIconWidget->set_sprite(icon);
    }
    else
    {
        SetIcon(icon);
        if (VantoEngine::IsAlive(flagWidget))
            flagWidget->get_gameObject()->SetActive(false);
    }
    // Looked up on first use, and again if the kept component has died.
    if (!VantoEngine::IsAlive(hoverTip))
        hoverTip = GetComponent<HoverTooltip>();
    if (!VantoEngine::IsAlive(hoverTip))
        return;
    hoverTip->Clear();
    const ItemOrder* order = operationNotification->GetOperation();
    hoverTip->SetHeader(order != nullptr && order->entry != nullptr ? order->entry->GetDisplayName() : nullptr);
}

void ItemOperationNotificationItem::Update()
{
    UpdateTooltipTimer();
    UpdateProgress();
}

void ItemOperationNotificationItem::UpdateProgress()
{
    ItemOrder* order = operationNotification != nullptr ? operationNotification->GetOperation() : nullptr;
    // The share still to run goes in unchanged, so the bar shrinks: 0.25 left fills a quarter.
    if (order != nullptr && VantoEngine::IsAlive(progressBar))
        progressBar->set_fillAmount(order->GetProgress());
}

SCRIPTRT_CLASS(ItemOperationNotificationItem, "Game.dll", "Game", "ItemOperationNotificationItem", NotificationItem)
{
    using Self = ItemOperationNotificationItem;
    c.AddField("progressBar", &Self::progressBar);
    c.AddField("flagWidget", &Self::flagWidget);
    c.AddField("entryIconWidget", &Self::entryIconWidget);
    // Registered by name because the engine calls it; no method of this class does.
    c.AddMethod<&Self::Update>("Update", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
}
} // namespace Game
