/*
 * Answers item lookups by scanning a cached array of the scene's item groups; there is no index,
 * so the cost grows with the groups and items walked. GetGroups refills the array when the dirty
 * flag is up, and the other lookups go through it, so none of them needs an earlier call.
 */
#include "Game/Rules/Equipment/ItemDatabase.h"

#include "Game/Rules/Equipment/ItemDefinition.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
scriptrt::TypedArray<ItemGroup*>* s_ItemGroups = nullptr;
bool s_ItemGroupsDirty = true;

// A live group's definitions; none for a destroyed group the array still holds.
scriptrt::List<ItemDefinition*>* ItemGroupItems(ItemGroup* group)
{
    return VantoEngine::IsAlive(group) ? group->items : nullptr;
}
} // namespace

scriptrt::TypedArray<ItemGroup*>* ItemDatabase::GetGroups()
{
    // The null test repeats the search while none has yielded an array, even with the flag down.
    if (s_ItemGroupsDirty || s_ItemGroups == nullptr)
    {
        s_ItemGroups = VantoEngine::Object::FindObjectsOfType<ItemGroup>();
        s_ItemGroupsDirty = false;
    }
    return s_ItemGroups;
}

void ItemDatabase::MarkDirty()
{
    s_ItemGroupsDirty = true;
}

ItemGroup* ItemDatabase::FindGroup(int32_t groupId)
{
    scriptrt::TypedArray<ItemGroup*>* groups = GetGroups();
    for (size_t i = 0; groups != nullptr && i < groups->Length(); ++i)
    {
        ItemGroup* group = (*groups)[i];
        // The array can hold a group destroyed since the search, so liveness is tested before
        // groupId is read.
        if (VantoEngine::IsAlive(group) && group->groupId == groupId)
            return group;
    }
    return nullptr;
}

ItemDefinition* ItemDatabase::FindItem(int32_t packedId)
{
    // 131079 is 2 * 65536 + 7, so it asks group 2 for definition 7. A second group with the same
    // id is not consulted.
    const ItemGroup* group = FindGroup(GroupOf(packedId));
    return group != nullptr ? group->FindItem(DefinitionOf(packedId)) : nullptr;
}

ItemDefinition* ItemDatabase::FindItemByName(const scriptrt::String* name)
{
    scriptrt::TypedArray<ItemGroup*>* groups = GetGroups();
    for (size_t i = 0; groups != nullptr && i < groups->Length(); ++i)
    {
        scriptrt::List<ItemDefinition*>* items = ItemGroupItems((*groups)[i]);
        for (int32_t k = 0; items != nullptr && k < items->Count(); ++k)
        {
            ItemDefinition* definition = (*items)[k];
            if (definition != nullptr && scriptrt::StringEquals(definition->name, name))
                return definition;
        }
    }
    return nullptr;
}

int32_t ItemDatabase::GetPackedId(const ItemDefinition* definition)
{
    scriptrt::TypedArray<ItemGroup*>* groups = GetGroups();
    // A null definition has to end the loop at once: it would match an empty list entry and then
    // be read for its id.
    for (size_t i = 0; definition != nullptr && groups != nullptr && i < groups->Length(); ++i)
    {
        scriptrt::List<ItemDefinition*>* items = ItemGroupItems((*groups)[i]);
        for (int32_t k = 0; items != nullptr && k < items->Count(); ++k)
        {
            // Matched by address, not by id. A match also means the group is alive, since a
            // destroyed one yields no list.
            if ((*items)[k] == definition)
                return Pack((*groups)[i]->groupId, definition->id);
        }
    }
    return -1;
}
} // namespace Game
