/*
 * Creates item definitions and their stats, searches a group's list by definition id and registers
 * the three types with the script runtime. A group does not hand its items to the database; its
 * engine messages only raise the database's dirty flag, and the next lookup collects the groups
 * again.
 */
#include "Game/Rules/Equipment/ItemDefinition.h"

#include "Game/Rules/Equipment/ItemDatabase.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
ItemStat* ItemStat::New(int32_t type, int32_t subtype, int32_t amount)
{
    auto* stat = static_cast<ItemStat*>(scriptrt::ObjectNew(StaticClass()));
    stat->type = type;
    stat->subtype = subtype;
    stat->amount = amount;
    return stat;
}

// Supplies an empty stat list and text, so a caller can add stats at once; the id and name are
// left for the caller to set.
ItemDefinition* ItemDefinition::New()
{
    auto* definition = static_cast<ItemDefinition*>(scriptrt::ObjectNew(StaticClass()));
    definition->stats = scriptrt::List<ItemStat*>::New();
    definition->text = scriptrt::StringNew("");
    return definition;
}

ItemDefinition* ItemGroup::FindItem(int32_t definitionId) const
{
    // A missing list and empty entries are passed over, so a partly filled group can still be
    // searched.
    for (int32_t i = 0; items != nullptr && i < items->Count(); ++i)
    {
        ItemDefinition* definition = (*items)[i];
        if (definition != nullptr && definition->id == definitionId)
            return definition;
    }
    return nullptr;
}

void ItemGroup::Awake()
{
    // A list that is already there is kept; only a group without one gets an empty list.
    if (items == nullptr)
        items = scriptrt::List<ItemDefinition*>::New();
    ItemDatabase::MarkDirty();
}

void ItemGroup::OnEnable()
{
    ItemDatabase::MarkDirty();
}

void ItemGroup::OnDisable()
{
    // A disabled group is still alive, so liveness tests do not filter it out; it leaves the
    // lookups only when the groups are collected again.
    ItemDatabase::MarkDirty();
}

SCRIPTRT_CLASS(ItemStat, "Game.dll", "Game", "ItemStat", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("type", &ItemStat::type);
    c.AddField("subtype", &ItemStat::subtype);
    c.AddField("amount", &ItemStat::amount);
}

SCRIPTRT_CLASS(ItemDefinition, "Game.dll", "Game", "ItemDefinition", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("id", &ItemDefinition::id);
    c.AddField("name", &ItemDefinition::name);
    c.AddField("slot", &ItemDefinition::slot);
    c.AddField("minimumLevel", &ItemDefinition::minimumLevel);
    c.AddField("maximumLevel", &ItemDefinition::maximumLevel);
    c.AddField("stats", &ItemDefinition::stats);
    c.AddField("prefab", &ItemDefinition::prefab);
    c.AddField("colour", &ItemDefinition::colour);
    c.AddField("text", &ItemDefinition::text);
}

// The engine's messages reach a group through the methods registered here; without them its
// arrival or switching would not raise the dirty flag.
SCRIPTRT_CLASS(ItemGroup, "Game.dll", "Game", "ItemGroup", VantoEngine::NovaBehaviour)
{
    c.AddField("groupId", &ItemGroup::groupId);
    c.AddField("items", &ItemGroup::items);
    c.AddMethod<&ItemGroup::Awake>("Awake");
    c.AddMethod<&ItemGroup::OnEnable>("OnEnable");
    c.AddMethod<&ItemGroup::OnDisable>("OnDisable");
}
} // namespace Game
