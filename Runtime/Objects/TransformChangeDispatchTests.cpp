/*
 * These tests pin down which systems and game objects hear about a transform change, and with what
 * flags. Most build a small tree of listening nodes, empty the log with TakeLog, make a change and
 * compare the ordered entries, where "C:changed:17" is the node's name, the message and its flag
 * sum. Tests that register systems restart the dispatch before and after, so their registrations
 * do not reach other tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/TransformChangeDispatch.h"
#include "Runtime/Objects/TransformTestSupport.h"
#include "Testing/LogCapture.h"

namespace
{
using Log = std::vector<std::string>;

class TransformChangeDispatchTest : public TransformTestBase
{
protected:
    // A dispatch of its own for the test; the shared one comes back afterwards.
    void RestartDispatch()
    {
        TransformChangeDispatch::CleanupClass();
        TransformChangeDispatch::InitializeClass();
    }
};

// The changed-flag system already holds index 0, so the loop can add 31 more, numbered 1 to 31.
// The next registration must fail without altering the interest masks, which is why both masks are
// read beforehand.
TEST_F(TransformChangeDispatchTest, ThirtyTwoSystemsAtMost)
{
    RestartDispatch();
    TransformChangeDispatch& dispatch = *TransformChangeDispatch::Get();
    EXPECT_EQ(1u, GetHasChangedSystemMask());
    for (int expected = 1; expected < 32; ++expected)
        EXPECT_EQ(expected, dispatch.RegisterSystem(1u << kTransformChangeChildren));
    const uint32_t translation = dispatch.GetInterestMask(kTransformChangeTranslation);
    const uint32_t children = dispatch.GetInterestMask(kTransformChangeChildren);

    LogCapture capture;
    EXPECT_EQ(-1, dispatch.RegisterSystem(1u << kTransformChangeTranslation));
    EXPECT_EQ(1u, capture.CountOf("Only up to 32 subystems are supported in TransformChangeDispatch"));
    EXPECT_EQ(translation, dispatch.GetInterestMask(kTransformChangeTranslation));
    EXPECT_EQ(children, dispatch.GetInterestMask(kTransformChangeChildren));
    RestartDispatch();
}

// Follows the stored queue positions through a removal from the front, where the last block has to
// move and learn its new index.
TEST_F(TransformChangeDispatchTest, BlocksWithChangesForAQueuedSystemJoinTheQueueUntilDestroyed)
{
    RestartDispatch();
    TransformChangeDispatch& dispatch = *TransformChangeDispatch::Get();
    ASSERT_EQ(1, dispatch.RegisterSystem(1u << kTransformChangeTranslation));
    {
        Transform& a = Make("A");
        Transform& b = Make("B");
        Transform& c = Make("C");
        // Only the change-flag system is interested in nodes built from data: nothing queues.
        a.SetLocalPosition(Vector3f(1, 0, 0));
        EXPECT_TRUE(dispatch.GetQueue().empty());

        for (Transform* each : {&a, &b, &c})
        {
            // 2u is the bit of the system registered above with index 1. Each transform is the
            // root of its own block, hence slot 0.
            each->GetHierarchy()->interestedSystems[0] |= 2u;
            each->SetLocalPosition(Vector3f(2, 0, 0));
        }
        ASSERT_EQ(3u, dispatch.GetQueue().size());
        EXPECT_EQ(1, b.GetHierarchy()->dispatchQueueIndex);

        DestroyGameObjectHierarchy(a.GetGameObject());
        ASSERT_EQ(2u, dispatch.GetQueue().size());
        // The queue was A, B, C; removing A moves C to place 0, while B keeps place 1.
        EXPECT_EQ(c.GetHierarchy(), dispatch.GetQueue()[0]);
        EXPECT_EQ(0, c.GetHierarchy()->dispatchQueueIndex);
        // The remaining blocks must leave the queue before the restart, because their stored
        // positions refer to this dispatch's queue.
        DestroyGameObjectHierarchy(b.GetGameObject());
        DestroyGameObjectHierarchy(c.GetGameObject());
        EXPECT_TRUE(dispatch.GetQueue().empty());
    }
    RestartDispatch();
}

// C1 and C2 have no changes of their own, so they get 1 | 17 = 17. The node that does not listen
// sends nothing, yet its pending byte must be cleared too, or the bits would show up in a later
// report. Setting the same position again is no change.
TEST_F(TransformChangeDispatchTest, ChangesPropagateToDescendantsWithTheAncestorBit)
{
    Transform& parent = MakeListening("P");
    MakeListening("C1", &parent);
    Transform& c2 = MakeListening("C2", &parent);
    Transform& silent = Make("Silent", &c2);
    TakeLog();

    parent.SetLocalPosition(Vector3f(1, 2, 3));
    EXPECT_EQ((Log{"P:changed:1", "C1:changed:17", "C2:changed:17"}), TakeLog());
    EXPECT_EQ(0, silent.GetHierarchy()->pendingChangeFlags[silent.GetNodeIndex()]);

    parent.SetLocalPosition(Vector3f(1, 2, 3));
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(TransformChangeDispatchTest, OwnPendingFlagsDropTheAncestorBit)
{
    Transform& parent = MakeListening("P");
    Transform& child = MakeListening("C", &parent);
    TakeLog();

    child.SetLocalScaleWithoutNotification(Vector3f(2, 2, 2));
    EXPECT_TRUE(TakeLog().empty());
    parent.SetLocalRotation(Quaternionf(0, 1, 0, 1));
    // The child's own scale bit joins the rotation bit from the parent and the 17 added to
    // descendants, giving 27. Since its byte was not empty, 16 is dropped and 11 remains.
    EXPECT_EQ((Log{"P:changed:2", "C:changed:11"}), TakeLog());
}

TEST_F(TransformChangeDispatchTest, FlushReportsPendingFlagsOncePerSubtree)
{
    Transform& root = MakeListening("R");
    Transform& a = MakeListening("A", &root);
    MakeListening("A1", &a);
    Transform& b = MakeListening("B", &root);
    TakeLog();

    a.SetLocalPositionWithoutNotification(Vector3f(1, 0, 0));
    b.SetLocalRotationWithoutNotification(Quaternionf(1, 0, 0, 1));
    EXPECT_TRUE(TakeLog().empty());
    root.FlushPendingTransformChanged();
    // The reports start at A and at B, not at R, which has nothing pending. Had one walk begun at
    // R, B would have received (2 | 17) & 239 = 3 instead of 2.
    EXPECT_EQ((Log{"A:changed:1", "A1:changed:17", "B:changed:2"}), TakeLog());
    root.FlushPendingTransformChanged();
    EXPECT_TRUE(TakeLog().empty());
}

// Fixes the flag sums: 3 is position and rotation, 11 adds scale, and 139 is 11 plus the loading
// bit 128. The second SetLocalTRS repeats the values just stored, and the six calls give five
// reports.
TEST_F(TransformChangeDispatchTest, ReportsOfTheSetters)
{
    Transform& node = MakeListening("N");
    TakeLog();
    node.SetLocalScale(Vector3f(1, 2, 3));
    node.SetLocalTRS(Vector3f(1, 0, 0), Quaternionf::identity(), Vector3f(1, 2, 3));
    node.SetLocalTRS(Vector3f(1, 0, 0), Quaternionf::identity(), Vector3f(1, 2, 3));
    node.SetPositionAndRotation(Vector3f(0, 5, 0), Quaternionf::identity());
    node.MarkHierarchyChanged(8);
    node.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ((Log{"N:changed:11", "N:changed:3", "N:changed:3", "N:changed:8", "N:changed:139"}), TakeLog());

    // A zero quaternion is stored as the identity and is a change only from another rotation.
    node.SetLocalRotation(Quaternionf(0, 0, 0, 0));
    // The node already has the identity rotation, so the zero quaternion changes nothing and no
    // message is sent.
    EXPECT_TRUE(TakeLog().empty());
    node.SetLocalRotation(Quaternionf(0, 0, 1, 1));
    TakeLog();
    node.SetLocalRotation(Quaternionf(0, 0, 0, 0));
    EXPECT_EQ(Quaternionf::identity(), node.GetLocalRotation());
    EXPECT_EQ((Log{"N:changed:2"}), TakeLog());
}

// Message order matters here: the whole subtree hears "before", then the change, then the new
// parent, and last the old and the new parent hear about their children. M gets 75 = 64 + 8 + 2 +
// 1; MC's byte becomes 11 | 17 = 27, and with 75 ORed in that is 91.
TEST_F(TransformChangeDispatchTest, ReparentingReportsToTheMovedSubtree)
{
    Transform& oldParent = MakeListening("Old");
    Transform& newParent = MakeListening("New");
    Transform& moving = MakeListening("M", &oldParent);
    MakeListening("MC", &moving);
    TakeLog();

    ASSERT_TRUE(moving.SetParent(&newParent));
    EXPECT_EQ((Log{"M:before", "MC:before", "M:changed:75", "MC:changed:91", "M:parent", "MC:parent", "Old:children",
                   "New:children"}),
              TakeLog());

    // Refused and unchanged moves say nothing.
    EXPECT_FALSE(newParent.SetParent(&moving));
    EXPECT_TRUE(moving.SetParent(&newParent));
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(TransformChangeDispatchTest, SiblingMovesReportOnlyWhenTheOrderIsTouched)
{
    Transform& parent = MakeListening("P");
    Transform& a = MakeListening("A", &parent);
    Transform& b = MakeListening("B", &parent);
    TakeLog();

    a.SetSiblingIndex(0);
    EXPECT_TRUE(TakeLog().empty());
    // A negative index means the last place, here 1 of two children. B shifts from 1 to 0 without
    // a report of its own.
    a.SetSiblingIndex(-1);
    EXPECT_EQ(1, a.GetSiblingIndex());
    EXPECT_EQ((Log{"A:changed:256", "P:children"}), TakeLog());
    // An index past the end is clamped to the last place. A is already there, yet the move is
    // still reported, unlike the call with index 0 above.
    a.SetSiblingIndex(2147483647);
    EXPECT_EQ(1, a.GetSiblingIndex());
    EXPECT_EQ((Log{"A:changed:256", "P:children"}), TakeLog());
    EXPECT_EQ(0, b.GetSiblingIndex());
    // The block's node order must follow the sibling order: B, now the first child, comes directly
    // after its parent.
    EXPECT_EQ(b.GetNodeIndex(), parent.GetHierarchy()->nextIndices[parent.GetNodeIndex()]);
}

// New nodes start with the flag set, so it is cleared on all three first. A scale change on the
// parent raises it in the child as well, but clearing it affects one node: the child's flag
// outlives the parent's.
TEST_F(TransformChangeDispatchTest, ChangedFlagFollowsChangesButNotSiblingMoves)
{
    Transform& parent = Make("P");
    Transform& child = Make("C", &parent);
    Transform& sibling = Make("S", &parent);
    EXPECT_TRUE(parent.GetHasChanged());

    for (Transform* each : {&parent, &child, &sibling})
        each->SetHasChanged(false);
    sibling.SetSiblingIndex(0);
    EXPECT_FALSE(parent.GetHasChanged());
    EXPECT_FALSE(child.GetHasChanged());

    parent.SetLocalScale(Vector3f(2, 2, 2));
    EXPECT_TRUE(child.GetHasChanged());
    parent.SetHasChanged(false);
    EXPECT_FALSE(parent.GetHasChanged());
    EXPECT_TRUE(child.GetHasChanged());
}

// Root and 150 children make 151 nodes, more than the 124 pairs kept on the stack, so this covers
// the allocated receiver buffer. The first and last entries check that the order holds as well.
TEST_F(TransformChangeDispatchTest, LargeSubtreesReportEveryOptedInNode)
{
    Transform& root = MakeListening("Root");
    for (int i = 0; i < 150; ++i)
        MakeListening(Numbered("C", i).c_str(), &root);
    TakeLog();
    root.SetLocalPosition(Vector3f(0, 1, 0));
    const Log log = TakeLog();
    ASSERT_EQ(151u, log.size());
    EXPECT_EQ("Root:changed:1", log.front());
    EXPECT_EQ("C149:changed:17", log.back());
}
} // namespace
