/*
 * Builds and keeps the rows of one item tree. Show clears the old rows and starts BuildRows at the
 * root nodes; BuildRows makes a row, binds it to the player's entry and calls itself for the
 * children with that row as parent. Refresh goes straight through the rows list, while
 * RaiseRowRefresh reaches rows through their listeners. ClearRows empties both, because the
 * listeners hold plain pointers to rows.
 */
#include "Game/UI/Items/ItemTreeListPanel.h"

#include <algorithm>

#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Rules/Items/ItemCategory.h"
#include "Game/Rules/Items/ItemNode.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "Game/UI/Items/ItemEntryButton.h"
#include "Game/UI/Items/ItemTreePanel.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// The context is the row given to AddRowRefreshHandler in BuildRows. RaiseRowRefresh works on a
// copy, so a row destroyed by an earlier listener can still be told here; hence the check.
void RefreshTopRow(void* context)
{
    auto* row = static_cast<ItemEntryButton*>(context);
    if (VantoEngine::IsAlive(row))
        row->Refresh();
}

// A tapped row asks for its item's start or revoke through the cost dialog.
void ListRowSelected(NationItemEntry* entry, void*)
{
    ItemTreeRow::OpenStartOrRevoke(GameSession::GetPlayerNationStatic(), entry);
}
} // namespace

void ItemTreeListPanel::Show(ItemCategory* tree)
{
    // Checked before ClearRows, so a call with no tree leaves the present rows and title in place.
    if (rowPrefab == nullptr || tree == nullptr)
        return;
    ClearRows();
    if (titleText != nullptr)
        titleText->set_text(TextTable::LookUp(tree->nameKey));
    BuildRows(tree->rootNodes, nullptr);
}

void ItemTreeListPanel::BuildRows(scriptrt::List<ItemNode*>* definitions, ItemEntryButton* parent)
{
    if (definitions == nullptr || rowPrefab == nullptr)
        return;
    if (rows == nullptr)
        rows = scriptrt::List<ItemEntryButton*>::New();
    Nation* player = GameSession::GetPlayerNationStatic();
    NationItemModule* items = player != nullptr ? NationItemModule::Of(player->GetItemModule()) : nullptr;
    std::vector<ItemNode*> ordered;
    for (int32_t i = 0; i < definitions->Count(); ++i)
        if ((*definitions)[i] != nullptr)
            ordered.push_back((*definitions)[i]);
    // Nulls were dropped above, so the comparison gets two real nodes. Nodes that compare as 0
    // keep their order from definitions.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const ItemNode* a, const ItemNode* b) { return ItemNode::CompareByOrder(a, b) < 0; });
    for (ItemNode* definition : ordered)
    {
        if (definition->hidden)
            continue;
        auto* made = VantoEngine::CheckedCast<VantoEngine::GameObject>(
            VantoEngine::Object::Instantiate(rowPrefab, rowContainer != nullptr ? rowContainer : get_transform()));
        made->SetActive(true);
        made->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
        auto* row = made->GetComponent<ItemEntryButton>();
        if (row == nullptr)
            continue;
        // Without a player module, or an entry for this id, the row is bound to null;
        // OpenStartOrRevoke returns early for a null entry.
        NationItemEntry* entry = items != nullptr ? items->FindEntryById(definition->id) : nullptr;
        row->SetEntry(entry);
        row->ApplyIndent(definition->level);
        rows->Add(row);
        row->AddSelectedHandler(&ListRowSelected, nullptr);
        row->FollowModule(items);
        if (parent != nullptr)
            parent->AddChildRow(row);
        else
            AddRowRefreshHandler(&RefreshTopRow, row);
        if (definition->HasChildren())
            BuildRows(definition->children, row);
        // Comes after the recursive call, so that the child rows are attached before this row
        // shows its state.
        row->Refresh();
    }
}

ItemEntryButton* ItemTreeListPanel::FindRow(const ItemRegistryEntry* entry) const
{
    // Compares pointers, not ids. A null entry ends the loop at once, so it never matches a row
    // that is itself bound to null.
    for (int32_t i = 0; entry != nullptr && i < GetRowCount(); ++i)
        if (ItemEntryButton* row = (*rows)[i]; VantoEngine::IsAlive(row) && row->GetEntry() == entry)
            return row;
    return nullptr;
}

void ItemTreeListPanel::Refresh()
{
    for (int32_t i = 0; i < GetRowCount(); ++i)
        if (ItemEntryButton* row = (*rows)[i]; VantoEngine::IsAlive(row))
            row->Refresh();
}

void ItemTreeListPanel::ToggleContainer()
{
    if (rowContainer != nullptr)
        SetContainerVisible(!rowContainer->get_gameObject()->get_activeSelf());
}

void ItemTreeListPanel::SetContainerVisible(bool visible)
{
    if (rowContainer != nullptr)
        rowContainer->get_gameObject()->SetActive(visible);
}

void ItemTreeListPanel::AddRowRefreshHandler(RowRefreshHandler handler, void* context)
{
    // Removing the pair first keeps it in the list once at most; adding it again moves it to the
    // end.
    RemoveRowRefreshHandler(handler, context);
    rowRefreshListeners.push_back({handler, context});
}

void ItemTreeListPanel::RemoveRowRefreshHandler(RowRefreshHandler handler, void* context)
{
    // Both parts must match: the top-level rows share one handler and differ only in context.
    std::erase_if(rowRefreshListeners, [&](const RowRefreshListener& listener)
                  { return listener.handler == handler && listener.context == context; });
}

void ItemTreeListPanel::RaiseRowRefresh()
{
    if (rowRefreshListeners.empty())
        return;
    const std::vector<RowRefreshListener> listeners = rowRefreshListeners;
    for (const RowRefreshListener& listener : listeners)
        listener.handler(listener.context);
}

void ItemTreeListPanel::ClearRows()
{
    rowRefreshListeners.clear();
    for (int32_t i = 0; i < GetRowCount(); ++i)
        if (ItemEntryButton* row = (*rows)[i]; VantoEngine::IsAlive(row))
        {
            // Done before the row is destroyed, so the module is not left telling a row that is
            // gone.
            row->StopFollowingModule();
            VantoEngine::Object::Destroy(row->get_gameObject());
        }
    if (rows != nullptr)
        rows->Clear();
}

void ItemTreeListPanel::OnDestroy()
{
    // Tests for null and not for IsAlive, unlike ClearRows, so rows already destroyed are taken
    // off the module too.
    for (int32_t i = 0; i < GetRowCount(); ++i)
        if (ItemEntryButton* row = (*rows)[i]; row != nullptr)
            row->StopFollowingModule();
}

SCRIPTRT_CLASS(ItemTreeListPanel, "Game.dll", "Game", "ItemTreeListPanel", NationComponent)
{
    using Self = ItemTreeListPanel;
    c.AddField("titleText", &Self::titleText);
    c.AddField("icon", &Self::icon);
    c.AddField("rowPrefab", &Self::rowPrefab);
    c.AddField("rowContainer", &Self::rowContainer);
    c.AddField("rows", &Self::rows);
    c.AddMethod<&Self::ToggleContainer>("ToggleContainer");
    c.AddMethod<&Self::OnDestroy>("OnDestroy");
}
} // namespace Game
