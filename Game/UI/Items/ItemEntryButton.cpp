/*
 * Connects one item entry to a clickable row through two subscriptions: the base view's handler on
 * the followed entry, and an optional handler on a module that reports changes of its entries.
 * Both end in Refresh, which passes through the base view to this class's ApplyDisplayType and
 * then sets the running marker. SetEntry and BindDefinition fill the row. A click goes to the
 * selected listeners. Each handler is registered with the button as its context, so it has to be
 * removed with that same pair.
 */
#include "Game/UI/Items/ItemEntryButton.h"

#include <algorithm>

#include "Game/Modules/NationItemModule.h"
#include "Game/Rules/Items/ItemNode.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Items/ItemTreeLayout.h"
#include "Game/UI/Items/ItemTreeWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// The items a tree opens under an item are its successors: the ones that depend on it.
bool ButtonDependsOn(const NationItemEntry* dependent, const NationItemEntry* item)
{
    // The link is stored on the item as ids, so the dependent is matched by identifier and not by
    // pointer. OnEntryChanged calls this both ways round, since each entry lists only its
    // successors.
    const GameList<int32_t>& ids = item->successorIds;
    return std::find(ids.begin(), ids.end(), dependent->GetIdentifier()) != ids.end();
}
} // namespace

void ItemEntryButton::SetEntry(NationItemEntry* shown)
{
    if (shown == nullptr)
        return;
    // From here entry is set, so the lines below read it without a check. Follow also drops the
    // handler on a different earlier entry.
    Follow(shown);
    if (nameText != nullptr)
        nameText->set_text(entry->GetDisplayName());
    if (icon != nullptr && entry->GetIcon() != nullptr)
        icon->set_sprite(entry->GetIcon());
    // The true fills each row from its action; BindDefinition passes false, as it has no entry to
    // fill them from.
    RebuildActionRows(entry->GetEffects(), true);
    // A fresh entry is shown in its own state, whatever the earlier one left applied.
    displayType = -1;
    Refresh();
    if (inProgressMarker == nullptr)
        return;
    // Reached only by a button that has a running marker. The window and its layout are each
    // tested for being alive, so a closed or absent tree ends the method quietly.
    PanelManager* panels = PanelManager::GetInstance();
    auto* window =
        VantoEngine::IsAlive(panels) ? VantoEngine::TryCast<ItemTreeWindow>(panels->GetItemMapWindow()) : nullptr;
    if (VantoEngine::IsAlive(window) && VantoEngine::IsAlive(window->GetCurrentLayout()))
        window->GetCurrentLayout()->RaiseChanged();
}

void ItemEntryButton::Refresh()
{
    // The base call reaches the ApplyDisplayType of this class through virtual dispatch, so colour
    // and revoke marker are done before the running marker.
    ItemEntryView::Refresh();
    // Told on every change of the entry: the marker goes when the job ends, not only at the next bind.
    if (entry != nullptr)
        SetActiveIfChanged(inProgressMarker, entry->GetStatus() == NationItemEntry::kStatusRunning);
}

void ItemEntryButton::BindDefinition(ItemNode* definition)
{
    if (definition == nullptr)
        return;
    // Comes first so that a later change of the former entry can't repaint a row that now shows a
    // definition.
    Unbind();
    if (nameText != nullptr)
        nameText->set_text(definition->key);
    if (icon != nullptr)
        icon->set_sprite(VantoEngine::TryCast<VantoEngine::Sprite>(definition->iconObject));
    RebuildActionRows(definition->actions, false);
}

void ItemEntryButton::OnEntryChanged(NationItemEntry* other)
{
    if (other == nullptr || entry == nullptr)
        return;
    // Neighbours count in both directions: with A leading to B, a change of A refreshes B's button
    // and a change of B refreshes A's.
    if (other == entry || ButtonDependsOn(entry, other) || ButtonDependsOn(other, entry))
        Refresh();
}

void ItemEntryButton::FollowModule(NationItemModule* items)
{
    // Stopping first keeps the handler on one module at a time. A null module therefore just ends
    // the following.
    StopFollowingModule();
    if (items == nullptr)
        return;
    followedModule = items;
    items->AddEntryChangedHandler(&OnModuleEntryChanged, this);
}

void ItemEntryButton::StopFollowingModule()
{
    if (followedModule != nullptr)
        followedModule->RemoveEntryChangedHandler(&OnModuleEntryChanged, this);
    followedModule = nullptr;
}

void ItemEntryButton::OnDestroy()
{
    // The module is let go before the base method unbinds the entry, so neither keeps this button
    // as a context.
    StopFollowingModule();
    ItemEntryView::OnDestroy();
}

void ItemEntryButton::OnModuleEntryChanged(ItemRegistryEntry* changed, void* context)
{
    auto* button = static_cast<ItemEntryButton*>(context);
    // A row destroyed without being told to stop lets go of the module here.
    if (!VantoEngine::IsAlive(button))
    {
        if (NationItemModule* items = button->followedModule)
            items->RemoveEntryChangedHandler(&OnModuleEntryChanged, context);
        button->followedModule = nullptr;
        return;
    }
    // The cast is valid only after IsItemLike, because the module reports its changes as the more
    // general registry entry.
    if (changed != nullptr && changed->IsItemLike())
        button->OnEntryChanged(static_cast<NationItemEntry*>(changed));
}

void ItemEntryButton::AddChildRow(ItemEntryButton* row)
{
    if (row == nullptr)
        return;
    // The list belongs to the base view, whose SetExpanded walks it; it is created with the first
    // child row.
    if (nestedViews == nullptr)
        nestedViews = scriptrt::List<ItemEntryView*>::New();
    nestedViews->Add(row);
    SetActiveIfChanged(childRowsToggle, true);
    // A row joins its parent shown or hidden as the parent's rows are.
    SetActiveIfChanged(row->get_gameObject(), expanded);
}

void ItemEntryButton::ApplyDisplayType(int32_t type)
{
    if (entry == nullptr)
        return;
    displayType = type;
    // The range test matters because BackgroundOf gives the open colour for any value it doesn't
    // know: a type of -1 would otherwise repaint the button.
    if (background != nullptr && type >= 0 && type <= NationItemEntry::kStatusLocked)
        background->set_color(BackgroundOf(type));
    RefreshRevokeMarker();
}

void ItemEntryButton::OnClick()
{
    if (entry == nullptr)
        return;
    // The loop runs over a copy, so a handler may add or remove listeners, itself included,
    // without invalidating the iteration.
    const std::vector<SelectedListener> listeners = selectedListeners;
    for (const SelectedListener& listener : listeners)
        listener.handler(entry, listener.context);
}

void ItemEntryButton::AddSelectedHandler(SelectedHandler handler, void* context)
{
    // Removing the same pair first means a repeated registration is called once per click, and
    // moves to the end of the order.
    RemoveSelectedHandler(handler, context);
    selectedListeners.push_back({handler, context});
}

void ItemEntryButton::RemoveSelectedHandler(SelectedHandler handler, void* context)
{
    std::erase_if(selectedListeners, [&](const SelectedListener& listener)
                  { return listener.handler == handler && listener.context == context; });
}

SCRIPTRT_CLASS(ItemEntryButton, "Game.dll", "Game", "ItemEntryButton", ItemEntryView)
{
    using Self = ItemEntryButton;
    c.AddField("inProgressMarker", &Self::inProgressMarker);
    c.AddField("treeNode", &Self::treeNode);
    c.AddField("childRowsToggle", &Self::childRowsToggle);
    c.AddMethod<&ItemEntryButton::OnClick>("OnClick");
    c.AddMethod<&ItemEntryButton::OnDestroy>("OnDestroy");
}
} // namespace Game
