#pragma once

// The items of the scene: every active item group as the engine finds them, collected again on the
// first access after a group awoke or was switched on or off. A packed item id is the group id times
// 65536 plus the definition id. Main thread only.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class ItemDefinition;
class ItemGroup;

class ItemDatabase
{
public:
    static scriptrt::TypedArray<ItemGroup*>* GetGroups();
    static void MarkDirty();

    // The first group in array order with the id, or none.
    static ItemGroup* FindGroup(int32_t groupId);
    static ItemDefinition* FindItem(int32_t packedId);
    // The first definition of the name in group order, then list order, or none.
    static ItemDefinition* FindItemByName(const scriptrt::String* name);
    // The packed id of the definition in the first group that lists it, or -1.
    static int32_t GetPackedId(const ItemDefinition* definition);

    static constexpr int32_t GroupOf(int32_t packedId) { return packedId >> 16; }
    static constexpr int32_t DefinitionOf(int32_t packedId) { return packedId & 0xFFFF; }
    static constexpr int32_t Pack(int32_t groupId, int32_t definitionId)
    {
        return static_cast<int32_t>(static_cast<uint32_t>(groupId) * 65536u + static_cast<uint32_t>(definitionId));
    }
};
} // namespace Game
