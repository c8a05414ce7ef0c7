#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Runtime/Core/Memory/AddressPresenceMap.h"

// The sanitizers' runtimes define these; weak references stay null in a build without them.
extern "C" void __asan_init() __attribute__((weak));
extern "C" void __tsan_init() __attribute__((weak));

// Every address here is synthetic: the map only computes with it, so none is ever a real block.
namespace
{
using Result = AddressPresenceMap::RegisterResult;

constexpr size_t kFullPathBytes = AddressPresenceMap::kRootNodeBytes + AddressPresenceMap::kLevel2NodeBytes +
                                  AddressPresenceMap::kLevel3NodeBytes + AddressPresenceMap::kLeafNodeBytes;

constexpr uintptr_t InRegion(uint32_t region, uint32_t low)
{
    return (static_cast<uintptr_t>(region) << 32) | low;
}

TEST(AddressPresenceMap, RecordsOneBitPerSixteenByteGranule)
{
    AddressPresenceMap map;
    const uintptr_t block = InRegion(0x7f12, 0x3456'7890);
    ASSERT_EQ(map.Register(block), Result::Recorded);

    EXPECT_TRUE(map.Contains(block));
    EXPECT_TRUE(map.Contains(block + 15)); // same granule
    EXPECT_FALSE(map.Contains(block - 16));
    EXPECT_FALSE(map.Contains(block + 16));
    EXPECT_FALSE(map.Contains(InRegion(0x7f13, 0x3456'7890))); // same low bits, other region
    EXPECT_FALSE(map.Contains(0x3456'7890));

    map.Unregister(block);
    EXPECT_FALSE(map.Contains(block));
    EXPECT_EQ(map.GetNodeBytes(), 0u);
}

struct NodeGrowthCase
{
    const char* what;
    uintptr_t second;
    size_t addedBytes;
};

class AddressPresenceMapNodeGrowth : public testing::TestWithParam<NodeGrowthCase>
{
};

// The second block creates only the nodes its path does not share with the first, and
// freeing it gives exactly those back.
TEST_P(AddressPresenceMapNodeGrowth, CreatesAndFreesOnlyTheMissingNodes)
{
    const uintptr_t first = InRegion(0x55aa, 0x0000'0000);
    AddressPresenceMap map;
    ASSERT_EQ(map.Register(first), Result::Recorded);
    EXPECT_EQ(map.GetNodeBytes(), kFullPathBytes);

    ASSERT_EQ(map.Register(GetParam().second), Result::Recorded);
    EXPECT_EQ(map.GetNodeBytes(), kFullPathBytes + GetParam().addedBytes);

    map.Unregister(GetParam().second);
    EXPECT_EQ(map.GetNodeBytes(), kFullPathBytes);
    EXPECT_TRUE(map.Contains(first));
    EXPECT_FALSE(map.Contains(GetParam().second));

    map.Unregister(first);
    EXPECT_EQ(map.GetNodeBytes(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, AddressPresenceMapNodeGrowth,
    testing::Values(NodeGrowthCase{"SameWord", InRegion(0x55aa, 0x0000'01f0), 0},
                    NodeGrowthCase{"OtherWordSameLeaf", InRegion(0x55aa, 0x0000'1e00), 0},
                    NodeGrowthCase{"OtherLeaf", InRegion(0x55aa, 0x0000'2000), AddressPresenceMap::kLeafNodeBytes},
                    NodeGrowthCase{"OtherLevel3", InRegion(0x55aa, 0x0004'0000),
                                   AddressPresenceMap::kLevel3NodeBytes + AddressPresenceMap::kLeafNodeBytes},
                    NodeGrowthCase{"OtherLevel2", InRegion(0x55aa, 0x0200'0000),
                                   AddressPresenceMap::kLevel2NodeBytes + AddressPresenceMap::kLevel3NodeBytes +
                                       AddressPresenceMap::kLeafNodeBytes},
                    NodeGrowthCase{"OtherRegion", InRegion(0x55ab, 0x0000'0000), kFullPathBytes},
                    NodeGrowthCase{"BelowFourGiB", 0x0000'0000'0000'1000, kFullPathBytes}),
    [](const testing::TestParamInfo<NodeGrowthCase>& info) { return info.param.what; });

TEST(AddressPresenceMap, RegionBeyondTheTableIsRefusedWithoutDisturbingTheOthers)
{
    AddressPresenceMap map;
    std::vector<uintptr_t> recorded;
    for (uint32_t region = 0; region < AddressPresenceMap::kRegionCount; ++region)
    {
        recorded.push_back(InRegion(0x1000 + region, 0x1234'5670));
        ASSERT_EQ(map.Register(recorded.back()), Result::Recorded);
    }
    const size_t nodeBytes = map.GetNodeBytes();

    const uintptr_t extra = InRegion(0x2000, 0x1234'5670);
    EXPECT_EQ(map.Register(extra), Result::NoRegion);
    EXPECT_EQ(map.Register(0x1234'5670), Result::NoRegion); // below 4 GiB is a region like any other
    EXPECT_FALSE(map.Contains(extra));
    EXPECT_EQ(map.GetNodeBytes(), nodeBytes);

    map.Unregister(extra);
    EXPECT_EQ(map.GetNodeBytes(), nodeBytes);
    for (uintptr_t address : recorded)
        EXPECT_TRUE(map.Contains(address));

    // Once a region empties, its entry serves the next new region.
    map.Unregister(recorded[2]);
    EXPECT_EQ(map.Register(extra), Result::Recorded);
    EXPECT_TRUE(map.Contains(extra));
    EXPECT_FALSE(map.Contains(recorded[2]));
}

// A block refused for want of a region is unregistered later, after its region found an
// entry through another block: the map must not take that block's marks for its own.
TEST(AddressPresenceMap, UnregisteringARefusedAddressLeavesItsRegionIntact)
{
    AddressPresenceMap map;
    for (uint32_t region = 0; region < AddressPresenceMap::kRegionCount; ++region)
        ASSERT_EQ(map.Register(InRegion(0x1000 + region, 0x40)), Result::Recorded);
    const uintptr_t refused = InRegion(0x3000, 0x40);
    ASSERT_EQ(map.Register(refused), Result::NoRegion);

    map.Unregister(InRegion(0x1000, 0x40));
    const uintptr_t neighbour = InRegion(0x3000, 0x50); // same leaf, same word
    ASSERT_EQ(map.Register(neighbour), Result::Recorded);
    const size_t nodeBytes = map.GetNodeBytes();

    map.Unregister(refused);
    EXPECT_TRUE(map.Contains(neighbour));
    EXPECT_EQ(map.GetNodeBytes(), nodeBytes);
    map.Unregister(neighbour);
    EXPECT_FALSE(map.Contains(neighbour));
}

// Addresses below 4 GiB and those of a higher region with the same low 32 bits keep
// separate trees, whichever entry each region happens to occupy.
TEST(AddressPresenceMap, LowAndHighAddressesWithEqualLowBitsStayApart)
{
    AddressPresenceMap map;
    const uintptr_t high = InRegion(0x7ffe, 0x0abc'def0);
    const uintptr_t low = 0x0abc'def0;
    ASSERT_EQ(map.Register(high), Result::Recorded);
    ASSERT_EQ(map.Register(low), Result::Recorded);
    EXPECT_EQ(map.GetNodeBytes(), 2 * kFullPathBytes);

    map.Unregister(low);
    EXPECT_FALSE(map.Contains(low));
    EXPECT_TRUE(map.Contains(high));
    map.Unregister(high);
    EXPECT_EQ(map.GetNodeBytes(), 0u);
}

TEST(AddressPresenceMap, UnknownAddressesAreIgnored)
{
    AddressPresenceMap map;
    const uintptr_t block = InRegion(0x10, 0x8000);
    map.Unregister(block);
    ASSERT_EQ(map.Register(block), Result::Recorded);

    for (uintptr_t other : {InRegion(0x11, 0x8000), InRegion(0x10, 0x8010), InRegion(0x10, 0x0200'8000)})
        map.Unregister(other);
    EXPECT_TRUE(map.Contains(block));
    EXPECT_EQ(map.GetNodeBytes(), kFullPathBytes);
}

TEST(AddressPresenceMap, DestructionFreesLiveNodes)
{
    // Leak checkers see the nodes of the blocks still recorded here.
    AddressPresenceMap map;
    for (uint32_t region = 0; region < AddressPresenceMap::kRegionCount; ++region)
    {
        for (uint32_t low : {0x0u, 0x2000u, 0x0004'0000u, 0x0200'0000u})
            ASSERT_EQ(map.Register(InRegion(region + 1, low)), Result::Recorded);
    }
    EXPECT_GT(map.GetNodeBytes(), 0u);
}
} // namespace

// The sanitizers' heap spreads its size classes over some fifty regions; the table must be sized for it
// whenever their runtime serves the heap, whichever compiler built the code.
TEST(AddressPresenceMap, SanitizerBuildIsDetectedUnderEveryCompiler)
{
    const bool sanitizerRuntime = &__asan_init != nullptr || &__tsan_init != nullptr;
    EXPECT_EQ(sanitizerRuntime, kVantoSanitizedHeap);
    EXPECT_EQ(sanitizerRuntime ? 64 : 5, AddressPresenceMap::kRegionCount);
}
