#pragma once

// The items an object carries: eight slots of item instances, each shown by its definition's prefab,
// tinted with the definition's colour, at the object's attachment points of that slot. Slots and
// points are collected on first use; inactive points are left out. Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class AttachmentPoint;
class ItemInstance;

class Equipment : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(Equipment)
public:
    static constexpr int32_t kSlotCount = 8;

    // Puts the instance (or none) into slot 1 .. 8 and shows it; answers the slot's previous instance.
    // Slot 0 (with a warning) and an instance of another slot change nothing and answer the instance;
    // any other slot outside 1 .. 8 raises the runtime's index error.
    ItemInstance* SetSlot(int32_t slot, ItemInstance* instance);
    // Into its definition's slot; an instance without definition is refused with a warning.
    ItemInstance* Equip(ItemInstance* instance);
    ItemInstance* Unequip(ItemInstance* instance);
    void ClearSlot(int32_t slot);

    ItemInstance* GetItemInSlot(int32_t slot) const;
    bool Contains(const ItemInstance* instance) const;
    // Some equipped instance's definition names the slot.
    bool HasItemForSlot(int32_t slot) const;

private:
    scriptrt::TypedArray<ItemInstance*>* Slots();
    scriptrt::TypedArray<AttachmentPoint*>* Points();

    scriptrt::TypedArray<ItemInstance*>* m_Slots = nullptr;
    scriptrt::TypedArray<AttachmentPoint*>* m_Points = nullptr;
};
} // namespace Game
