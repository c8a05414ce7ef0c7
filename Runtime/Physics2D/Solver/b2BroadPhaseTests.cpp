/*
 * Checks the bounds tree, the proxy broad phase and the growable stack with GoogleTest, from
 * hand-computed boxes up to random runs compared with brute-force loops. Three helpers carry the
 * work: one builds boxes, one runs a pair update and collects what is offered, one recursively
 * verifies the tree's links, heights and boxes. Tests that collect pairs need each proxy's user
 * data to point at an integer holding its own id, and that integer must stay in place until the
 * update. An update empties the move buffer, so whatever a test wants from the buffer is read
 * beforehand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "Runtime/Physics2D/Solver/b2ProxyBroadPhase.h"

namespace
{
// Takes a center and half sizes, not corners: (1.5, 0, 1, 1) spans x from 0.5 to 2.5 and y from -1
// to 1.
b2Bounds BroadPhaseBox(float x, float y, float halfWidth, float halfHeight)
{
    b2Bounds box;
    box.lowerBound = {x - halfWidth, y - halfHeight};
    box.upperBound = {x + halfWidth, y + halfHeight};
    return box;
}

using ProxyPairs = std::set<std::pair<int32_t, int32_t>>;

// The pairs the update offers, as proxy ids (each proxy's user data points at its id).
ProxyPairs UpdateBroadPhasePairs(b2ProxyBroadPhase& broadPhase,
                                 std::vector<std::pair<int32_t, int32_t>>* inOrder = nullptr)
{
    // The set catches a pair offered twice but sorts what it holds, so a caller that cares about
    // the order of the offers passes inOrder as well.
    ProxyPairs pairs;
    broadPhase.UpdatePairs(
        [&](void* a, void* b)
        {
            // The ids are read only now, during the update. That is why a test may pass the
            // address of an id that CreateProxy has yet to return and assign.
            const int32_t idA = *static_cast<const int32_t*>(a);
            const int32_t idB = *static_cast<const int32_t*>(b);
            EXPECT_TRUE(pairs.insert({idA, idB}).second) << "offered twice: " << idA << ", " << idB;
            if (inOrder != nullptr)
                inOrder->push_back({idA, idB});
        });
    return pairs;
}

// Walks the tree checking every internal node against its children; returns the leaf count.
int32_t CheckBoundsTreeNode(const b2BoundsTree& tree, int32_t index, int32_t parent)
{
    // The index must name a real node. An empty tree's root is b2_nullNode, which would read the
    // array at -1, so callers check an empty tree by its root and node count instead.
    const b2BoundsTreeNode& node = tree.GetNode(index);
    EXPECT_EQ(node.parent, parent) << index;
    if (node.IsLeaf())
    {
        EXPECT_EQ(node.height, 0) << index;
        return 1;
    }
    const b2BoundsTreeNode& child1 = tree.GetNode(node.child1);
    const b2BoundsTreeNode& child2 = tree.GetNode(node.child2);
    // A leaf has height 0, so a parent of two leaves has 1, and a parent of nodes with heights 1
    // and 0 has 2. Sibling heights may differ by one at most.
    EXPECT_EQ(node.height, 1 + std::max(child1.height, child2.height)) << index;
    EXPECT_LE(std::abs(child1.height - child2.height), 1) << "unbalanced at " << index;
    b2Bounds combined;
    combined.Combine(child1.box, child2.box);
    // Compared exactly, without a tolerance: a union picks its coordinates from the two children,
    // so no rounding enters. A stale ancestor box after an insertion, removal or rotation fails
    // here.
    EXPECT_EQ(node.box.lowerBound, combined.lowerBound) << index;
    EXPECT_EQ(node.box.upperBound, combined.upperBound) << index;
    return CheckBoundsTreeNode(tree, node.child1, index) + CheckBoundsTreeNode(tree, node.child2, index);
}
} // namespace

TEST(b2BoundsTree, FatBoxesGrowByTheMarginAndStretchAlongTheMotion)
{
    b2BoundsTree tree;
    const b2Bounds box = BroadPhaseBox(0.0f, 0.0f, 1.0f, 1.0f);
    const int32_t id = tree.CreateProxy(box, nullptr);
    // The box reaches 1 from its center and the margin adds 0.1 on each side, which gives -1.1 and
    // 1.1.
    EXPECT_FLOAT_EQ(tree.GetFatBounds(id).lowerBound.x, -1.1f);
    EXPECT_FLOAT_EQ(tree.GetFatBounds(id).upperBound.y, 1.1f);

    // Inside the fat box: nothing to do.
    EXPECT_FALSE(tree.MoveProxy(id, BroadPhaseBox(0.05f, -0.05f, 1.0f, 1.0f), {0.05f, -0.05f}));

    const b2Bounds moved = BroadPhaseBox(-1.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_TRUE(tree.MoveProxy(id, moved, {-1.0f, 0.0f}));
    // Taken after the move, because the reference points into the node array and the array can be
    // replaced when the tree grows.
    const b2Bounds& fat = tree.GetFatBounds(id);
    // The displacement of -1 is doubled to -2 and stretches only the side it points to: 2 plus the
    // 0.1 margin is 2.1 on the left, while the other three sides keep the plain margin.
    EXPECT_FLOAT_EQ(fat.lowerBound.x, moved.lowerBound.x - 2.1f);
    EXPECT_FLOAT_EQ(fat.upperBound.x, moved.upperBound.x + 0.1f);
    EXPECT_FLOAT_EQ(fat.lowerBound.y, moved.lowerBound.y - 0.1f);
    EXPECT_FLOAT_EQ(fat.upperBound.y, moved.upperBound.y + 0.1f);
}

TEST(b2BoundsTree, TheSeventeenthNodeDoublesTheArrayAndIdsStayValid)
{
    b2BoundsTree tree;
    // Sized up front, so the addresses handed out as user data do not change while proxies are
    // added.
    std::vector<int32_t> userData(9);
    std::vector<int32_t> ids;
    // Nine leaves need eight parents: sixteen nodes, the whole first array.
    for (int32_t i = 0; i < 9; ++i)
        ids.push_back(tree.CreateProxy(BroadPhaseBox(3.0f * static_cast<float>(i), 0.0f, 1.0f, 1.0f), &userData[i]));
    // A tree in which each internal node has two children has one internal node fewer than it has
    // leaves: 9 + 8 = 17, one more than kInitialCapacity, so the capacity goes from 16 to 32.
    EXPECT_EQ(tree.GetNodeCount(), 17);
    EXPECT_EQ(tree.GetNodeCapacity(), 32);
    for (int32_t i = 0; i < 9; ++i)
    {
        // Growth copies the nodes to the same indices, so ids handed out before it still reach
        // their user data and boxes.
        EXPECT_EQ(tree.GetUserData(ids[i]), &userData[i]);
        EXPECT_FLOAT_EQ(tree.GetFatBounds(ids[i]).lowerBound.x, 3.0f * static_cast<float>(i) - 1.1f);
    }
    EXPECT_EQ(CheckBoundsTreeNode(tree, tree.GetRoot(), b2_nullNode), 9);
}

TEST(b2BoundsTree, ThousandsOfProxiesStayBalancedThroughGrowthMovesAndRemovals)
{
    b2BoundsTree tree;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> position(-500.0f, 500.0f);
    std::vector<int32_t> ids;
    // Created in a sorted sweep, the worst order for an unbalanced tree.
    for (int32_t i = 0; i < 4000; ++i)
        ids.push_back(tree.CreateProxy(BroadPhaseBox(static_cast<float>(i) * 0.5f, 0.0f, 0.2f, 0.2f), nullptr));
    EXPECT_EQ(CheckBoundsTreeNode(tree, tree.GetRoot(), b2_nullNode), 4000);
    // A loose bound. With sibling heights at most one apart, height 17 would take at least 4181
    // leaves, so 4000 balanced leaves cannot pass 16.
    EXPECT_LE(tree.GetNode(tree.GetRoot()).height, 24);

    // The even indices move, then 1, 5, 9 and so on are destroyed. That removes 1000 proxies that
    // never moved and leaves 3000 leaves in 5999 nodes.
    for (int32_t i = 0; i < 4000; i += 2)
        tree.MoveProxy(ids[i], BroadPhaseBox(position(random), position(random), 0.5f, 0.5f), {1.0f, -1.0f});
    for (int32_t i = 1; i < 4000; i += 4)
        tree.DestroyProxy(ids[i]);
    EXPECT_EQ(CheckBoundsTreeNode(tree, tree.GetRoot(), b2_nullNode), 3000);
    EXPECT_EQ(tree.GetNodeCount(), 2 * 3000 - 1);
    EXPECT_LE(tree.GetNode(tree.GetRoot()).height, 24);

    // Emptied, the free list hands every node out again without growing.
    const int32_t capacity = tree.GetNodeCapacity();
    // Destroys just the proxies that the earlier loop left alive; an id must not be destroyed
    // twice.
    for (int32_t i = 0; i < 4000; ++i)
    {
        if (i % 4 != 1)
            tree.DestroyProxy(ids[i]);
    }
    EXPECT_EQ(tree.GetNodeCount(), 0);
    EXPECT_EQ(tree.GetRoot(), b2_nullNode);
    for (int32_t i = 0; i < 4000; ++i)
        tree.CreateProxy(BroadPhaseBox(position(random), position(random), 0.5f, 0.5f), nullptr);
    // The refill needs as many nodes as the first fill did, 7999 for 4000 leaves, so any node lost
    // on the way to the free list would force the array to grow.
    EXPECT_EQ(tree.GetNodeCapacity(), capacity);
    EXPECT_EQ(CheckBoundsTreeNode(tree, tree.GetRoot(), b2_nullNode), 4000);
}

TEST(b2ProxyBroadPhase, OnlyProxiesThatLeaveTheirFatBoxesAreBuffered)
{
    b2ProxyBroadPhase broadPhase;
    int32_t ids[2];
    ids[0] = broadPhase.CreateProxy(BroadPhaseBox(0.0f, 0.0f, 1.0f, 1.0f), &ids[0]);
    ids[1] = broadPhase.CreateProxy(BroadPhaseBox(1.5f, 0.0f, 1.0f, 1.0f), &ids[1]);
    // Creating a proxy also puts it in the move buffer, so a new proxy gets its pairs at the next
    // update without having moved.
    EXPECT_EQ(broadPhase.GetMoveCount(), 2);
    // Both moved, so each query finds the other: the pair is gathered twice and offered once.
    const ProxyPairs first = UpdateBroadPhasePairs(broadPhase);
    EXPECT_EQ(broadPhase.GetPairCount(), 2);
    EXPECT_EQ(first, (ProxyPairs{{ids[0], ids[1]}}));
    EXPECT_EQ(broadPhase.GetMoveCount(), 0);

    // A shift of 0.05 stays within the 0.1 margin, so the tree keeps the leaf as it is and nothing
    // is buffered.
    broadPhase.MoveProxy(ids[0], BroadPhaseBox(0.05f, 0.0f, 1.0f, 1.0f), {0.05f, 0.0f});
    EXPECT_EQ(broadPhase.GetMoveCount(), 0);
    EXPECT_TRUE(UpdateBroadPhasePairs(broadPhase).empty());
    EXPECT_EQ(broadPhase.GetPairCount(), 0);

    // Marking buffers the proxy although its box is unchanged. Only its own query runs, so the
    // pair is gathered once here, not twice as after creation.
    broadPhase.MarkProxyMoved(ids[1]);
    EXPECT_EQ(UpdateBroadPhasePairs(broadPhase), (ProxyPairs{{ids[0], ids[1]}}));
    EXPECT_EQ(broadPhase.GetPairCount(), 1);
}

TEST(b2ProxyBroadPhase, ADestroyedProxyLeavesAHoleTheUpdateSkips)
{
    b2ProxyBroadPhase broadPhase;
    int32_t ids[3];
    for (int32_t i = 0; i < 3; ++i)
        ids[i] = broadPhase.CreateProxy(BroadPhaseBox(static_cast<float>(i), 0.0f, 1.0f, 1.0f), &ids[i]);
    // The buffer keeps its length and the destroyed proxy's slot becomes -1, so the entries after
    // it do not shift.
    broadPhase.DestroyProxy(ids[1]);
    ASSERT_EQ(broadPhase.GetMoveCount(), 3);
    EXPECT_EQ(broadPhase.GetMoveBuffer()[1], -1);
    EXPECT_EQ(broadPhase.GetProxyCount(), 2);
    // The real boxes at 0 and 2 only touch at x = 1. Their fat boxes overlap from 0.9 to 1.1, and
    // pairs are offered by fat box.
    EXPECT_EQ(UpdateBroadPhasePairs(broadPhase), (ProxyPairs{{ids[0], ids[2]}}));
}

TEST(b2ProxyBroadPhase, BoxesThatOnlyTouchOverlap)
{
    b2ProxyBroadPhase broadPhase;
    int32_t id = 0;
    id = broadPhase.CreateProxy(BroadPhaseBox(0.0f, 0.0f, 1.0f, 1.0f), &id);
    const b2Bounds fat = broadPhase.GetFatBounds(id);
    struct Case
    {
        const char* name;
        b2Bounds query;
        bool found;
    };
    // The first three queries share only a side or a corner with the fat box. The last begins at
    // the next representable float past it, so a tolerance in the overlap test would be caught.
    const Case cases[] = {
        {"along the right side", {{fat.upperBound.x, -0.5f}, {fat.upperBound.x + 1.0f, 0.5f}}, true},
        {"along the top", {{-0.5f, fat.upperBound.y}, {0.5f, fat.upperBound.y + 1.0f}}, true},
        {"at a corner", {fat.upperBound, fat.upperBound + b2Vector2(1.0f, 1.0f)}, true},
        {"a hair to the right",
         {{std::nextafter(fat.upperBound.x, 10.0f), -0.5f}, {fat.upperBound.x + 1.0f, 0.5f}},
         false},
    };
    for (const Case& c : cases)
    {
        bool found = false;
        broadPhase.Query(
            [&](int32_t)
            {
                found = true;
                return true;
            },
            c.query);
        EXPECT_EQ(found, c.found) << c.name;
        // The same answer is asked of the overlap function directly, which tells a wrong
        // comparison apart from a wrong tree walk.
        EXPECT_EQ(b2TestOverlap(fat, c.query), c.found) << c.name;
    }
}

TEST(b2ProxyBroadPhase, PairsQueriesAndRayCastsMatchABruteForceLoopAfterRandomMoves)
{
    constexpr int32_t kCount = 200;
    b2ProxyBroadPhase broadPhase;
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> position(0.0f, 40.0f);
    std::uniform_real_distribution<float> step(-1.5f, 1.5f);
    std::uniform_real_distribution<float> size(0.1f, 1.5f);

    std::vector<b2Bounds> boxes(kCount);
    std::vector<int32_t> ids(kCount);
    std::vector<int32_t> indexOfId;
    for (int32_t i = 0; i < kCount; ++i)
    {
        boxes[i] = BroadPhaseBox(position(random), position(random), size(random), size(random));
        ids[i] = broadPhase.CreateProxy(boxes[i], &ids[i]);
    }
    // Clears the creation entries from the move buffer, so the first round starts with only its
    // own movers.
    UpdateBroadPhasePairs(broadPhase);

    for (int32_t round = 0; round < 100; ++round)
    {
        // A random half of the proxies moves a random step.
        for (int32_t i = 0; i < kCount; ++i)
        {
            if ((random() & 1) == 0)
                continue;
            const b2Vector2 d(step(random), step(random));
            // Shifting both corners by the same step moves the box without resizing it, and the
            // same step is passed on as the displacement.
            boxes[i].lowerBound += d;
            boxes[i].upperBound += d;
            broadPhase.MoveProxy(ids[i], boxes[i], d);
        }

        // Every pair of fat boxes that overlap with at least one of them moved is offered; check the
        // stronger property that the fat boxes of all offered pairs overlap and every overlapping pair of
        // real boxes with a moved member is among them.
        std::set<int32_t> moved(broadPhase.GetMoveBuffer(), broadPhase.GetMoveBuffer() + broadPhase.GetMoveCount());
        // Collected beside the set because the offers must also come in ascending id order, which
        // keeps the sequence independent of how the tree is laid out.
        std::vector<std::pair<int32_t, int32_t>> order;
        const ProxyPairs pairs = UpdateBroadPhasePairs(broadPhase, &order);
        EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
        ProxyPairs expected;
        for (int32_t a = 0; a < kCount; ++a)
        {
            for (int32_t b = a + 1; b < kCount; ++b)
            {
                // Pairs in which neither proxy is in the move buffer are left out, since no query
                // runs for them. The smaller id goes first, matching the order inside an offered
                // pair.
                if ((moved.count(ids[a]) != 0 || moved.count(ids[b]) != 0) && broadPhase.TestOverlap(ids[a], ids[b]))
                    expected.insert({std::min(ids[a], ids[b]), std::max(ids[a], ids[b])});
            }
        }
        ASSERT_EQ(pairs, expected) << "round " << round;
        // Fat boxes always hold the real ones.
        for (int32_t i = 0; i < kCount; ++i)
            ASSERT_TRUE(broadPhase.GetFatBounds(ids[i]).Contains(boxes[i])) << i;
    }

    // A box query finds exactly the proxies whose fat boxes overlap it.
    const b2Bounds query = BroadPhaseBox(20.0f, 20.0f, 6.0f, 3.0f);
    std::set<int32_t> found;
    broadPhase.Query(
        [&](int32_t id)
        {
            found.insert(id);
            return true;
        },
        query);
    std::set<int32_t> expectedFound;
    for (int32_t id : ids)
    {
        if (b2TestOverlap(broadPhase.GetFatBounds(id), query))
            expectedFound.insert(id);
    }
    EXPECT_EQ(found, expectedFound);
    EXPECT_FALSE(found.empty());

    // A ray that collects every proxy (returns the current maximum) reaches every fat box the segment
    // crosses; a slab test on each fat box is the brute-force answer.
    b2RayInput ray;
    ray.p1 = {-2.0f, 3.0f};
    ray.p2 = {45.0f, 37.0f};
    ray.maxFraction = 1.0f;
    // Keeps the range of fractions in which the segment lies inside both the x and the y slab. For
    // x 21 to 22 the range is 23/47 to 24/47, about 0.49 to 0.51; y 19 to 21 gives 0.47 to 0.53,
    // so they meet. With y 27 to 29 the lower end becomes 0.71 and the box is missed. Neither
    // direction component is zero, so the divisions stay finite.
    const auto segmentCrosses = [&ray](const b2Bounds& box)
    {
        float lower = 0.0f;
        float upper = ray.maxFraction;
        const b2Vector2 d = ray.p2 - ray.p1;
        const float p[2] = {ray.p1.x, ray.p1.y};
        const float dir[2] = {d.x, d.y};
        const float lo[2] = {box.lowerBound.x, box.lowerBound.y};
        const float hi[2] = {box.upperBound.x, box.upperBound.y};
        for (int axis = 0; axis < 2; ++axis)
        {
            const float t1 = (lo[axis] - p[axis]) / dir[axis];
            const float t2 = (hi[axis] - p[axis]) / dir[axis];
            lower = std::max(lower, std::min(t1, t2));
            upper = std::min(upper, std::max(t1, t2));
        }
        return lower <= upper;
    };
    std::set<int32_t> crossed;
    broadPhase.RayCast(
        [&](const b2RayInput& input, int32_t id)
        {
            crossed.insert(id);
            // A positive return becomes the new maximum, so handing back the current one goes on
            // without shortening the ray.
            return input.maxFraction;
        },
        ray);
    std::set<int32_t> expectedCrossed;
    for (int32_t id : ids)
    {
        if (segmentCrosses(broadPhase.GetFatBounds(id)))
            expectedCrossed.insert(id);
    }
    EXPECT_EQ(crossed, expectedCrossed);
    EXPECT_FALSE(crossed.empty());
}

TEST(b2ProxyBroadPhase, RayCastClipsAtTheReturnedFractionAndStopsAtZero)
{
    b2ProxyBroadPhase broadPhase;
    int32_t ids[3];
    for (int32_t i = 0; i < 3; ++i)
        ids[i] = broadPhase.CreateProxy(BroadPhaseBox(5.0f * static_cast<float>(i + 1), 0.0f, 0.5f, 0.5f), &ids[i]);
    b2RayInput ray;
    ray.p1 = {0.0f, 0.0f};
    ray.p2 = {20.0f, 0.0f};

    // Clipping at each box's near face: a farther box is never visited after a nearer one clipped the ray.
    std::vector<int32_t> visited;
    broadPhase.RayCast(
        [&](const b2RayInput& input, int32_t id)
        {
            visited.push_back(id);
            // The near faces of the fat boxes lie at 4.4, 9.4 and 14.4, giving fractions 0.22,
            // 0.47 and 0.72 of the 20 long ray.
            const float fraction = broadPhase.GetFatBounds(id).lowerBound.x / 20.0f;
            return fraction < input.maxFraction ? fraction : input.maxFraction;
        },
        ray);
    ASSERT_FALSE(visited.empty());
    // Farther boxes may be visited first, as the tree does not sort by distance. Once the nearest
    // clips the ray at x = 4.4 the others are out of reach, so it is the last one visited.
    EXPECT_EQ(visited.back(), ids[0]);

    int32_t calls = 0;
    broadPhase.RayCast(
        [&](const b2RayInput&, int32_t)
        {
            ++calls;
            return 0.0f;
        },
        ray);
    EXPECT_EQ(calls, 1);

    // A negative answer ignores the proxy without shortening the ray.
    std::set<int32_t> all;
    broadPhase.RayCast(
        [&](const b2RayInput& input, int32_t id)
        {
            EXPECT_EQ(input.maxFraction, 1.0f);
            all.insert(id);
            return -1.0f;
        },
        ray);
    EXPECT_EQ(all.size(), 3u);
}

TEST(b2BoundsTree, ProxiesOnOneSpotStayBalancedAndAllFoundByAQuery)
{
    // Every insertion cost ties, so the descent always takes the same side: only the rotations keep it short.
    b2BoundsTree tree;
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < 2000; ++i)
        ids.push_back(tree.CreateProxy(BroadPhaseBox(1.0f, 1.0f, 0.5f, 0.5f), nullptr));
    EXPECT_EQ(CheckBoundsTreeNode(tree, tree.GetRoot(), b2_nullNode), 2000);
    // Height 16 with siblings at most one apart takes at least 2584 leaves, so 2000 balanced
    // leaves stay within the bound.
    EXPECT_LE(tree.GetNode(tree.GetRoot()).height, 16);

    std::set<int32_t> found;
    tree.Query(
        [&found](int32_t id)
        {
            // The insertion also fails if the walk reports a leaf twice, which comparing the final
            // sets would hide.
            EXPECT_TRUE(found.insert(id).second) << id;
            return true;
        },
        BroadPhaseBox(1.0f, 1.0f, 0.01f, 0.01f));
    EXPECT_EQ(found, std::set<int32_t>(ids.begin(), ids.end()));
}

TEST(b2GrowableStack, DeepStacksMoveToTheHeapAndPopInOrder)
{
    // An inline capacity of 4 makes the stack outgrow its own storage early; popping 999 down to 0
    // shows that the values survived each move.
    b2GrowableStack<int32_t, 4> stack;
    for (int32_t i = 0; i < 1000; ++i)
        stack.Push(i);
    ASSERT_EQ(stack.GetCount(), 1000);
    for (int32_t i = 999; i >= 0; --i)
        ASSERT_EQ(stack.Pop(), i);
    EXPECT_EQ(stack.GetCount(), 0);
}
