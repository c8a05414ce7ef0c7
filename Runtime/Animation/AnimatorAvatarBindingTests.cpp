/*
 * Walks, binds and poses a small rig of an animator with Hips below it and Spine below Hips, and
 * checks what lands in the binding after each step. The fixture supplies two avatars over the same
 * three-node skeleton, one generic and one with a human part, so differences in the results come
 * from the avatar and not from the transforms. Binding tests hand a fresh RecordingAllocator to
 * the bind call and the same one to DestroyAvatarBinding; where LiveBlocks is then expected to be
 * 0, a block left behind fails the test.
 */
#include <gtest/gtest.h>

#include "Runtime/Animation/AnimatorAvatarBinding.h"
#include "Runtime/Animation/AnimatorBindingTestSupport.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/Kinetra/KinetraTestSupport.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectEventList.h"
#include "Runtime/Objects/ObjectRegistry.h"

namespace
{
using kinetra::SkeletonPose;

TEST_F(AnimatorRigTest, PathsHashTheNamesBelowTheAnimatorJoinedBySlashes)
{
    dynamic_array<TransformPathEntry> entries(kMemTest);
    CollectTransformPaths(*root, 0, entries, generic, true);
    ASSERT_EQ(3u, entries.size());
    // The walk is depth first and the fixture lists its skeleton nodes in the same order, so one
    // index serves as entry position and node index: Spine is entry 2 and node 2.
    const uint32_t hashes[] = {0, PathHash("Hips"), PathHash("Hips/Spine")};
    Transform* transforms[] = {root, hips, spine};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(hashes[i], entries[i].pathHash) << i;
        EXPECT_EQ(transforms[i], entries[i].transform) << i;
        EXPECT_EQ(i, entries[i].nodeIndex) << "the skeleton's identifiers are the same paths";
    }
    // Name matching looks the hash up among the avatar's node names, which this avatar has none of.
    entries.clear();
    // The walk appends, so without the clear entries[1] would still be the Hips entry of the first
    // walk, with node 1.
    CollectTransformPaths(*root, 0, entries, generic, false);
    EXPECT_EQ(-1, entries[1].nodeIndex);
}

TEST_F(AnimatorRigTest, AGenericAvatarBindsNoNodeButTakesItsDefaultPose)
{
    RecordingAllocator allocator;
    AvatarBinding* binding = BindAvatarToHierarchy(*root, generic, allocator);
    ASSERT_NE(nullptr, binding);
    ASSERT_EQ(3u, binding->nodeCount);
    // The slot array covers the whole skeleton even though nothing is bound: three slots, all
    // null, which is why the flags below stay 0.
    for (uint64_t i = 0; i < 3; ++i)
        EXPECT_EQ(nullptr, binding->nodeTransforms[i]) << i;
    EXPECT_EQ(0, binding->boundFlags);
    EXPECT_EQ(root->GetGameObject().GetInstanceID(), binding->rootInstanceID);
    ASSERT_NE(nullptr, binding->defaultPose);
    EXPECT_EQ(3u, binding->defaultPose->m_Count);
    DestroyAvatarBinding(binding, allocator);
    DestroyAvatarBinding(nullptr, allocator);
    EXPECT_EQ(0u, allocator.LiveBlocks());
}

TEST_F(AnimatorRigTest, AHumanAvatarBindsTheFirstTransformOfEachPathAndReadsItsPose)
{
    // A second "Hips" after the first: the walk meets the first one (and its Spine) before it.
    Transform& twin = Make("Hips", root);
    // The position tells the two apart: had the later transform won the shared hash, node 1 of the
    // pose would read (9, 9, 9) instead of (1, 2, 3).
    twin.SetLocalPosition(Vector3f(9, 9, 9));
    hips->SetLocalPosition(Vector3f(1, 2, 3));
    spine->SetLocalRotation(Quaternionf(0, kHalfSqrt2, 0, kHalfSqrt2));
    spine->SetLocalScale(Vector3f(5, 5, 5));

    RecordingAllocator allocator;
    AvatarBinding* binding = BindAvatarToHierarchy(*root, humanoid, allocator);
    ASSERT_NE(nullptr, binding);
    EXPECT_EQ(3, binding->boundFlags);
    // The human skeleton holds just Hips and Hips/Spine. Node 0 is bound because it is the parent
    // of the human root, and its identifier 0 matches the empty path of the animator's transform.
    EXPECT_EQ(root, binding->nodeTransforms[0]) << "the human root's ancestor";
    EXPECT_EQ(hips, binding->nodeTransforms[1]);
    EXPECT_EQ(spine, binding->nodeTransforms[2]);
    const SkeletonPose& pose = *binding->defaultPose;
    EXPECT_EQ((kinetra::float3{1, 2, 3}), pose.m_X[1].t);
    EXPECT_NEAR(kHalfSqrt2, pose.m_X[2].q.y, 1e-6f);
    EXPECT_EQ((kinetra::float3{1, 1, 1}), pose.m_X[2].s) << "scales stay as the pose was made";
    DestroyAvatarBinding(binding, allocator);
    EXPECT_EQ(0u, allocator.LiveBlocks());
}

TEST_F(AnimatorRigTest, ATransformDestroyedAfterBindingLeavesAGapThatPoseWritesSkip)
{
    RecordingAllocator allocator;
    AvatarBinding* binding = BindAvatarToHierarchy(*root, humanoid, allocator);
    ASSERT_NE(nullptr, binding);
    // Spine is a leaf, so its destruction empties slot 2 and leaves Hips alive for the pose write.
    DestroyGameObjectHierarchy(spine->GetGameObject());
    EXPECT_EQ(nullptr, binding->nodeTransforms[2]);
    EXPECT_EQ(hips, binding->nodeTransforms[1]);

    SkeletonPose* pose = kinetra::CreateSkeletonPose(skeleton, allocator);
    for (uint32_t i = 0; i < 3; ++i)
    {
        // Node i gets the translation (i, 7, 0): Hips must end at (1, 7, 0), and a write that
        // wrongly included node 0 would show as (0, 7, 0) on the root.
        pose->m_X[i].t = kinetra::float3{float(i), 7, 0};
        pose->m_X[i].s = kinetra::float3{4, 4, 4};
    }
    WriteAvatarPoseToTransforms(*binding, *pose, 1);
    ExpectNearVector(Vector3f(0, 0, 0), root->GetLocalPosition()); // before the first node asked for
    ExpectNearVector(Vector3f(1, 7, 0), hips->GetLocalPosition());
    ExpectNearVector(Vector3f(1, 1, 1), hips->GetLocalScale()); // scale is not written

    DestroyAvatarBinding(binding, allocator);
    // Hips outlives the binding, so a destroy callback left on it would later reach for a binding
    // that has been freed.
    EXPECT_EQ(nullptr, hips->GetEventList()) << "the binding's callbacks are gone";
    kinetra::DestroySkeletonPose(pose, allocator);
    EXPECT_EQ(0u, allocator.LiveBlocks());
}

TEST_F(AnimatorRigTest, AnOptimisedHierarchyExposesTheRootsChildrenThatNameANode)
{
    Make("Prop", root);
    // The position in this list is the node index, so Hips names node 1. Spine is listed by its
    // bare name, so its absence from the result comes from its depth in the hierarchy and not from
    // a missing name.
    const uint32_t names[] = {0, PathHash("Hips"), PathHash("Spine")};
    kinetra::AvatarConstant& named = *generic;
    named.m_SkeletonNameIDCount = 3;
    named.m_SkeletonNameIDArray.Set(const_cast<uint32_t*>(names));

    RecordingAllocator allocator;
    AvatarBinding* binding = BindAvatarToExposedTransforms(*root, &named, allocator);
    ASSERT_NE(nullptr, binding);
    EXPECT_EQ(0u, binding->nodeCount);
    EXPECT_EQ(nullptr, binding->defaultPose);
    EXPECT_EQ(0, binding->boundFlags);
    ASSERT_EQ(1u, binding->exposedCount) << "Spine is no direct child; Prop names no node";
    EXPECT_EQ(hips, binding->exposedTransforms[0].transform);
    EXPECT_EQ(1, binding->exposedTransforms[0].nodeIndex);
    EXPECT_EQ(1, binding->exposedTransforms[0].boundNodeIndex);
    // The destroy callback empties exposed entries as it does node slots; the entry stays with a
    // null transform, which DestroyAvatarBinding then has to cope with.
    DestroyGameObjectHierarchy(hips->GetGameObject());
    EXPECT_EQ(nullptr, binding->exposedTransforms[0].transform);
    DestroyAvatarBinding(binding, allocator);
    EXPECT_EQ(0u, allocator.LiveBlocks());
    // The list lives on this function's stack while the avatar belongs to the fixture, so the
    // avatar must let go of it before TearDown destroys the avatar.
    named.m_SkeletonNameIDCount = 0;
    named.m_SkeletonNameIDArray.Set(nullptr);
}
} // namespace

namespace
{
TEST_F(AnimatorRigTest, AnAvatarAssetHoldsItsRigAndTheBindingTakesItFromTheAsset)
{
    // The loader makes it by its class, as for any asset an animator names.
    EnsureAllTypesInitialized();
    auto* empty = static_cast<Avatar*>(Object::Produce(&TypeOf::Avatar, 0, kMemTest, kCreateObjectDefault));
    ASSERT_NE(nullptr, empty);
    EXPECT_EQ(nullptr, empty->GetAvatarConstant());
    EXPECT_FALSE(empty->IsHuman());
    EXPECT_STREQ("Avatar", empty->GetType()->className);
    DestroyAndFreeObject(empty);

    struct Case
    {
        const char* what;
        kinetra::HumanConstant* human;
        bool isHuman;
        int32_t boundFlags;
    };
    // A human constant whose skeleton was never set: it must be treated like no human part at all,
    // both by IsHuman and by the binding.
    kinetra::HumanConstant noSkeleton;
    const Case cases[] = {
        {"a human rig", &human, true, 3},
        {"a generic rig", nullptr, false, 0},
        {"a human constant without a skeleton is no human rig", &noSkeleton, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Avatar asset(kMemTest);
        // The rig is built in the asset's own blob allocator, so no DestroyAvatarConstant pairs
        // with it here, unlike the fixture's avatars.
        kinetra::AvatarConstant* rig = kinetra::CreateAvatarConstant(skeleton, nullptr, nullptr, c.human, nullptr, -1,
                                                                     kinetra::xform(), asset.GetBlobAllocator());
        ASSERT_NE(nullptr, rig);
        asset.SetAvatarConstant(rig, 256);
        EXPECT_EQ(rig, asset.GetAvatarConstant());
        EXPECT_EQ(c.isHuman, asset.IsHuman());

        RecordingAllocator allocator;
        AvatarBinding* binding = BindAvatarToHierarchy(*root, asset.GetAvatarConstant(), allocator);
        ASSERT_NE(nullptr, binding);
        EXPECT_EQ(c.boundFlags, binding->boundFlags);
        // The binding goes before the asset lets go of the rig it was made from.
        DestroyAvatarBinding(binding, allocator);

        asset.ReleaseRuntimeData();
        EXPECT_EQ(nullptr, asset.GetAvatarConstant());
        EXPECT_EQ(0u, asset.GetAvatarSize());
        EXPECT_FALSE(asset.IsHuman());
    }
}
} // namespace
