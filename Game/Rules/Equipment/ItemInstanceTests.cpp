// Item instances: the stat multiplier over quality and level, scaled stats merged, dropped and ordered,
// quality colours and the names of qualities, stat types and slots.

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "Game/Rules/Equipment/ItemDefinition.h"
#include "Game/Rules/Equipment/ItemInstance.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
// Failures show a total as (type, subtype, total).
void PrintTo(const ItemStatTotal& stat, std::ostream* out)
{
    *out << "(" << stat.type << ", " << stat.subtype << ", " << stat.total << ")";
}
} // namespace Game

namespace iteminstancetests
{
using Game::ItemDefinition;
using Game::ItemInstance;
using Game::ItemStat;
using Game::ItemStatTotal;

// A plain aggregate, so the case tables can list stats in braces; ItemInstanceWith turns each
// record into an ItemStat.
struct StatRecord
{
    int32_t type;
    int32_t subtype;
    int32_t amount;
};

// Builds an instance that needs no scene: the definition is handed over directly, so GetDefinition
// never asks the item database and the packed id 7 is arbitrary.
ItemInstance* ItemInstanceWith(std::vector<StatRecord> stats, int32_t quality, int32_t level)
{
    ItemDefinition* definition = ItemDefinition::New();
    definition->name = scriptrt::StringNew("Helmet");
    for (const StatRecord& stat : stats)
        definition->stats->Add(ItemStat::New(stat.type, stat.subtype, stat.amount));
    ItemInstance* instance = ItemInstance::New(7, definition);
    instance->quality = quality;
    instance->level = level;
    return instance;
}

// Covers both ends of the grade table, the numbers just outside it, and levels below, at and above
// 50, where the level share is 1.
TEST(ItemInstance, TheMultiplierIsTheQualityTimesTheMeanOfTheLevelShareAndItsSquare)
{
    struct Case
    {
        int32_t quality;
        int32_t level;
        float multiplier;
    };
    const Case cases[] = {
        {4, 50, 1.0f},   // the reference grade at the top level
        {4, 25, 0.375f}, // (0.5 + 0.25) / 2
        {11, 50, 3.0f},  // the best grade
        {2, 50, 0.25f},  // a poor grade
        {1, 50, -1.0f},  // the cursed grade turns stats around
        {0, 50, 0.0f},   // grade 0 grants nothing
        {12, 50, 0.0f},  // outside the table
        {-1, 50, 0.0f},  //
        {4, 0, 0.0f},    // level 0
        {4, 100, 3.0f},  // past the top level: (2 + 4) / 2
    };
    for (const Case& entry : cases)
    {
        // No stats are needed, since the multiplier depends on quality and level alone.
        ItemInstance* instance = ItemInstanceWith({}, entry.quality, entry.level);
        // Compared with a tolerance because the level share is computed in float and need not be
        // exact.
        EXPECT_NEAR(entry.multiplier, instance->GetStatMultiplier(), 1e-6f)
            << "quality " << entry.quality << ", level " << entry.level;
    }
}

// Quality 4 at level 50 has multiplier 1, so those cases show merging and ordering on unchanged
// amounts. Level 25 (0.375) and quality 2 (0.25) bring in rounding; both multipliers are exact in
// binary, so a product such as 4 * 0.375 = 1.5 is a true half.
TEST(ItemInstance, StatsAreScaledMergedDroppedAndOrdered)
{
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    struct Case
    {
        const char* what;
        std::vector<StatRecord> stats;
        int32_t quality;
        int32_t level;
        // Listed in the expected order, since comparing vectors checks positions as well as
        // values.
        std::vector<ItemStatTotal> totals;
    };
    // In the last case kMax * 3 saturates to kMax, and adding the second such record stays there.
    // The keys are 2, 1003 and kMax + 1100, the last of which fits only in 64 bits. In the cursed
    // case the keys are -8994 and 1002, so damage still leads although its total is negative.
    const Case cases[] = {
        {"the same type and subtype merge into one total",
         {{2, 0, 10}, {3, 0, 4}, {2, 0, 5}},
         4,
         50,
         {{2, 0, 15}, {3, 0, 4}}},
        {"a stat that rounds to 0 is dropped; halves go to the even number",
         {{2, 0, 1}, {3, 0, 3}, {5, 0, 4}, {7, 0, 7}},
         4,
         25,
         {{3, 0, 1}, {5, 0, 2}, {7, 0, 3}}}, // 0.375, 1.125, 1.5 and 2.625
        {"the damage type first, armour next, then the others by type",
         {{9, 0, 1}, {4, 0, 1}, {1, 0, 1}, {6, 0, 1}},
         4,
         50,
         {{6, 0, 1}, {4, 0, 1}, {1, 0, 1}, {9, 0, 1}}},
        {"halves round to the even number",
         {{2, 0, 10}, {3, 0, 6}, {5, 0, 2}},
         2,
         50,
         {{2, 0, 2}, {3, 0, 2}}}, // 2.5, 1.5 and 0.5
        {"subtype 1 after subtype 0; a merged total of 0 stays, as only a scaled stat of 0 is dropped",
         {{2, 1, 3}, {2, 0, -3}, {2, 0, 3}, {6, 1, 2}, {6, 0, 2}},
         4,
         50,
         {{6, 0, 2}, {6, 1, 2}, {2, 0, 0}, {2, 1, 3}}},
        {"negative totals of a type come after its subtype-1 totals",
         {{2, 0, -3}, {2, 1, 3}, {3, 0, 1}},
         4,
         50,
         {{3, 0, 1}, {2, 1, 3}, {2, 0, -3}}}, // keys 102, 103 and 1002
        {"the cursed grade makes every stat negative", {{6, 0, 8}, {2, 0, 4}}, 1, 50, {{6, 0, -8}, {2, 0, -4}}},
        {"equal keys keep the definition's order", // keys 101, 2, 101, 2: subtype 2 adds nothing
         {{1, 1, 1}, {2, 0, 5}, {101, 0, 1}, {2, 2, 5}},
         4,
         50,
         {{2, 0, 5}, {2, 2, 5}, {1, 1, 1}, {101, 0, 1}}},
        {"totals past the integer limits saturate, and so does a merge; a huge type sorts last",
         {{2, 0, kMax}, {kMax, 1, -5}, {2, 0, kMax}, {3, 0, kMin}},
         11,
         50,
         {{2, 0, kMax}, {3, 0, kMin}, {kMax, 1, -15}}},
    };
    for (const Case& entry : cases)
    {
        ItemInstance* instance = ItemInstanceWith(entry.stats, entry.quality, entry.level);
        // Uses the defaulted equality of ItemStatTotal; on failure PrintTo shows the totals and
        // the case's text names the rule.
        EXPECT_EQ(entry.totals, instance->GetStats()) << entry.what;
    }
}

// Samples rows written as floats (0, 1, 4) and rows written as hex (6, 11), which also checks
// HexColour's byte order. Quality 12 lies one past the table and must give the white fallback.
TEST(ItemInstance, QualityColoursFollowTheTable)
{
    struct Case
    {
        int32_t quality;
        VantoEngine::Color colour;
    };
    const Case cases[] = {
        {0, {0.4f, 0.2f, 0.2f, 1.0f}},           {1, {1.0f, 0.0f, 0.0f, 1.0f}},
        {4, {1.0f, 1.0f, 1.0f, 1.0f}},           {6, {0x93 / 255.0f, 0xD7 / 255.0f, 0x49 / 255.0f, 1.0f}},
        {11, {1.0f, 0x90 / 255.0f, 0.0f, 1.0f}}, {12, {1.0f, 1.0f, 1.0f, 1.0f}},
    };
    for (const Case& entry : cases)
    {
        // The level is 1 throughout because the colour depends on quality alone.
        const VantoEngine::Color colour = ItemInstanceWith({}, entry.quality, 1)->GetQualityColour();
        // Channels are compared one by one, so a failure tells which one is off, and within a
        // tolerance because they come from float divisions.
        EXPECT_NEAR(entry.colour.r, colour.r, 1e-6f) << entry.quality;
        EXPECT_NEAR(entry.colour.g, colour.g, 1e-6f) << entry.quality;
        EXPECT_NEAR(entry.colour.b, colour.b, 1e-6f) << entry.quality;
        EXPECT_NEAR(entry.colour.a, colour.a, 1e-6f) << entry.quality;
    }
}

// Checks names inside the tables and the differing fallbacks beyond them: a quality or stat type
// turns into its number as text, while a slot gives null.
TEST(ItemInstance, NamesOfQualitiesStatTypesAndSlots)
{
    ItemInstance* common = ItemInstanceWith({}, 4, 1);
    EXPECT_EQ("Common Helmet", scriptrt::StringToUTF8(common->GetDisplayName()));
    // The same instance is reused, which also shows that the display name is built anew from the
    // current quality; 20 is above the maximum of 11.
    common->quality = 20;
    EXPECT_EQ("20 Helmet", scriptrt::StringToUTF8(common->GetDisplayName()));
    EXPECT_EQ("Damage", scriptrt::StringToUTF8(ItemInstance::GetStatTypeName(6)));
    EXPECT_EQ("99", scriptrt::StringToUTF8(ItemInstance::GetStatTypeName(99)));
    EXPECT_EQ("None", scriptrt::StringToUTF8(ItemInstance::GetSlotName(0)));
    // Slot 8 is the last with a name, so 9 and -1 test the numbers just past either end.
    EXPECT_EQ("Off hand", scriptrt::StringToUTF8(ItemInstance::GetSlotName(8)));
    EXPECT_EQ(nullptr, ItemInstance::GetSlotName(9));
    EXPECT_EQ(nullptr, ItemInstance::GetSlotName(-1));
}
} // namespace iteminstancetests
