/*
 * Turns stored item lists into linked trees and the trees into nation item templates. After a
 * category is read, OnAfterDeserialize links its flat list into rootNodes, and registration,
 * lookup, counting and the view all work on that tree. ScenarioItemData::BuildTrees gives each
 * category its own id range, and RegisterEntries and RegisterChildren number the nodes through the
 * shared nextId counter. Validate compares the stored list with the linked tree, so it needs the
 * linking to have run before it.
 */
#include "Game/Rules/Items/ItemCategory.h"

#include <set>

#include "Game/Data/Keys.h"
#include "Game/Rules/Items/ItemNode.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/Rules/Items/ItemText.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "Game/UI/Items/ItemCategoryView.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Serialization/ISerializationCallbackReceiver.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// Gives null the same result as an empty text, so callers can test for both with empty() and can
// put a missing key into a message.
std::string ItemCategoryText(const scriptrt::String* text)
{
    return text != nullptr ? scriptrt::StringToUTF8(text) : std::string();
}

// Appends the nodes in pre-order and adds to what out already holds. A null list counts as empty,
// which ends the recursion at nodes without a child list.
void ItemCategoryCollectKeys(scriptrt::List<ItemNode*>* nodes, std::vector<const ItemNode*>& out)
{
    for (int32_t i = 0; nodes != nullptr && i < nodes->Count(); ++i)
        if (const ItemNode* node = (*nodes)[i])
        {
            out.push_back(node);
            ItemCategoryCollectKeys(node->children, out);
        }
}

// Rewrites each node's level from its real place in the tree, so levels left from an earlier load
// cannot reach the stored list. Root A with child B and grandchild C, followed by root D, gives A
// 0, B 1, C 2, D 0.
void ItemCategoryFlatten(scriptrt::List<ItemNode*>* nodes, int32_t level, scriptrt::List<ItemNode*>& into)
{
    for (int32_t i = 0; nodes != nullptr && i < nodes->Count(); ++i)
        if (ItemNode* node = (*nodes)[i])
        {
            node->level = level;
            into.Add(node);
            ItemCategoryFlatten(node->children, level + 1, into);
        }
}

// A stored node's level may follow the level of the node before it (-1 before the first): 0 first, at
// most one deeper than the node before, and within the levels a tree may have.
bool ItemCategoryLevelFits(int32_t level, int32_t previous)
{
    return level >= 0 && level <= previous + 1 && level < ItemCategory::kMaximumLevels;
}

// Tests a node before its children and its children before its next sibling, so with a repeated
// key the first node in pre-order is the one found.
ItemNode* ItemCategoryFind(scriptrt::List<ItemNode*>* nodes, const scriptrt::String* key)
{
    for (int32_t i = 0; nodes != nullptr && i < nodes->Count(); ++i)
    {
        ItemNode* node = (*nodes)[i];
        if (node == nullptr)
            continue;
        if (scriptrt::StringEquals(node->key, key))
            return node;
        if (ItemNode* found = ItemCategoryFind(node->children, key))
            return found;
    }
    return nullptr;
}
} // namespace

ItemCategory* ItemCategory::New()
{
    auto* category = static_cast<ItemCategory*>(scriptrt::ObjectNew(StaticClass()));
    category->key = scriptrt::StringNew("");
    category->nameKey = scriptrt::StringNew("");
    category->displayName = scriptrt::StringNew("");
    category->iconName = scriptrt::StringNew("");
    category->rootNodes = scriptrt::List<ItemNode*>::New();
    category->nodes = scriptrt::List<ItemNode*>::New();
    return category;
}

void ItemCategory::OnBeforeSerialize()
{
    // A category read from stored data and never linked keeps its list.
    if (rootNodes == nullptr || rootNodes->Count() == 0)
        return;
    // A new list replaces the old one, so nodes taken out of the tree since the last write do not
    // stay in storage and repeated writes do not pile up entries.
    nodes = scriptrt::List<ItemNode*>::New();
    ItemCategoryFlatten(rootNodes, 0, *nodes);
}

void ItemCategory::OnAfterDeserialize()
{
    rootNodes = scriptrt::List<ItemNode*>::New();
    if (nodes == nullptr)
        return;
    // The open path of the walk: at position L the last node linked at level L. A node whose level does
    // not fit is left out with what hangs below it; the check at load names it.
    GameList<ItemNode*> path;
    // Levels 0, 1, 3, 1 link as follows: the first node becomes a root and the second its child; 3
    // is refused, as 2 is the deepest level allowed after 1; the last 1 becomes a second child of
    // the root. A refused node leaves the path as it was.
    for (int32_t i = 0; i < nodes->Count(); ++i)
    {
        ItemNode* node = (*nodes)[i];
        if (node == nullptr)
            continue;
        // The child list is not stored, so every node starts with an empty one here, before a
        // later node in the list can be added to it.
        node->children = scriptrt::List<ItemNode*>::New();
        if (!ItemCategoryLevelFits(node->level, static_cast<int32_t>(path.size()) - 1))
            continue;
        // After the cut the path holds exactly the node's ancestors, so its last element is the
        // parent. At level 0 the path is empty, and the choice below must take rootNodes without
        // touching path.back().
        path.resize(static_cast<size_t>(node->level));
        (node->level == 0 ? rootNodes : path.back()->children)->Add(node);
        path.push_back(node);
    }
}

// A lookup that gives null or an empty text ends in the placeholder name, so the category has a
// title either way.
void ItemCategory::LocalizeName()
{
    scriptrt::String* text = LookUpItemText(nameKey);
    displayName = ItemCategoryText(text).empty() ? scriptrt::StringNew(Keys::kItemCategoryPlaceholderName) : text;
}

// Appends to the registry's list without clearing it, so a second run on the same registry adds
// the same ids again. Top-level nodes take the scenario's parent key, while deeper nodes take the
// key of the node above them.
void ItemCategory::RegisterEntries(ItemRegistry& registry, int32_t firstId, scriptrt::String* parentKey)
{
    LocalizeName();
    // RegisterChildren continues this counter through the whole recursion. From 2000, a root with
    // two children takes 2000, 2001 and 2002, and the next root takes 2003.
    nextId = firstId;
    scriptrt::List<NationItemEntry*>* list = registry.GetItemTemplates();
    for (int32_t i = 0; rootNodes != nullptr && i < rootNodes->Count(); ++i)
    {
        ItemNode* node = (*rootNodes)[i];
        if (node == nullptr)
            continue;
        node->parentKey = parentKey;
        node->category = this;
        node->PrepareTexts();
        node->depth = 0;
        node->id = nextId;
        // The node has its parent key, category, texts, depth and id by now, so the template is
        // made from a fully prepared node.
        NationItemEntry* entry = NationItemEntry::NewTemplate(node);
        entry->inheritedFlag = flag;
        // Roots have no predecessor, marked by -1, and start available; RegisterChildren sets the
        // opposite for everything below them.
        entry->predecessorId = -1;
        entry->available = true;
        entry->MarkAsItem();
        list->Add(entry);
        ++nextId;
        if (node->HasChildren())
            entry->successorIds = RegisterChildren(registry, node, entry, 1);
    }
}

// Returns the ids of the direct children only; deeper ids go to each child's own entry. Under
// parent 2000, a child 2001 with its own child 2002 and a sibling 2003 give {2001, 2003}. The
// child list is read without a null test, so callers ask HasChildren first.
GameList<int32_t> ItemCategory::RegisterChildren(ItemRegistry& registry, ItemNode* node, NationItemEntry* parent,
                                                 int32_t depth)
{
    GameList<int32_t> ids;
    scriptrt::List<NationItemEntry*>* list = registry.GetItemTemplates();
    for (int32_t i = 0; i < node->children->Count(); ++i)
    {
        ItemNode* child = (*node->children)[i];
        if (child == nullptr)
            continue;
        child->parentKey = node->key;
        child->category = this;
        child->PrepareTexts();
        child->depth = depth;
        child->id = nextId;
        NationItemEntry* entry = NationItemEntry::NewTemplate(child);
        entry->predecessorId = parent->GetIdentifier();
        entry->available = false;
        // The flag comes from the entry directly above, not from the category as it does for the
        // roots.
        entry->inheritedFlag = parent->IsAutomatic();
        entry->MarkAsItem();
        ids.push_back(child->id);
        list->Add(entry);
        // The counter has to move before the recursion, or the first grandchild would take this
        // child's id.
        ++nextId;
        if (child->HasChildren())
            entry->successorIds = RegisterChildren(registry, child, entry, depth + 1);
    }
    return ids;
}

ItemNode* ItemCategory::FindNode(const scriptrt::String* nodeKey) const
{
    return ItemCategoryFind(rootNodes, nodeKey);
}

// Counts the linked tree, so nodes left out while linking are not included. The local list hides
// the stored member of the same name.
int32_t ItemCategory::CountNodes() const
{
    std::vector<const ItemNode*> nodes;
    ItemCategoryCollectKeys(rootNodes, nodes);
    return static_cast<int32_t>(nodes.size());
}

namespace
{
// A closed node ends the walk on its branch: open nodes below it get no row, but keep their open
// state for when it is opened again.
void AddCategoryViewRows(ItemCategoryView& view, scriptrt::List<ItemNode*>* nodes)
{
    for (int32_t i = 0; nodes != nullptr && i < nodes->Count(); ++i)
        if (ItemNode* node = (*nodes)[i]; node != nullptr)
        {
            view.AddRow(node);
            if (node->isOpen)
                AddCategoryViewRows(view, node->children);
        }
}
} // namespace

void ItemCategory::FillView(ItemCategoryView& view) const
{
    // The title is the text LocalizeName stored, which RegisterEntries refreshes, so the name has
    // to be localized before a view is filled.
    view.SetTitle(displayName);
    view.SetIcon(iconName);
    AddCategoryViewRows(view, rootNodes);
}

// Compares instead of subtracting, because the difference of two far-apart orders, such as
// 2000000000 and -2000000000, would overflow int32_t. Neither pointer may be null.
int32_t ItemCategory::CompareByOrder(const ItemCategory* a, const ItemCategory* b)
{
    return a->order < b->order ? -1 : (a->order > b->order ? 1 : 0);
}

ScenarioItemData* ScenarioItemData::New()
{
    auto* data = VantoEngine::ScriptableObject::CreateInstance<ScenarioItemData>();
    data->categories = scriptrt::List<ItemCategory*>::New();
    data->parentKey = scriptrt::StringNew("");
    data->filters = scriptrt::List<ItemFilterDefinition*>::New();
    return data;
}

ItemFilterDefinition* ItemFilterDefinition::New()
{
    auto* filter = static_cast<ItemFilterDefinition*>(scriptrt::ObjectNew(StaticClass()));
    filter->nameKey = scriptrt::StringNew("");
    filter->iconName = scriptrt::StringNew("");
    return filter;
}

// With a repeated category key the first one in list order is returned.
ItemCategory* ScenarioItemData::FindCategory(const scriptrt::String* categoryKey) const
{
    for (int32_t i = 0; categories != nullptr && i < categories->Count(); ++i)
        if (ItemCategory* category = (*categories)[i];
            category != nullptr && scriptrt::StringEquals(category->key, categoryKey))
            return category;
    return nullptr;
}

void ScenarioItemData::BuildTrees(ItemRegistry& registry) const
{
    // The id range follows the list position, so a null category still uses up its range: the
    // category at index 2 starts at 3000 whether or not index 1 is filled. Reordering the list
    // therefore changes item ids.
    for (int32_t i = 0; categories != nullptr && i < categories->Count(); ++i)
        if (ItemCategory* category = (*categories)[i])
            category->RegisterEntries(registry, ItemRegistry::kFirstItemId + ItemRegistry::kItemIdsPerCategory * i,
                                      parentKey);
    registry.SetBaseSlotCount(slotCount);
}

// Adds one text per problem and carries on, so a single run reports everything it finds. An empty
// result means no problem was added, as earlier entries of the vector are kept.
void ScenarioItemData::Validate(std::vector<std::string>& problems) const
{
    for (int32_t c = 0; categories != nullptr && c < categories->Count(); ++c)
    {
        const ItemCategory* category = (*categories)[c];
        if (category == nullptr)
            continue;
        const std::string prefix = "item data: category \"" + ItemCategoryText(category->key) + "\": ";
        // Follows the same rule as OnAfterDeserialize, with previous moved only by nodes that fit,
        // so the nodes named here are those left out of the tree. Levels 0, 2, 3, 1 report the 2
        // and the 3 and accept the 1.
        int32_t previous = -1;
        for (int32_t i = 0; category->nodes != nullptr && i < category->nodes->Count(); ++i)
        {
            const ItemNode* stored = (*category->nodes)[i];
            if (stored == nullptr)
                continue;
            if (!ItemCategoryLevelFits(stored->level, previous))
            {
                problems.push_back(prefix + "item \"" + ItemCategoryText(stored->key) + "\": level " +
                                   std::to_string(stored->level) + Keys::kItemLevelOutOfTreeText +
                                   std::to_string(ItemCategory::kMaximumLevels) + " levels)");
                continue;
            }
            previous = stored->level;
        }
        std::vector<const ItemNode*> nodes;
        // From here on the linked tree is checked, so a node left out for its level is not
        // reported again for its key.
        ItemCategoryCollectKeys(category->rootNodes, nodes);
        // With 500 ids per category, 499 nodes is the largest count that passes.
        if (nodes.size() >= static_cast<size_t>(ItemRegistry::kItemIdsPerCategory))
            problems.push_back(prefix + Keys::kItemCategoryTooLargeText);
        // The set is made anew for each category, so a key shared by two categories is not
        // reported. Three nodes with one key in the same category give two reports.
        std::set<std::string> keys;
        for (const ItemNode* node : nodes)
        {
            const std::string nodeKey = ItemCategoryText(node->key);
            if (nodeKey.empty())
                problems.push_back(prefix + Keys::kItemEmptyNodeKeyText);
            else if (!keys.insert(nodeKey).second)
                problems.push_back(prefix + Keys::kItemDuplicateNodeKeyText + "\"" + nodeKey + "\"");
        }
        // Links may cross categories: a key is known when any category has a node of it.
        auto known = [this](const scriptrt::String* linkKey)
        {
            // The categories list needs no null test, as this only runs inside the loop over it. A
            // link to a node left out of its tree counts as unknown.
            for (int32_t i = 0; i < categories->Count(); ++i)
                if ((*categories)[i] != nullptr && (*categories)[i]->FindNode(linkKey) != nullptr)
                    return true;
            return false;
        };
        for (const ItemNode* node : nodes)
        {
            const std::string item = "item \"" + ItemCategoryText(node->key) + "\": ";
            for (int32_t i = 0; node->prerequisiteKeys != nullptr && i < node->prerequisiteKeys->Count(); ++i)
                if (!known((*node->prerequisiteKeys)[i]))
                    problems.push_back(prefix + item + Keys::kItemUnknownPrerequisiteText + "\"" +
                                       ItemCategoryText((*node->prerequisiteKeys)[i]) + "\"");
            for (int32_t i = 0; node->exclusiveKeys != nullptr && i < node->exclusiveKeys->Count(); ++i)
                if (!known((*node->exclusiveKeys)[i]))
                    problems.push_back(prefix + item + Keys::kItemUnknownExclusiveText + "\"" +
                                       ItemCategoryText((*node->exclusiveKeys)[i]) + "\"");
        }
    }
}

SCRIPTRT_CLASS(ItemCategory, "Game.dll", "Game", "ItemCategory", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("order", &ItemCategory::order);
    c.AddField("key", &ItemCategory::key);
    c.AddField("nameKey", &ItemCategory::nameKey);
    c.AddField("iconName", &ItemCategory::iconName);
    c.AddField("flag", &ItemCategory::flag);
    c.AddField("categoryValue", &ItemCategory::categoryValue);
    c.Interface(VantoEngine::ISerializationCallbackReceiver::StaticClass());
    // The tree is known to the runtime but not stored; the nodes list below carries it, and the
    // two callbacks convert between them.
    c.AddField("rootNodes", &ItemCategory::rootNodes, scriptrt::kFieldPublicNotSerialized);
    c.AddField("nodes", &ItemCategory::nodes);
    c.AddField("shown", &ItemCategory::shown);
    c.AddMethod<&ItemCategory::OnBeforeSerialize>("OnBeforeSerialize");
    c.AddMethod<&ItemCategory::OnAfterDeserialize>("OnAfterDeserialize");
}

SCRIPTRT_CLASS(ItemFilterDefinition, "Game.dll", "Game", "ItemFilterDefinition", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("nameKey", &ItemFilterDefinition::nameKey);
    c.AddField("iconName", &ItemFilterDefinition::iconName);
    c.AddField("tag", &ItemFilterDefinition::tag);
}

SCRIPTRT_CLASS(ScenarioItemData, "Game.dll", "Game", "ScenarioItemData", VantoEngine::ScriptableObject)
{
    c.AddField("filters", &ScenarioItemData::filters);
    c.AddField("slotCount", &ScenarioItemData::slotCount);
    c.AddField("categories", &ScenarioItemData::categories);
    c.AddField("popupTitleKey", &ScenarioItemData::popupTitleKey);
    c.AddField("popupMessageKey", &ScenarioItemData::popupMessageKey);
    c.AddField("popupThirdKey", &ScenarioItemData::popupThirdKey);
    c.AddField("parentKey", &ScenarioItemData::parentKey);
}
} // namespace Game
