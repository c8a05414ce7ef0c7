#pragma once

// An item in use: the definition it names by packed id, a quality grade (0 .. 11) and a level, from
// which its stats and display colour follow. A plain value owned by whoever made it (equipment,
// inventories).

#include <cstdint>
#include <vector>

#include "ScriptingAPI/Math/Color.h"
#include "Shims/ScriptRuntime/ManagedObject.h"

namespace Game
{
class ItemDefinition;

// One line of an instance's stats: every record of a type and subtype, scaled and summed.
struct ItemStatTotal
{
    int32_t type = 0;
    int32_t subtype = 0;
    int32_t total = 0;

    bool operator==(const ItemStatTotal&) const = default;
};

class ItemInstance : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ItemInstance)
public:
    static constexpr int32_t kDefaultQuality = 4;
    static constexpr int32_t kMaximumQuality = 11;

    // Quality 4, level 1; the definition is looked up on first use unless given.
    static ItemInstance* New(int32_t packedId, ItemDefinition* definition = nullptr);

    int32_t packedId = 0;
    int32_t quality = kDefaultQuality;
    int32_t level = 1;

    // The cached definition, else the database's for the packed id (which may be none).
    ItemDefinition* GetDefinition();
    // The quality's name, a separator and the definition's name; none without a definition.
    scriptrt::String* GetDisplayName();
    // The quality's multiplier times the mean of level / 50 and its square.
    float GetStatMultiplier() const;
    VantoEngine::Color GetQualityColour() const;
    // The definition's stats scaled by the multiplier (halves to even), zeros dropped, equal type and
    // subtype summed, then ordered with the damage type first, armour next, negative totals after
    // positive ones and subtype 1 after 0 (equal keys keep their order).
    std::vector<ItemStatTotal> GetStats();

    // The stat type's name (its number as text for a type without one); the slot's name for 0 .. 8,
    // else none.
    static scriptrt::String* GetStatTypeName(int32_t type);
    static scriptrt::String* GetSlotName(int32_t slot);
    static float QualityMultiplier(int32_t quality);

private:
    ItemDefinition* m_Definition = nullptr;
};
} // namespace Game
