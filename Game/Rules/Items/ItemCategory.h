#pragma once

// The authored item trees of a scenario: each category holds a tree of item nodes and turns it into
// nation item templates of the session's registry at start (identifiers in pre-order from the
// category's first id); the scenario's item data lists the categories and the slot count, and is
// checked when it is loaded. A tree is stored as its nodes in pre-order, each with its level: nested,
// the engine's serializer would cut it a few levels down; the category links the tree again from that
// list when it is read and makes the list from the tree when it is written.

#include <cstdint>
#include <string>
#include <vector>

#include "Game/Model/Base/GameList.h"
#include "ScriptingAPI/Scenes/Resources.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class GameObject;
} // namespace VantoEngine

namespace Game
{
class ItemCategoryView;
class ItemNode;
class ItemRegistry;
class NationItemEntry;

class ItemCategory : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ItemCategory)
public:
    static ItemCategory* New();

    int32_t order = 0;
    scriptrt::String* key = nullptr; // the designer text that names the category
    scriptrt::String* displayName = nullptr;
    scriptrt::String* nameKey = nullptr;
    int32_t designerValue = 0;
    scriptrt::String* iconName = nullptr;
    bool flag = false; // the tree's flag: the roots' inherited flag
    int32_t categoryValue = 0;
    // The tree's top-level nodes: linked from `nodes`, not stored.
    scriptrt::List<ItemNode*>* rootNodes = nullptr;
    // Stored, and what descriptions give: every node in pre-order with its level.
    scriptrt::List<ItemNode*>* nodes = nullptr;
    bool shown = true;
    int32_t nextId = 0;

    // Levels a tree may have (top-level nodes are at level 0).
    static constexpr int32_t kMaximumLevels = 64;

    // The engine's serializer: the stored list from the tree before the category is written; the tree
    // from the stored list after it is read (a node whose level cannot follow the node before it is
    // left out, and the load-time check names it).
    void OnBeforeSerialize();
    void OnAfterDeserialize();

    void LocalizeName();
    // The tree's templates appended to the registry's item list, identifiers from firstId in pre-order.
    void RegisterEntries(ItemRegistry& registry, int32_t firstId, scriptrt::String* parentKey);
    // The first node of the key in pre-order; null when none.
    ItemNode* FindNode(const scriptrt::String* key) const;
    int32_t CountNodes() const;
    // The view's title and icon from the category, then a row per top-level node, each followed by its
    // children's rows while it is open.
    void FillView(ItemCategoryView& view) const;
    static int32_t CompareByOrder(const ItemCategory* a, const ItemCategory* b);

private:
    GameList<int32_t> RegisterChildren(ItemRegistry& registry, ItemNode* node, NationItemEntry* parent, int32_t depth);
};

// A position bracket: nations at a list position below the upper position receive the value.
struct PositionBracket
{
    int32_t upperPosition = 0;
    int32_t value = 0;
};

// One choice of the item list's filters: its name, its icon and the tag it asks for (0: no filter).
class ItemFilterDefinition : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ItemFilterDefinition)
public:
    static ItemFilterDefinition* New();

    scriptrt::String* nameKey = nullptr;
    scriptrt::String* iconName = nullptr;
    int32_t tag = 0;
};

// A data asset the data tool writes under a resource path (its scenario holds the path); the item tree
// window's pages, which the scene builders make, belong to the scenario's scene instead.
class ScenarioItemData : public VantoEngine::ScriptableObject
{
    SCRIPTRT_MANAGED_CLASS(ScenarioItemData)
public:
    static ScenarioItemData* New();

    int32_t slotCount = 3;
    scriptrt::List<ItemCategory*>* categories = nullptr;
    scriptrt::String* popupTitleKey = nullptr;
    scriptrt::String* popupMessageKey = nullptr;
    scriptrt::String* popupThirdKey = nullptr;
    scriptrt::String* parentKey = nullptr;
    GameList<PositionBracket> brackets;
    scriptrt::List<ItemFilterDefinition*>* filters = nullptr;

    // The category of the key (the item tree window's tree id); null when none.
    ItemCategory* FindCategory(const scriptrt::String* key) const;

    // Every category's tree into the registry (category i from 2000 + 500 i), and the base slot count.
    void BuildTrees(ItemRegistry& registry) const;
    // Load-time checks: empty or repeated node keys within a category, prerequisite and exclusive keys
    // that name no node (reported with the item's name), categories of 500 nodes or more.
    void Validate(std::vector<std::string>& problems) const;
};
} // namespace Game
