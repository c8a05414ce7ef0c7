/*
 * Runs the probe selection on small hand-built snapshots whose overlaps can be worked out by hand.
 * The fixture gives each probe a texture number derived from its index, so the texture in a slot
 * tells which probe was chosen, and a separate number marks the default. The overlap and anchor
 * functions are tested directly, and the last test copies a snapshot from a live manager.
 */
#include "Runtime/Graphics/ReflectionProbeSelection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Graphics/ReflectionProbeManager.h"

namespace
{
// AABB takes a centre and half sizes, so corners are converted: 0 to 5 on an axis becomes centre
// 2.5, extent 2.5.
AABB Box(Vector3f low, Vector3f high)
{
    return AABB((low + high) * 0.5f, (high - low) * 0.5f);
}

class ReflectionProbeSelectionTest : public testing::Test
{
protected:
    ReflectionProbeSelectionTest()
    {
        // Both default slots hold the same sample, and 900 cannot be mistaken for a probe's
        // texture, as those count up from 100.
        ReflectionProbeSample& sample = snapshot.defaultBlend.samples[0];
        sample.bounds = AABB(Vector3f::zero, Vector3f(INFINITY, INFINITY, INFINITY));
        sample.texture = 900;
        sample.decode = Vector4f(1, 1, 0, 0);
        snapshot.defaultBlend.samples[1] = sample;
    }

    // Probe i has texture 100 + i.
    void AddProbe(const AABB& bounds, int32_t importance, bool boxProjection = false)
    {
        CubeProbeData data;
        // Read before the bounds are pushed, so the first probe gets 100 and not 101.
        data.texture = 100 + static_cast<int32_t>(snapshot.cubeBounds.size());
        data.decode = Vector4f(2, 1, 0, 0);
        data.position = bounds.m_Center;
        data.boxProjection = boxProjection ? 1.0f : 0.0f;
        data.importance = importance;
        // Both arrays must grow together, since the selection reads them with the same index.
        snapshot.cubeBounds.push_back(bounds);
        snapshot.cubeData.push_back(data);
    }

    // The unit box around the origin (volume 8) unless given.
    static RenderNode Node(int usage, const AABB& bounds = AABB(Vector3f::zero, Vector3f::one), int16_t fixed = -1)
    {
        RenderNode node;
        // The usage sits in a bit field of the flags, so it is shifted into place; all other bits
        // stay zero.
        node.settings.flags = static_cast<uint32_t>(usage) << BaseRenderer::kReflectionProbeUsageShift;
        node.reflectionProbeSampleBounds = bounds;
        node.fixedReflectionProbeIndex = fixed;
        // Does not affect any result here: a fixed probe is the only candidate and its blend
        // returns before importances are compared.
        node.fixedReflectionProbeImportance = 4;
        return node;
    }

    // Compares bytes, which works because the sample's asserted size leaves no room for padding.
    static bool SameSample(const ReflectionProbeSample& a, const ReflectionProbeSample& b)
    {
        return std::memcmp(&a, &b, sizeof a) == 0;
    }

    // Starts fresh in each test, because gtest constructs a new fixture object for every one.
    ReflectionProbeSnapshot snapshot;
};

TEST_F(ReflectionProbeSelectionTest, WithoutProbesOrWithUsageZeroTheDefaultBlendIsUsed)
{
    const ReflectionProbeBlend none = SelectReflectionProbes(snapshot, Node(1));
    // Comparing the whole struct covers the blend factor as well as both samples.
    EXPECT_EQ(0, std::memcmp(&none, &snapshot.defaultBlend, sizeof none));
    // Usage 0 does not look at the probes at all: not even one covering the node is taken.
    AddProbe(Box(Vector3f(-5, -5, -5), Vector3f(5, 5, 5)), 1);
    const ReflectionProbeBlend usageZero = SelectReflectionProbes(snapshot, Node(0));
    EXPECT_EQ(0, std::memcmp(&usageZero, &snapshot.defaultBlend, sizeof usageZero));
    // A probe that misses the node leaves it the default blend too.
    ReflectionProbeSnapshot far;
    // A separate snapshot, because the fixture's now holds a probe that covers the node.
    far.defaultBlend = snapshot.defaultBlend;
    far.cubeBounds.push_back(Box(Vector3f(10, 10, 10), Vector3f(12, 12, 12)));
    far.cubeData.push_back(CubeProbeData());
    const ReflectionProbeBlend missed = SelectReflectionProbes(far, Node(1));
    EXPECT_EQ(0, std::memcmp(&missed, &far.defaultBlend, sizeof missed));
}

TEST_F(ReflectionProbeSelectionTest, OneProbeFillsSlotZeroAndTheDefaultSlotOne)
{
    // Half the node's volume: x from 0 to 1 of -1..1.
    AddProbe(Box(Vector3f(0, -5, -5), Vector3f(5, 5, 5)), 1);
    const ReflectionProbeBlend partial = SelectReflectionProbes(snapshot, Node(2));
    // The shared box is 1 by 2 by 2, so 4 of the node's 8.
    EXPECT_FLOAT_EQ(0.5f, partial.blendFactor);
    EXPECT_EQ(100, partial.samples[0].texture);
    EXPECT_EQ(Vector4f(2, 1, 0, 0), partial.samples[0].decode);
    EXPECT_TRUE(SameSample(snapshot.defaultBlend.samples[1], partial.samples[1]));
    // Usage 1 takes the single probe whole.
    EXPECT_EQ(1.0f, SelectReflectionProbes(snapshot, Node(1)).blendFactor);
    // A flat node has the least volume, not zero: the factor stays a number.
    const ReflectionProbeBlend flat =
        SelectReflectionProbes(snapshot, Node(2, AABB(Vector3f(1, 0, 0), Vector3f(1, 0, 1))));
    // The y extent is 0, so volume and overlap are both raised to the same floor, and their
    // quotient is exactly 1.
    EXPECT_FALSE(std::isnan(flat.blendFactor));
    EXPECT_EQ(1.0f, flat.blendFactor);
}

TEST_F(ReflectionProbeSelectionTest, TwoProbesBlendByImportanceOverlapAndNesting)
{
    struct Case
    {
        const char* name;
        // The order decides the textures: first is 100 and second is 101, whichever slot they end
        // up in.
        AABB first, second; // registration order
        int32_t firstImportance, secondImportance;
        int32_t slot0Texture;
        // Expected weight of the probe in slot 0, for a node of volume 8. In the crossing case the
        // overlaps are 1.5 * 2 * 2 = 6 and 1 * 2 * 2 = 4. In the case with the outer box first,
        // the two boxes share the face at x = 1, and the smaller one still counts as inside.
        float factor;
    } cases[] = {
        // The more important probe goes first even with less overlap: its overlap over the node's volume.
        {"importance", Box(Vector3f(0.5f, -5, -5), Vector3f(5, 5, 5)), Box(Vector3f(-5, -5, -5), Vector3f(5, 5, 5)), 2,
         1, 100, 2.0f / 8.0f},
        {"lesser importance second", Box(Vector3f(-5, -5, -5), Vector3f(5, 5, 5)),
         Box(Vector3f(0.5f, -5, -5), Vector3f(5, 5, 5)), 1, 2, 101, 2.0f / 8.0f},
        // Equal importance and overlap: the nearer centre first; it lies inside the other, so its overlap over the
        // node's volume (not the share between the two, which would be 0.5).
        {"nested", Box(Vector3f(0.5f, -2, -2), Vector3f(2, 2, 2)), Box(Vector3f(0.5f, -3, -3), Vector3f(3, 3, 3)), 1, 1,
         100, 2.0f / 8.0f},
        // The outer one first (more overlap): one minus the inner one's share.
        {"nested outer first", Box(Vector3f(0.5f, -1, -1), Vector3f(1, 1, 1)),
         Box(Vector3f(-0.5f, -3, -3), Vector3f(1, 3, 3)), 1, 1, 101, 1.0f - 2.0f / 8.0f},
        // Neither inside the other: the share of the overlaps.
        {"crossing", Box(Vector3f(-5, -5, -5), Vector3f(0.5f, 5, 5)), Box(Vector3f(0, -5, -5), Vector3f(5, 5, 5)), 1, 1,
         100, 6.0f / 10.0f},
    };
    for (const Case& c : cases)
    {
        // Emptying both arrays restarts the texture numbers at 100 for the next case.
        snapshot.cubeBounds.clear();
        snapshot.cubeData.clear();
        AddProbe(c.first, c.firstImportance);
        AddProbe(c.second, c.secondImportance);
        const ReflectionProbeBlend blend = SelectReflectionProbes(snapshot, Node(1));
        EXPECT_EQ(c.slot0Texture, blend.samples[0].texture) << c.name;
        // With two probes, slot 1 must hold the one that slot 0 does not.
        EXPECT_EQ(c.slot0Texture == 100 ? 101 : 100, blend.samples[1].texture) << c.name;
        EXPECT_NEAR(c.factor, blend.blendFactor, 1e-6f) << c.name;
    }
}

TEST_F(ReflectionProbeSelectionTest, AFixedProbeIsTakenWholeUnlessItsIndexIsPastTheProbes)
{
    AddProbe(Box(Vector3f(-5, -5, -5), Vector3f(5, 5, 5)), 1);
    AddProbe(Box(Vector3f(50, 50, 50), Vector3f(60, 60, 60)), 1); // far from the node
    // Probe 1 does not meet the node, so the overlap search could never return it; only the fixed
    // index can.
    const ReflectionProbeBlend fixed =
        SelectReflectionProbes(snapshot, Node(2, AABB(Vector3f::zero, Vector3f::one), 1));
    EXPECT_EQ(101, fixed.samples[0].texture);
    EXPECT_EQ(1.0f, fixed.blendFactor);
    EXPECT_TRUE(SameSample(snapshot.defaultBlend.samples[1], fixed.samples[1]));
    // Index 2 is one past the two probes, so the search runs instead. It finds only probe 0, which
    // covers the node: 8 / 8 = 1.
    const ReflectionProbeBlend pastEnd =
        SelectReflectionProbes(snapshot, Node(2, AABB(Vector3f::zero, Vector3f::one), 2));
    EXPECT_EQ(100, pastEnd.samples[0].texture);
    EXPECT_EQ(1.0f, pastEnd.blendFactor);
}

TEST_F(ReflectionProbeSelectionTest, BoxProjectedBoundsGrowToHoldTheNode)
{
    // The higher importance puts the box-projected probe in slot 0, so the two slots can be told
    // apart below.
    AddProbe(Box(Vector3f(0, -5, -5), Vector3f(5, 5, 5)), 2, true);
    AddProbe(Box(Vector3f(-5, -5, -5), Vector3f(0.5f, 5, 5)), 1, false);
    const ReflectionProbeBlend blend = SelectReflectionProbes(snapshot, Node(1));
    // Only the low x side moves, from 0 to the node's -1; on the other sides the probe already
    // reaches past the node.
    EXPECT_EQ(Vector3f(-1, -5, -5), blend.samples[0].bounds.GetMin());
    EXPECT_EQ(Vector3f(5, 5, 5), blend.samples[0].bounds.GetMax());
    // Without box projection the bounds stay as registered, though they end at 0.5, short of the
    // node's 1.
    EXPECT_EQ(Vector3f(-5, -5, -5), blend.samples[1].bounds.GetMin());
    EXPECT_EQ(Vector3f(0.5f, 5, 5), blend.samples[1].bounds.GetMax());
}

TEST(ReflectionProbeOverlap, VolumeOfTheSharedBox)
{
    const AABB unit = AABB(Vector3f::zero, Vector3f::one);
    // They share 0 to 1 on each axis, hence 1; the larger box below holds the whole unit box,
    // hence its full volume of 8.
    EXPECT_FLOAT_EQ(1.0f, ReflectionProbeOverlapVolume(unit, Box(Vector3f(0, 0, 0), Vector3f(3, 3, 3))));
    EXPECT_FLOAT_EQ(8.0f, ReflectionProbeOverlapVolume(unit, Box(Vector3f(-3, -3, -3), Vector3f(3, 3, 3))));
    // Touching faces meet with the least volume; apart, they do not meet.
    EXPECT_FLOAT_EQ(0.00001f, ReflectionProbeOverlapVolume(unit, Box(Vector3f(1, 0, 0), Vector3f(2, 1, 1))));
    // One axis with a gap, here x from 1 to 1.5, is enough for -1, although y and z overlap.
    EXPECT_EQ(-1.0f, ReflectionProbeOverlapVolume(unit, Box(Vector3f(1.5f, 0, 0), Vector3f(2, 1, 1))));
}

TEST(ReflectionProbeAnchor, TheAnchorMovesTheSampleBoundsAndFixesNoProbe)
{
    const AABB world(Vector3f(1, 2, 3), Vector3f(4, 5, 6));
    AABB sample;
    // Start values other than -1 show that the call writes both outputs.
    int16_t index = 7, importance = 7;
    ComputeReflectionProbeAnchor(nullptr, world, sample, index, importance);
    EXPECT_EQ(world.m_Center, sample.m_Center);
    EXPECT_EQ(world.m_Extent, sample.m_Extent);
    EXPECT_EQ(-1, index);
    EXPECT_EQ(-1, importance);
}

TEST(ReflectionProbeSnapshotCopy, CopiesThePublishedArraysAndKeepsItsMemory)
{
    ReflectionProbeManager manager;
    ReflectionProbeRecord probes[3];
    for (ReflectionProbeRecord& probe : probes)
        manager.AddProbe(probe);
    // Set after the probe was added, so the value reaches the snapshot only if the update reads
    // the record again.
    probes[1].importance = 5;
    manager.Update();
    ReflectionProbeSnapshot snapshot;
    snapshot.CopyFrom(manager);
    ASSERT_EQ(3u, snapshot.cubeBounds.size());
    ASSERT_EQ(3u, snapshot.cubeData.size());
    EXPECT_EQ(5, snapshot.cubeData[1].importance);
    EXPECT_EQ(0, std::memcmp(&snapshot.defaultBlend, &manager.GetDefaultBlend(), sizeof(ReflectionProbeBlend)));
    // Going from three probes to one must reuse this block, so the pointer is kept to compare
    // after the second copy.
    const AABB* memory = snapshot.cubeBounds.data();
    manager.RemoveProbe(probes[2]);
    manager.RemoveProbe(probes[1]);
    // The removals are followed by an update so that the arrays copied next are the shortened
    // ones.
    manager.Update();
    snapshot.CopyFrom(manager);
    EXPECT_EQ(1u, snapshot.cubeBounds.size());
    EXPECT_EQ(memory, snapshot.cubeBounds.data());
}
} // namespace
