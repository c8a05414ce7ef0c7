#pragma once

// One item of a scenario's item trees: its texts, the settings the registry entries made from it take
// over (costs, upkeep terms, days, flags), its prerequisite and exclusive keys, its effects and its
// children. The category walk gives it its depth, id and parent key. An override record carries
// optional replacement values that designer data applies onto a node.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class Object;
}

namespace Game
{
class NationActionDefinition;

// An on/off term with its factor: province count, population value or economic value.
struct ItemTerm
{
    bool on = false;
    float factor = 0.0f;
};

class ItemNode : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ItemNode)
public:
    static constexpr int32_t kTermCount = 3; // population, province, economy

    static ItemNode* New();

    bool isOpen = false;
    scriptrt::ManagedObject* category = nullptr; // an ItemCategory; its key prefixes the full name
    bool flag = false;
    int32_t order = 0;
    scriptrt::String* key = nullptr;
    scriptrt::String* name = nullptr;
    scriptrt::String* nameKey = nullptr;
    scriptrt::String* description = nullptr;
    scriptrt::String* descriptionKey = nullptr;
    scriptrt::String* subtitle = nullptr;
    scriptrt::String* extraText = nullptr;
    scriptrt::String* detailKey = nullptr;
    scriptrt::String* detail = nullptr;
    // Designer settings.
    scriptrt::String* iconName = nullptr;
    VantoEngine::Object* iconObject = nullptr;
    int32_t duration = 0;
    int32_t afterDays = 0;
    int32_t fixedResourceCost = 0;
    int32_t fixedPrimaryCost = 0;
    int32_t resourceUpkeep = 0;
    int32_t primaryUpkeep = 0;
    ItemTerm costTerms[kTermCount];
    ItemTerm upkeepTerms[kTermCount];
    float fixedUpkeepFactors[kTermCount] = {};
    int32_t requirement = 0;
    float budgetCost = 0.0f;
    bool rescaled = false;
    bool automatic = false;
    bool unique = false;
    bool permanent = false;
    // Left out of the item tree browser's rows, with its whole subtree.
    bool hidden = false;
    scriptrt::List<scriptrt::String*>* prerequisiteKeys = nullptr; // the first designer list
    scriptrt::List<scriptrt::String*>* exclusiveKeys = nullptr;    // the second designer list
    scriptrt::List<NationActionDefinition*>* actions = nullptr;
    // Designer tags the item list's filters match (0 is no tag).
    scriptrt::List<int32_t>* tags = nullptr;
    // The children, as the category links them from its stored list; not stored themselves (a scenario
    // description may give them nested, shallow trees at least: its reader cuts them a few levels down).
    scriptrt::List<ItemNode*>* children = nullptr;
    // Stored: the node's level in its category's list of nodes in pre-order (0 for a top-level node, one
    // more than its parent's for a child).
    int32_t level = 0;
    // Set by the category walk.
    int32_t depth = 0;
    int32_t id = 0;
    scriptrt::String* parentKey = nullptr;

    // name: the placeholder when the name key is empty, else its text; description and detail from their
    // keys when those are not empty (else unchanged).
    void PrepareTexts();
    bool HasTag(int32_t tag) const;
    bool HasChildren() const { return children != nullptr && children->Count() > 0; }
    // The category's key, the separator and the node's key; the key alone without a category.
    scriptrt::String* GetFullName() const;
    static int32_t CompareByOrder(const ItemNode* a, const ItemNode* b);
};

// Optional replacement values for a node: each setting with its apply flag; detail and flag are always
// copied.
class ItemNodeOverride : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ItemNodeOverride)
public:
    template <class T> struct Slot
    {
        bool apply = false;
        T value{};
    };

    static ItemNodeOverride* New();

    Slot<scriptrt::String*> key, name, nameKey, description, descriptionKey, subtitle, extraText;
    scriptrt::String* detail = nullptr;
    bool flag = false;
    Slot<scriptrt::String*> iconName;
    Slot<VantoEngine::Object*> iconObject;
    Slot<int32_t> duration, afterDays, fixedResourceCost, fixedPrimaryCost, resourceUpkeep, primaryUpkeep;
    Slot<ItemTerm> costTerms[ItemNode::kTermCount];
    Slot<ItemTerm> upkeepTerms[ItemNode::kTermCount];
    Slot<int32_t> requirement;
    Slot<bool> unique, permanent;

    // Every value whose flag is set replaces the node's; lists, children and walk fields stay.
    void ApplyTo(ItemNode* node) const;
};
} // namespace Game
