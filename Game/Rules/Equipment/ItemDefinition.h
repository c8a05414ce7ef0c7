#pragma once

// Designer data of equippable items: a definition per item with its slot, level range, stats, the
// prefab shown when it is equipped and its tint, kept in item groups placed in the scene.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Math/Color.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ManagedObject.h"

namespace VantoEngine
{
class GameObject;
}

namespace Game
{
// One stat an item grants before its instance's quality and level scale it.
class ItemStat : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ItemStat)
public:
    static ItemStat* New(int32_t type, int32_t subtype, int32_t amount);

    int32_t type = 0;
    int32_t subtype = 0;
    int32_t amount = 0;
};

class ItemDefinition : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ItemDefinition)
public:
    static ItemDefinition* New();

    int32_t id = 0; // within its group, 0 .. 65535
    scriptrt::String* name = nullptr;
    int32_t slot = 0; // the equipment slot, 1 .. 8
    int32_t minimumLevel = 1;
    int32_t maximumLevel = 50;
    scriptrt::List<ItemStat*>* stats = nullptr;
    VantoEngine::GameObject* prefab = nullptr;
    VantoEngine::Color colour{1.0f, 1.0f, 1.0f, 1.0f};
    scriptrt::String* text = nullptr;
};

// A scene's group of definitions. Its id stays within 0 .. 32767 so that packed item ids stay positive.
class ItemGroup : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ItemGroup)
public:
    int32_t groupId = 0;
    scriptrt::List<ItemDefinition*>* items = nullptr;

    // The first definition of the list with the id, or none.
    ItemDefinition* FindItem(int32_t definitionId) const;

    // Engine messages: each tells the item database to collect the scene's groups again.
    void Awake();
    void OnEnable();
    void OnDisable();
};
} // namespace Game
