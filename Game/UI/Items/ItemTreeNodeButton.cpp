/*
 * Picks the sprites and the tint of a node button from the display type it is given.
 * ApplyDisplayType chooses one of three sets, lets an uncompleted parent item override the open
 * set, then tints the images. appliedSprites, lastCanStart and tinted remember what the images
 * show, so a repeated call with nothing changed sets neither sprites nor colour.
 */
#include "Game/UI/Items/ItemTreeNodeButton.h"

#include "Game/Model/Nations/Nation.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Rules/Items/ItemNode.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Graphics/Image.h"

namespace Game
{
namespace
{
const VantoEngine::Color kNodeWhite{1.0f, 1.0f, 1.0f, 1.0f};

void NodeSetSprite(VantoEngine::UI::Image* image, VantoEngine::Sprite* sprite)
{
    // A missing sprite leaves the image with the one it has.
    if (image != nullptr && sprite != nullptr)
        image->set_sprite(sprite);
}
} // namespace

ItemStateSprites* ItemStateSprites::New()
{
    return static_cast<ItemStateSprites*>(scriptrt::ObjectNew(StaticClass()));
}

void ItemStateSprites::ApplyTo(VantoEngine::UI::Image* a, VantoEngine::UI::Image* b, VantoEngine::UI::Image* c) const
{
    NodeSetSprite(a, first);
    NodeSetSprite(b, second);
    NodeSetSprite(c, third);
}

void ItemTreeNodeButton::ApplyDisplayType(int32_t type)
{
    if (entry == nullptr)
        return;
    displayType = type;
    const ItemStateSprites* chosen = type == 2 ? doneSprites : (type == 0 || type == 1 ? openSprites : otherSprites);
    if (chosen == openSprites && entry->GetData() != nullptr)
    {
        // Under a parent item not yet completed the item is not open to the player.
        Nation* owner = entry->GetNation();
        NationItemModule* items = owner != nullptr ? NationItemModule::Of(owner->GetItemModule()) : nullptr;
        // A type 0 item whose parent has any status but completed ends with otherSprites, and so
        // skips the start test below. With no parent entry found it stays open.
        const NationItemEntry* parent = items != nullptr ? items->FindState(entry->GetData()->parentKey) : nullptr;
        if (parent != nullptr && parent->GetStatus() != NationItemEntry::kStatusCompleted)
            chosen = otherSprites;
    }
    // A chosen set that is null leaves the earlier sprites and appliedSprites as they are.
    if (chosen != appliedSprites && chosen != nullptr)
    {
        chosen->ApplyTo(firstImage, secondImage, thirdImage);
        appliedSprites = chosen;
    }
    RefreshRevokeMarker();
    if (type == 0 && chosen == openSprites)
    {
        Nation* player = GetSessionPlayerNation();
        canStart = player != nullptr && entry->CanStart(player);
        // forceTint starts true, so the first call to get here colours the images even if canStart
        // equals the initial lastCanStart. After that only a change does.
        if (canStart != lastCanStart || forceTint)
        {
            Tint(canStart ? kNodeWhite : disabledTint);
            lastCanStart = canStart;
            forceTint = false;
            tinted = !canStart;
        }
    }
    else if (tinted || forceTint)
    {
        // Leaving the startable state puts white back. lastCanStart returns to true to match, so
        // an item that later cannot start counts as a change and gets disabledTint again.
        Tint(kNodeWhite);
        tinted = false;
        forceTint = false;
        lastCanStart = true;
    }
}

void ItemTreeNodeButton::Tint(VantoEngine::Color colour)
{
    for (VantoEngine::UI::Image* image : {firstImage, secondImage, thirdImage})
        if (image != nullptr)
            image->set_color(colour);
}

SCRIPTRT_CLASS(ItemStateSprites, "Game.dll", "Game", "ItemStateSprites", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("first", &ItemStateSprites::first);
    c.AddField("second", &ItemStateSprites::second);
    c.AddField("third", &ItemStateSprites::third);
}

SCRIPTRT_CLASS(ItemTreeNodeButton, "Game.dll", "Game", "ItemTreeNodeButton", ItemEntryButton)
{
    using Self = ItemTreeNodeButton;
    // Only the scene data is registered; the state fields start from their initial values in the
    // class.
    c.AddField("openSprites", &Self::openSprites);
    c.AddField("doneSprites", &Self::doneSprites);
    c.AddField("otherSprites", &Self::otherSprites);
    c.AddField("firstImage", &Self::firstImage);
    c.AddField("secondImage", &Self::secondImage);
    c.AddField("thirdImage", &Self::thirdImage);
    c.AddField("disabledTint", &Self::disabledTint);
}
} // namespace Game
