/*
 * Exercises the pool and scratch allocators, the dump and stopwatch helpers, the math formulas and
 * the tuning defaults. The allocator tests judge placement by comparing block addresses and
 * bookkeeping by the allocators' counters. Caller errors are made observable by an assert handler
 * that throws for the length of one test. The math tests mostly multiply a result back or reach it
 * by a second route, and compare with a small tolerance where rounding enters.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "Runtime/Core/Assert.h"
#include "Runtime/Physics2D/Solver/b2Math.h"
#include "Runtime/Physics2D/Solver/b2Memory.h"
#include "Runtime/Physics2D/Solver/b2PoolAllocator.h"
#include "Runtime/Physics2D/Solver/b2ScratchAllocator.h"
#include "Runtime/Physics2D/Solver/b2Tuning.h"

namespace
{
// A type of its own, so that EXPECT_THROW does not accept some other runtime_error in place of a
// failed assertion.
struct b2MemoryAssertRefused : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Swaps in a throwing assert handler for the lifetime of the object. Restoring it in the
// destructor keeps later tests unaffected even when a test is left early.
class b2MemoryThrowingAsserts
{
public:
    b2MemoryThrowingAsserts()
        : m_Previous(
              SetAssertHandler([](const char* condition, const char*, int) { throw b2MemoryAssertRefused(condition); }))
    {
    }
    ~b2MemoryThrowingAsserts() { SetAssertHandler(m_Previous); }

private:
    AssertHandler m_Previous;
};

// Addresses are compared as integers because ordering or subtracting pointers into separate
// allocations is not defined by the language.
uintptr_t Address(const void* p)
{
    return reinterpret_cast<uintptr_t>(p);
}
} // namespace

TEST(b2PoolAllocator, ZeroIsNullAndOversizeBypassesTheChunks)
{
    b2PoolAllocator pool;
    EXPECT_EQ(pool.Allocate(0), nullptr);
    pool.Free(nullptr, 0);

    // One byte past the largest pooled size of 640, so the chunk count has to stay at 0 through
    // both the allocation and the free.
    void* big = pool.Allocate(641);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(pool.GetChunkCount(), 0);
    pool.Free(big, 641);
    EXPECT_EQ(pool.GetChunkCount(), 0);
}

TEST(b2PoolAllocator, SizesShareTheSmallestClassThatHoldsThem)
{
    b2PoolAllocator pool;
    // 17 bytes take a 32-byte block: consecutive blocks of one fresh chunk are 32 apart.
    char* first = static_cast<char*>(pool.Allocate(17));
    char* second = static_cast<char*>(pool.Allocate(17));
    EXPECT_EQ(Address(second) - Address(first), 32u);
    EXPECT_EQ(pool.GetChunkCount(), 1);
    // A 32-byte request draws on the same free list; a freed block is the next one handed out.
    pool.Free(second, 17);
    // The block was freed as 17 bytes and comes back for 32, which shows that both sizes map to
    // one class and that the list is last in, first out.
    EXPECT_EQ(pool.Allocate(32), second);
    EXPECT_EQ(pool.GetChunkCount(), 1);
    // 33 bytes is the next class, with a chunk of its own.
    pool.Allocate(33);
    EXPECT_EQ(pool.GetChunkCount(), 2);
}

TEST(b2PoolAllocator, AChunkHoldsTwentyFiveLargestBlocks)
{
    b2PoolAllocator pool;
    std::vector<char*> blocks;
    for (int i = 0; i < 25; ++i)
        blocks.push_back(static_cast<char*>(pool.Allocate(640)));
    EXPECT_EQ(pool.GetChunkCount(), 1);
    // Neighbours exactly 640 apart show that the blocks are laid out in order with no header
    // between them.
    for (int i = 1; i < 25; ++i)
        EXPECT_EQ(Address(blocks[i]) - Address(blocks[i - 1]), 640u) << i;
    // The 26th block no longer fits: 25 · 640 = 16000 bytes are in use, so a second chunk has to
    // open.
    pool.Allocate(640);
    EXPECT_EQ(pool.GetChunkCount(), 2);
}

TEST(b2PoolAllocator, TheChunkArrayGrowsByOneHundredTwentyEight)
{
    b2PoolAllocator pool;
    EXPECT_EQ(pool.GetChunkCapacity(), 128);
    std::vector<void*> blocks;
    // 128 chunks of 25 blocks make 3200 allocations, which fill the chunk array exactly without
    // growing it.
    for (int i = 0; i < 128 * 25; ++i)
        blocks.push_back(pool.Allocate(640));
    EXPECT_EQ(pool.GetChunkCount(), 128);
    EXPECT_EQ(pool.GetChunkCapacity(), 128);
    // Block 3201 needs chunk 129, which pushes the capacity from 128 to 256.
    blocks.push_back(pool.Allocate(640));
    EXPECT_EQ(pool.GetChunkCount(), 129);
    EXPECT_EQ(pool.GetChunkCapacity(), 256);
    // Blocks from before the growth are still good: write every one (the sanitizer build checks them).
    for (void* block : blocks)
        std::memset(block, 0xAB, 640);
}

TEST(b2ScratchAllocator, OversizeRequestsGoToTheHeapAndLaterOnesStillUseTheArea)
{
    b2ScratchAllocator scratch;
    // 100000 is a multiple of 16 (6250 · 16), so no padding follows and b can be expected exactly
    // 100000 bytes further on.
    char* a = static_cast<char*>(scratch.Allocate(100000));
    char* heap = static_cast<char*>(scratch.Allocate(4000)); // would pass the 102400-byte mark
    char* b = static_cast<char*>(scratch.Allocate(2000));    // still fits
    EXPECT_EQ(Address(b) - Address(a), 100000u);
    // a is the first entry and therefore marks the start of the area, so the heap block must lie
    // outside the kAreaSize bytes from there.
    EXPECT_TRUE(Address(heap) < Address(a) || Address(heap) >= Address(a) + b2ScratchAllocator::kAreaSize);
    // Heap requests count towards the total as well: 100000 + 4000 + 2000.
    EXPECT_EQ(scratch.GetAllocation(), 106000);
    std::memset(heap, 1, 4000);

    // Frees run in reverse order of allocation, and the heap entry takes its turn like the others.
    scratch.Free(b);
    scratch.Free(heap);
    EXPECT_EQ(scratch.GetAllocation(), 100000);
    // The area's index came back with the frees: the next request lands where b was.
    EXPECT_EQ(scratch.Allocate(16), b);
    // This releases the 16-byte entry, which has the same address that b had.
    scratch.Free(b);
    scratch.Free(a);
    EXPECT_EQ(scratch.GetAllocation(), 0);
    // The peak outlives the frees, while the current total is back at 0.
    EXPECT_EQ(scratch.GetMaxAllocation(), 106000);
}

TEST(b2ScratchAllocator, EveryAreaEntryStartsOnASixteenByteBoundary)
{
    b2ScratchAllocator scratch;
    // Twelve-byte records, as the islands' position arrays, and then an array of pointers.
    void* records = scratch.Allocate(3 * 12);
    // The records end at byte 36, so this entry has to be moved up to byte 48 to meet the
    // alignment.
    void* pointers = scratch.Allocate(4 * int32_t(sizeof(void*)));
    EXPECT_EQ(Address(records) % 16u, 0u);
    EXPECT_EQ(Address(pointers) % 16u, 0u);
    // The total counts requested bytes without padding: with 8-byte pointers it is 36 + 32 = 68.
    EXPECT_EQ(scratch.GetAllocation(), 36 + 4 * int32_t(sizeof(void*)));
    scratch.Free(pointers);
    // The same address again, so freeing an entry leaves the next one starting at the same
    // boundary.
    EXPECT_EQ(scratch.Allocate(8), pointers);
    scratch.Free(pointers);
    scratch.Free(records);
}

TEST(b2ScratchAllocator, FreesOutOfOrderAndTooManyEntriesAreCallerErrors)
{
    b2MemoryThrowingAsserts asserts;
    b2ScratchAllocator scratch;
    void* first = scratch.Allocate(8);
    void* second = scratch.Allocate(8);
    // second is still on top, so freeing first is refused. The two ordered frees that follow
    // succeed, so the refusal left the entries intact.
    EXPECT_THROW(scratch.Free(first), b2MemoryAssertRefused);
    scratch.Free(second);
    scratch.Free(first);
    // Nothing is left to free at this point, which is refused too.
    EXPECT_THROW(scratch.Free(first), b2MemoryAssertRefused);

    std::vector<void*> entries;
    for (int i = 0; i < b2ScratchAllocator::kMaxEntries; ++i)
        entries.push_back(scratch.Allocate(4));
    // The table is full, so one more entry is refused even though these four-byte requests are
    // tiny. The final total of 0 shows that the refused request was not counted.
    EXPECT_THROW(scratch.Allocate(4), b2MemoryAssertRefused);
    // Walks backwards, because the allocator accepts just the latest entry.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        scratch.Free(*it);
    EXPECT_EQ(scratch.GetAllocation(), 0);
}

TEST(b2Memory, DumpTextWritesFormattedTextToStandardOutput)
{
    // Capturing has to begin before the dump. GetCapturedStdout ends it and hands back the text.
    testing::internal::CaptureStdout();
    b2DumpText("joint %d: %.2f\n", 3, 1.5);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "joint 3: 1.50\n");
}

TEST(b2Memory, StopwatchCountsUpFromItsStart)
{
    b2Stopwatch watch;
    const float first = watch.GetMilliseconds();
    EXPECT_GE(first, 0.0f);
    // Equality is allowed because two readings can fall within the same microsecond.
    EXPECT_GE(watch.GetMilliseconds(), first);
    watch.Reset();
    EXPECT_GE(watch.GetMilliseconds(), 0.0f);
}

TEST(b2Math, SweepNormaliseShiftsBothAnglesByWholeTurns)
{
    b2MotionSweep sweep;
    sweep.a0 = 7.0f;
    sweep.a = 8.0f;
    sweep.Normalize();
    // floor(7 / 2π) is 1, so one turn of 6.2831855 comes off.
    EXPECT_FLOAT_EQ(sweep.a0, 0.7168145f);
    // The expected value subtracts the same turn from a, which keeps the swept angle a - a0 at 1.
    EXPECT_FLOAT_EQ(sweep.a, 8.0f - (7.0f - 0.7168145f));

    // A negative start checks the rounding direction: floor(-0.16) is -1, so a turn is added and
    // a0 becomes about 5.283. Truncating towards zero would leave it at -1.
    sweep.a0 = -1.0f;
    sweep.a = -1.0f;
    sweep.Normalize();
    EXPECT_FLOAT_EQ(sweep.a0, b2_twoPi - 1.0f);
}

TEST(b2Math, SweepPoseKeepsTheCentreOfMassOnItsPath)
{
    b2MotionSweep sweep;
    sweep.localCenter = {1.0f, 0.0f};
    sweep.c0 = {0.0f, 0.0f};
    sweep.c = {4.0f, 2.0f};
    sweep.a0 = 0.0f;
    sweep.a = b2_pi;
    const b2Pose half = sweep.GetPose(0.5f);
    // Halfway, the angle is π/2 and the origin sits at (2, 1) - (0, 1) = (2, 0). Transforming the
    // local centre must lead back to the midpoint (2, 1) of the path.
    const b2Vector2 centre = b2Transform(half, sweep.localCenter);
    EXPECT_NEAR(centre.x, 2.0f, 1e-6f);
    EXPECT_NEAR(centre.y, 1.0f, 1e-6f);
    EXPECT_NEAR(half.q.GetAngle(), 0.5f * b2_pi, 1e-6f);
}

TEST(b2Math, SingularMatricesSolveToZero)
{
    // The second column is twice the first, so the determinant is 1 · 4 - 2 · 2 = 0.
    const b2Matrix22 singular({1.0f, 2.0f}, {2.0f, 4.0f});
    const b2Matrix22 inverse = singular.GetInverse();
    // Some entries come out as -0, which operator== treats as equal to 0.
    EXPECT_EQ(inverse.ex, b2Vector2(0.0f, 0.0f));
    EXPECT_EQ(inverse.ey, b2Vector2(0.0f, 0.0f));

    // The empty second column makes both the full determinant and that of the upper 2×2 block
    // zero, so one matrix covers both solvers.
    const b2Matrix33 flat({1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    const b2Vector3 x = flat.SolveFull3({1.0f, 2.0f, 3.0f});
    EXPECT_EQ(x.x, 0.0f);
    EXPECT_EQ(x.y, 0.0f);
    EXPECT_EQ(x.z, 0.0f);
    EXPECT_EQ(flat.SolveUpper2({1.0f, 1.0f}), b2Vector2(0.0f, 0.0f));
}

TEST(b2Math, MatrixSolvesInvertTheirProducts)
{
    // The determinant is 3 · 4 - 2 · 1 = 10, which gives inverse columns (0.4, -0.1) and (-0.2,
    // 0.3).
    const b2Matrix22 m({3.0f, 1.0f}, {2.0f, 4.0f});
    const b2Matrix22 inverse = m.GetInverse();
    // m · m⁻¹ = I, column by column.
    const auto apply = [](const b2Matrix22& a, const b2Vector2& v)
    { return b2Vector2(a.ex.x * v.x + a.ey.x * v.y, a.ex.y * v.x + a.ey.y * v.y); };
    const b2Vector2 c1 = apply(m, inverse.ex);
    const b2Vector2 c2 = apply(m, inverse.ey);
    EXPECT_NEAR(c1.x, 1.0f, 1e-6f);
    EXPECT_NEAR(c1.y, 0.0f, 1e-6f);
    EXPECT_NEAR(c2.x, 0.0f, 1e-6f);
    EXPECT_NEAR(c2.y, 1.0f, 1e-6f);

    // A symmetric positive definite matrix, as the joints build.
    const b2Matrix33 k({4.0f, 1.0f, 0.5f}, {1.0f, 3.0f, 0.25f}, {0.5f, 0.25f, 2.0f});
    const b2Vector3 b(1.0f, -2.0f, 3.0f);
    const b2Vector3 x = k.SolveFull3(b);
    // Multiplies the solution back through the rows of k, so no precomputed answer is needed.
    EXPECT_NEAR(4.0f * x.x + 1.0f * x.y + 0.5f * x.z, b.x, 1e-5f);
    EXPECT_NEAR(1.0f * x.x + 3.0f * x.y + 0.25f * x.z, b.y, 1e-5f);
    EXPECT_NEAR(0.5f * x.x + 0.25f * x.y + 2.0f * x.z, b.z, 1e-5f);

    const b2Matrix33 inverse3 = k.SymmetricInverse3();
    // Applies the inverse to b by hand, row by row across the columns. It must agree with what
    // SolveFull3 found.
    const b2Vector3 y(inverse3.ex.x * b.x + inverse3.ey.x * b.y + inverse3.ez.x * b.z,
                      inverse3.ex.y * b.x + inverse3.ey.y * b.y + inverse3.ez.y * b.z,
                      inverse3.ex.z * b.x + inverse3.ey.z * b.y + inverse3.ez.z * b.z);
    EXPECT_NEAR(y.x, x.x, 1e-5f);
    EXPECT_NEAR(y.y, x.y, 1e-5f);
    EXPECT_NEAR(y.z, x.z, 1e-5f);

    // The block has rows (4, 1) and (1, 3) and determinant 11, so the solution is (5/11, -9/11).
    const b2Vector2 upper = k.SolveUpper2({1.0f, -2.0f});
    EXPECT_NEAR(4.0f * upper.x + 1.0f * upper.y, 1.0f, 1e-5f);
    EXPECT_NEAR(1.0f * upper.x + 3.0f * upper.y, -2.0f, 1e-5f);
    const b2Matrix33 upperInverse = k.UpperInverse2();
    // Exact comparison suits these entries, since they are set to zero rather than computed.
    EXPECT_EQ(upperInverse.ez.z, 0.0f);
    EXPECT_EQ(upperInverse.ex.z, 0.0f);
    EXPECT_NEAR(upperInverse.ex.x * 1.0f + upperInverse.ey.x * -2.0f, upper.x, 1e-6f);
}

TEST(b2Math, RelativeTransformTakesBIntoAsFrame)
{
    const b2Pose a({1.0f, 2.0f}, 0.7f);
    const b2Pose b({-3.0f, 0.5f}, -1.2f);
    const b2Pose relative = b2InverseTransform(a, b);
    const b2Vector2 local(0.3f, -0.8f);
    // A point of B's frame reaches the same world point either way.
    const b2Vector2 direct = b2Transform(b, local);
    const b2Vector2 viaA = b2Transform(a, b2Transform(relative, local));
    EXPECT_NEAR(direct.x, viaA.x, 1e-5f);
    EXPECT_NEAR(direct.y, viaA.y, 1e-5f);
    // -1.2 - 0.7 = -1.9 lies within [-π, π], so GetAngle returns it without a wrap.
    EXPECT_NEAR(relative.q.GetAngle(), -1.9f, 1e-5f);
}

TEST(b2Math, NormaliseLeavesTinyVectorsAlone)
{
    // 1e-8 lies below the epsilon of about 1.19e-7, so the vector must come back untouched.
    b2Vector2 tiny(1e-8f, 0.0f);
    EXPECT_EQ(tiny.Normalize(), 0.0f);
    EXPECT_EQ(tiny, b2Vector2(1e-8f, 0.0f));
    b2Vector2 v(3.0f, 4.0f);
    // 9 + 16 = 25 has an exact root, so the length can be compared exactly. The components are
    // multiplied by a rounded 1/5 and need a tolerance.
    EXPECT_EQ(v.Normalize(), 5.0f);
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.y, 0.8f);
}

TEST(b2Tuning, StartsWithTheSolversDefaultsInRadians)
{
    const b2Tuning tuning;
    // One row per setting. The name is printed on failure, since the loop's single expectation
    // would not show which field was wrong.
    struct Field
    {
        const char* name;
        float value;
        float expected;
    };
    // Squared limits are separate fields, so they are checked beside their plain ones: 100² =
    // 10000 and 157.07964² ≈ 24674.01.
    const Field fields[] = {
        {"polygonRadius", tuning.polygonRadius, 0.01f},
        {"velocityThreshold", tuning.velocityThreshold, 1.0f},
        {"maxLinearCorrection", tuning.maxLinearCorrection, 0.2f},
        {"maxAngularCorrection", tuning.maxAngularCorrection, 0.13962635f},
        {"maxTranslation", tuning.maxTranslation, 100.0f},
        {"maxTranslationSquared", tuning.maxTranslationSquared, 10000.0f},
        {"maxRotation", tuning.maxRotation, 157.07964f},
        {"maxRotationSquared", tuning.maxRotationSquared, 24674.012f},
        {"baumgarte", tuning.baumgarte, 0.2f},
        {"toiBaumgarte", tuning.toiBaumgarte, 0.75f},
        {"timeToSleep", tuning.timeToSleep, 0.5f},
        {"linearSleepTolerance", tuning.linearSleepTolerance, 0.01f},
        {"angularSleepTolerance", tuning.angularSleepTolerance, 0.034906585f},
    };
    for (const Field& field : fields)
        EXPECT_FLOAT_EQ(field.value, field.expected) << field.name;
}
