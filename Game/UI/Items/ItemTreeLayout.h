#pragma once

// One page of the item tree window: a rectangle holding a node widget per item of one tree and the
// elbow connectors from each item to its children. Authoring lays it out from the scenario's tree
// (building again keeps what exists); at play the window binds its nodes to the player's entries.
// Main thread only: its changed event is a plain list.

#include <cstdint>
#include <vector>

#include "Game/Model/Base/OrderedMap.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class RectTransform;
} // namespace VantoEngine

namespace Game
{
class ItemCategory;
class ItemNode;
class ItemRegistryEntry;
class ItemTreeCategoryTab;
class ItemEntryButton;
class StageCard;
class ItemTreeWindow;
class NationItemModule;
class ScenarioDefinition;
class ScenarioItemData;
class TreeConnector;

// A node of the page: the item's key and its widget.
class ItemTreeNode : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ItemTreeNode)
public:
    static ItemTreeNode* New(scriptrt::String* key, ItemEntryButton* widget);

    scriptrt::String* key = nullptr;
    ItemEntryButton* nodeWidget = nullptr;
    StageCard* stageCard = nullptr; // stands for the node instead of a widget (focusing finds it)
};

class ItemTreeLayout : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ItemTreeLayout)
public:
    static constexpr const char* kNoScenarioWarning = "The item tree layout has no scenario to build from.";
    static constexpr const char* kNoCatalogWarning = "The item tree layout's scenario has no item trees.";
    static constexpr const char* kNoTreeFormat = "No item tree \"{0}\" in the scenario.";
    static constexpr const char* kNoEntryFormat = "The player has no item \"{0}\" for its tree node.";

    // Scene data.
    ScenarioDefinition* scenario = nullptr;
    ItemEntryButton* nodePrefab = nullptr;
    TreeConnector* connectorPrefab = nullptr;
    scriptrt::String* treeId = nullptr;
    scriptrt::List<TreeConnector*>* connectors = nullptr;             // empty: every connector under the page
    scriptrt::List<ItemEntryButton*>* nodeWidgetsToReplace = nullptr; // empty: every node's widget
    scriptrt::List<ItemTreeNode*>* nodes = nullptr;
    float verticalSpacing = 20.0f;
    float indent = 20.0f;
    // State.
    ScenarioItemData* catalog = nullptr;
    ItemTreeCategoryTab* tab = nullptr;

    void Construct();
    void OnDestroy();

    // ---- Play ----
    // Every node with a widget bound to the player's entry of its key (a warning for a key the player
    // has none of), following the module's entry changes; its taps go to the window's node click.
    void BindToPlayer(ItemTreeWindow* window);
    // Key to node again; on repeated keys the first node in list order.
    void RebuildMap();
    ItemTreeNode* TryGetNode(const scriptrt::String* key);
    // The bound widgets refreshed (a widget raises it when its entry starts or ends).
    void RaiseChanged();

    // ---- Authoring ----
    // The tree of the id laid out from the scenario's catalogue: missing nodes made with their
    // connectors, existing ones left where they are.
    void Build();
    void LayoutNodes(scriptrt::List<ItemNode*>* definitions, ItemTreeNode* parent);
    void AddNode(ItemTreeNode* node);
    // Nodes whose widget is gone or whose key left the tree removed with their widgets.
    void PruneNodes();
    // Every connector (of the list, or under the page) made again from the prefab with the old one's
    // ends and settings; the old one is gone at once.
    void ReplaceConnectors();
    // The widgets of the list that nodes hold (every node's when it is empty) made again from the prefab
    // where the old ones stood, under their names; the nodes and connectors on an old widget take its
    // successor.
    void ReplaceNodeWidgets();
    // Every connector's ends moved onto fresh widgets from the prefab (one per widget they end in), the
    // nodes given those widgets and the old ones gone; then the tree is built again.
    void RemapConnectors();
    // Every node and child object gone.
    void ClearChildren();

    ItemTreeCategoryTab* GetTab() const { return tab; }
    void SetTab(ItemTreeCategoryTab* value) { tab = value; }
    scriptrt::String* GetTreeId() const { return treeId; }
    NationItemModule* GetBoundModule() const { return boundModule; }
    int32_t GetNodeCount() const { return nodes != nullptr ? nodes->Count() : 0; }

private:
    ItemCategory* FindTree();
    bool ResolveCatalog();
    scriptrt::List<TreeConnector*>* ConnectorsInUse();
    // A fresh widget standing where the old one stands, under its name, first among the page's children.
    ItemEntryButton* SuccessorOf(ItemEntryButton* old);
    ItemEntryButton* WidgetHolding(VantoEngine::RectTransform* rect);
    // Every node holding the old widget and every connector ending in it given the fresh one; the old
    // one is gone.
    void HandOver(ItemEntryButton* old, ItemEntryButton* fresh);
    static void OnModuleEntryChanged(ItemRegistryEntry* entry, void* context);
    void Unsubscribe();

    OrderedMap<scriptrt::String*, ItemTreeNode*, ManagedStringHash, ManagedStringEqual> nodeMap;
    bool mapBuilt = false;
    NationItemModule* boundModule = nullptr;
    std::vector<ItemEntryButton*> boundWidgets;
};
} // namespace Game
