#pragma once

#include <cstdint>

#include "Runtime/Physics2D/Solver/b2GrowableStack.h"
#include "Runtime/Physics2D/Solver/b2Math.h"
#include "Runtime/Physics2D/Solver/b2Shape.h"

constexpr int32_t b2_nullNode = -1;

struct b2BoundsTreeNode
{
    bool IsLeaf() const { return child1 == b2_nullNode; }

    // A leaf's fat box, or the union of the children's.
    b2Bounds box;
    // The leaf's proxy; null for internal nodes.
    void* userData;
    // On the free list: the next free node.
    int32_t parent;
    int32_t child1;
    int32_t child2;
    // 0 for a leaf, -1 for a free node.
    int32_t height;
};

// A balanced bounding-volume tree of fat boxes in one array of nodes addressed by index: growth is one
// copy and proxy ids stay valid. A leaf's box is its shape's box grown by a margin and stretched along its
// motion, so most frame-to-frame motion costs one containment test.
class b2BoundsTree
{
public:
    static constexpr int32_t kInitialCapacity = 16;
    static constexpr int32_t kStackInlineCapacity = 256;

    b2BoundsTree();
    ~b2BoundsTree();
    b2BoundsTree(const b2BoundsTree&) = delete;
    b2BoundsTree& operator=(const b2BoundsTree&) = delete;

    int32_t CreateProxy(const b2Bounds& box, void* userData);
    void DestroyProxy(int32_t proxyId);
    // False when the box is still inside the fat box (nothing changes); otherwise the leaf is reinserted
    // with a new fat box stretched along twice the displacement.
    bool MoveProxy(int32_t proxyId, const b2Bounds& box, const b2Vector2& displacement);

    void* GetUserData(int32_t proxyId) const { return m_Nodes[proxyId].userData; }
    const b2Bounds& GetFatBounds(int32_t proxyId) const { return m_Nodes[proxyId].box; }

    // Calls callback(proxyId) → bool for each leaf whose fat box overlaps the box (touching counts); false
    // ends the walk.
    template <typename Callback> void Query(Callback&& callback, const b2Bounds& box) const;
    // Walks the leaves whose fat boxes the segment may cross. callback(input, proxyId) → float: 0 ends the
    // cast, a positive value becomes the new maximum fraction, a negative one ignores the proxy.
    template <typename Callback> void RayCast(Callback&& callback, const b2RayInput& input) const;

    int32_t GetRoot() const { return m_Root; }
    int32_t GetNodeCount() const { return m_NodeCount; }
    int32_t GetNodeCapacity() const { return m_NodeCapacity; }
    const b2BoundsTreeNode& GetNode(int32_t index) const { return m_Nodes[index]; }

private:
    int32_t AllocateNode();
    void FreeNode(int32_t node);
    void AttachLeaf(int32_t leaf);
    void DetachLeaf(int32_t leaf);
    int32_t Balance(int32_t node);
    void RefitUpFrom(int32_t node);

    int32_t m_Root;
    b2BoundsTreeNode* m_Nodes;
    int32_t m_NodeCount;
    int32_t m_NodeCapacity;
    int32_t m_FreeList;
};

template <typename Callback> void b2BoundsTree::Query(Callback&& callback, const b2Bounds& box) const
{
    b2GrowableStack<int32_t, kStackInlineCapacity> stack;
    stack.Push(m_Root);
    while (stack.GetCount() > 0)
    {
        const int32_t nodeId = stack.Pop();
        if (nodeId == b2_nullNode)
            continue;
        const b2BoundsTreeNode& node = m_Nodes[nodeId];
        if (!b2TestOverlap(node.box, box))
            continue;
        if (node.IsLeaf())
        {
            if (!callback(nodeId))
                return;
        }
        else
        {
            stack.Push(node.child1);
            stack.Push(node.child2);
        }
    }
}

template <typename Callback> void b2BoundsTree::RayCast(Callback&& callback, const b2RayInput& input) const
{
    const b2Vector2 p1 = input.p1;
    b2Vector2 r = input.p2 - p1;
    r.Normalize();
    // The segment's line separates nodes from it when their extents do not reach across.
    const b2Vector2 v = b2Cross(1.0f, r);
    const b2Vector2 absV = b2Abs(v);

    float maxFraction = input.maxFraction;
    b2Bounds segmentBox;
    {
        const b2Vector2 t = p1 + maxFraction * (input.p2 - p1);
        segmentBox.lowerBound = b2Min(p1, t);
        segmentBox.upperBound = b2Max(p1, t);
    }

    b2GrowableStack<int32_t, kStackInlineCapacity> stack;
    stack.Push(m_Root);
    while (stack.GetCount() > 0)
    {
        const int32_t nodeId = stack.Pop();
        if (nodeId == b2_nullNode)
            continue;
        const b2BoundsTreeNode& node = m_Nodes[nodeId];
        if (!b2TestOverlap(node.box, segmentBox))
            continue;
        const b2Vector2 c = node.box.GetCenter();
        const b2Vector2 h = node.box.GetExtents();
        if (std::fabs(b2Dot(v, p1 - c)) - b2Dot(absV, h) > 0.0f)
            continue;

        if (node.IsLeaf())
        {
            b2RayInput subInput;
            subInput.p1 = input.p1;
            subInput.p2 = input.p2;
            subInput.maxFraction = maxFraction;
            const float value = callback(subInput, nodeId);
            if (value == 0.0f)
                return;
            if (value > 0.0f)
            {
                maxFraction = value;
                const b2Vector2 t = p1 + maxFraction * (input.p2 - p1);
                segmentBox.lowerBound = b2Min(p1, t);
                segmentBox.upperBound = b2Max(p1, t);
            }
        }
        else
        {
            stack.Push(node.child1);
            stack.Push(node.child2);
        }
    }
}
