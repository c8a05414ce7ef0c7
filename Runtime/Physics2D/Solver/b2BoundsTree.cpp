#include "Runtime/Physics2D/Solver/b2BoundsTree.h"

#include <cstring>

#include "Runtime/Core/Assert.h"

namespace
{
// Links nodes [first, capacity) into a free list in index order.
void LinkFreeNodes(b2BoundsTreeNode* nodes, int32_t first, int32_t capacity)
{
    for (int32_t i = first; i < capacity - 1; ++i)
    {
        nodes[i].parent = i + 1;
        nodes[i].height = -1;
    }
    nodes[capacity - 1].parent = b2_nullNode;
    nodes[capacity - 1].height = -1;
}

int32_t MaxHeight(int32_t a, int32_t b)
{
    return a > b ? a : b;
}
} // namespace

b2BoundsTree::b2BoundsTree() : m_Root(b2_nullNode), m_NodeCount(0), m_NodeCapacity(kInitialCapacity), m_FreeList(0)
{
    m_Nodes = static_cast<b2BoundsTreeNode*>(b2AllocateMemory(m_NodeCapacity * sizeof(b2BoundsTreeNode)));
    std::memset(static_cast<void*>(m_Nodes), 0, m_NodeCapacity * sizeof(b2BoundsTreeNode));
    LinkFreeNodes(m_Nodes, 0, m_NodeCapacity);
}

b2BoundsTree::~b2BoundsTree()
{
    b2FreeMemory(m_Nodes);
}

int32_t b2BoundsTree::AllocateNode()
{
    if (m_FreeList == b2_nullNode)
    {
        b2BoundsTreeNode* previous = m_Nodes;
        m_NodeCapacity *= 2;
        m_Nodes = static_cast<b2BoundsTreeNode*>(b2AllocateMemory(m_NodeCapacity * sizeof(b2BoundsTreeNode)));
        std::memcpy(static_cast<void*>(m_Nodes), previous, m_NodeCount * sizeof(b2BoundsTreeNode));
        b2FreeMemory(previous);
        LinkFreeNodes(m_Nodes, m_NodeCount, m_NodeCapacity);
        m_FreeList = m_NodeCount;
    }
    const int32_t nodeId = m_FreeList;
    b2BoundsTreeNode& node = m_Nodes[nodeId];
    m_FreeList = node.parent;
    node.parent = b2_nullNode;
    node.child1 = b2_nullNode;
    node.child2 = b2_nullNode;
    node.height = 0;
    node.userData = nullptr;
    ++m_NodeCount;
    return nodeId;
}

void b2BoundsTree::FreeNode(int32_t nodeId)
{
    VANTO_ASSERT(0 <= nodeId && nodeId < m_NodeCapacity && m_NodeCount > 0);
    m_Nodes[nodeId].parent = m_FreeList;
    m_Nodes[nodeId].height = -1;
    m_FreeList = nodeId;
    --m_NodeCount;
}

int32_t b2BoundsTree::CreateProxy(const b2Bounds& box, void* userData)
{
    const int32_t proxyId = AllocateNode();
    const b2Vector2 margin(b2_aabbMargin, b2_aabbMargin);
    b2BoundsTreeNode& node = m_Nodes[proxyId];
    node.box.lowerBound = box.lowerBound - margin;
    node.box.upperBound = box.upperBound + margin;
    node.userData = userData;
    node.height = 0;
    AttachLeaf(proxyId);
    return proxyId;
}

void b2BoundsTree::DestroyProxy(int32_t proxyId)
{
    VANTO_ASSERT(0 <= proxyId && proxyId < m_NodeCapacity && m_Nodes[proxyId].IsLeaf() && m_Nodes[proxyId].height == 0);
    DetachLeaf(proxyId);
    FreeNode(proxyId);
}

bool b2BoundsTree::MoveProxy(int32_t proxyId, const b2Bounds& box, const b2Vector2& displacement)
{
    VANTO_ASSERT(0 <= proxyId && proxyId < m_NodeCapacity && m_Nodes[proxyId].IsLeaf() && m_Nodes[proxyId].height == 0);
    if (m_Nodes[proxyId].box.Contains(box))
        return false;

    DetachLeaf(proxyId);

    const b2Vector2 margin(b2_aabbMargin, b2_aabbMargin);
    b2Bounds fat;
    fat.lowerBound = box.lowerBound - margin;
    fat.upperBound = box.upperBound + margin;
    const b2Vector2 d = b2_aabbMultiplier * displacement;
    if (d.x < 0.0f)
        fat.lowerBound.x += d.x;
    else
        fat.upperBound.x += d.x;
    if (d.y < 0.0f)
        fat.lowerBound.y += d.y;
    else
        fat.upperBound.y += d.y;
    m_Nodes[proxyId].box = fat;

    AttachLeaf(proxyId);
    return true;
}

void b2BoundsTree::AttachLeaf(int32_t leaf)
{
    if (m_Root == b2_nullNode)
    {
        m_Root = leaf;
        m_Nodes[leaf].parent = b2_nullNode;
        return;
    }

    // The sibling with the least growth in perimeter, counting what the ancestors inherit.
    const b2Bounds leafBox = m_Nodes[leaf].box;
    int32_t index = m_Root;
    while (!m_Nodes[index].IsLeaf())
    {
        const b2BoundsTreeNode& node = m_Nodes[index];
        const float area = node.box.GetPerimeter();
        b2Bounds combined;
        combined.Combine(node.box, leafBox);
        const float combinedArea = combined.GetPerimeter();
        const float cost = 2.0f * combinedArea;
        const float inheritance = 2.0f * (combinedArea - area);

        float childCosts[2];
        const int32_t children[2] = {node.child1, node.child2};
        for (int k = 0; k < 2; ++k)
        {
            const b2BoundsTreeNode& child = m_Nodes[children[k]];
            b2Bounds joined;
            joined.Combine(leafBox, child.box);
            childCosts[k] = child.IsLeaf() ? joined.GetPerimeter() + inheritance
                                           : (joined.GetPerimeter() - child.box.GetPerimeter()) + inheritance;
        }
        if (cost < childCosts[0] && cost < childCosts[1])
            break;
        index = childCosts[0] < childCosts[1] ? node.child1 : node.child2;
    }
    const int32_t sibling = index;

    const int32_t oldParent = m_Nodes[sibling].parent;
    const int32_t newParent = AllocateNode();
    b2BoundsTreeNode& parent = m_Nodes[newParent];
    parent.parent = oldParent;
    parent.userData = nullptr;
    parent.box.Combine(leafBox, m_Nodes[sibling].box);
    parent.height = m_Nodes[sibling].height + 1;
    parent.child1 = sibling;
    parent.child2 = leaf;
    m_Nodes[sibling].parent = newParent;
    m_Nodes[leaf].parent = newParent;
    if (oldParent != b2_nullNode)
    {
        if (m_Nodes[oldParent].child1 == sibling)
            m_Nodes[oldParent].child1 = newParent;
        else
            m_Nodes[oldParent].child2 = newParent;
    }
    else
    {
        m_Root = newParent;
    }

    RefitUpFrom(m_Nodes[leaf].parent);
}

void b2BoundsTree::DetachLeaf(int32_t leaf)
{
    if (leaf == m_Root)
    {
        m_Root = b2_nullNode;
        return;
    }
    const int32_t parent = m_Nodes[leaf].parent;
    const int32_t grandParent = m_Nodes[parent].parent;
    const int32_t sibling = m_Nodes[parent].child1 == leaf ? m_Nodes[parent].child2 : m_Nodes[parent].child1;

    if (grandParent != b2_nullNode)
    {
        if (m_Nodes[grandParent].child1 == parent)
            m_Nodes[grandParent].child1 = sibling;
        else
            m_Nodes[grandParent].child2 = sibling;
        m_Nodes[sibling].parent = grandParent;
        FreeNode(parent);
        RefitUpFrom(grandParent);
    }
    else
    {
        m_Root = sibling;
        m_Nodes[sibling].parent = b2_nullNode;
        FreeNode(parent);
    }
}

void b2BoundsTree::RefitUpFrom(int32_t index)
{
    while (index != b2_nullNode)
    {
        index = Balance(index);
        b2BoundsTreeNode& node = m_Nodes[index];
        const b2BoundsTreeNode& child1 = m_Nodes[node.child1];
        const b2BoundsTreeNode& child2 = m_Nodes[node.child2];
        node.height = 1 + MaxHeight(child1.height, child2.height);
        node.box.Combine(child1.box, child2.box);
        index = node.parent;
    }
}

int32_t b2BoundsTree::Balance(int32_t iA)
{
    b2BoundsTreeNode* A = m_Nodes + iA;
    if (A->IsLeaf() || A->height < 2)
        return iA;

    const int32_t iB = A->child1;
    const int32_t iC = A->child2;
    b2BoundsTreeNode* B = m_Nodes + iB;
    b2BoundsTreeNode* C = m_Nodes + iC;
    const int32_t balance = C->height - B->height;

    // The taller child rises into A's place; A keeps the other child and takes the shorter grandchild.
    if (balance > 1 || balance < -1)
    {
        const bool cRises = balance > 1;
        const int32_t iRising = cRises ? iC : iB;
        const int32_t iOther = cRises ? iB : iC;
        b2BoundsTreeNode* rising = m_Nodes + iRising;
        const int32_t iF = rising->child1;
        const int32_t iG = rising->child2;
        b2BoundsTreeNode* F = m_Nodes + iF;
        b2BoundsTreeNode* G = m_Nodes + iG;

        rising->child1 = iA;
        rising->parent = A->parent;
        A->parent = iRising;
        if (rising->parent != b2_nullNode)
        {
            if (m_Nodes[rising->parent].child1 == iA)
                m_Nodes[rising->parent].child1 = iRising;
            else
                m_Nodes[rising->parent].child2 = iRising;
        }
        else
        {
            m_Root = iRising;
        }

        const bool keepF = F->height > G->height;
        const int32_t iKept = keepF ? iF : iG;
        const int32_t iMoved = keepF ? iG : iF;
        rising->child2 = iKept;
        if (cRises)
            A->child2 = iMoved;
        else
            A->child1 = iMoved;
        m_Nodes[iMoved].parent = iA;

        const b2BoundsTreeNode& other = m_Nodes[iOther];
        const b2BoundsTreeNode& moved = m_Nodes[iMoved];
        A->box.Combine(other.box, moved.box);
        A->height = 1 + MaxHeight(other.height, moved.height);
        rising->box.Combine(A->box, m_Nodes[iKept].box);
        rising->height = 1 + MaxHeight(A->height, m_Nodes[iKept].height);
        return iRising;
    }
    return iA;
}
