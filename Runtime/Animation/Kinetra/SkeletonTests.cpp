/*
 * Checks the skeleton passes, the identifier maps stored in avatars, and the transfer between
 * poses and value arrays, using small hand-built skeletons. Skeleton data lives in a
 * ChainedAllocator, while poses and avatars come from a RecordingAllocator that counts live blocks
 * and can be told to fail. PoseFixture supplies five nodes with a local pose already filled and a
 * global pose for a test to compute. Several tests reach one result by two routes, or preset
 * marker values, to show which nodes a call wrote.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "Runtime/Animation/Kinetra/AvatarConstant.h"
#include "Runtime/Animation/Kinetra/BlobTestSupport.h"
#include "Runtime/Animation/Kinetra/ChainedAllocator.h"
#include "Runtime/Animation/Kinetra/KinetraTestSupport.h"
#include "Runtime/Animation/Kinetra/Math.h"
#include "Runtime/Animation/Kinetra/Skeleton.h"

namespace
{
using kinetra::AvatarConstant;
using kinetra::float3;
using kinetra::float4;
using kinetra::float4x4;
using kinetra::HumanConstant;
using kinetra::Skeleton;
using kinetra::SkeletonMatrixPose;
using kinetra::SkeletonNode;
using kinetra::SkeletonNodeBinding;
using kinetra::SkeletonPose;
using kinetra::ValueArray;
using kinetra::xform;
using kinetra::memory::ChainedAllocator;

// A skeleton as a reader leaves it: nodes with parents and identifiers in one chain of blocks.
Skeleton& NewSkeleton(ChainedAllocator& blocks, std::initializer_list<int32_t> parents,
                      std::initializer_list<uint32_t> ids)
{
    Skeleton& skeleton = NewBlobRecord<Skeleton>(blocks);
    // The count comes from the parents, and lookups read one identifier per node, so both lists
    // must have the same length.
    skeleton.m_Count = uint32_t(parents.size());
    auto* nodes = static_cast<SkeletonNode*>(blocks.Allocate(parents.size() * sizeof(SkeletonNode), 4));
    uint32_t i = 0;
    for (int32_t parent : parents)
        nodes[i++] = SkeletonNode{parent, -1};
    skeleton.m_Node.Set(nodes);
    skeleton.m_ID.Set(NewBlobValues<uint32_t>(blocks, ids));
    return skeleton;
}

// Five nodes: 0 the root, 1 -> 2 -> 3 a chain below it, 4 a second child of the root.
Skeleton& FiveNodes(ChainedAllocator& blocks)
{
    // Identifiers are the node index plus 10, so a mix-up between index and identifier shows in
    // the results.
    return NewSkeleton(blocks, {-1, 0, 1, 2, 0}, {10, 11, 12, 13, 14});
}

xform MakeX(float3 t, float4 q, float3 s)
{
    xform x;
    x.t = t;
    // Components are in the order x, y, z, w, so {0, 0, 0, 1} is no rotation.
    x.q = q;
    x.s = s;
    return x;
}

// Compares quaternions component by component, so the sign counts: q and -q are the same rotation
// but would fail here.
void ExpectNear(const xform& expected, const xform& actual, float tolerance, const char* what)
{
    // The checks share these lines between all callers, so the label is what tells which transform
    // failed.
    SCOPED_TRACE(what);
    EXPECT_NEAR(expected.t.x, actual.t.x, tolerance);
    EXPECT_NEAR(expected.t.y, actual.t.y, tolerance);
    EXPECT_NEAR(expected.t.z, actual.t.z, tolerance);
    EXPECT_NEAR(expected.q.x, actual.q.x, tolerance);
    EXPECT_NEAR(expected.q.y, actual.q.y, tolerance);
    EXPECT_NEAR(expected.q.z, actual.q.z, tolerance);
    EXPECT_NEAR(expected.q.w, actual.q.w, tolerance);
    EXPECT_NEAR(expected.s.x, actual.s.x, tolerance);
    EXPECT_NEAR(expected.s.y, actual.s.y, tolerance);
    EXPECT_NEAR(expected.s.z, actual.s.z, tolerance);
}

// Holds a skeleton with its local and global poses for the length of a test. The destructor
// expects no live blocks once it has freed its own two poses, so a test that takes more from this
// allocator must free them before it ends.
struct PoseFixture
{
    PoseFixture() : skeleton(FiveNodes(blocks))
    {
        local = kinetra::CreateSkeletonPose(&skeleton, allocator);
        global = kinetra::CreateSkeletonPose(&skeleton, allocator);
        // Rotations of unit length; scales non-uniform but far from 0.
        local->m_X[0] = MakeX({1, 0, 0}, {0, 0, kHalfSqrt2, kHalfSqrt2}, {2, 2, 2});
        // A turn of 120 degrees about the diagonal (1, 1, 1), which permutes the axes and so
        // reveals swapped components.
        local->m_X[1] = MakeX({0, 1, 0.5f}, {0.5f, 0.5f, 0.5f, 0.5f}, {1, 0.5f, 3});
        local->m_X[2] = MakeX({0.25f, -2, 1}, {kHalfSqrt2, 0, 0, kHalfSqrt2}, {0.75f, 1.5f, 1});
        local->m_X[3] = MakeX({3, 0, 0}, {0, 0.6f, 0, 0.8f}, {1, 1, 2});
        local->m_X[4] = MakeX({0, 0, 4}, {0, 0, 0, 1}, {1, 1, 1});
    }
    ~PoseFixture()
    {
        kinetra::DestroySkeletonPose(local, allocator);
        kinetra::DestroySkeletonPose(global, allocator);
        EXPECT_EQ(0u, allocator.LiveBlocks());
    }

    // The declaration order matters: members are initialised in this order, and building the
    // skeleton already uses blocks.
    ChainedAllocator blocks{4096};
    RecordingAllocator allocator;
    Skeleton& skeleton;
    SkeletonPose* local = nullptr;
    SkeletonPose* global = nullptr;
};

TEST(Skeleton, DefaultAvatarHasNoSkeletonNoHumanAndEmptyMaps)
{
    RecordingAllocator allocator;
    xform rootX;
    AvatarConstant* avatar =
        kinetra::CreateAvatarConstant(nullptr, nullptr, nullptr, nullptr, nullptr, -1, rootX, allocator);
    ASSERT_NE(nullptr, avatar);
    EXPECT_EQ(16u, allocator.BlockOf(avatar).alignment);
    // With no skeletons given there are no maps to allocate, so the avatar is a single block.
    EXPECT_EQ(1, allocator.Allocations());
    EXPECT_FALSE(avatar->HasSkeleton());
    EXPECT_FALSE(avatar->IsHuman());
    EXPECT_EQ(0u, avatar->m_HumanSkeletonIndexCount + avatar->m_HumanSkeletonReverseIndexCount +
                      avatar->m_RootMotionSkeletonIndexCount + avatar->m_SkeletonNameIDCount);
    EXPECT_TRUE(avatar->m_HumanSkeletonIndexArray.IsNull());
    EXPECT_TRUE(avatar->m_RootMotionSkeletonIndexArray.IsNull());
    EXPECT_EQ(-1, avatar->m_RootMotionBoneIndex);
    EXPECT_EQ(xform(), avatar->m_RootMotionBoneX);
    EXPECT_EQ((float4{0, 0, 0, 1}), avatar->m_RootMotionBoneX.q);
    kinetra::DestroyAvatarConstant(avatar, allocator);
    kinetra::DestroyAvatarConstant(nullptr, allocator);
    EXPECT_EQ(0u, allocator.LiveBlocks());
}

TEST(Skeleton, HumanNodeMapsKeepTheLaterOfEqualIdentifiers)
{
    ChainedAllocator blocks(4096);
    Skeleton& avatarSkeleton = FiveNodes(blocks);
    // Human nodes: 11 -> avatar 1, 99 matches nothing, 13 twice -> avatar 3 (the later human node wins).
    Skeleton& humanSkeleton = NewSkeleton(blocks, {-1, 0, 1, 2}, {11, 99, 13, 13});
    HumanConstant& human = NewBlobRecord<HumanConstant>(blocks);
    human.m_Skeleton.Set(&humanSkeleton);
    // Its one node matches avatar node 2, so a map could be built; the check for a count of 0
    // below is therefore a real one.
    Skeleton& rootMotion = NewSkeleton(blocks, {-1}, {12});
    RecordingAllocator allocator;
    const xform rootX = MakeX({0, 1, 0}, {0, 0, 0, 1}, {1, 1, 1});
    AvatarConstant* avatar =
        kinetra::CreateAvatarConstant(&avatarSkeleton, nullptr, nullptr, &human, &rootMotion, 2, rootX, allocator);
    ASSERT_NE(nullptr, avatar);
    EXPECT_TRUE(avatar->HasSkeleton());
    EXPECT_TRUE(avatar->IsHuman());
    ASSERT_EQ(4u, avatar->m_HumanSkeletonIndexCount);
    // Found by identifier: 11 is at avatar index 1, 99 is absent, and 13 is at index 3 for both
    // human nodes that carry it.
    const int32_t humanToAvatar[] = {1, -1, 3, 3};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(humanToAvatar[i], avatar->m_HumanSkeletonIndexArray[i]) << i;
    ASSERT_EQ(5u, avatar->m_HumanSkeletonReverseIndexCount);
    // The reverse direction has one entry per avatar node. Human nodes 2 and 3 both map onto
    // avatar node 3; the second write replaces the first and leaves 3. Avatar nodes 0, 2 and 4
    // have no human node.
    const int32_t avatarToHuman[] = {-1, 0, -1, 3, -1};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(avatarToHuman[i], avatar->m_HumanSkeletonReverseIndexArray[i]) << i;
    // A human rig builds no root-motion map.
    EXPECT_EQ(0u, avatar->m_RootMotionSkeletonIndexCount);
    EXPECT_EQ(rootX, avatar->m_RootMotionBoneX);
    // The human avatar still keeps the pointer to the root-motion skeleton, even without a map for
    // it.
    EXPECT_EQ(&rootMotion, avatar->m_RootMotionSkeleton.Get());
    kinetra::DestroyAvatarConstant(avatar, allocator);

    // A generic rig maps its root-motion chain; a failed map leaves nothing behind.
    Skeleton& chain = NewSkeleton(blocks, {-1, 0}, {10, 77});
    avatar = kinetra::CreateAvatarConstant(&avatarSkeleton, nullptr, nullptr, nullptr, &chain, 2, rootX, allocator);
    ASSERT_EQ(2u, avatar->m_RootMotionSkeletonIndexCount);
    EXPECT_EQ(0, avatar->m_RootMotionSkeletonIndexArray[0]);
    EXPECT_EQ(-1, avatar->m_RootMotionSkeletonIndexArray[1]);
    kinetra::DestroyAvatarConstant(avatar, allocator);
    // The first allocation succeeds and a later one fails, so the creation has to release what it
    // already holds before it returns null.
    allocator.FailAfter(1);
    EXPECT_EQ(nullptr,
              kinetra::CreateAvatarConstant(&avatarSkeleton, nullptr, nullptr, nullptr, &chain, 2, rootX, allocator));
    EXPECT_EQ(0u, allocator.LiveBlocks());
}

TEST(Skeleton, NodeLookupsAndNameTables)
{
    ChainedAllocator blocks(4096);
    // Identifier 5 appears twice, and the lookup must give the lower index, 0. This differs from
    // the reverse map, where the later node wins.
    Skeleton& skeleton = NewSkeleton(blocks, {-1, 0, 0}, {5, 6, 5});
    EXPECT_EQ(0, kinetra::FindSkeletonNodeById(&skeleton, 5));
    EXPECT_EQ(-1, kinetra::FindSkeletonNodeById(&skeleton, 7));
    EXPECT_EQ(-1, kinetra::FindSkeletonNodeById(nullptr, 5));
    EXPECT_STREQ("Thumb", kinetra::GetHumanName(0));
    EXPECT_STREQ("Hips", kinetra::GetHumanName(kinetra::kBodyBoneNameStart));
    EXPECT_STREQ("Jaw", kinetra::GetHumanName(kinetra::kBodyBoneNameStart + kinetra::kJaw));
    EXPECT_STREQ("Spine Front-Back", kinetra::GetHumanName(kinetra::kMuscleNameStart));
    EXPECT_STREQ("Right Hand In-Out", kinetra::GetHumanName(87));
    // Index 87 is the last valid name, and the next index gives null instead of reading past the
    // table.
    EXPECT_EQ(nullptr, kinetra::GetHumanName(88));
    EXPECT_EQ(kinetra::kRightHand, kinetra::GoalBone(3));
    EXPECT_EQ(kinetra::kRightShoulder, kinetra::TranslationDoFBone(6));
    // Indices up to 6 have a bone, and 7 answers -1.
    EXPECT_EQ(-1, kinetra::TranslationDoFBone(7));
}

TEST(Skeleton, ComposingScalesThenRotatesThenTranslatesTheChild)
{
    ChainedAllocator blocks(4096);
    Skeleton& skeleton = NewSkeleton(blocks, {-1, 0}, {1, 2});
    RecordingAllocator allocator;
    SkeletonPose* local = kinetra::CreateSkeletonPose(&skeleton, allocator);
    SkeletonPose* global = kinetra::CreateSkeletonPose(&skeleton, allocator);
    // The scale differs between x and y so that the order of steps shows. Scaling first gives (2,
    // 0, 0), turned to (0, 2, 0); turning first would give (0, 1, 0), scaled to (0, 3, 0), and the
    // child would end at (5, 3, 0) instead of (5, 2, 0).
    local->m_X[0] = MakeX({5, 0, 0}, {0, 0, kHalfSqrt2, kHalfSqrt2}, {2, 3, 1});
    local->m_X[1] = MakeX({1, 0, 0}, {0, 0, 0, 1}, {1, 1, 1});
    kinetra::LocalToGlobalPose(skeleton, *local, *global);
    // (1, 0, 0) scaled by 2, turned 90 degrees about z, moved by (5, 0, 0).
    ExpectNear(MakeX({5, 2, 0}, {0, 0, kHalfSqrt2, kHalfSqrt2}, {2, 3, 1}), global->m_X[1], 1e-6f, "child");
    kinetra::DestroySkeletonPose(local, allocator);
    kinetra::DestroySkeletonPose(global, allocator);
}

TEST(Skeleton, LocalToGlobalToLocalReturnsThePose)
{
    PoseFixture fixture;
    kinetra::LocalToGlobalPose(fixture.skeleton, *fixture.local, *fixture.global);
    SkeletonPose* back = kinetra::CreateSkeletonPose(&fixture.skeleton, fixture.allocator);
    // Leaf 3 up to the root, then node 4 alone (its parent is the root).
    kinetra::ChainGlobalToLocal(fixture.skeleton, *fixture.global, *back, 3, -1);
    kinetra::ChainGlobalToLocal(fixture.skeleton, *fixture.global, *back, 4, 4);
    // The created pose started as identities, so all five nodes match only if the two walks
    // together wrote every one of them.
    for (uint32_t n = 0; n < 5; ++n)
        ExpectNear(fixture.local->m_X[n], back->m_X[n], 1e-5f, ("node " + std::to_string(n)).c_str());

    // The chain pass from the root computes what the whole pass does.
    SkeletonPose* chained = kinetra::CreateSkeletonPose(&fixture.skeleton, fixture.allocator);
    kinetra::ChainLocalToGlobal(fixture.skeleton, *fixture.local, *chained, 3, -1);
    // Equality is exact because both passes do the same products in the same order. Node 4 is left
    // out, as it is not on the path from 3 to the root.
    for (uint32_t n = 0; n < 4; ++n)
        EXPECT_EQ(fixture.global->m_X[n], chained->m_X[n]) << n;
    kinetra::DestroySkeletonPose(back, fixture.allocator);
    kinetra::DestroySkeletonPose(chained, fixture.allocator);
}

TEST(Skeleton, CollapsedParentScaleLeavesTheChildUndivided)
{
    ChainedAllocator blocks(4096);
    Skeleton& skeleton = NewSkeleton(blocks, {-1, 0}, {1, 2});
    RecordingAllocator allocator;
    SkeletonPose* global = kinetra::CreateSkeletonPose(&skeleton, allocator);
    SkeletonPose* local = kinetra::CreateSkeletonPose(&skeleton, allocator);
    // The parent's x scale is 0, so dividing by it would not be finite. That axis is read as scale
    // 1, while y and z divide as usual: (3, 4, 8) becomes (3, 4, 2), and the child scale (2, 2, 2)
    // becomes (2, 2, 0.5).
    global->m_X[0] = MakeX({0, 0, 0}, {0, 0, 0, 1}, {0, 1, 4});
    global->m_X[1] = MakeX({3, 4, 8}, {0, 0, 0, 1}, {2, 2, 2});
    kinetra::ChainGlobalToLocal(skeleton, *global, *local, 1, 1);
    ExpectNear(MakeX({3, 4, 2}, {0, 0, 0, 1}, {2, 2, 0.5f}), local->m_X[1], 1e-6f, "x read as scale 1");
    EXPECT_TRUE(std::isfinite(local->m_X[1].t.x));
    // The walk ended at the stop node: the root's local stays as created.
    EXPECT_EQ(xform(), local->m_X[0]);
    kinetra::DestroySkeletonPose(global, allocator);
    kinetra::DestroySkeletonPose(local, allocator);
}

TEST(Skeleton, ChainWithTheNodeAsItsOwnStopRecomputesOnlyThatNode)
{
    PoseFixture fixture;
    // A transform that no pass would produce from this pose, so an entry still equal to it was not
    // written.
    const xform marker = MakeX({9, 9, 9}, {0, 1, 0, 0}, {7, 7, 7});
    for (uint32_t n = 0; n < 5; ++n)
        fixture.global->m_X[n] = marker;
    kinetra::ChainLocalToGlobal(fixture.skeleton, *fixture.local, *fixture.global, 2, 2);
    EXPECT_EQ(marker, fixture.global->m_X[0]);
    EXPECT_EQ(marker, fixture.global->m_X[1]);
    EXPECT_EQ(marker, fixture.global->m_X[3]);
    // The parent's global is the marker, not a value recomputed from the locals, which shows that
    // the call takes the global above the stop node as it stands.
    const xform expected = kinetra::math::XformMul(marker, fixture.local->m_X[2]);
    EXPECT_EQ(expected, fixture.global->m_X[2]);

    // Stop at 1: nodes 1 to 3 recomputed from the root's current global, which is not.
    kinetra::ChainLocalToGlobal(fixture.skeleton, *fixture.local, *fixture.global, 3, 1);
    EXPECT_EQ(marker, fixture.global->m_X[0]);
    EXPECT_EQ(kinetra::math::XformMul(marker, fixture.local->m_X[1]), fixture.global->m_X[1]);
    // Node 4 is a sibling branch and stays outside the chain from 3 up to 1.
    EXPECT_EQ(marker, fixture.global->m_X[4]);
}

TEST(Skeleton, CopyTakesTheShorterPoseAndScatterPlacesByNode)
{
    ChainedAllocator blocks(4096);
    // Ten nodes against seven, so each copy below has one side that is longer.
    Skeleton& ten = NewSkeleton(blocks, {-1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    Skeleton& seven = NewSkeleton(blocks, {-1, 0, 0, 0, 0, 0, 0}, {0, 1, 2, 3, 4, 5, 6});
    RecordingAllocator allocator;
    SkeletonPose* big = kinetra::CreateSkeletonPose(&ten, allocator);
    SkeletonPose* small = kinetra::CreateSkeletonPose(&seven, allocator);
    for (uint32_t i = 0; i < 10; ++i)
        big->m_X[i].t = {float(i), 0, 0};
    kinetra::CopySkeletonPose(*big, *small);
    EXPECT_EQ(6.0f, small->m_X[6].t.x);
    for (uint32_t i = 0; i < 7; ++i)
        small->m_X[i].t = {-1, 0, 0};
    // Copying the short pose back overwrites entries 0 to 6 with -1 and leaves 7, 8 and 9 with
    // their own numbers.
    kinetra::CopySkeletonPose(*small, *big);
    EXPECT_EQ(-1.0f, big->m_X[6].t.x);
    EXPECT_EQ(7.0f, big->m_X[7].t.x);
    EXPECT_EQ(9.0f, big->m_X[9].t.x);

    const int32_t nodes[] = {9, 0};
    // With a count of 0 neither index is used; 9 would lie outside the seven entries of small.
    kinetra::ScatterSkeletonPose(*big, *small, 0, nodes);
    small->m_X[0].t = {5, 5, 5};
    small->m_X[1].t = {6, 6, 6};
    // Source entry 0 goes to node 9 and source entry 1 to node 0, so the target comes from the
    // index list and not from the source position.
    kinetra::ScatterSkeletonPose(*small, *big, 2, nodes);
    EXPECT_EQ((float3{5, 5, 5}), big->m_X[9].t);
    EXPECT_EQ((float3{6, 6, 6}), big->m_X[0].t);
    kinetra::DestroySkeletonPose(big, allocator);
    kinetra::DestroySkeletonPose(small, allocator);
}

TEST(Skeleton, PosesAndMatrixPosesStartAsIdentity)
{
    ChainedAllocator blocks(4096);
    Skeleton& skeleton = FiveNodes(blocks);
    RecordingAllocator allocator;
    SkeletonPose* pose = kinetra::CreateSkeletonPose(&skeleton, allocator);
    SkeletonMatrixPose* matrices = kinetra::CreateSkeletonMatrixPose(&skeleton, allocator);
    // Two allocations for each pose, the record and its array.
    EXPECT_EQ(4, allocator.Allocations());
    EXPECT_EQ(16u, allocator.BlockOf(pose->m_X.Get()).alignment);
    EXPECT_EQ(xform(), pose->m_X[4]);
    EXPECT_EQ((float4{1, 0, 0, 0}), matrices->m_X[4].m_Columns[0]);
    EXPECT_EQ((float4{0, 0, 1, 0}), matrices->m_X[4].m_Columns[2]);
    EXPECT_EQ((float4{0, 0, 0, 0}), matrices->m_X[4].m_Columns[3]);
    kinetra::DestroySkeletonPose(pose, allocator);
    kinetra::DestroySkeletonMatrixPose(matrices, allocator);
    // A null skeleton gives a real, empty pose rather than null, and it must be destroyed like any
    // other.
    SkeletonPose* empty = kinetra::CreateSkeletonPose(nullptr, allocator);
    EXPECT_EQ(0u, empty->m_Count);
    EXPECT_TRUE(empty->m_X.IsNull());
    kinetra::DestroySkeletonPose(empty, allocator);
    kinetra::DestroySkeletonPose(nullptr, allocator);
    kinetra::DestroySkeletonMatrixPose(nullptr, allocator);
    // The record is allocated and the array then fails, so the record must be given back before
    // null is returned.
    allocator.FailAfter(1);
    EXPECT_EQ(nullptr, kinetra::CreateSkeletonPose(&skeleton, allocator));
    EXPECT_EQ(0u, allocator.LiveBlocks());
}

TEST(Skeleton, MatrixPassAgreesWithTheTransformPass)
{
    PoseFixture fixture;
    // Uniform scales: the matrix product then has no shear the transforms could not express.
    for (uint32_t n = 0; n < 5; ++n)
        fixture.local->m_X[n].s = {1.5f, 1.5f, 1.5f};
    kinetra::LocalToGlobalPose(fixture.skeleton, *fixture.local, *fixture.global);
    SkeletonMatrixPose* localMatrices = kinetra::CreateSkeletonMatrixPose(&fixture.skeleton, fixture.allocator);
    SkeletonMatrixPose* globalMatrices = kinetra::CreateSkeletonMatrixPose(&fixture.skeleton, fixture.allocator);
    SkeletonMatrixPose* expected = kinetra::CreateSkeletonMatrixPose(&fixture.skeleton, fixture.allocator);
    // One route converts the locals to matrices and multiplies those; the other multiplies the
    // transforms and converts the result. They round differently, hence the tolerance.
    kinetra::SkeletonPoseToMatrices(*fixture.local, *localMatrices);
    kinetra::LocalToGlobalMatrices(fixture.skeleton, *localMatrices, *globalMatrices);
    kinetra::SkeletonPoseToMatrices(*fixture.global, *expected);
    for (uint32_t n = 0; n < 5; ++n)
        for (int c = 0; c < 4; ++c)
        {
            const float4& a = expected->m_X[n].m_Columns[c];
            const float4& b = globalMatrices->m_X[n].m_Columns[c];
            EXPECT_NEAR(a.x, b.x, 1e-4f) << n << " " << c;
            EXPECT_NEAR(a.y, b.y, 1e-4f) << n << " " << c;
            EXPECT_NEAR(a.z, b.z, 1e-4f) << n << " " << c;
            // The w components stay exactly 0, because they are sums of products of zeros.
            EXPECT_EQ(0.0f, b.w);
        }
    kinetra::DestroySkeletonMatrixPose(localMatrices, fixture.allocator);
    kinetra::DestroySkeletonMatrixPose(globalMatrices, fixture.allocator);
    kinetra::DestroySkeletonMatrixPose(expected, fixture.allocator);
}

TEST(Skeleton, ChainsMoveBetweenPosesAndValuesParentsFirst)
{
    PoseFixture fixture;
    RecordingAllocator& allocator = fixture.allocator;
    // Values for three bound nodes (rows 0-2 = nodes 1-3); node 3 has no bound scale.
    kinetra::ValueArrayConstant* constant = kinetra::CreateValueArrayConstant(kinetra::kPositionType, 9, allocator);
    for (uint32_t i = 0; i < 9; ++i)
    {
        // The nine entries are created with one type and then retagged: 0 to 2 positions, 3 to 5
        // rotations, 6 to 8 scales, each group numbered 0 to 2 by i % 3. This has to be done
        // before the value array is created from them.
        constant->m_ValueArray[i].m_Type = i < 3   ? kinetra::kPositionType
                                           : i < 6 ? kinetra::kQuaternionType
                                                   : kinetra::kScaleType;
        constant->m_ValueArray[i].m_Index = i % 3;
    }
    ValueArray* values = kinetra::CreateValueArray(constant, allocator);
    const SkeletonNodeBinding bindings[] = {{0, 0, 0}, {1, 1, 1}, {2, 2, -1}};
    // Nodes 0 and 4 have no row. The row is one less than the node for the others, so using one in
    // place of the other gives wrong results.
    const int32_t nodeToRow[] = {-1, 0, 1, 2, -1};
    kinetra::SkeletonPoseChainToValues(fixture.skeleton, *fixture.local, bindings, nodeToRow, *values, 3, 1);
    // Nodes 2 and 3 written, node 1 (the stop) not.
    EXPECT_EQ((float3{0, 0, 0}), values->m_PositionValues[0]);
    EXPECT_EQ(fixture.local->m_X[2].t, values->m_PositionValues[1]);
    EXPECT_EQ(fixture.local->m_X[3].q, values->m_QuaternionValues[2]);
    // Row 2 has no scale index, so slot 2 keeps the scale it was created with, although node 3 has
    // scale (1, 1, 2).
    EXPECT_EQ((float3{1, 1, 1}), values->m_ScaleValues[2]);
    // The node is its own stop and this stop is exclusive, so the call returns without writing.
    // ChainLocalToGlobal, in contrast, recomputes a node that is its own stop.
    kinetra::SkeletonPoseChainToValues(fixture.skeleton, *fixture.local, bindings, nodeToRow, *values, 3, 3);
    EXPECT_EQ((float3{0, 0, 0}), values->m_PositionValues[0]);

    // Back into a pose: node 3's scale from the reference pose's row 2.
    SkeletonPose* reference = kinetra::CreateSkeletonPose(&fixture.skeleton, allocator);
    // Placed at entry 2, the row of node 3. Entry 3 keeps scale 1, so reading the reference by
    // node would be noticed.
    reference->m_X[2].s = {4, 5, 6};
    SkeletonPose* pose = kinetra::CreateSkeletonPose(&fixture.skeleton, allocator);
    // The walk goes up to the root, which has no row and is skipped. Node 1 takes its position
    // from slot 0, which was never written and still holds 0.
    kinetra::ValuesToSkeletonPoseChain(fixture.skeleton, *reference, *values, bindings, nodeToRow, *pose, 3, -1);
    EXPECT_EQ(fixture.local->m_X[3].t, pose->m_X[3].t);
    EXPECT_EQ((float3{4, 5, 6}), pose->m_X[3].s);
    EXPECT_EQ(fixture.local->m_X[2], pose->m_X[2]);
    EXPECT_EQ((float3{0, 0, 0}), pose->m_X[1].t);

    // The whole pose by rows, skipping unbound components.
    kinetra::SkeletonPoseToValues(3, *fixture.local, bindings, *values);
    EXPECT_EQ(fixture.local->m_X[0].t, values->m_PositionValues[0]);
    EXPECT_EQ(fixture.local->m_X[2].t, values->m_PositionValues[2]);
    EXPECT_EQ((float3{1, 1, 1}), values->m_ScaleValues[2]);

    // These go before the fixture's destructor runs, because it counts the blocks of this same
    // allocator.
    kinetra::DestroySkeletonPose(reference, allocator);
    kinetra::DestroySkeletonPose(pose, allocator);
    kinetra::DestroyValueArray(values, allocator);
    kinetra::DestroyValueArrayConstant(constant, allocator);
}
} // namespace
