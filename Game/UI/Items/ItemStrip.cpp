/*
 * Prepares a strip's slot list and grid reference on Awake, and registers the count, the prefab
 * and Awake itself by name.
 */
#include "Game/UI/Items/ItemStrip.h"

#include "Game/UI/Items/ItemSlot.h"
#include "Packages/WidgetKit/KitGrid.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
void ItemStrip::Awake()
{
    // A list that is already set is kept with its slots.
    if (items == nullptr)
        items = scriptrt::List<ItemSlot*>::New();
    grid = GetComponent<WidgetKit::KitGrid>();
}

SCRIPTRT_CLASS(ItemStrip, "Game.dll", "Game", "ItemStrip", VantoEngine::NovaBehaviour)
{
    c.AddField("itemCount", &ItemStrip::itemCount);
    c.AddField("itemPrefab", &ItemStrip::itemPrefab);
    c.AddMethod<&ItemStrip::Awake>("Awake");
}
} // namespace Game
