#pragma once

// The start of a strip of item slots laid out by the kit grid on its own object: the slots, how many
// it shows, and the slot it copies. Making and filling the slots belongs to the screen that uses it.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace WidgetKit
{
class KitGrid;
} // namespace WidgetKit

namespace Game
{
class ItemSlot;

class ItemStrip : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ItemStrip)
public:
    // Scene data.
    int32_t itemCount = 7;
    ItemSlot* itemPrefab = nullptr;
    // State.
    scriptrt::List<ItemSlot*>* items = nullptr;
    WidgetKit::KitGrid* grid = nullptr;

    // The grid of its own object (none without one); a child's grid is not the strip's.
    void Awake();

    int32_t GetItemCount() const { return itemCount; }
    void SetItemCount(int32_t value) { itemCount = value; }
};
} // namespace Game
