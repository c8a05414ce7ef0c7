/*
 * Exercises transform operations on awkward input: merging one transform into another, requesting
 * a capacity below the nodes in use, and creating blocks of unusual sizes. The fixture gives each
 * test a scene of its own and makes it the active one, so root counts are not disturbed by other
 * objects. After a change ExpectBlockMatchesTree compares the block of the affected root with the
 * tree's links.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Runtime/Loading/Scene.h"
#include "Runtime/Loading/SceneManager.h"
#include "Runtime/Objects/TransformHierarchy.h"
#include "Runtime/Objects/TransformTestSupport.h"

namespace
{
// Slot count and list of a block agree with the pointer tree of its root.
void ExpectBlockMatchesTree(Transform& root)
{
    const TransformHierarchy& h = *root.GetHierarchy();
    ASSERT_EQ(static_cast<uint32_t>(CountTransformsInSubtree(root)), h.deepChildCounts[0]);
    ASSERT_LE(h.deepChildCounts[0], h.capacity);
    int32_t slot = 0;
    // Bounded by the node count, so a looping list cannot hang the test; the check after the loop
    // then finds that the list does not end.
    for (uint32_t i = 0; i < h.deepChildCounts[0]; ++i)
    {
        ASSERT_NE(-1, slot);
        Transform& transform = *h.transforms[slot];
        EXPECT_EQ(&h, transform.GetHierarchy());
        EXPECT_EQ(slot, transform.GetNodeIndex());
        const Transform* father = transform.GetParent();
        EXPECT_EQ(father != nullptr ? father->GetNodeIndex() : -1, h.parentIndices[slot]);
        slot = h.nextIndices[slot];
    }
    EXPECT_EQ(-1, slot);
}

std::vector<Transform*> ChildrenOf(const Transform& transform)
{
    // Copied into a std::vector so that the children can be compared with an expected list in one
    // step, order included.
    return std::vector<Transform*>(transform.GetChildren().begin(), transform.GetChildren().end());
}

class TransformRepairTest : public TransformTestBase
{
protected:
    void SetUp() override
    {
        TransformTestBase::SetUp();
        m_Scene = GetRuntimeSceneManager().CreateScene("repair");
        // Saved before the switch below, since TearDown has to restore it.
        m_PreviousActive = GetRuntimeSceneManager().GetActiveScene();
        GetRuntimeSceneManager().SetActiveScene(m_Scene);
    }

    void TearDown() override
    {
        // The objects go first, while the scene that lists their roots still exists; the scene is
        // unloaded last, when it is no longer active.
        TransformTestBase::TearDown();
        // If the new scene was already the active one when the fixture looked, there is nothing
        // earlier to return to, and the scene about to be unloaded must not be made active again.
        GetRuntimeSceneManager().SetActiveScene(m_PreviousActive == m_Scene ? nullptr : m_PreviousActive);
        GetRuntimeSceneManager().UnloadScene(m_Scene);
    }

    VantoScene* m_Scene = nullptr;
    VantoScene* m_PreviousActive = nullptr;
};

TEST_F(TransformRepairTest, MergeIntoARootTakesTheParentAndLeavesTheRootList)
{
    Transform& parent = Make("Parent");
    Transform& from = Make("From", &parent);
    Transform& to = Make("To");
    ASSERT_TRUE(to.GetSceneRootNode().IsInList());
    // Parent and To are the roots; From hangs below Parent and does not count.
    ASSERT_EQ(2u, m_Scene->GetRootCount());

    MergeTransformHierarchy(from, to, true);

    EXPECT_EQ(&parent, to.GetParent());
    EXPECT_EQ(std::vector<Transform*>{&to}, ChildrenOf(parent));
    EXPECT_EQ(nullptr, from.GetParent());
    // Only the parent is a root of the scene; the merged transform belongs to it through its root.
    EXPECT_FALSE(to.GetSceneRootNode().IsInList());
    // To now sits in From's old place below Parent, which leaves one root out of two.
    EXPECT_EQ(1u, m_Scene->GetRootCount());
    EXPECT_EQ(m_Scene, to.GetScene());
    ExpectBlockMatchesTree(parent);
}

// A damaged file can place one of a game object's two transforms below the other; merging must
// not make the kept one its own ancestor.
TEST_F(TransformRepairTest, MergeBetweenAncestorAndDescendantLeavesNoCycle)
{
    {
        // The tree is From -> {To -> {Below}, Sibling}. To takes over From's place as a root and
        // From's children, but must be left out of the children it takes over.
        SCOPED_TRACE("kept transform below the merged one");
        Transform& from = Make("From");
        Transform& to = Make("To", &from);
        Transform& below = Make("Below", &to);
        Transform& sibling = Make("Sibling", &from);
        MergeTransformHierarchy(from, to, false);
        EXPECT_EQ(nullptr, to.GetParent());
        // The kept transform's own child comes first and the one taken over is appended behind it.
        EXPECT_EQ((std::vector<Transform*>{&below, &sibling}), ChildrenOf(to));
        EXPECT_EQ(&to, sibling.GetParent());
        EXPECT_EQ(&to, &below.GetRoot());
        EXPECT_TRUE(from.GetChildren().empty());
        EXPECT_TRUE(to.GetSceneRootNode().IsInList());
        ExpectBlockMatchesTree(to);
    }
    {
        // The tree is To2 -> From2 -> Below2. From2 drops out of the middle and its child moves up
        // to To2.
        SCOPED_TRACE("merged transform below the kept one");
        Transform& to = Make("To2");
        Transform& from = Make("From2", &to);
        Transform& below = Make("Below2", &from);
        MergeTransformHierarchy(from, to, false);
        EXPECT_EQ(nullptr, to.GetParent());
        EXPECT_EQ(std::vector<Transform*>{&below}, ChildrenOf(to));
        EXPECT_EQ(&to, below.GetParent());
        EXPECT_EQ(nullptr, from.GetParent());
        ExpectBlockMatchesTree(to);
    }
}

TEST_F(TransformRepairTest, MergeLeavesTheTreeItLeftWithABlock)
{
    Transform& parent = Make("Parent");
    Transform& from = Make("From", &parent);
    Transform& sibling = Make("Sibling", &parent);
    Transform& otherParent = Make("OtherParent");
    Transform& to = Make("To", &otherParent);

    MergeTransformHierarchy(from, to, false);

    // With false as the last argument To keeps its own parent, unlike in the first merge test,
    // where it takes over From's.
    EXPECT_EQ(&otherParent, to.GetParent());
    EXPECT_EQ(std::vector<Transform*>{&sibling}, ChildrenOf(parent));
    // Sibling was not part of the merge, yet the block it shared with From must still serve it.
    // The write and read below go through that block.
    ASSERT_NE(nullptr, sibling.GetHierarchy());
    ExpectBlockMatchesTree(parent);
    sibling.SetLocalPosition(Vector3f(1.0f, 2.0f, 3.0f));
    EXPECT_FLOAT_EQ(2.0f, sibling.GetPosition().y);
}

TEST_F(TransformRepairTest, CapacityBelowTheNodesInUseKeepsEveryNode)
{
    Transform& root = Make("Root");
    Transform& child = Make("Child", &root);
    Make("Grandchild", &child);
    // Root starts with one slot and grows to 2 * 2 = 4 when Child joins; Grandchild fits in. The
    // block thus has a spare slot before the loop, and the first request already has to shrink it
    // to 3.
    const uint32_t inUse = root.GetHierarchy()->deepChildCounts[0];
    ASSERT_EQ(3u, inUse);

    for (uint32_t requested : {0u, 1u, 2u})
    {
        root.SetHierarchyCapacity(requested);
        // The block is fetched again after each call, because a block of another capacity is a new
        // block at another address.
        EXPECT_EQ(inUse, root.GetHierarchy()->capacity) << requested;
        EXPECT_EQ(-1, root.GetHierarchy()->firstFree);
        ExpectBlockMatchesTree(root);
    }
    root.SetHierarchyCapacity(8);
    EXPECT_EQ(8u, root.GetHierarchy()->capacity);
    ExpectBlockMatchesTree(root);
}

// Every array of a block lies behind its header, in order and aligned, also when it is empty.
TEST_F(TransformRepairTest, BlockArraysFollowTheHeaderForEveryCapacity)
{
    // 0 gives empty arrays, 1 is the block of a lone transform, and 33 is the first size whose bit
    // array needs a second 32-bit word, for slot 32.
    for (uint32_t capacity : {0u, 1u, 33u})
    {
        TransformHierarchy* h = CreateTransformHierarchy(capacity);
        ASSERT_NE(nullptr, h);
        EXPECT_EQ(capacity, h->capacity);
        EXPECT_EQ(capacity > 0 ? 0 : -1, h->firstFree);
        const uintptr_t header = reinterpret_cast<uintptr_t>(h) + sizeof(TransformHierarchy);
        // Listed in the order in which the arrays lie in memory, which is not the order of the
        // header's members: the transform types come before the two system masks.
        const uintptr_t arrays[] = {
            reinterpret_cast<uintptr_t>(h->localTransforms),     reinterpret_cast<uintptr_t>(h->parentIndices),
            reinterpret_cast<uintptr_t>(h->deepChildCounts),     reinterpret_cast<uintptr_t>(h->changeMessageOptIn),
            reinterpret_cast<uintptr_t>(h->transforms),          reinterpret_cast<uintptr_t>(h->pendingChangeFlags),
            reinterpret_cast<uintptr_t>(h->localTransformTypes), reinterpret_cast<uintptr_t>(h->changedSystems),
            reinterpret_cast<uintptr_t>(h->interestedSystems),   reinterpret_cast<uintptr_t>(h->nextIndices),
            reinterpret_cast<uintptr_t>(h->prevIndices),
        };
        uintptr_t previous = header;
        for (uintptr_t each : arrays)
        {
            // Equal addresses are allowed, since an array without elements takes no room.
            EXPECT_LE(previous, each) << capacity;
            previous = each;
        }
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(h->localTransforms) % 16);
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(h->transforms) % alignof(Transform*));
        // No tree owns this block, so the test has to free it itself.
        DestroyTransformHierarchy(h);
    }
}
} // namespace
