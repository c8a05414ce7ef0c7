#pragma once

// One tree of the item tree browser as nested rows: each row an item button bound to the player's
// entry of its item, in the tree's order, hidden items left out with their subtrees. A child row hangs
// from its parent row, which shows and hides it; only the top-level rows listen to the panel's row
// refresh event. Every row follows the player's module's entry changes itself. Main thread only: the
// refresh event is a plain list, copied before it is raised so a listener may leave while it is told.

#include <cstdint>
#include <vector>

#include "Game/UI/Foundation/NationComponent.h"

namespace VantoEngine
{
class Transform;
namespace UI
{
class Image;
class Text;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class ItemCategory;
class ItemEntryButton;
class ItemNode;
class ItemRegistryEntry;
class NationItemModule;

class ItemTreeListPanel : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(ItemTreeListPanel)
public:
    using RowRefreshHandler = void (*)(void* context);

    // Scene data.
    VantoEngine::UI::Text* titleText = nullptr;
    VantoEngine::UI::Image* icon = nullptr;
    VantoEngine::GameObject* rowPrefab = nullptr; // carries an ItemEntryButton
    VantoEngine::Transform* rowContainer = nullptr;
    // State: every row made, whatever its depth, in the order made (depth first).
    scriptrt::List<ItemEntryButton*>* rows = nullptr;

    // Nothing without a row prefab; else the rows made afresh for the tree under its title.
    void Show(ItemCategory* tree);
    // A row per shown definition, in order, under the parent row (top level without one), each followed
    // by its children's rows.
    void BuildRows(scriptrt::List<ItemNode*>* definitions, ItemEntryButton* parent);
    // Every row's state shown afresh.
    void Refresh() override;
    void ToggleContainer();
    void SetContainerVisible(bool visible);

    void AddRowRefreshHandler(RowRefreshHandler handler, void* context);
    void RemoveRowRefreshHandler(RowRefreshHandler handler, void* context);
    void RaiseRowRefresh();
    int32_t GetRowRefreshListenerCount() const { return static_cast<int32_t>(rowRefreshListeners.size()); }
    // The row of the entry; null when none.
    ItemEntryButton* FindRow(const ItemRegistryEntry* entry) const;
    int32_t GetRowCount() const { return rows != nullptr ? rows->Count() : 0; }
    void OnDestroy();

private:
    struct RowRefreshListener
    {
        RowRefreshHandler handler = nullptr;
        void* context = nullptr;
    };
    // The rows made so far taken off the module's events and destroyed.
    void ClearRows();
    std::vector<RowRefreshListener> rowRefreshListeners;
};
} // namespace Game
