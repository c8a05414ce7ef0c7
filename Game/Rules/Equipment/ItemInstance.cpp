/*
 * Derives an item's multiplier, colour, names and stat totals from its quality, level and
 * definition. The definition is resolved through the item database on first need and then kept,
 * while everything else is computed anew on each call, so a changed quality or level shows at
 * once. One grade table, indexed by quality, feeds both the multiplier and the colour, and
 * GetStats applies that multiplier before it merges and sorts.
 */
#include "Game/Rules/Equipment/ItemInstance.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Model/Base/Conversions.h"
#include "Game/Rules/Equipment/ItemDatabase.h"
#include "Game/Rules/Equipment/ItemDefinition.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
struct QualityGrade
{
    float multiplier;
    VantoEngine::Color colour;
};

// Red is the highest byte and alpha the lowest: 0x93D749FF gives 147, 215, 73 and 255, each
// divided by 255.
constexpr VantoEngine::Color HexColour(uint32_t rgba)
{
    return {static_cast<float>((rgba >> 24) & 0xFF) / 255.0f, static_cast<float>((rgba >> 16) & 0xFF) / 255.0f,
            static_cast<float>((rgba >> 8) & 0xFF) / 255.0f, static_cast<float>(rgba & 0xFF) / 255.0f};
}

// The row number is the quality, so rows cannot be reordered freely. Row 4, the default quality,
// has multiplier 1 and leaves amounts unscaled at level 50; row 1 flips their sign.
constexpr QualityGrade kQualityGrades[ItemInstance::kMaximumQuality + 1] = {
    {0.0f, {0.4f, 0.2f, 0.2f, 1.0f}}, {-1.0f, {1.0f, 0.0f, 0.0f, 1.0f}}, {0.25f, {0.4f, 0.4f, 0.4f, 1.0f}},
    {0.9f, {0.7f, 0.7f, 0.7f, 1.0f}}, {1.0f, {1.0f, 1.0f, 1.0f, 1.0f}},  {1.1f, HexColour(0xE0FFBEFF)},
    {1.25f, HexColour(0x93D749FF)},   {1.5f, HexColour(0x4EFF00FF)},     {1.75f, HexColour(0x00BAFFFF)},
    {2.0f, HexColour(0x7376FDFF)},    {2.5f, HexColour(0x9600FFFF)},     {3.0f, HexColour(0xFF9000FF)},
};
// IsQuality guards the indexing of both tables, so they must have the same length.
static_assert(std::size(Keys::kItemQualityNames) == std::size(kQualityGrades));

bool IsQuality(int32_t quality)
{
    return quality >= 0 && quality <= ItemInstance::kMaximumQuality;
}

// Damage first, armour next, then by type; negative totals and subtype 1 move behind their type.
// Wide enough that no designer's type number overflows it.
int64_t ItemStatOrder(const ItemStatTotal& stat)
{
    // Type 6 spans -9994 to -8894 and type 4 spans -4996 to -3896 with both additions, so the two
    // never mix with each other or with types from 0 up. Other types can interleave: type 2 with
    // subtype 1 has key 102 and follows type 3 with key 3.
    int64_t key = stat.type == 6 ? -9994 : stat.type == 4 ? -4996 : stat.type;
    if (stat.total < 0)
        key += 1000;
    if (stat.subtype == 1)
        key += 100;
    return key;
}
} // namespace

// A given definition is taken as it is, without a check against packedId.
ItemInstance* ItemInstance::New(int32_t packedId, ItemDefinition* definition)
{
    auto* instance = static_cast<ItemInstance*>(scriptrt::ObjectNew(StaticClass()));
    instance->packedId = packedId;
    instance->m_Definition = definition;
    return instance;
}

ItemDefinition* ItemInstance::GetDefinition()
{
    // A failed lookup is not remembered, so it is tried again on the next call. Once a definition
    // is found, packedId is no longer consulted.
    if (m_Definition == nullptr)
        m_Definition = ItemDatabase::FindItem(packedId);
    return m_Definition;
}

scriptrt::String* ItemInstance::GetDisplayName()
{
    const ItemDefinition* definition = GetDefinition();
    if (definition == nullptr)
        return nullptr;
    // The local string hides the member of the same name even inside its own initializer, hence
    // this->quality.
    const std::string quality =
        IsQuality(this->quality) ? Keys::kItemQualityNames[this->quality] : std::to_string(this->quality);
    return scriptrt::StringNew((quality + Keys::kItemNameSeparator + scriptrt::StringToUTF8(definition->name)).c_str());
}

float ItemInstance::QualityMultiplier(int32_t quality)
{
    return quality >= 1 && quality <= kMaximumQuality ? kQualityGrades[quality].multiplier : 0.0f;
}

float ItemInstance::GetStatMultiplier() const
{
    // Equals (l + l * l) / 2: level 25 gives 0.5 + (0.25 - 0.5) * 0.5 = 0.375, and level 50 gives
    // 1. The level is not clamped, so level 100 gives 3.
    const float l = static_cast<float>(level) / 50.0f;
    return QualityMultiplier(quality) * (l + (l * l - l) * 0.5f);
}

VantoEngine::Color ItemInstance::GetQualityColour() const
{
    return IsQuality(quality) ? kQualityGrades[quality].colour : VantoEngine::Color{1.0f, 1.0f, 1.0f, 1.0f};
}

std::vector<ItemStatTotal> ItemInstance::GetStats()
{
    std::vector<ItemStatTotal> totals;
    const ItemDefinition* definition = GetDefinition();
    if (definition == nullptr || definition->stats == nullptr)
        return totals;
    const float multiplier = GetStatMultiplier();
    for (int32_t i = 0; i < definition->stats->Count(); ++i)
    {
        const ItemStat* stat = (*definition->stats)[i];
        if (stat == nullptr)
            continue;
        // Scaled in float, as the stat multiplier is; out-of-range products saturate.
        const int32_t value = RoundHalfEvenToInt32(multiplier * static_cast<float>(stat->amount));
        // Each record is rounded and dropped before merging: two records of 1 at multiplier 0.375
        // both vanish, though their sum of 0.75 would round to 1.
        if (value == 0)
            continue;
        auto same = std::find_if(totals.begin(), totals.end(),
                                 [stat](const ItemStatTotal& total)
                                 { return total.type == stat->type && total.subtype == stat->subtype; });
        if (same != totals.end())
            same->total = AddSaturated(same->total, value);
        else
            totals.push_back({stat->type, stat->subtype, value});
    }
    // Sorting has to follow merging, because the key depends on the sign of the finished total.
    std::stable_sort(totals.begin(), totals.end(),
                     [](const ItemStatTotal& a, const ItemStatTotal& b)
                     { return ItemStatOrder(a) < ItemStatOrder(b); });
    return totals;
}

scriptrt::String* ItemInstance::GetStatTypeName(int32_t type)
{
    if (type >= 0 && type < static_cast<int32_t>(std::size(Keys::kItemStatTypeNames)))
        return scriptrt::StringNew(Keys::kItemStatTypeNames[type]);
    return scriptrt::StringNew(std::to_string(type).c_str());
}

scriptrt::String* ItemInstance::GetSlotName(int32_t slot)
{
    // Slot 0 is a valid index with a name of its own; only numbers outside the table give null.
    if (slot < 0 || slot >= static_cast<int32_t>(std::size(Keys::kItemSlotNames)))
        return nullptr;
    return scriptrt::StringNew(Keys::kItemSlotNames[slot]);
}

// m_Definition is not registered: it is a cache that GetDefinition can refill from packedId.
SCRIPTRT_CLASS(ItemInstance, "Game.dll", "Game", "ItemInstance", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("packedId", &ItemInstance::packedId);
    c.AddField("quality", &ItemInstance::quality);
    c.AddField("level", &ItemInstance::level);
}
} // namespace Game
