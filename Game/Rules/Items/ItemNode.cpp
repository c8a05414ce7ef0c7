/*
 * Holds one item of a category's tree and the record that can change it. PrepareTexts resolves the
 * text keys when the category registers the node, and GetFullName relies on the category link set
 * in that same step. ItemNodeOverride::ApplyTo writes chosen values over a node, each guarded by
 * its slot's apply mark except for two plain fields.
 */
#include "Game/Rules/Items/ItemNode.h"

#include <string>

#include "Game/Data/Keys.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/Rules/Items/ItemCategory.h"
#include "Game/Rules/Items/ItemText.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
bool ItemNodeKeyIsEmpty(const scriptrt::String* key)
{
    return key == nullptr || scriptrt::StringToUTF8(key).empty();
}
} // namespace

// Fills the texts and lists so a node built in code can be added to at once. Nodes may still hold
// null lists by other ways, which is why HasTag tests for it.
ItemNode* ItemNode::New()
{
    auto* node = static_cast<ItemNode*>(scriptrt::ObjectNew(StaticClass()));
    node->key = scriptrt::StringNew("");
    node->name = scriptrt::StringNew("");
    node->nameKey = scriptrt::StringNew("");
    node->description = scriptrt::StringNew("");
    node->descriptionKey = scriptrt::StringNew("");
    node->subtitle = scriptrt::StringNew("");
    node->extraText = scriptrt::StringNew("");
    node->detailKey = scriptrt::StringNew("");
    node->detail = scriptrt::StringNew("");
    node->iconName = scriptrt::StringNew("");
    node->prerequisiteKeys = scriptrt::List<scriptrt::String*>::New();
    node->exclusiveKeys = scriptrt::List<scriptrt::String*>::New();
    node->actions = scriptrt::List<NationActionDefinition*>::New();
    node->children = scriptrt::List<ItemNode*>::New();
    node->tags = scriptrt::List<int32_t>::New();
    return node;
}

bool ItemNode::HasTag(int32_t tag) const
{
    for (int32_t i = 0; tags != nullptr && i < tags->Count(); ++i)
        if ((*tags)[i] == tag)
            return true;
    return false;
}

// The name is replaced on every call, while description and detail keep their present text when
// their key is null or empty. A name set by ItemNodeOverride::ApplyTo therefore lasts only if it
// is applied after this has run.
void ItemNode::PrepareTexts()
{
    name = ItemNodeKeyIsEmpty(nameKey) ? scriptrt::StringNew(Keys::kMissingNameText) : LookUpItemText(nameKey);
    if (!ItemNodeKeyIsEmpty(descriptionKey))
        description = LookUpItemText(descriptionKey);
    if (!ItemNodeKeyIsEmpty(detailKey))
        detail = LookUpItemText(detailKey);
}

// Before registration there is no category, and the node's own key is returned as it is, null
// included. Afterwards each call builds a new string from the category key, the separator and the
// node key, with a null node key adding nothing.
scriptrt::String* ItemNode::GetFullName() const
{
    // The cast is unchecked and depends on category holding nothing but an ItemCategory;
    // registration stores the owning category there.
    const auto* owner = static_cast<const ItemCategory*>(category);
    if (owner == nullptr)
        return key;
    const std::string joined = scriptrt::StringToUTF8(owner->key) + Keys::kItemFullNameSeparator +
                               (key != nullptr ? scriptrt::StringToUTF8(key) : std::string());
    return scriptrt::StringNew(joined.c_str());
}

// Gives -1, 0 or 1 by comparison, which cannot overflow as a subtraction could; both nodes must be
// non-null.
int32_t ItemNode::CompareByOrder(const ItemNode* a, const ItemNode* b)
{
    return a->order < b->order ? -1 : (a->order > b->order ? 1 : 0);
}

ItemNodeOverride* ItemNodeOverride::New()
{
    auto* record = static_cast<ItemNodeOverride*>(scriptrt::ObjectNew(StaticClass()));
    // Only the slot values are filled; the apply marks are left alone, so these texts do not reach
    // a node until a mark is set.
    for (Slot<scriptrt::String*>* text : {&record->key, &record->name, &record->nameKey, &record->description,
                                          &record->descriptionKey, &record->subtitle, &record->extraText})
        text->value = scriptrt::StringNew("");
    return record;
}

void ItemNodeOverride::ApplyTo(ItemNode* node) const
{
    // The mark decides, not the value, so 0, false or null can be written on purpose. A duration
    // slot of 0 turns a node's 12 into 0 when marked and leaves the 12 when not.
    auto take = [](const auto& slot, auto& target)
    {
        if (slot.apply)
            target = slot.value;
    };
    // Registration copies a node's key into its children's parentKey, so a key changed after that
    // does not reach the children.
    take(key, node->key);
    take(name, node->name);
    take(nameKey, node->nameKey);
    take(description, node->description);
    take(descriptionKey, node->descriptionKey);
    take(subtitle, node->subtitle);
    take(extraText, node->extraText);
    // These two have no apply mark, so every call overwrites the node's values with whatever the
    // record holds.
    node->detail = detail;
    node->flag = flag;
    take(iconName, node->iconName);
    take(iconObject, node->iconObject);
    take(duration, node->duration);
    take(afterDays, node->afterDays);
    take(fixedResourceCost, node->fixedResourceCost);
    take(fixedPrimaryCost, node->fixedPrimaryCost);
    take(resourceUpkeep, node->resourceUpkeep);
    take(primaryUpkeep, node->primaryUpkeep);
    // Cost and upkeep terms are marked one by one, so a record can change a single term and leave
    // its neighbours as they were.
    for (int32_t i = 0; i < ItemNode::kTermCount; ++i)
    {
        take(costTerms[i], node->costTerms[i]);
        take(upkeepTerms[i], node->upkeepTerms[i]);
    }
    take(requirement, node->requirement);
    take(unique, node->unique);
    take(permanent, node->permanent);
}

SCRIPTRT_CLASS(ItemNode, "Game.dll", "Game", "ItemNode", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("isOpen", &ItemNode::isOpen);
    c.AddField("flag", &ItemNode::flag);
    c.AddField("order", &ItemNode::order);
    c.AddField("key", &ItemNode::key);
    c.AddField("nameKey", &ItemNode::nameKey);
    c.AddField("description", &ItemNode::description);
    c.AddField("descriptionKey", &ItemNode::descriptionKey);
    c.AddField("subtitle", &ItemNode::subtitle);
    c.AddField("extraText", &ItemNode::extraText);
    c.AddField("detailKey", &ItemNode::detailKey);
    c.AddField("iconName", &ItemNode::iconName);
    c.AddField("duration", &ItemNode::duration);
    c.AddField("afterDays", &ItemNode::afterDays);
    c.AddField("fixedResourceCost", &ItemNode::fixedResourceCost);
    c.AddField("fixedPrimaryCost", &ItemNode::fixedPrimaryCost);
    c.AddField("resourceUpkeep", &ItemNode::resourceUpkeep);
    c.AddField("primaryUpkeep", &ItemNode::primaryUpkeep);
    c.AddField("requirement", &ItemNode::requirement);
    c.AddField("budgetCost", &ItemNode::budgetCost);
    c.AddField("rescaled", &ItemNode::rescaled);
    c.AddField("automatic", &ItemNode::automatic);
    c.AddField("unique", &ItemNode::unique);
    c.AddField("permanent", &ItemNode::permanent);
    c.AddField("hidden", &ItemNode::hidden);
    c.AddField("prerequisiteKeys", &ItemNode::prerequisiteKeys);
    c.AddField("exclusiveKeys", &ItemNode::exclusiveKeys);
    c.AddField("actions", &ItemNode::actions);
    c.AddField("tags", &ItemNode::tags);
    // Children are not stored with the node; the level registered next is what lets ItemCategory
    // rebuild them after a load. Id, depth, category and parent key are not listed because
    // registration sets them anew.
    c.AddField("children", &ItemNode::children, scriptrt::kFieldPublicNotSerialized);
    c.AddField("level", &ItemNode::level);
}

SCRIPTRT_CLASS(ItemNodeOverride, "Game.dll", "Game", "ItemNodeOverride", scriptrt::ManagedObject) {}
} // namespace Game
