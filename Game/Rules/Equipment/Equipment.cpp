/*
 * Keeps which item instance is in which slot and makes the attachment points follow. Equip,
 * Unequip and ClearSlot change slots through SetSlot, which turns away what does not fit, stores
 * the instance and then passes the definition's prefab to the matching points. The read methods
 * look at m_Slots directly and treat a missing array as empty slots, so asking does not create it.
 * Slot n is array element n - 1.
 */
#include "Game/Rules/Equipment/Equipment.h"

#include <string>

#include "Game/Data/Keys.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Rules/Equipment/AttachmentPoint.h"
#include "Game/Rules/Equipment/ItemDefinition.h"
#include "Game/Rules/Equipment/ItemInstance.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
scriptrt::TypedArray<ItemInstance*>* Equipment::Slots()
{
    if (m_Slots == nullptr)
        m_Slots = scriptrt::NewArray<ItemInstance*>(kSlotCount);
    return m_Slots;
}

scriptrt::TypedArray<AttachmentPoint*>* Equipment::Points()
{
    // The points are gathered once and cached, so one added or activated later is not seen, and
    // one destroyed later stays in the array as a dead entry. SetSlot therefore tests every point
    // with IsAlive.
    if (m_Points == nullptr)
        m_Points = GetComponentsInChildren<AttachmentPoint>(false);
    return m_Points;
}

ItemInstance* Equipment::SetSlot(int32_t slot, ItemInstance* instance)
{
    ItemDefinition* definition = instance != nullptr ? instance->GetDefinition() : nullptr;
    if (slot == 0)
    {
        if (instance != nullptr)
            GameLog::Warning(Keys::kEquipmentSlotZeroTexts[0] + scriptrt::StringToUTF8(instance->GetDisplayName()) +
                             Keys::kEquipmentSlotZeroTexts[1]);
        return instance;
    }
    if (definition != nullptr && definition->slot != slot)
        return instance;
    // A slot outside 1 .. 8 raises the runtime's index error before anything changes.
    ItemInstance*& held = Checked::At(*Slots(), slot - 1);
    // held refers into the array, so the old instance must be read before the next line overwrites
    // it.
    ItemInstance* previous = held;
    held = instance;
    scriptrt::TypedArray<AttachmentPoint*>* points = Points();
    for (size_t i = 0; points != nullptr && i < points->Length(); ++i)
    {
        AttachmentPoint* point = (*points)[i];
        if (!VantoEngine::IsAlive(point) || point->slot != slot)
            continue;
        if (definition == nullptr)
        {
            point->SetPrefab(nullptr);
            continue;
        }
        // For an unchanged prefab this returns the copy already there, and the colour is still
        // applied below. Two definitions that share a prefab thus show their own colours on the
        // same copy.
        VantoEngine::GameObject* shown = point->SetPrefab(definition->prefab);
        VantoEngine::Renderer* renderer =
            VantoEngine::IsAlive(shown) ? shown->GetComponent<VantoEngine::Renderer>() : nullptr;
        VantoEngine::Material* material = VantoEngine::IsAlive(renderer) ? renderer->get_material() : nullptr;
        if (VantoEngine::IsAlive(material))
            material->set_color(definition->colour);
    }
    return previous;
}

ItemInstance* Equipment::Equip(ItemInstance* instance)
{
    if (instance == nullptr)
        return nullptr;
    if (const ItemDefinition* definition = instance->GetDefinition())
        return SetSlot(definition->slot, instance);
    GameLog::Warning(Keys::kEquipmentWithoutDefinitionText + std::to_string(instance->packedId));
    return instance;
}

ItemInstance* Equipment::Unequip(ItemInstance* instance)
{
    const ItemDefinition* definition = instance != nullptr ? instance->GetDefinition() : nullptr;
    return definition != nullptr ? SetSlot(definition->slot, nullptr) : instance;
}

void Equipment::ClearSlot(int32_t slot)
{
    SetSlot(slot, nullptr);
}

ItemInstance* Equipment::GetItemInSlot(int32_t slot) const
{
    // Slot 0 and negative slots must stop here, since the read below uses slot - 1.
    if (slot <= 0 || m_Slots == nullptr || slot > static_cast<int32_t>(m_Slots->Length()))
        return nullptr;
    return (*m_Slots)[slot - 1];
}

bool Equipment::Contains(const ItemInstance* instance) const
{
    for (size_t i = 0; instance != nullptr && m_Slots != nullptr && i < m_Slots->Length(); ++i)
        if ((*m_Slots)[i] == instance)
            return true;
    return false;
}

bool Equipment::HasItemForSlot(int32_t slot) const
{
    for (size_t i = 0; m_Slots != nullptr && i < m_Slots->Length(); ++i)
    {
        // The slot is taken from the instance's definition, not from its position in the array, so
        // an instance without a definition does not count.
        ItemInstance* instance = (*m_Slots)[i];
        const ItemDefinition* definition = instance != nullptr ? instance->GetDefinition() : nullptr;
        if (definition != nullptr && definition->slot == slot)
            return true;
    }
    return false;
}

SCRIPTRT_CLASS(Equipment, "Game.dll", "Game", "Equipment", VantoEngine::NovaBehaviour) {}
} // namespace Game
