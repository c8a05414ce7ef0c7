/*
 * Turns a list record into a visible row and keeps it current between list rebuilds. SetRecord
 * takes the definition from the record, finds the player's entry by its key and follows that
 * entry; each later change then comes through OnEntryChanged, which recolours the row and renews
 * its name and icon. At most one entry is followed at a time, and OnDestroy lets go of it.
 */
#include "Game/UI/Items/ItemListRow.h"

#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/Rules/Items/ItemNode.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Items/ItemListView.h"
#include "Game/UI/Items/ItemTreeWindow.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
void ItemListRow::SetItem(scriptrt::ManagedObject* item)
{
    // The item must be an ItemListRecord or null, as the cast below is unchecked. The value passed
    // on is the one already held, so it stays unchanged.
    SortedListRow::SetItem(item);
    SetRecord(static_cast<ItemListRecord*>(item), value);
}

void ItemListRow::Follow(NationItemEntry* next)
{
    // Removing before adding means following the same entry again still leaves one registration.
    // Both calls must use the same function and context pair.
    if (entry != nullptr)
        entry->RemoveChangedHandler(&OnEntryChanged, this);
    entry = next;
    if (entry != nullptr)
        entry->AddChangedHandler(&OnEntryChanged, this);
}

void ItemListRow::SetRecord(ItemListRecord* record, int32_t shownValue)
{
    value = shownValue;
    if (record == nullptr)
    {
        if (entry != nullptr)
            ApplyColour(entry->GetStatus());
        ShowNameAndIcon();
        return;
    }
    definition = record->definition;
    Nation* player = GetSessionPlayerNation();
    NationItemModule* items = player != nullptr ? NationItemModule::Of(player->GetItemModule()) : nullptr;
    // With no player, module or definition this follows null, so the row stops hearing the earlier
    // entry.
    Follow(items != nullptr && definition != nullptr ? items->FindState(definition->key) : nullptr);
    if (entry != nullptr)
        ApplyColour(entry->GetStatus());
    ShowNameAndIcon();
}

void ItemListRow::ShowNameAndIcon()
{
    if (definition == nullptr)
        return;
    if (nameText != nullptr)
        nameText->set_text(ItemListRecord::GetDisplayName(definition));
    if (icon != nullptr && entry != nullptr && entry->GetIcon() != nullptr)
        icon->set_sprite(entry->GetIcon());
}

void ItemListRow::OnEntryChanged(NationItemEntry* changed, void* context)
{
    auto* row = static_cast<ItemListRow*>(context);
    // The context may be a row already destroyed. The handler is then removed through the entry
    // that called, without reading any member of the row.
    if (!VantoEngine::IsAlive(row))
    {
        changed->RemoveChangedHandler(&OnEntryChanged, context);
        return;
    }
    row->ApplyColour(changed->GetStatus());
    row->ShowNameAndIcon();
}

void ItemListRow::ApplyColour(int32_t status)
{
    if (background == nullptr)
        return;
    Nation* player = GetSessionPlayerNation();
    // Startable now as far as the player goes: unlocked, the action points, the stage points and the
    // prerequisites.
    const bool available = entry != nullptr && player != nullptr && entry->IsAvailable() &&
                           entry->CanAffordPrimary(player) && entry->MeetsRequirement(player) &&
                           entry->PrerequisitesDone();
    // Completed is tested first, so a finished item keeps its colour even if it couldn't be
    // started now. Status 0 with a prerequisite open gives the unavailable colour, and the same
    // status with every check passed gives the available one. A startable item in a status not
    // named here keeps its colour. NoExclusiveStarted is reached only when available holds, which
    // guarantees an entry.
    if (status == NationItemEntry::kStatusCompleted)
        background->set_color(completedColour);
    else if (!available || !entry->NoExclusiveStarted() || status == 3 || status == 4)
        background->set_color(unavailableColour);
    else if (status == 0 || status == 1)
        background->set_color(availableColour);
}

void ItemListRow::OnClick()
{
    // The panel closes first and even for a row without a definition. If the manager is gone or
    // the window isn't an ItemTreeWindow, closing it is all the tap does.
    if (VantoEngine::IsAlive(ownerPanel))
        ownerPanel->Hide();
    if (definition == nullptr)
        return;
    PanelManager* panels = PanelManager::GetInstance();
    auto* tree =
        VantoEngine::IsAlive(panels) ? VantoEngine::TryCast<ItemTreeWindow>(panels->GetItemMapWindow()) : nullptr;
    if (VantoEngine::IsAlive(tree))
        tree->FocusOnKey(definition->key);
}

void ItemListRow::OnDestroy()
{
    // Otherwise the entry would hold a pointer to the dead row until its next change.
    Follow(nullptr);
}

SCRIPTRT_CLASS(ItemListRow, "Game.dll", "Game", "ItemListRow", SortedListRow)
{
    using Self = ItemListRow;
    c.AddField("nameText", &Self::nameText);
    c.AddField("icon", &Self::icon);
    c.AddField("background", &Self::background);
    c.AddField("availableColour", &Self::availableColour);
    c.AddField("unavailableColour", &Self::unavailableColour);
    c.AddField("completedColour", &Self::completedColour);
    c.AddField("ownerPanel", &Self::ownerPanel);
    c.AddMethod<&Self::OnClick>("OnClick");
    c.AddMethod<&Self::OnDestroy>("OnDestroy");
}

bool ItemListActionFilterRow::HasActionOfKind(int32_t kind) const
{
    scriptrt::List<NationActionDefinition*>* actions = entry != nullptr ? entry->GetEffects() : nullptr;
    // A null action list ends the loop at once, and null elements are skipped.
    for (int32_t i = 0; actions != nullptr && i < actions->Count(); ++i)
        if (const NationActionDefinition* action = (*actions)[i]; action != nullptr && action->kind == kind)
            return true;
    return false;
}

SCRIPTRT_CLASS(ItemListActionFilterRow, "Game.dll", "Game", "ItemListActionFilterRow", ItemListRow) {}
} // namespace Game
