/*
 * Checks dynamic_array through its public interface: growth, exact sizing, borrowed buffers,
 * copying, moving, aliasing and the allocator behind its label. Most cases build an array with
 * push_back or MakeSequence, change it once or twice, then compare its elements through Contents
 * and its capacity, ownership or data pointer separately. The expected capacities depend on how
 * the array was filled: push_back doubles, while reserve, copies and assign size exactly.
 * Parameterized suites run the resize policy and the self-overlapping assign over tables of cases.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <numeric>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"

namespace
{
std::vector<int> Contents(const dynamic_array<int>& array)
{
    return std::vector<int>(array.begin(), array.end());
}

// Fills by push_back without reserving, so the capacity is the next power of two: a count of 3
// leaves 4 and a count of 5 leaves 8. Several tests rely on that spare room.
dynamic_array<int> MakeSequence(int count, MemLabelIdentifier label = kMemDynamicArray)
{
    dynamic_array<int> array(label);
    for (int i = 0; i < count; ++i)
        array.push_back(i);
    return array;
}

TEST(DynamicArray, DefaultIsEmptyWithoutStorage)
{
    dynamic_array<int> array(kMemDynamicArray);
    EXPECT_EQ(array.data(), nullptr);
    EXPECT_EQ(array.size(), 0u);
    EXPECT_EQ(array.capacity(), 0u);
    EXPECT_TRUE(array.owns_data());
    EXPECT_EQ(array.get_label(), kMemDynamicArray);
}

TEST(DynamicArray, PushBackDoublesCapacityFromOne)
{
    dynamic_array<int> array(kMemDynamicArray);
    std::vector<size_t> capacities;
    for (int i = 0; i < 9; ++i)
    {
        array.push_back(i);
        capacities.push_back(array.capacity());
    }
    // Growth happens only when the array is full, so the pushes that raise the capacity are the
    // first, second, third, fifth and ninth.
    EXPECT_EQ(capacities, (std::vector<size_t>{1, 2, 4, 4, 8, 8, 8, 8, 16}));
    EXPECT_EQ(Contents(array), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

// Four pushes leave size and capacity both at 4, so the next push must reallocate while its
// argument still refers to an element in the old buffer. The value has to be secured before that
// buffer goes away.
TEST(DynamicArray, PushBackOfOwnElementSurvivesGrowth)
{
    dynamic_array<int> array = MakeSequence(4);
    ASSERT_EQ(array.capacity(), array.size());
    array.push_back(array[1]);
    EXPECT_EQ(Contents(array), (std::vector<int>{0, 1, 2, 3, 1}));
}

// One row of the resize table. The array starts with startCapacity reserved and one element, then
// is resized to newSize, with exact switching the doubling off.
struct ResizeCase
{
    size_t startCapacity;
    size_t newSize;
    bool exact;
    size_t expectedCapacity;
};

class DynamicArrayResize : public testing::TestWithParam<ResizeCase>
{
};

TEST_P(DynamicArrayResize, GrowsToDoubleOrExactly)
{
    const ResizeCase& c = GetParam();
    dynamic_array<int> array(kMemDynamicArray);
    array.reserve(c.startCapacity);
    // A known first element shows whether the contents survive the reallocation; the other
    // elements stay uninitialized and must not be read.
    array.push_back(7);
    array.resize_uninitialized(c.newSize, c.exact);
    EXPECT_EQ(array.size(), c.newSize);
    EXPECT_EQ(array.capacity(), c.expectedCapacity);
    EXPECT_EQ(array[0], 7);
}

// From capacity 4, size 5 doubles to 8, or gives 5 when exact. Size 20 is beyond the double, so it
// is used as is, and 8 equals the double. The remaining rows fit the capacity and leave it
// unchanged, exact or not.
INSTANTIATE_TEST_SUITE_P(Policies, DynamicArrayResize,
                         testing::Values(ResizeCase{4, 5, false, 8}, ResizeCase{4, 5, true, 5},
                                         ResizeCase{4, 20, false, 20}, ResizeCase{4, 8, false, 8},
                                         ResizeCase{4, 3, false, 4}, ResizeCase{4, 4, true, 4},
                                         ResizeCase{1, 1, false, 1}));

TEST(DynamicArray, ReserveIsExactAndNeverShrinks)
{
    dynamic_array<int> array = MakeSequence(3);
    // Thirteen is neither a power of two nor twice the old capacity of 4, so rounding up would
    // show.
    array.reserve(13);
    EXPECT_EQ(array.capacity(), 13u);
    array.reserve(5);
    EXPECT_EQ(array.capacity(), 13u);
    EXPECT_EQ(Contents(array), (std::vector<int>{0, 1, 2}));
}

TEST(DynamicArray, ShrinkToFitMakesOwnedStorageExactAndLeavesBorrowedAlone)
{
    dynamic_array<int> array = MakeSequence(5);
    array.reserve(64);
    array.resize_uninitialized(3);
    array.shrink_to_fit();
    EXPECT_EQ(array.capacity(), 3u);
    EXPECT_EQ(Contents(array), (std::vector<int>{0, 1, 2}));

    // With no elements left, shrinking releases the buffer altogether and the data pointer becomes
    // null.
    array.clear();
    array.shrink_to_fit();
    EXPECT_EQ(array.data(), nullptr);
    EXPECT_EQ(array.capacity(), 0u);

    std::array<int, 8> buffer{1, 2};
    // The arguments are pointer, size and capacity: two elements in use, with room for eight.
    // Shrinking must keep all three, because the array does not own this memory.
    array.assign_borrowed(buffer.data(), 2, 8);
    array.shrink_to_fit();
    EXPECT_FALSE(array.owns_data());
    EXPECT_EQ(array.data(), buffer.data());
    EXPECT_EQ(array.capacity(), 8u);
}

TEST(DynamicArray, ResizeInitializedFillsOnlyNewElements)
{
    dynamic_array<int> array = MakeSequence(3);
    array.resize_initialized(6, -1);
    EXPECT_EQ(Contents(array), (std::vector<int>{0, 1, 2, -1, -1, -1}));
    // Shrinking ignores the fill value, so no 9 appears.
    array.resize_initialized(2, 9);
    EXPECT_EQ(Contents(array), (std::vector<int>{0, 1}));
    // The slots that come back into use held 2 and -1 before the shrink; both must be overwritten
    // with 5.
    array.resize_initialized(4, 5, true);
    EXPECT_EQ(Contents(array), (std::vector<int>{0, 1, 5, 5}));
}

TEST(DynamicArray, BorrowedStorageGrowsIntoOwnedCopyAndIsNeverFreed)
{
    // Stack memory: freeing or reallocating it would crash or be caught by the sanitizers.
    std::array<int, 12> buffer;
    std::iota(buffer.begin(), buffer.end(), 100);
    const std::array<int, 12> original = buffer;
    {
        dynamic_array<int> array(kMemDynamicArray);
        // Only 10 of the 12 elements are lent, so the last two reveal a write beyond the borrowed
        // capacity when the whole buffer is compared at the end.
        array.assign_borrowed(buffer.data(), 10, 10);
        EXPECT_FALSE(array.owns_data());
        EXPECT_EQ(array.capacity(), 10u);
        EXPECT_EQ(array.data(), buffer.data());

        // The borrowed capacity is full, so this push moves to owned storage of twice the size,
        // 20.
        array.push_back(1);
        EXPECT_TRUE(array.owns_data());
        EXPECT_EQ(array.capacity(), 20u);
        EXPECT_NE(array.data(), buffer.data());
        ASSERT_EQ(array.size(), 11u);
        for (size_t i = 0; i < 10; ++i)
            EXPECT_EQ(array[i], original[i]);
        EXPECT_EQ(array[10], 1);
        // Writes to the owned copy, which must no longer reach the buffer. The scope then ends, so
        // the destructor has run before the final comparison.
        array[0] = -5;
    }
    EXPECT_EQ(buffer, original);
}

TEST(DynamicArray, BorrowedStorageIsAReadWriteViewUntilItGrows)
{
    std::array<int, 8> buffer{};
    dynamic_array<int> array(kMemDynamicArray);
    array.assign_borrowed(buffer.data(), 2, 8);
    // There is room for eight, so the push writes straight into buffer[2]. The later resize to 8
    // still fits and does not end the borrowing.
    array.push_back(3);
    array[0] = 4;
    array.resize_uninitialized(8);
    EXPECT_FALSE(array.owns_data());
    EXPECT_EQ(buffer[0], 4);
    EXPECT_EQ(buffer[2], 3);

    // Drops the borrowed pointer without touching the buffer and returns the array to its empty,
    // owning state.
    array.clear_dealloc();
    EXPECT_EQ(array.data(), nullptr);
    EXPECT_EQ(array.capacity(), 0u);
    EXPECT_TRUE(array.owns_data());
    EXPECT_EQ(buffer[0], 4);
}

TEST(DynamicArray, BorrowedGrowthCopiesTheSizeBeforeTheResize)
{
    std::array<int, 4> buffer{1, 2, 3, 4};
    dynamic_array<int> array(kMemDynamicArray);
    array.assign_borrowed(buffer.data(), 2, 4);
    // Only the two elements in use are carried over; the 3 and 4 behind them become zeros. Copying
    // by the new size of 6 would read past the four-element buffer.
    array.resize_initialized(6, 0, true);
    EXPECT_TRUE(array.owns_data());
    EXPECT_EQ(array.capacity(), 6u);
    EXPECT_EQ(Contents(array), (std::vector<int>{1, 2, 0, 0, 0, 0}));
    EXPECT_EQ(buffer, (std::array<int, 4>{1, 2, 3, 4}));
}

TEST(DynamicArray, CopyTakesSourceLabelAndExactCapacity)
{
    dynamic_array<int> source = MakeSequence(5, kMemTexture);
    ASSERT_EQ(source.capacity(), 8u);
    // The copy is sized by the five elements, not by the source's capacity of 8.
    dynamic_array<int> copy(source);
    EXPECT_EQ(copy.get_label(), kMemTexture);
    EXPECT_EQ(copy.capacity(), 5u);
    EXPECT_EQ(Contents(copy), Contents(source));
    EXPECT_NE(copy.data(), source.data());

    dynamic_array<int> empty(kMemTexture);
    // Copying an empty array allocates nothing.
    dynamic_array<int> emptyCopy(empty);
    EXPECT_EQ(emptyCopy.data(), nullptr);
}

TEST(DynamicArray, CopyOfBorrowedArrayOwnsItsElements)
{
    std::array<int, 3> buffer{7, 8, 9};
    dynamic_array<int> borrowed(kMemDynamicArray);
    borrowed.assign_borrowed(buffer.data(), 3, 3);
    dynamic_array<int> copy(borrowed);
    EXPECT_TRUE(copy.owns_data());
    EXPECT_NE(copy.data(), buffer.data());
    EXPECT_EQ(Contents(copy), (std::vector<int>{7, 8, 9}));
}

TEST(DynamicArray, AssignmentKeepsDestinationLabelAndGrowsExactly)
{
    dynamic_array<int> source = MakeSequence(5, kMemTexture);
    dynamic_array<int> destination = MakeSequence(2, kMemDynamicArray);
    // Five is neither the source's capacity of 8 nor double the destination's 2, which shows that
    // assignment sizes by element count.
    destination = source;
    EXPECT_EQ(destination.get_label(), kMemDynamicArray);
    EXPECT_EQ(destination.capacity(), 5u);
    EXPECT_EQ(Contents(destination), Contents(source));

    const dynamic_array<int> shorter = MakeSequence(1);
    // A shorter source reuses the existing storage, so the capacity stays at 5.
    destination = shorter;
    EXPECT_EQ(destination.capacity(), 5u);
    EXPECT_EQ(Contents(destination), (std::vector<int>{0}));
}

TEST(DynamicArray, SelfAssignmentChangesNothing)
{
    dynamic_array<int> array = MakeSequence(5);
    const int* data = array.data();
    dynamic_array<int>& alias = array;
    array = alias;
    // Comparing the pointer also catches a reallocation that happens to produce equal contents.
    EXPECT_EQ(array.data(), data);
    EXPECT_EQ(Contents(array), (std::vector<int>{0, 1, 2, 3, 4}));
}

// A half-open index range [first, last) into a ten-element array.
struct AliasCase
{
    size_t first;
    size_t last;
};

class DynamicArrayAssignAlias : public testing::TestWithParam<AliasCase>
{
};

TEST_P(DynamicArrayAssignAlias, AssignFromOwnRangeMatchesSeparateCopy)
{
    const AliasCase& c = GetParam();
    dynamic_array<int> array = MakeSequence(10);
    // Taken before the call, since assign overwrites the very elements it reads from.
    const std::vector<int> expected(array.begin() + c.first, array.begin() + c.last);
    array.assign(array.data() + c.first, array.data() + c.last);
    EXPECT_EQ(Contents(array), expected);
}

// Covers the whole array, a suffix, a prefix, a middle part, the last element and an empty range.
// In {2, 7} five elements move down to 0..4 and overlap their source at 2..4, so the copy
// direction matters.
INSTANTIATE_TEST_SUITE_P(Ranges, DynamicArrayAssignAlias,
                         testing::Values(AliasCase{0, 10}, AliasCase{3, 10}, AliasCase{0, 4}, AliasCase{2, 7},
                                         AliasCase{9, 10}, AliasCase{5, 5}));

TEST(DynamicArray, AssignGrowsExactly)
{
    const std::vector<int> values{1, 2, 3, 4, 5, 6, 7};
    dynamic_array<int> array = MakeSequence(2);
    array.assign(values.data(), values.data() + values.size());
    EXPECT_EQ(array.capacity(), 7u);
    EXPECT_EQ(Contents(array), values);
}

TEST(DynamicArray, StorageUsesTheArrayLabel)
{
    dynamic_array<uint64_t, 64> array(kMemTexture);
    for (uint64_t i = 0; i < 100; ++i)
        array.push_back(i);
    BaseAllocator* owner = GetMemoryManager().GetAllocatorContainingPtr(array.data());
    ASSERT_NE(owner, nullptr);
    EXPECT_STREQ(owner->GetName(), "ALLOC_GFX");
    // A hundred pushes double the capacity up to 128, and the allocator's own record of the block
    // must match that.
    EXPECT_EQ(owner->GetPtrSize(array.data()), 128 * sizeof(uint64_t));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(array.data()) % 64, 0u);
}

TEST(DynamicArray, MoveTransfersStorage)
{
    dynamic_array<int> source = MakeSequence(3, kMemTexture);
    const int* data = source.data();
    dynamic_array<int> moved(std::move(source));
    EXPECT_EQ(moved.data(), data);
    EXPECT_EQ(moved.get_label(), kMemTexture);
    EXPECT_EQ(source.data(), nullptr);
    EXPECT_EQ(source.size(), 0u);

    dynamic_array<int> target = MakeSequence(7);
    // Move assignment replaces the target's seven elements and also takes the label, unlike copy
    // assignment, which keeps the destination's.
    target = std::move(moved);
    EXPECT_EQ(target.data(), data);
    EXPECT_EQ(target.get_label(), kMemTexture);
    EXPECT_EQ(Contents(target), (std::vector<int>{0, 1, 2}));
}
} // namespace

TEST(DynamicArray, EraseAndInsertKeepTheOrder)
{
    dynamic_array<int> values(kMemTest);
    for (int i = 0; i < 5; ++i)
        values.push_back(i);
    // Erase returns the position of the element after the removed one. Removing index 1 leaves 0,
    // 2, 3, 4; removing the last then leaves 0, 2, 3 and returns the new end.
    EXPECT_EQ(values.begin() + 1, values.erase(values.begin() + 1));
    EXPECT_EQ(values.begin() + 3, values.erase(values.end() - 1));
    ASSERT_EQ(3u, values.size());
    EXPECT_EQ(2, values[1]);

    // Inserting an element of the array itself while the insertion grows the storage.
    values.clear_dealloc();
    values.push_back(7);
    values.push_back(9);
    EXPECT_EQ(values.begin(), values.insert(values.begin(), values[1]));
    values.insert(values.end(), 11);
    values.insert(values.begin() + 2, 8);
    // The steps give 9 7 9, then 9 7 9 11, then 8 goes in at index 2 and pushes the second 9 back.
    const int expected[] = {9, 7, 8, 9, 11};
    ASSERT_EQ(5u, values.size());
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(expected[i], values[i]) << i;
}
