#include "Game/UI/Items/ItemTreeNodeButton.h"

#include <algorithm>

#include "Game/Model/Nations/Nation.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Rules/Items/ItemNode.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
const VantoEngine::Color kNodeWhite{1.0f, 1.0f, 1.0f, 1.0f};

void NodeSetSprite(VantoEngine::UI::Image* image, VantoEngine::Sprite* sprite)
{
    if (image != nullptr && sprite != nullptr)
        image->set_sprite(sprite);
}

bool NodeListHolds(const GameList<NationItemEntry*>& list, const NationItemEntry* entry)
{
    return std::find(list.begin(), list.end(), entry) != list.end();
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

void ItemTreeNodeButton::SetEntry(NationItemEntry* shown)
{
    // The view's bind follows the entry (letting go of the earlier one) and refreshes through the
    // node's own display operation; a node has no cost rows, so only its name and icon are written.
    Bind(shown);
}

void ItemTreeNodeButton::BindDefinition(ItemNode* definition)
{
    if (definition == nullptr)
        return;
    if (nameText != nullptr)
        nameText->set_text(definition->key);
}

void ItemTreeNodeButton::OnEntryChanged(NationItemEntry* other)
{
    if (other == nullptr || entry == nullptr)
        return;
    if (other == entry || NodeListHolds(other->dependents, entry) || NodeListHolds(entry->dependents, other))
        Refresh();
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
        const NationItemEntry* parent = items != nullptr ? items->FindState(entry->GetData()->parentKey) : nullptr;
        if (parent != nullptr && parent->GetStatus() != NationItemEntry::kStatusCompleted)
            chosen = otherSprites;
    }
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

void ItemTreeNodeButton::OnClick()
{
    if (entry == nullptr)
        return;
    const std::vector<SelectedListener> listeners = selectedListeners;
    for (const SelectedListener& listener : listeners)
        listener.handler(entry, listener.context);
}

void ItemTreeNodeButton::AddSelectedHandler(SelectedHandler handler, void* context)
{
    RemoveSelectedHandler(handler, context);
    selectedListeners.push_back({handler, context});
}

void ItemTreeNodeButton::RemoveSelectedHandler(SelectedHandler handler, void* context)
{
    std::erase_if(selectedListeners, [&](const SelectedListener& listener)
                  { return listener.handler == handler && listener.context == context; });
}

SCRIPTRT_CLASS(ItemStateSprites, "Game.dll", "Game", "ItemStateSprites", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("first", &ItemStateSprites::first);
    c.AddField("second", &ItemStateSprites::second);
    c.AddField("third", &ItemStateSprites::third);
}

SCRIPTRT_CLASS(ItemTreeNodeButton, "Game.dll", "Game", "ItemTreeNodeButton", ItemEntryView)
{
    using Self = ItemTreeNodeButton;
    c.AddField("openSprites", &Self::openSprites);
    c.AddField("doneSprites", &Self::doneSprites);
    c.AddField("otherSprites", &Self::otherSprites);
    c.AddField("firstImage", &Self::firstImage);
    c.AddField("secondImage", &Self::secondImage);
    c.AddField("thirdImage", &Self::thirdImage);
    c.AddField("disabledTint", &Self::disabledTint);
    c.AddField("treeNode", &Self::treeNode);
    c.AddMethod<&ItemTreeNodeButton::OnClick>("OnClick");
}
} // namespace Game
