#pragma once

// An item entry view as a button of the tree screens: a tap raises its selected listeners with the
// entry instead of the view's start/revoke flow, its background follows the entry's state, and an
// optional marker shows while the entry runs. It follows its entry's changes and, told of any entry of
// the module that changed, refreshes when that entry is its own or related to it. Main thread only.

#include <vector>

#include "Game/UI/Items/ItemEntryView.h"

namespace Game
{
class ItemRegistryEntry;
class NationItemModule;

class ItemEntryButton : public ItemEntryView
{
    SCRIPTRT_MANAGED_CLASS(ItemEntryButton)
public:
    using SelectedHandler = EntryHandler;

    // Scene data.
    VantoEngine::GameObject* inProgressMarker = nullptr;
    VantoEngine::GameObject* childRowsToggle = nullptr; // shown once the button has a child row
    // State: set by a tree page that holds the button.
    bool treeNode = false;

    // Nothing for a null entry; else the entry followed (the earlier one no longer), its name, icon and
    // action rows, and its state shown. A running-marker button also asks the open tree's page to
    // refresh its nodes (a job started or ended changes what its neighbours offer).
    void SetEntry(NationItemEntry* shown);
    void Bind(NationItemEntry* shown) override { SetEntry(shown); }
    // The view's refresh, then the running marker shown exactly while the entry runs.
    void Refresh() override;
    // The item's key, icon and action rows (not filled) before any nation's entry is bound.
    void BindDefinition(ItemNode* definition) override;
    // The module's entry-changed listener: a refresh when the changed entry is this one, depends on it,
    // or is one it depends on.
    void OnEntryChanged(NationItemEntry* other);
    // Told of every entry change of the module (the earlier module's no longer), until told to stop.
    void FollowModule(NationItemModule* items);
    void StopFollowingModule();
    // The module and the entry let go.
    void OnDestroy();
    // A row shown and hidden with this one (see SetExpanded).
    void AddChildRow(ItemEntryButton* row);
    int32_t GetChildRowCount() const { return nestedViews != nullptr ? nestedViews->Count() : 0; }
    // The background by state (0 and 1 open, 2 done, 3 and 4 reverted) and the revoke marker.
    void ApplyDisplayType(int32_t type) override;
    // The selected listeners with the entry, when any is set.
    void OnClick() override;

    void AddSelectedHandler(SelectedHandler handler, void* context);
    void RemoveSelectedHandler(SelectedHandler handler, void* context);
    bool HasSelectedHandler() const { return !selectedListeners.empty(); }

private:
    struct SelectedListener
    {
        SelectedHandler handler = nullptr;
        void* context = nullptr;
    };
    std::vector<SelectedListener> selectedListeners;
    NationItemModule* followedModule = nullptr;
    static void OnModuleEntryChanged(ItemRegistryEntry* changed, void* context);
};
} // namespace Game
