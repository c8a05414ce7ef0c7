/*
 * Runs the root search on small hierarchies made of an animator, rigs and a four-node skeleton.
 * The fixture rebuilds the skeleton for each test, and the tests check both the chosen root and
 * the scores that lead to it.
 */
#include <gtest/gtest.h>

#include "Runtime/Animation/AnimatorBindingTestSupport.h"
#include "Runtime/Animation/AvatarRootSearch.h"

namespace
{
class AvatarRootSearchTest : public TransformTestBase
{
protected:
    void SetUp() override
    {
        TransformTestBase::SetUp();
        // The skeleton's root, with Hips and Hips/Spine below it, and LeftLeg below Hips after Spine.
        skeleton = &NewTestSkeleton(blocks, {-1, 0, 1, 1},
                                    {0, PathHash("Hips"), PathHash("Hips/Spine"), PathHash("Hips/LeftLeg")});
    }
    // A rig root with the skeleton's transforms below it, the hips' children in the given order.
    Transform& Rig(const char* name, Transform* parent, bool spineFirst = true)
    {
        Transform& rig = Make(name, parent);
        Transform& rigHips = Make("Hips", &rig);
        Make(spineFirst ? "Spine" : "LeftLeg", &rigHips);
        Make(spineFirst ? "LeftLeg" : "Spine", &rigHips);
        return rig;
    }

    kinetra::memory::ChainedAllocator blocks{4096};
    kinetra::Skeleton* skeleton = nullptr;
};

TEST_F(AvatarRootSearchTest, AnAnimatorAboveTheSkeletonsRootFindsIt)
{
    Transform& animator = Make("Animator");
    Transform& rig = Rig("Rig", &animator);
    // The animator scores 0 because its child is named Rig, not Hips. The rig then scores 3 with
    // three of the five candidates left, which ends the search early.
    EXPECT_EQ(&rig, FindAvatarRoot(*skeleton, nullptr, 0, animator, true));
    EXPECT_EQ(3, CountSkeletonPathMatches(rig, *skeleton, 0, 0));
    EXPECT_EQ(0, CountSkeletonPathMatches(animator, *skeleton, 0, 0));
}

TEST_F(AvatarRootSearchTest, ChildrenInAnotherOrderThanTheNodesAreStillFound)
{
    Transform& animator = Make("Animator");
    Transform& rig = Rig("Rig", &animator, false);
    // Below Hips, Spine is found at the second probe; LeftLeg then starts at child 1 and wraps to
    // child 0.
    EXPECT_EQ(3, CountSkeletonPathMatches(rig, *skeleton, 0, 0)) << "the probe wraps round the child list";
    uint32_t hash = 0;
    Transform* found = FindChildByPathHash(rig.GetChild(0), PathHash("Hips"), PathHash("Hips/Spine"), 1, hash);
    ASSERT_NE(nullptr, found);
    EXPECT_STREQ("Spine", found->GetName());
    EXPECT_EQ(PathHash("Hips/Spine"), hash);
}

TEST_F(AvatarRootSearchTest, NothingMatchingGivesNull)
{
    Transform& animator = Make("Animator");
    Make("Arm", &Make("Body", &animator));
    EXPECT_EQ(nullptr, FindAvatarRoot(*skeleton, nullptr, 0, animator, true));
    // The hash of a one-part path equals the hash of the bare name, so PathHash also supplies name
    // identifiers.
    const uint32_t names[] = {0, PathHash("Hips"), PathHash("Spine")};
    EXPECT_EQ(nullptr, FindAvatarRoot(*skeleton, names, 3, animator, false));
}

TEST_F(AvatarRootSearchTest, OfTwoEqualCandidatesTheEarlierInDepthFirstOrderWins)
{
    Transform& animator = Make("Animator");
    Transform& first = Rig("First", &animator);
    Rig("Second", &animator);
    // Both rigs score 3; the second does not exceed the first, so it does not replace it.
    EXPECT_EQ(&first, FindAvatarRoot(*skeleton, nullptr, 0, animator, true));

    // By names: a candidate scores its direct children whose names are node names.
    const uint32_t names[] = {0, PathHash("Hips"), PathHash("Spine"), PathHash("LeftLeg")};
    EXPECT_EQ(2, CountSkeletonNameMatches(first.GetChild(0), names, 4));
    // By names each rig scores 1 for Hips, while its hips score 2 for Spine and LeftLeg, so the
    // first hips win.
    EXPECT_EQ(&first.GetChild(0), FindAvatarRoot(*skeleton, names, 4, animator, false));
}
} // namespace
