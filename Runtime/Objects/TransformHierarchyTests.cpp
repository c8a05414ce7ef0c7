/*
 * Compares the slot block of transform trees with the trees' own parent and child links after
 * building, joining, splitting, destroying, cloning and a long random run. ExpectBlockInvariants
 * is the shared yardstick: it takes the links as the truth and holds the used list, the per-slot
 * arrays and the free list against them. Tests with a fixed shape start from MakeBuiltTree, whose
 * block has no spare slot, so capacities and slot numbers can be predicted exactly. A move can
 * replace a block, so the block is read again through GetHierarchy after a move.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Objects/TransformHierarchy.h"
#include "Runtime/Objects/TransformTestSupport.h"

namespace
{
// Lists a node before its children and children in sibling order, which is the order the used list
// of a block must have.
void CollectDepthFirst(Transform& transform, std::vector<Transform*>& out)
{
    out.push_back(&transform);
    for (Transform* child : transform.GetChildren())
        CollectDepthFirst(*child, out);
}

std::vector<int32_t> FreeList(const TransformHierarchy& h)
{
    std::vector<int32_t> slots;
    // The size bound ends the walk on a list that loops. It then returns capacity + 1 slots, more
    // than a block can have free, so the caller's count comparison fails instead of the test
    // hanging.
    for (int32_t slot = h.firstFree; slot != -1 && slots.size() <= h.capacity; slot = h.nextIndices[slot])
        slots.push_back(slot);
    return slots;
}

// Every invariant of a block, checked against the pointer tree of its root.
void ExpectBlockInvariants(const TransformHierarchy& h)
{
    SCOPED_TRACE("block invariants");
    Transform& root = *h.transforms[0];
    // A failing ASSERT returns from this helper only and the calling test goes on, which is why
    // the random test asks for failures itself after each round of checks.
    ASSERT_EQ(nullptr, root.GetParent());
    std::vector<Transform*> expected;
    CollectDepthFirst(root, expected);
    ASSERT_EQ(expected.size(), h.deepChildCounts[0]);
    ASSERT_LE(h.deepChildCounts[0], h.capacity);

    std::set<int32_t> used;
    int32_t previous = -1;
    int32_t slot = 0;
    for (size_t j = 0; j < expected.size(); ++j)
    {
        ASSERT_NE(-1, slot);
        // A slot met twice means the list runs back into itself. The set is kept for the free list
        // below, which must not share a slot with the used one.
        ASSERT_TRUE(used.insert(slot).second);
        Transform* transform = h.transforms[slot];
        ASSERT_EQ(expected[j], transform);
        EXPECT_EQ(&h, transform->GetHierarchy());
        EXPECT_EQ(slot, transform->GetNodeIndex());
        EXPECT_EQ(previous, h.prevIndices[slot]);
        const Transform* father = transform->GetParent();
        // The parent's slot is looked up through the link, so a stale entry shows up even when the
        // list order is right. The root stores -1.
        EXPECT_EQ(father != nullptr ? father->GetNodeIndex() : -1, h.parentIndices[slot]);
        EXPECT_EQ(static_cast<uint32_t>(CountTransformsInSubtree(*transform)), h.deepChildCounts[slot]);
        previous = slot;
        slot = h.nextIndices[slot];
    }
    // After the last node of the tree the list must end too; otherwise it would hold slots that no
    // node of the tree accounts for.
    EXPECT_EQ(-1, slot);

    const std::vector<int32_t> free = FreeList(h);
    // Used and free slots must add up to the capacity. Together with the overlap check below this
    // shows that no slot has dropped out of both lists.
    ASSERT_EQ(h.capacity - h.deepChildCounts[0], free.size());
    int32_t freePrevious = -1;
    for (int32_t each : free)
    {
        EXPECT_TRUE(used.insert(each).second) << "slot " << each << " both used and free";
        // The free list is linked backwards as well, and its head has -1 as predecessor like the
        // head of the used list.
        EXPECT_EQ(freePrevious, h.prevIndices[each]);
        freePrevious = each;
    }
}

class TransformHierarchyTest : public TransformTestBase
{
protected:
    // A tree as loading leaves it: links only, then one build, so the block has exactly its nodes.
    std::vector<Transform*> MakeBuiltTree(const char* prefix, const std::vector<int>& parents)
    {
        std::vector<Transform*> nodes;
        // An entry of `parents` is the index of the parent node or -1. It must be smaller than the
        // node's own index, because `nodes` holds only what was made so far, and entry 0 must be
        // the root.
        for (size_t i = 0; i < parents.size(); ++i)
        {
            Transform& node = Make(Numbered(prefix, static_cast<int>(i)).c_str());
            if (parents[i] >= 0)
            {
                // EXPECT rather than ASSERT, since ASSERT can only be used in functions that
                // return void.
                EXPECT_TRUE(node.SetParent(nodes[static_cast<size_t>(parents[i])], kLinksOnly));
            }
            nodes.push_back(&node);
        }
        // Runs once all links are set, so the block is sized for the finished tree and its slots
        // follow depth-first order.
        nodes[0]->RebuildHierarchy();
        return nodes;
    }
};

TEST_F(TransformHierarchyTest, LoneTransformHasABlockOfOne)
{
    Transform& lone = Make("Lone");
    const TransformHierarchy& h = *lone.GetHierarchy();
    EXPECT_EQ(1u, h.capacity);
    EXPECT_EQ(0, lone.GetNodeIndex());
    EXPECT_EQ(-1, h.parentIndices[0]);
    EXPECT_EQ(1u, h.deepChildCounts[0]);
    EXPECT_EQ(-1, h.firstFree);
    EXPECT_EQ(0, lone.GetSiblingIndex());
}

TEST_F(TransformHierarchyTest, BuiltTreeHasExactCapacityAndDepthFirstSlots)
{
    // 0 -> {1 -> {3, 4}, 2 -> {5}}
    const std::vector<Transform*> nodes = MakeBuiltTree("N", {-1, 0, 0, 1, 1, 2});
    const TransformHierarchy& h = *nodes[0]->GetHierarchy();
    EXPECT_EQ(6u, h.capacity);
    EXPECT_EQ(-1, h.firstFree);
    // Indexed by node, not by slot. Depth-first order visits nodes 0, 1, 3, 4, 2, 5, so node 2
    // lands in slot 4, behind the whole subtree of node 1.
    const int expectedSlots[] = {0, 1, 4, 2, 3, 5};
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        EXPECT_EQ(&h, nodes[i]->GetHierarchy());
        EXPECT_EQ(expectedSlots[i], nodes[i]->GetNodeIndex()) << "node " << i;
    }
    ExpectBlockInvariants(h);
}

TEST_F(TransformHierarchyTest, LocalTransformTypeOfScales)
{
    // The second row is off by 0.00005, within the tolerance. Three equal negative factors still
    // count as non-uniform. The odd flag follows the number of negative signs: one or three set
    // it, two do not. Negative zero counts as a negative sign, which a plain comparison with zero
    // would miss.
    const struct
    {
        Vector3f scale;
        uint32_t expected;
    } cases[] = {
        {Vector3f(1, 1, 1), kNoScaleTransform},
        {Vector3f(1, 1, 1.00005f), kNoScaleTransform},
        {Vector3f(2, 2, 2), kUniformScaleTransform},
        {Vector3f(1, 2, 1), kNonUniformScaleTransform},
        {Vector3f(-1, 1, 1), kNonUniformScaleTransform | kOddNegativeScaleTransform},
        {Vector3f(-1, -1, -1), kNonUniformScaleTransform | kOddNegativeScaleTransform},
        {Vector3f(-1, -1, 1), kNonUniformScaleTransform},
        {Vector3f(-0.0f, 1, 1), kNonUniformScaleTransform | kOddNegativeScaleTransform},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, ComputeLocalTransformType(c.scale)) << c.scale.x << " " << c.scale.y << " " << c.scale.z;
}

TEST_F(TransformHierarchyTest, JoiningAFullBlockGrowsItToTwiceTheNeed)
{
    const std::vector<Transform*> target = MakeBuiltTree("T", {-1, 0, 0, 1});
    const std::vector<Transform*> moving = MakeBuiltTree("M", {-1, 0, 1});
    ASSERT_EQ(4u, target[0]->GetHierarchy()->capacity);
    ASSERT_TRUE(moving[0]->SetParent(target[2]));
    const TransformHierarchy& h = *target[0]->GetHierarchy();
    // The 4 nodes of the target and the 3 that join need 7 slots. The block has only 4, so a new
    // one with 2 * 7 = 14 slots takes its place.
    EXPECT_EQ(14u, h.capacity);
    EXPECT_EQ(7u, h.deepChildCounts[0]);
    ExpectBlockInvariants(h);

    // Room left: the next joiner keeps the block.
    Transform& extra = Make("Extra");
    ASSERT_TRUE(extra.SetParent(target[1]));
    // 8 nodes fit into 14 slots, so the address of the block must not change.
    EXPECT_EQ(&h, target[0]->GetHierarchy());
    ExpectBlockInvariants(h);
}

TEST_F(TransformHierarchyTest, ChildBecomingARootGetsAnExactBlockAndFreesItsSlots)
{
    const std::vector<Transform*> nodes = MakeBuiltTree("N", {-1, 0, 1, 1, 0});
    // Read before the move, because afterwards the node has an index in its new block.
    const int32_t movedSlot = nodes[1]->GetNodeIndex();
    ASSERT_TRUE(nodes[1]->SetParent(nullptr));

    const TransformHierarchy& moved = *nodes[1]->GetHierarchy();
    EXPECT_EQ(3u, moved.capacity);
    EXPECT_EQ(-1, moved.firstFree);
    ExpectBlockInvariants(moved);

    const TransformHierarchy& old = *nodes[0]->GetHierarchy();
    EXPECT_EQ(5u, old.capacity);
    // The moved nodes held slots 1, 2 and 3. The run goes back to the free list in one piece, so
    // its first slot becomes the head.
    EXPECT_EQ(movedSlot, old.firstFree);
    EXPECT_EQ(3u, FreeList(old).size());
    ExpectBlockInvariants(old);
}

TEST_F(TransformHierarchyTest, DestroyedSubtreeSlotsAreReusedInFreeListOrder)
{
    const std::vector<Transform*> nodes = MakeBuiltTree("N", {-1, 0, 1, 1, 0});
    TransformHierarchy& h = *nodes[0]->GetHierarchy();
    // Taken before the destruction, after which nodes 1 to 3 must no longer be used; only nodes 0
    // and 4 appear below.
    std::vector<int32_t> released = {nodes[1]->GetNodeIndex(), nodes[2]->GetNodeIndex(), nodes[3]->GetNodeIndex()};
    DestroyGameObjectHierarchy(nodes[1]->GetGameObject());

    EXPECT_EQ(released, FreeList(h));
    EXPECT_EQ(2u, h.deepChildCounts[0]);
    ExpectBlockInvariants(h);

    const std::vector<Transform*> joiner = MakeBuiltTree("J", {-1, 0});
    ASSERT_TRUE(joiner[0]->SetParent(nodes[4]));
    EXPECT_EQ(&h, joiner[0]->GetHierarchy());
    // The joiner takes slots 1 and 2 from the head of the free list, though it hangs below the
    // node in slot 4. Slot numbers therefore stop following depth-first order here; only the links
    // between the slots keep it.
    EXPECT_EQ(released[0], joiner[0]->GetNodeIndex());
    EXPECT_EQ(released[1], joiner[1]->GetNodeIndex());
    ExpectBlockInvariants(h);
}

TEST_F(TransformHierarchyTest, ClonedSlotsLinkTheirTransforms)
{
    const std::vector<Transform*> source = MakeBuiltTree("S", {-1, 0, 1, 0});
    std::vector<Transform*> clones;
    for (size_t i = 0; i < source.size(); ++i)
    {
        clones.push_back(&Make(Numbered("K", static_cast<int>(i)).c_str()));
        // The clones give up the blocks they were created with, since linking assigns them slots
        // in `to`.
        clones.back()->DetachHierarchy();
    }
    const TransformHierarchy& from = *source[0]->GetHierarchy();
    TransformHierarchy& to = *CreateTransformHierarchy(4);
    // With `fresh` set, the given mask becomes the changed systems of each copied slot, which is
    // what makes GetHasChanged true at the end.
    CopySubtreeToNewHierarchy(from, 0, to, GetHasChangedSystemMask(), true);

    // What cloning does between the copy and the linking: parent slots and clone pointers.
    std::vector<Transform*> sourceOfSlot(4);
    // Indexed by source slot and therefore as long as the source's capacity, not as the number of
    // copied nodes; -1 marks a slot that was not copied.
    std::vector<int32_t> slotOfSource(from.capacity, -1);
    int32_t slot = 0;
    // Walks the source in list order. The copy fills slots 0 to 3 in that same order, so the step
    // count j is the target slot.
    for (int32_t j = 0; j < 4; ++j, slot = from.nextIndices[slot])
    {
        sourceOfSlot[static_cast<size_t>(j)] = from.transforms[slot];
        slotOfSource[static_cast<size_t>(slot)] = j;
    }
    for (int32_t j = 0; j < 4; ++j)
    {
        Transform* original = sourceOfSlot[static_cast<size_t>(j)];
        const int32_t parent = from.parentIndices[original->GetNodeIndex()];
        // Parent slots have to be translated from source numbering to target numbering before
        // linking, which finds each clone's parent through them.
        to.parentIndices[j] = parent == -1 ? -1 : slotOfSource[static_cast<size_t>(parent)];
        const size_t index = static_cast<size_t>(std::find(source.begin(), source.end(), original) - source.begin());
        to.transforms[j] = clones[index];
    }
    // From here on the block belongs to the root clone, so the test does not destroy it itself.
    LinkTransformsFromHierarchy(to, sourceOfSlot.data(), slotOfSource.data(), 0);

    EXPECT_EQ(clones[0], clones[1]->GetParent());
    EXPECT_EQ(clones[1], clones[2]->GetParent());
    ASSERT_EQ(2u, clones[0]->GetChildrenCount());
    // Sibling order must survive: source node 3 is the second child of the root, and so must its
    // clone be.
    EXPECT_EQ(clones[3], &clones[0]->GetChild(1));
    EXPECT_TRUE(clones[2]->GetHasChanged());
    ExpectBlockInvariants(to);
}

TEST_F(TransformHierarchyTest, RandomStructureChangesKeepEveryBlockConsistent)
{
    // A fixed seed repeats the same sequence of operations in each run with the same standard
    // library, so a failing step can be reproduced.
    std::mt19937 random(1234);
    std::vector<Transform*> live;
    auto pick = [&]() -> Transform&
    { return *live[std::uniform_int_distribution<size_t>(0, live.size() - 1)(random)]; };
    int created = 0;

    for (int step = 0; step < 400; ++step)
    {
        // Below 4 live nodes a new root is made, which also keeps `pick` from being called on an
        // empty list. Otherwise 0 to 2 create a node, 3 to 6 move one, 7 and 8 reorder siblings
        // and 9 destroys a subtree.
        const int operation = live.size() < 4 ? 0 : std::uniform_int_distribution<int>(0, 9)(random);
        SCOPED_TRACE(Numbered(Numbered("step ", step) + " operation ", operation));
        if (operation <= 2)
        {
            Transform& node = Make(Numbered("R", created++).c_str());
            if (!live.empty() && operation != 0)
            {
                // The new node is not in `live` yet, so it cannot be picked as its own parent.
                ASSERT_TRUE(node.SetParent(&pick()));
            }
            live.push_back(&node);
        }
        else if (operation <= 6)
        {
            Transform& node = pick();
            Transform* parent = std::uniform_int_distribution<int>(0, 5)(random) == 0 ? nullptr : &pick();
            // Everything the checks below compare with is read before SetParent, which changes
            // links, blocks and node indices.
            const bool refused = parent != nullptr && parent->IsChildOf(node);
            const bool wasRoot = node.GetParent() == nullptr;
            const bool joins = parent != nullptr && parent->GetHierarchy() != node.GetHierarchy();
            const uint32_t targetCapacity = joins ? parent->GetHierarchy()->capacity : 0;
            // The need counts the moved subtree, which may be only part of its old block, plus all
            // nodes of the target tree.
            const uint32_t need = joins ? node.GetHierarchy()->deepChildCounts[node.GetNodeIndex()] +
                                              parent->GetHierarchy()->deepChildCounts[0]
                                        : 0;
            const uint32_t options =
                std::uniform_int_distribution<int>(0, 1)(random) ? kWorldPositionStays : kLocalPositionStays;
            EXPECT_EQ(!refused, node.SetParent(parent, options));
            if (refused)
                continue;
            if (joins)
            {
                // The block grows only if the need exceeds it: capacity 4 with need 7 gives 14,
                // while capacity 14 with need 8 stays 14.
                EXPECT_EQ(targetCapacity < need ? 2 * need : targetCapacity, node.GetHierarchy()->capacity);
            }
            else if (parent == nullptr && !wasRoot)
            {
                EXPECT_EQ(static_cast<uint32_t>(CountTransformsInSubtree(node)), node.GetHierarchy()->capacity);
            }
        }
        else if (operation <= 8)
        {
            Transform& node = pick();
            // The range includes -1 and positions past the last sibling. No resulting position is
            // expected; the block only has to agree with whatever order the links end up in.
            node.SetSiblingIndex(std::uniform_int_distribution<int>(-1, 4)(random));
        }
        else
        {
            Transform& node = pick();
            // The subtree is collected while it still exists. After the destruction its pointers
            // are only compared, not followed.
            std::vector<Transform*> doomed;
            CollectDepthFirst(node, doomed);
            DestroyGameObjectHierarchy(node.GetGameObject());
            live.erase(std::remove_if(live.begin(), live.end(),
                                      [&](Transform* t)
                                      { return std::find(doomed.begin(), doomed.end(), t) != doomed.end(); }),
                       live.end());
        }

        // Nodes of one tree share a block, so the set leaves each block to be checked once per
        // step.
        std::set<const TransformHierarchy*> blocks;
        for (Transform* each : live)
            blocks.insert(each->GetHierarchy());
        for (const TransformHierarchy* block : blocks)
            ExpectBlockInvariants(*block);
        // Stops at the first bad step, so that the trace names the operation that caused it and
        // not its consequences.
        if (HasFatalFailure() || HasFailure())
            return;
    }
}
} // namespace
